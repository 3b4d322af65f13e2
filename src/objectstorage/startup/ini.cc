#include "objectstorage/internal/ini/parse_table.h"
#include "objectstorage/startup/keep.h"
#include "objectstorage/startup/startup.h"

namespace objectstorage::ini {

// The start node and the empty token are made on first use; the names of the kinds are read
// where they are asked for.
void StartUp() { startup::Keep(parseTable); }

}  // namespace objectstorage::ini
