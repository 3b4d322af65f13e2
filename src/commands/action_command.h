#pragma once
// The run commands `plan`, `apply`, `refresh`, `destroy` and `output`: one command type whose
// `actionType` selects the record it builds and the operation it runs.
#include <string>

#include "cli/command.h"
#include "commands/command_family.h"

namespace commands {

struct ActionCommand : CommandFamily {
  std::string actionType;  // "plan", "apply", "refresh", "destroy" or "output"

  // The record of `actionType`; an empty record for any other text.
  cli::Command GetMetadata() const;
};

}  // namespace commands
