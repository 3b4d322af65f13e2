#pragma once
// The `version` command: the service's version record. Its usage errors end with exit code 1.
#include "base/errors/error.h"
#include "cli/command.h"
#include "cli/context.h"
#include "commands/command_family.h"

namespace commands {

struct VersionCommand : CommandFamily {
  cli::Command GetMetadata() const;

  // The handler: the service's version record as the template-type tables or as JSON.
  base::Error Run(cli::Context& context) const;

  // The incorrect-usage line and the help of `version`, then the exit error with code 1 and no
  // text.
  base::Error OnUsageError(cli::Context& context, const base::Error& err, bool isSubcommand) const;
};

}  // namespace commands
