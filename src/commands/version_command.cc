#include "commands/version_command.h"

#include "cli/exit_error.h"
#include "i18n/i18n.h"
#include "orbitra/api.h"
#include "runtime/terminal/ui.h"
#include "utils/flags.h"
#include "utils/json_printer.h"
#include "utils/version_printer.h"

namespace commands {

cli::Command VersionCommand::GetMetadata() const {
  return NewLeaf(*this, TopLevelCommandNamed("version"), &VersionCommand::Run);
}

base::Error VersionCommand::Run(cli::Context& context) const {
  // The catalogue holds no text for the failure's key, so the key itself is the message.
  return Show(context, api->Version(), "failed_fetching_version", utils::PrintVersionTable);
}

base::Error VersionCommand::OnUsageError(cli::Context& context, const base::Error&, bool) const {
  ui->Say(i18n::T("incorrect_usage"));
  if (context.ShowCommandHelp(GetMetadata().Name)) ui->Warn(i18n::T("incorrect_usage"));
  return cli::NewExitError("", 1);
}

}  // namespace commands
