#pragma once
// The built-in endpoint table: the partitions of the compiled table (defaults.h), in table order
// ("arvex", "arvex-cn", "arvex-us-gov", "arvex-iso", "arvex-iso-b"). Nothing happens at start-up: a
// partition's records are built from the arrays on first use, once, safely from any thread, and are
// never destroyed; its region pattern is compiled then too.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "objectstorage/arvex/endpoints/model.h"
#include "objectstorage/arvex/endpoints/views.h"

namespace objectstorage::endpoints {

std::size_t builtinPartitionCount();
// The record of the built-in partition at `index` (below builtinPartitionCount()).
const std::shared_ptr<const partition>& builtinPartition(std::size_t index);

// Views of every built-in partition, in table order.
const std::vector<Partition>& DefaultPartitions();

// Resolves in the first built-in partition, in table order, whose regions list the region, else
// the first whose region pattern matches it, else in "arvex". The same object every time, for a
// client configuration to hold; never destroyed.
const std::shared_ptr<const Resolver>& DefaultResolver();

}  // namespace objectstorage::endpoints
