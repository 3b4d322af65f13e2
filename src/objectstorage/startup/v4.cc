#include "objectstorage/arvex/signer/v4/v4.h"

#include "objectstorage/startup/keep.h"
#include "objectstorage/startup/startup.h"

namespace objectstorage::v4 {

// The header rule sets and the signing handler are made on first use.
void StartUp() {
  startup::Keep(authHeaderPrefix);
  startup::Keep(emptyStringSHA256);
  startup::Keep(unsignedPayloadDigest);
}

}  // namespace objectstorage::v4
