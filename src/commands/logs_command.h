#pragma once
// The `logs` command: the Terraform log of a workspace or of one of its activities.
#include "base/errors/error.h"
#include "cli/command.h"
#include "cli/context.h"
#include "commands/command_family.h"

namespace commands {

struct ActivityCommands : CommandFamily {
  cli::Command GetMetadata() const;

  // The log text written unchanged on standard output, then "OK". A service error ends the run
  // at once (raised): the plug-in's run writes its text on standard output and exits 1.
  base::Error Logs(cli::Context& context) const;
};

}  // namespace commands
