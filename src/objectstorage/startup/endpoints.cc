#include "objectstorage/arvex/endpoints/defaults.h"
#include "objectstorage/startup/keep.h"
#include "objectstorage/startup/startup.h"

namespace objectstorage::endpoints {

// The built-in table is constant data; its partitions are read from it when resolved.
void StartUp() {
  startup::Keep(defaults::kPool);
  startup::Keep(defaults::kTextItems);
  startup::Keep(defaults::kRecords);
  startup::Keep(defaults::kEndpoints);
  startup::Keep(defaults::kServices);
  startup::Keep(defaults::kRegions);
  startup::Keep(defaults::kPartitions);
  startup::Keep(defaults::kSizes);
}

}  // namespace objectstorage::endpoints
