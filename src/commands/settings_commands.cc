#include "commands/settings_commands.h"

#include "i18n/i18n.h"

namespace commands {

cli::Command SettingsCommands::GetMetadata() const {
  cli::Command record =
      NewTopLevelCommand("kms", UsageLine({" kms"}), i18n::T("kms_command_description"));
  record.Action = BindRun(*this);
  record.OnUsageError = BindUsageError(*this);
  return record;
}

}  // namespace commands
