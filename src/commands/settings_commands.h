#pragma once
// The `kms` group: key-management settings of a location.
#include "cli/command.h"
#include "commands/command_family.h"

namespace commands {

struct SettingsCommands : CommandFamily {
  cli::Command GetMetadata() const;
};

}  // namespace commands
