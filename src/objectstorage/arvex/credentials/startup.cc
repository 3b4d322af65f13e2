#include "objectstorage/arvex/credentials/credentials.h"
#include "objectstorage/internal/startup/keep.h"
#include "objectstorage/startup.h"

namespace objectstorage::credentials {

// The anonymous credentials and the provider errors are made on first use.
void StartUp() { startup::Keep(StaticProviderName); }

}  // namespace objectstorage::credentials
