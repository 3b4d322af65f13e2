#include "commands/shared_data_set_commands.h"

#include "i18n/i18n.h"

namespace commands {

cli::Command SharedDataSetCommands::GetMetadata() const {
  cli::Command record = NewTopLevelCommand("shareddataset", UsageLine({" shareddataset"}),
                                           i18n::T("shared_dataset_command_description"));
  record.Aliases = {"pre"};
  record.Action = BindRun(*this);
  record.OnUsageError = BindUsageError(*this);
  return record;
}

}  // namespace commands
