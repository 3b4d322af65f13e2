/*
 * Counts one partition's regions, services and endpoint keys in a single pass over its services.
 */
#include "objectstorage/arvex/endpoints/stats.h"

namespace objectstorage::endpoints {

PartitionStats StatsOf(const partition& p) {
  PartitionStats out;
  out.regions = p.Regions.size();
  out.services = p.Services.size();
  const endpoint empty;
  for (const auto& [id, s] : p.Services) {
    std::size_t region_keys = 0;
    for (const auto& [key, record] : s.Endpoints) {
      ++out.keys;
      if (p.Regions.count(key) > 0) {
        ++region_keys;
      } else {
        ++out.special;
      }
      if (!(record == empty)) ++out.valued;
    }
    // Keys are unique within a service, so equal counts mean that no region is missing.
    if (region_keys == p.Regions.size()) ++out.all_regions;
  }
  return out;
}

}  // namespace objectstorage::endpoints
