/*
 * Start-up step that takes the address of kLabelFormat without reading its text.
 */
#include "objectstorage/private/protocol/host.h"
#include "objectstorage/startup/keep.h"
#include "objectstorage/startup/startup.h"

namespace objectstorage::protocol {

void StartUp() { startup::Keep(kLabelFormat); }

}  // namespace objectstorage::protocol
