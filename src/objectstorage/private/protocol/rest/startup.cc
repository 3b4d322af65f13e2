/*
 * Hands the table of unescaped bytes to startup::Keep when StartUp is called.
 */
#include "objectstorage/startup.h"

#include "objectstorage/internal/startup/keep.h"
#include "objectstorage/private/protocol/rest/escape_path.h"

namespace objectstorage::rest {

void StartUp() { startup::Keep(noEscape); }

}  // namespace objectstorage::rest
