#pragma once
// The start-up of the server-side libraries. The shared library's runs first of all, before the
// plug-in's message catalogue; the others run, in their fixed order, after the request core's and
// before the typed client's. None reads a file or the environment, writes output or reaches the
// network; what is constant data is built when the program is.
namespace serverlibs {

// The shared library: its logger, its context and the account cache with its clean-up.
void StartUpSharedLibrary();

// The policy-enforcement, key-management adopter, version-5 core, client, data-job and server
// libraries, with the data.v1 registration between the data-job and the server library.
void StartUp();

}  // namespace serverlibs
