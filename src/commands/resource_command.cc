/*
 * Builds the "state" group record, with no subcommands added here, when "commandType" is exactly
 * that word.
 */
#include "commands/resource_command.h"

#include "i18n/i18n.h"

namespace commands {

cli::Command ResourceCommand::GetMetadata() const {
  if (commandType != "state") return {};
  return TopLevel(NewGroup(*this, "state", UsageLine({" state "}),
                           i18n::T("resource_state_command_description")));
}

}  // namespace commands
