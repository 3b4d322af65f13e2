#include "objectstorage/arvex/signer/torvaneiam/sign.h"
#include "objectstorage/startup/keep.h"
#include "objectstorage/startup/startup.h"

namespace objectstorage::torvaneiam {

// The signing handler is made on first use.
void StartUp() { startup::Keep(kServiceInstanceHeader); }

}  // namespace objectstorage::torvaneiam
