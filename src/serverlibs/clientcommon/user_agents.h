#pragma once
// The request-identification parts of the document-database and platform-services client
// libraries: each User-Agent is the library's name token, "/", its version, a blank and the
// typed client's system part. No request of this program sends them.
#include <string_view>

#include "orbitraserviceapiv1/common/headers.h"

namespace serverlibs::clientcommon {

namespace documentdatabase {
inline constexpr std::string_view systemInfo = orbitraserviceapiv1::common::systemInfo;
inline constexpr std::string_view userAgent = "dravel-sdk/0.0.30 " ORBITRA_TYPED_SYSTEM_INFO;
std::string_view GetSystemInfo();
}  // namespace documentdatabase

namespace platformservices {
inline constexpr std::string_view systemInfo = orbitraserviceapiv1::common::systemInfo;
inline constexpr std::string_view userAgent =
    "torvane-platform-sdk/0.17.18 " ORBITRA_TYPED_SYSTEM_INFO;
std::string_view GetSystemInfo();
}  // namespace platformservices

}  // namespace serverlibs::clientcommon
