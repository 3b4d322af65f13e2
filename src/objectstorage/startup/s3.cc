#include "objectstorage/service/s3/values.h"
#include "objectstorage/startup/keep.h"
#include "objectstorage/startup/startup.h"

namespace objectstorage::s3 {

// The bucket-name and location expressions and the customer-key error are made on first use; the
// tables of operation names are read where they are asked.
void StartUp() { startup::Keep(k100ContinueThreshold); }

}  // namespace objectstorage::s3
