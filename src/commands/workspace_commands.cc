#include "commands/workspace_commands.h"

#include "i18n/i18n.h"

namespace commands {

cli::Command WorkspaceCommands::GetMetadata() const {
  cli::Command record = TopLevel(NewGroup(*this, "workspace", UsageLine({" workspace"}),
                                          i18n::T("workspace_command_description")));
  record.Aliases = {"ws"};
  return record;
}

}  // namespace commands
