#pragma once
// What a holder of the endpoint package's values needs without resolving anything: the client
// configuration keeps a resolver and the us-east-1 addressing choice of S3.
#include <cstdint>

namespace objectstorage::endpoints {

// Resolves a service and a region to an endpoint.
class Resolver;

// Whether "s3" in "us-east-1" goes to the partition-wide or the regional endpoint: 0 unset,
// 1 legacy, 2 regional; any other value reads as unknown.
enum class S3UsEast1RegionalEndpoint : std::int64_t;

}  // namespace objectstorage::endpoints
