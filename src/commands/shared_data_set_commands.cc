/*
 * Builds the bare "shareddataset" group record with its usage line, translated description and
 * alias; no subcommands are added here.
 */
#include "commands/shared_data_set_commands.h"

#include "i18n/i18n.h"

namespace commands {

cli::Command SharedDataSetCommands::GetMetadata() const {
  cli::Command record = TopLevel(NewGroup(*this, "shareddataset", UsageLine({" shareddataset"}),
                                          i18n::T("shared_dataset_command_description")));
  record.Aliases = {"pre"};
  return record;
}

}  // namespace commands
