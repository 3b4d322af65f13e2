#pragma once
// What every operation of the typed client sends as its User-Agent: the client's name and
// version and a system part, both fixed when the program is built.
#include <string_view>

#include "base/process/build_info.h"

namespace orbitraserviceapiv1::common {

#define ORBITRA_TYPED_SYSTEM_INFO \
  "(lang=cpp; arch=" ORBITRA_BUILD_ARCH "; os=linux; cpp.version=" ORBITRA_BUILD_COMPILER ")"

// "(lang=cpp; arch=amd64; os=linux; cpp.version=gcc-12.2.0)".
inline constexpr std::string_view systemInfo = ORBITRA_TYPED_SYSTEM_INFO;
// "orbitra-typed-sdk/0.0.1 " and the system part.
inline constexpr std::string_view userAgent = "orbitra-typed-sdk/0.0.1 " ORBITRA_TYPED_SYSTEM_INFO;

// The system part of the User-Agent.
std::string_view GetSystemInfo();

}  // namespace orbitraserviceapiv1::common
