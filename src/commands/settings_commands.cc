/*
 * Builds the bare "kms" group record, with no alias or subcommands added here.
 */
#include "commands/settings_commands.h"

#include "i18n/i18n.h"

namespace commands {

cli::Command SettingsCommands::GetMetadata() const {
  return TopLevel(NewGroup(*this, "kms", UsageLine({" kms"}), i18n::T("kms_command_description")));
}

}  // namespace commands
