#pragma once
// The policy-enforcement library's metric maps: a counter per metric name, every counter at 0.
#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "base/records/record.h"

namespace serverlibs::policy {

struct MetName : base::TextType<MetName> {
  using TextType::TextType;
};

struct MetNameOrder {
  bool operator()(const MetName& a, const MetName& b) const { return a.value < b.value; }
};

using MetsMap = std::map<MetName, std::uint64_t, MetNameOrder>;

// The metric names in ascending byte-wise order (upper-case letters before lower-case ones).
std::vector<MetName> SortedMapKeys(const MetsMap& mets);

inline constexpr std::array<std::string_view, 16> kClientMetNames{
    "Requests",
    "Retries",
    "Failures",
    "Timeouts",
    "Sends",
    "Successes",
    "ConnectErrors",
    "HttpStatusUnauthorized",
    "HttpStatusTooManyRequests",
    "HttpStatusInternalServerError",
    "HttpStatusBadGateway",
    "HttpStatusServiceUnavailable",
    "HttpStatusGatewayTimeout",
    "HttpStatusErrorOther",
    "HttpStatusForbidden",
    "ClientMetsErrors",
};

// The policy-decision cache's metrics.
inline constexpr std::array<std::string_view, 13> kPdpCacheMetNames{
    "Hits",      "Misses",      "MissExpired",     "MissNotFound", "Inserts",
    "Refreshed", "Evicted",     "EvictLowUse",     "EvictExpired", "Capacity",
    "Entries",   "CacheErrors", "CacheMetsErrors",
};

// The two templates, made from the names above on first use.
const MetsMap& clientMetsMapTemplate();
const MetsMap& pdpCacheMetsMapTemplate();

}  // namespace serverlibs::policy
