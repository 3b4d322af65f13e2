/*
 * Builds the bare "action" group record, with its usage line, translated description and alias; no
 * subcommands are added here.
 */
#include "commands/orbitra_action_commands.h"

#include "i18n/i18n.h"

namespace commands {

cli::Command OrbitraActionCommands::GetMetadata() const {
  cli::Command record = TopLevel(NewGroup(*this, "action", AutomationUsageLine({"action"}),
                                          i18n::T("orbitra_action_command_description")));
  record.Aliases = {"ac"};
  return record;
}

}  // namespace commands
