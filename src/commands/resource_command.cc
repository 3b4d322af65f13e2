#include "commands/resource_command.h"

#include "i18n/i18n.h"

namespace commands {

cli::Command ResourceCommand::GetMetadata() const {
  if (commandType != "state") return {};
  cli::Command record = NewTopLevelCommand("state", UsageLine({" state "}),
                                           i18n::T("resource_state_command_description"));
  record.Action = BindRun(*this);
  record.OnUsageError = BindUsageError(*this);
  return record;
}

}  // namespace commands
