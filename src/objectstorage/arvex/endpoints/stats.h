#pragma once
// Counts over one partition's records, as the table's own description gives them.
#include <cstddef>

#include "objectstorage/arvex/endpoints/model.h"

namespace objectstorage::endpoints {

struct PartitionStats {
  std::size_t regions = 0;
  std::size_t services = 0;
  std::size_t keys = 0;         // endpoint keys over all services
  std::size_t special = 0;      // keys that are no region of the partition
  std::size_t valued = 0;       // entries whose record is not empty
  std::size_t all_regions = 0;  // services with a key for every region

  bool operator==(const PartitionStats&) const = default;
};

PartitionStats StatsOf(const partition& p);

}  // namespace objectstorage::endpoints
