#pragma once
// The run commands `plan`, `apply`, `refresh`, `destroy` and `output`: one command type whose
// `actionType` selects the record it builds and the operation it runs.
#include <string>
#include <vector>

#include "base/errors/error.h"
#include "cli/command.h"
#include "cli/context.h"
#include "commands/command_family.h"
#include "orbitra/api.h"

namespace commands {

struct ActionCommand : CommandFamily {
  std::string actionType;  // "plan", "apply", "refresh", "destroy" or "output"

  // The record of `actionType`; an empty record for any other text.
  cli::Command GetMetadata() const;

  // The Terraform runs `plan`, `apply`, `refresh` and `destroy`: each asks the service through
  // `run` for its run on the workspace and prints the id of the activity it starts; the
  // destructive ones take targets and ask before they start.
  using Run = base::Result<orbitra::ActionResult> (*)(orbitra::API&, const std::string& id,
                                                      const std::vector<std::string>& targets,
                                                      const std::vector<std::string>& variables);
  base::Error RunAction(cli::Context& context, Run run, bool destructive) const;
  // The workspace's output values, as JSON only.
  base::Error OutputValues(cli::Context& context) const;
};

}  // namespace commands
