#include "objectstorage/startup.h"

#include "objectstorage/internal/ini/parse_table.h"
#include "objectstorage/internal/startup/keep.h"

namespace objectstorage::ini {

// The start node and the empty token are made on first use; the names of the kinds are read
// where they are asked for.
void StartUp() { startup::Keep(parseTable); }

}  // namespace objectstorage::ini
