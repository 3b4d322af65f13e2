#include "commands/orbitra_job_commands.h"

#include "i18n/i18n.h"

namespace commands {

cli::Command OrbitraJobCommands::GetMetadata() const {
  // Unlike its subcommands' lines, the group's own line has one blank after "tc".
  cli::Command record = TopLevel(
      NewGroup(*this, "job", UsageLine({" job"}), i18n::T("orbitra_job_command_description")));
  record.Aliases = {"j"};
  return record;
}

}  // namespace commands
