#pragma once
// The `inventory` group (alias `iv`): host groups that actions target.
#include "cli/command.h"
#include "commands/command_family.h"

namespace commands {

struct OrbitraInventoryCommands : CommandFamily {
  cli::Command GetMetadata() const;
};

}  // namespace commands
