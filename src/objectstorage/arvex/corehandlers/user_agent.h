#pragma once
// The library's User-Agent handler and the status-code expression of the core handlers.
#include <string>

#include "objectstorage/arvex/request/handlers.h"

namespace re2 {
class RE2;
}  // namespace re2

namespace objectstorage::corehandlers {

// The library's name and version in the User-Agent token.
inline constexpr char kSDKName[] = "quarra-sdk";
inline constexpr char kSDKVersion[] = "1.6.1";

// "quarra-sdk/1.6.1 (<compiler>-<version>; <os>; <architecture>)", the extras as the build names
// them.
const std::string& SDKVersionUserAgent();

// "core.SDKVersionUserAgentHandler": adds SDKVersionUserAgent() to the User-Agent header.
const request::NamedHandler& SDKVersionUserAgentHandler();

// Three decimal digits at the start of a text, as group 1.
const re2::RE2& reStatusCode();

}  // namespace objectstorage::corehandlers
