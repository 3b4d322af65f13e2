#pragma once
// Values the client-library layer sets at every start of the process, the metadata handshake
// included. Nothing in the system reads them afterwards.
#include <map>
#include <string>
#include <vector>

#include "base/error.h"

namespace runtime::clientlib {

// "EmptyResponseBody: empty response body".
const base::Error& ErrEmptyResponseBody();

// Service kind ("cf", "cr", "uaa") to region to endpoint. Deployment values: hosts under the
// reserved .example domain.
const std::map<std::string, std::map<std::string, std::string>>& RegionToEndpoint();
// Service identifier to the regions with private endpoints. Deployment values.
const std::map<std::string, std::vector<std::string>>& PrivateRegions();

}  // namespace runtime::clientlib
