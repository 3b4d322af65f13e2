#pragma once
// Values the client-library layer holds from the start of the process, the metadata handshake
// included. Nothing in the system reads them afterwards. The tables are constant data and the
// error is made on first use, so that a start builds none of them.
#include <span>
#include <string_view>

#include "base/errors/error.h"

namespace runtime::clientlib {

// "EmptyResponseBody: empty response body".
const base::Error& ErrEmptyResponseBody();

// Service kind ("cf", "cr", "uaa") to region to endpoint, one row for each pair. Deployment values:
// hosts under the reserved .example domain.
struct RegionEndpoint {
  std::string_view kind;
  std::string_view region;
  std::string_view endpoint;
};
std::span<const RegionEndpoint> RegionToEndpoint();

// Service identifier to the regions with private endpoints, one row for each pair. Deployment
// values.
struct PrivateRegion {
  std::string_view service;
  std::string_view region;
};
std::span<const PrivateRegion> PrivateRegions();

}  // namespace runtime::clientlib
