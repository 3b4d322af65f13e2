#include "objectstorage/arvex/credentials/credentials.h"

#include "objectstorage/startup/keep.h"
#include "objectstorage/startup/startup.h"

namespace objectstorage::credentials {

// The anonymous credentials and the provider errors are made on first use.
void StartUp() { startup::Keep(StaticProviderName); }

}  // namespace objectstorage::credentials
