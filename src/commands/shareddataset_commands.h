#pragma once
// The `shareddataset` group (alias `pre`): shared sets of variable values.
#include "base/errors/error.h"
#include "cli/command.h"
#include "cli/context.h"
#include "commands/command_family.h"

namespace commands {

struct SharedDataSetCommands : CommandFamily {
  cli::Command GetMetadata() const;

  base::Error Create(cli::Context& context) const;
  base::Error Update(cli::Context& context) const;
  base::Error ListAllSharedDatas(cli::Context& context) const;
  base::Error Get(cli::Context& context) const;
  base::Error Delete(cli::Context& context) const;
};

}  // namespace commands
