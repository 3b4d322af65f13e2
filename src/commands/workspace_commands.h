#pragma once
// The `workspace` group (alias `ws`): the service's Terraform workspaces.
#include "cli/command.h"
#include "commands/command_family.h"

namespace commands {

struct WorkspaceCommands : CommandFamily {
  cli::Command GetMetadata() const;
};

}  // namespace commands
