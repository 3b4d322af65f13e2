#pragma once
// The subcommands of the probe, each defined in a file of its own (see main.cc for the table).
#include "tools/objectstorage_probe/probe.h"

namespace probe {

int RunError(const Args& args);           // errors.cc
int RunUnmarshalError(const Args& args);  // errors.cc
int RunUserAgent(const Args& args);       // user_agent.cc
int RunSend(const Args& args);            // send.cc
int RunSanitizeHost(const Args& args);    // send.cc
int RunResolve(const Args& args);         // endpoints.cc
int RunTableStats(const Args& args);      // endpoints.cc
int RunCredentials(const Args& args);     // credentials.cc
int RunSign(const Args& args);            // sign.cc
int RunEscapePath(const Args& args);      // sign.cc
int RunValidateHost(const Args& args);    // validate_host.cc
int RunS3Endpoint(const Args& args);      // s3.cc
int RunS3Error(const Args& args);         // s3.cc
int RunPages(const Args& args);           // pages.cc

}  // namespace probe
