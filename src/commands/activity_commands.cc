/*
 * Builds the `logs` record: a leaf with its usage line, translated description and the workspace
 * and action id options, passed through `TopLevel`.
 */
#include "commands/activity_commands.h"

#include "i18n/i18n.h"
#include "utils/flags.h"

namespace commands {

cli::Command ActivityCommands::GetMetadata() const {
  return TopLevel(NewLeaf(*this, "logs",
                          UsageLine({" logs ", "--id WORKSPACE_ID ", "[--act-id ACTION_ID] "}),
                          i18n::T("activity_command_description"), nullptr,
                          {utils::WorkspaceIDFlagForLogs, utils::ActionIDFlagForLogs}));
}

}  // namespace commands
