#pragma once
// The `shareddataset` group (alias `pre`): shared sets of variable values.
#include "cli/command.h"
#include "commands/command_family.h"

namespace commands {

struct SharedDataSetCommands : CommandFamily {
  cli::Command GetMetadata() const;
};

}  // namespace commands
