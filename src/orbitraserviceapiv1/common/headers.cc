/*
 * Hands out the system text as a view, without copying it.
 */
#include "orbitraserviceapiv1/common/headers.h"

namespace orbitraserviceapiv1::common {

std::string_view GetSystemInfo() { return systemInfo; }

}  // namespace orbitraserviceapiv1::common
