#pragma once
// The values that every S3 client and request shares: bucket-name patterns, the reply pattern of
// GetBucketLocation, the error of a customer key over plain HTTP and the operations that never go
// to the accelerate host. Each is made on first use, once, and only read afterwards.
#include <array>
#include <cstdint>
#include <string_view>

#include "objectstorage/arvex/arvexerr/errors.h"

namespace re2 {
class RE2;
}

namespace objectstorage::request {
class Request;
}

namespace objectstorage::s3 {

// >([^<>]+)<\/Location
const re2::RE2& reBucketLocation();
// ^[a-z0-9][a-z0-9\.\-]{1,61}[a-z0-9]$
const re2::RE2& reDomain();
// ^(\d+\.){3}\d+$
const re2::RE2& reIPAddress();

// "ConfigError: cannot send SSE keys over HTTP."; the same value for every request.
const arvexerr::Err& errSSERequiresSSL();

// Operation names; Continue is false for a request of one of them.
template <std::size_t N>
struct operationBlacklist {
  std::array<std::string_view, N> names;

  bool Continue(const request::Request& r) const;
};

// The body size from which a request asks for "100-Continue".
inline constexpr std::int64_t k100ContinueThreshold = 2 * 1024 * 1024;

inline constexpr operationBlacklist<3> accelerateOpBlacklist{
    {"ListBuckets", "CreateBucket", "DeleteBucket"}};

}  // namespace objectstorage::s3
