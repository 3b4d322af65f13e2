/*
 * Builds the "logs" leaf and its handler, which fetches one activity's log when "act-id" is set
 * and the workspace's log store otherwise. A missing "id" shows the usage before any service call,
 * and a failed call throws instead of returning its error.
 */
#include "commands/logs_command.h"

#include <string>

#include "i18n/i18n.h"
#include "orbitra/api.h"
#include "runtime/terminal/color.h"
#include "runtime/terminal/ui.h"
#include "utils/flags.h"

namespace commands {

cli::Command ActivityCommands::GetMetadata() const {
  return NewLeaf(*this, TopLevelCommandNamed("logs"), &ActivityCommands::Logs);
}

base::Error ActivityCommands::Logs(cli::Context& context) const {
  if (!HasOptions(context, {"id"})) return ShowUsage(context);
  const std::string id = context.String("id");
  base::Result<std::string> log = context.IsSet("act-id")
                                      ? api->GetActionLogs(id, context.String("act-id"))
                                      : api->GetLogStore(id);
  if (!log.ok()) throw base::Raised(log.error().Message());
  runtime::terminal::WriteAll(runtime::terminal::Output(), *log + "\n");
  ui->Ok();
  return {};
}

}  // namespace commands
