#pragma once
// The `action` group (alias `ac`): automation actions with their playbooks, inventories and
// credentials.
#include "cli/command.h"
#include "commands/command_family.h"

namespace commands {

struct OrbitraActionCommands : CommandFamily {
  cli::Command GetMetadata() const;
};

}  // namespace commands
