#include "objectstorage/arvex/arvexutil/path_value.h"
#include "objectstorage/startup/keep.h"
#include "objectstorage/startup/startup.h"

namespace objectstorage::arvexutil {

// The index expression is compiled on first use.
void StartUp() { startup::Keep(kIndexPattern); }

}  // namespace objectstorage::arvexutil
