#include "objectstorage/startup.h"

#include "objectstorage/arvex/signer/torvaneiam/sign.h"
#include "objectstorage/internal/startup/keep.h"

namespace objectstorage::torvaneiam {

// The signing handler is made on first use.
void StartUp() { startup::Keep(kServiceInstanceHeader); }

}  // namespace objectstorage::torvaneiam
