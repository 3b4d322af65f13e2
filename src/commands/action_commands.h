#pragma once
// The `action` group (alias `ac`): automation actions with their playbooks, inventories and
// credentials.
#include <string>

#include "base/errors/error.h"
#include "cli/command.h"
#include "cli/context.h"
#include "commands/automation.h"
#include "orbitra/payloads_action.h"

namespace commands {

struct OrbitraActionCommands : AutomationCommands {
  cli::Command GetMetadata() const;

  base::Error Create(cli::Context& context) const;
  base::Error Get(cli::Context& context) const;
  base::Error List(cli::Context& context) const;
  base::Error Delete(cli::Context& context) const;
  base::Error Update(cli::Context& context) const;
  base::Error Upload(cli::Context& context) const;

 private:
  // The record's values from the options that are given, in the order create and update take
  // them: name, resource group, location, description, template, playbook, credential, bastion,
  // inventory, the input and the environment variables.
  base::Error FillFromOptions(cli::Context& context, orbitra::Action& record) const;
};

}  // namespace commands
