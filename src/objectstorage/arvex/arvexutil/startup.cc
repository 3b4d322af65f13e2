#include "objectstorage/startup.h"

#include "objectstorage/arvex/arvexutil/path_value.h"
#include "objectstorage/internal/startup/keep.h"

namespace objectstorage::arvexutil {

// The index expression is compiled on first use.
void StartUp() { startup::Keep(kIndexPattern); }

}  // namespace objectstorage::arvexutil
