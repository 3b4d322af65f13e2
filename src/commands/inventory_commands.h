#pragma once
// The `inventory` group (alias `iv`): host groups that actions target, each given by the text of
// an INI file of hosts or by resource-query ids.
#include "base/errors/error.h"
#include "cli/command.h"
#include "cli/context.h"
#include "commands/automation.h"
#include "orbitra/payloads_action.h"

namespace commands {

struct OrbitraInventoryCommands : AutomationCommands {
  cli::Command GetMetadata() const;

  base::Error Create(cli::Context& context) const;
  base::Error Update(cli::Context& context) const;
  base::Error Get(cli::Context& context) const;
  base::Error List(cli::Context& context) const;
  base::Error Delete(cli::Context& context) const;

 private:
  // The request of create and update: the whole record from `--file`, else from the questions and
  // options (`FillFromOptions`).
  base::Error ReadRecord(cli::Context& context, bool name_required,
                         orbitra::InventoryResourceDefinition& record) const;
  // First the refusal of an INI file together with resource-query ids (before any question or
  // file read); then the name when it is required, the questions for the values still missing
  // (name, location, resource group) or their options' values, the description, the INI file's
  // text and the resource-query ids.
  base::Error FillFromOptions(cli::Context& context, bool name_required,
                              orbitra::InventoryResourceDefinition& record) const;
};

}  // namespace commands
