/*
 * Hands the label format text to startup::Keep when StartUp is called.
 */
#include "objectstorage/startup.h"

#include "objectstorage/internal/startup/keep.h"
#include "objectstorage/private/protocol/host.h"

namespace objectstorage::protocol {

void StartUp() { startup::Keep(kLabelFormat); }

}  // namespace objectstorage::protocol
