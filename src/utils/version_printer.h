#pragma once
// The table of the service's version: its supported template types with the versions of their
// tools and providers.
#include "orbitra/payloads_workspace.h"
#include "runtime/terminal/ui.h"

namespace utils {

// For each supported template type, the table of the template type and its Terraform version,
// then the table of its additional providers. Supported template types that are not a list of
// objects of texts raise a failure (base::Raised) that names the expected and the actual kind;
// the tables of the elements before the failing one stay printed.
void PrintVersionTable(const orbitra::VersionResponse& version, runtime::terminal::UI& ui);

}  // namespace utils
