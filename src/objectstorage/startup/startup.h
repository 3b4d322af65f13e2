#pragma once
// The object-storage client's start-up: each package's step, in the order in which the packages
// depend on each other. Every table of the client is a constant and every other value is made on
// first use, so a step only names its package's constant tables (keeping them linked) and builds
// nothing: no allocation, no compiled expression, no thread, no file or environment read, no
// output. Each step lives in a file of its own in this folder, named for its package, that refers
// only to constant data without addresses (texts and numbers), so linking the steps pulls in no
// code of the client and gives the loader nothing to relocate. The client itself links none of
// them.
//
// The steps' code goes with the program's other start-up code (main and the load-time
// initialisers), into pages that every start reads anyway.
//
// Packages without such tables have no step: arvex, request, sdkrand, jsonutil, session and
// signer, whose errors, error-code sets (texts by reference), random source and signer table are
// made on first use or read where they are used.
namespace objectstorage {

namespace ini {
[[gnu::section(".text.startup")]] void StartUp();
}
namespace credentials {
[[gnu::section(".text.startup")]] void StartUp();
}
namespace endpoints {
[[gnu::section(".text.startup")]] void StartUp();
}
namespace arvexutil {
[[gnu::section(".text.startup")]] void StartUp();
}
namespace corehandlers {
[[gnu::section(".text.startup")]] void StartUp();
}
namespace protocol {
[[gnu::section(".text.startup")]] void StartUp();
}
namespace rest {
[[gnu::section(".text.startup")]] void StartUp();
}
namespace torvaneiam {
[[gnu::section(".text.startup")]] void StartUp();
}
namespace v4 {
[[gnu::section(".text.startup")]] void StartUp();
}
namespace s3 {
[[gnu::section(".text.startup")]] void StartUp();
}

// ini, credentials, endpoints, arvexutil, corehandlers, protocol, rest, torvaneiam, v4, s3.
[[gnu::section(".text.startup")]] void StartUp();

}  // namespace objectstorage
