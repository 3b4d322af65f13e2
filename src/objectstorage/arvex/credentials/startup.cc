#include "objectstorage/startup.h"

#include "objectstorage/arvex/credentials/credentials.h"
#include "objectstorage/internal/startup/keep.h"

namespace objectstorage::credentials {

// The anonymous credentials and the provider errors are made on first use.
void StartUp() { startup::Keep(StaticProviderName); }

}  // namespace objectstorage::credentials
