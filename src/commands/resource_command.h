#pragma once
// The top-level `state` group: the resources and the pulled state of a workspace.
#include <string>

#include "cli/command.h"
#include "commands/command_family.h"

namespace commands {

struct ResourceCommand : CommandFamily {
  std::string commandType;  // the top-level command it builds; only "state"

  // The record of `commandType`; an empty record for any other text.
  cli::Command GetMetadata() const;
};

}  // namespace commands
