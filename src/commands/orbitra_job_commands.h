#pragma once
// The `job` group (alias `j`): automation jobs run on actions.
#include "cli/command.h"
#include "commands/command_family.h"

namespace commands {

struct OrbitraJobCommands : CommandFamily {
  cli::Command GetMetadata() const;
};

}  // namespace commands
