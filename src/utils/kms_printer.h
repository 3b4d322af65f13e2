#pragma once
// The table of the service's key-management settings.
#include "orbitraserviceapiv1/kms_models.h"
#include "runtime/terminal/ui.h"

namespace utils {

// The "primary" row and, when the settings have a secondary key, the "secondary" row. Values
// the settings lack print as empty cells.
void PrintKMSettingsTable(const orbitraserviceapiv1::KMSSettings& settings,
                          runtime::terminal::UI& ui);

}  // namespace utils
