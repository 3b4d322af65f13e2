#include "commands/activity_commands.h"

#include "i18n/i18n.h"
#include "utils/flags.h"

namespace commands {

cli::Command ActivityCommands::GetMetadata() const {
  cli::Command record =
      NewTopLevelCommand("logs", UsageLine({" logs ", "--id WORKSPACE_ID ", "[--act-id ACTION_ID] "}),
                         i18n::T("activity_command_description"));
  record.OnUsageError = BindUsageError(*this);
  record.Flags = {utils::WorkspaceIDFlagForLogs, utils::ActionIDFlagForLogs};
  return record;
}

}  // namespace commands
