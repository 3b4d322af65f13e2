#pragma once
// The `logs` command: the Terraform log of a workspace or of one of its activities.
#include "cli/command.h"
#include "commands/command_family.h"

namespace commands {

struct ActivityCommands : CommandFamily {
  cli::Command GetMetadata() const;
};

}  // namespace commands
