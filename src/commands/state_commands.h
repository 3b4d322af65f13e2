#pragma once
// The top-level `state` group: the resources and the pulled state of a workspace.
#include <string>

#include "base/errors/error.h"
#include "cli/command.h"
#include "cli/context.h"
#include "commands/command_family.h"

namespace commands {

struct ResourceCommand : CommandFamily {
  std::string commandType;  // the top-level command it builds; only "state"

  // The record of `commandType`; an empty record for any other text.
  cli::Command GetMetadata() const;

  // `state list`: every resource name of every template, one per line straight on standard
  // output, then "OK". An element that is not an object raises a failure (the names before it
  // stay written).
  base::Error StateList(cli::Context& context) const;
  // `state pull`: the template's state as indented JSON, no "OK".
  base::Error StatePull(cli::Context& context) const;
};

}  // namespace commands
