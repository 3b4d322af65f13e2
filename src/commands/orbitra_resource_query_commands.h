#pragma once
// The `resource-query` group (alias `rq`): named queries that pick out hosts.
#include "cli/command.h"
#include "commands/command_family.h"

namespace commands {

struct OrbitraResourceQueryCommands : CommandFamily {
  cli::Command GetMetadata() const;
};

}  // namespace commands
