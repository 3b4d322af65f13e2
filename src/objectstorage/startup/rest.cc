/*
 * Start-up step that takes the address of noEscape without reading its entries.
 */
#include "objectstorage/private/protocol/rest/escape_path.h"
#include "objectstorage/startup/keep.h"
#include "objectstorage/startup/startup.h"

namespace objectstorage::rest {

void StartUp() { startup::Keep(noEscape); }

}  // namespace objectstorage::rest
