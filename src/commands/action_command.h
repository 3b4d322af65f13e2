#pragma once
// The run commands `plan`, `apply`, `refresh`, `destroy` and `output`: one command type whose
// `actionType` selects the record it builds and the operation it runs.
#include <string>

#include "base/error.h"
#include "cli/command.h"
#include "cli/context.h"
#include "commands/command_family.h"

namespace commands {

struct ActionCommand : CommandFamily {
  std::string actionType;  // "plan", "apply", "refresh", "destroy" or "output"

  // The record of `actionType`; an empty record for any other text.
  cli::Command GetMetadata() const;

  // The Terraform runs: each asks the service for its run on the workspace and prints the id of
  // the activity it starts.
  base::Error Plan(cli::Context& context) const;
  base::Error Apply(cli::Context& context) const;
  base::Error Refresh(cli::Context& context) const;
  base::Error Destroy(cli::Context& context) const;
  // The workspace's output values, as JSON only.
  base::Error OutputValues(cli::Context& context) const;

 private:
  base::Error workspaceAction(cli::Context& context) const;
};

}  // namespace commands
