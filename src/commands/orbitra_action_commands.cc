#include "commands/orbitra_action_commands.h"

#include "i18n/i18n.h"

namespace commands {

cli::Command OrbitraActionCommands::GetMetadata() const {
  cli::Command record = NewTopLevelCommand("action", AutomationUsageLine({"action"}),
                                           i18n::T("orbitra_action_command_description"));
  record.Aliases = {"ac"};
  record.Action = BindRun(*this);
  record.OnUsageError = BindUsageError(*this);
  return record;
}

}  // namespace commands
