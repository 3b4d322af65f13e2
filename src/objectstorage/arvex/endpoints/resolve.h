#pragma once
// The fixed values and small rules of endpoint resolution. `partition::EndpointFor` (model.h)
// applies them; they are here so that each can be seen, and tested, on its own.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "objectstorage/arvex/endpoints/model.h"

namespace objectstorage::endpoints {

inline constexpr std::array<std::string_view, 2> protocolPriority = {"https", "http"};
inline constexpr std::array<std::string_view, 2> signerPriority = {"v4", "v2"};

// The regions in which a service goes to its partition-wide endpoint "arvex-global" unless the
// regional one is asked for: only "s3" in "us-east-1".
struct legacyGlobalRegion {
  std::string_view service;
  std::array<std::string_view, 1> regions;
};
inline constexpr legacyGlobalRegion legacyGlobalRegions[] = {{"s3", {"us-east-1"}}};

// The services whose empty region means their partition-wide endpoint, in byte order.
inline constexpr std::array<std::string_view, 12> legacyEmptyRegionServices = {
    "budgets",       "ce",      "chime", "cloudfront", "ec2metadata", "iam", "importexport",
    "organizations", "route53", "sts",   "support",    "waf"};
static_assert(std::is_sorted(legacyEmptyRegionServices.begin(), legacyEmptyRegionServices.end()));

// The first entry of `list` equal to the first entry of `priority` that the list holds; else the
// list's first entry; `fallback` for an empty list.
std::string getByPriority(const std::vector<std::string>& list,
                          const std::array<std::string_view, 2>& priority,
                          std::string_view fallback);

// "http" when SSL is disabled, else the protocol of the endpoint by `protocolPriority`.
std::string getEndpointScheme(const std::vector<std::string>& protocols, bool disableSSL);

bool allowLegacyEmptyRegion(std::string_view service);

// The keys of the map (in byte order).
std::vector<std::string> serviceList(const services& s);
std::vector<std::string> endpointList(const endpoints& e);

}  // namespace objectstorage::endpoints
