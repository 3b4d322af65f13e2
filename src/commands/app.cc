/*
 * Assembles the application object that a command line is run against. `GetApp` installs the help
 * templates, fills in the name, version and writers, and takes its commands from
 * `LoadGlobalCommands`, which bundles the three references into one `CommandFamily` and has each
 * family describe itself. The UI pointer is also held by the not-found hook, so it must outlive
 * the returned application.
 */
#include "commands/app.h"

#include <string>

#include "base/format/template.h"
#include "cli/help.h"
#include "commands/action_commands.h"
#include "commands/inventory_commands.h"
#include "commands/job_commands.h"
#include "commands/kms_commands.h"
#include "commands/logs_command.h"
#include "commands/plan_apply_commands.h"
#include "commands/resource_query_commands.h"
#include "commands/shareddataset_commands.h"
#include "commands/state_commands.h"
#include "commands/version_command.h"
#include "commands/workspace_commands.h"
#include "config/constants.h"
#include "config/help_templates.h"
#include "i18n/i18n.h"
#include "runtime/terminal/color.h"
#include "runtime/terminal/ui.h"

namespace commands {
namespace {

// Says the translated message over the help data with the word under "Command".
void CommandNotFound(runtime::terminal::UI* ui, const std::string& name) {
  // The map is filled afresh on each call, and `Command` is set last so that the typed word wins
  // over an entry of the same key in the help data.
  base::TemplateData::Map data;
  for (const auto& [key, value] : config::Help) data[std::string(key)] = std::string(value);
  data["Command"] = name;
  ui->Say(i18n::T("command_not_found", data));
}

}  // namespace

cli::App GetApp(runtime::terminal::UI* ui, runtime::plugin::PluginContext* context,
                orbitra::API* api) {
  cli::SetHelpTemplates(config::MakeHelpTemplates());
  cli::App app;
  app.Name = "voreradadozo " + std::string(config::PluginName);
  app.Usage = i18n::T("plugin_usage");
  app.Version = std::string(config::PluginVersion);
  app.Commands = LoadGlobalCommands(ui, context, api);
  // Without a UI the application keeps its own default writers. With one, both writers are the
  // same stream, so help and usage errors come out in the order they were written.
  if (ui != nullptr) {
    app.Writer = &ui->Writer();
    app.ErrWriter = &ui->Writer();
  }
  // A command's error text goes to the process's standard error, where `Failed` writes too.
  app.Stderr = &runtime::terminal::ErrOutput();
  app.CommandNotFound = [ui](cli::Context&, const std::string& name) { CommandNotFound(ui, name); };
  return app;
}

namespace {

std::vector<cli::Command> LoadCommands(const CommandFamily& refs) {
  // Moved into place: a list built from braces would copy every record with its whole subtree.
  std::vector<cli::Command> records;
  // Matches the number of `push_back` calls below, so the vector never regrows; raise it when a
  // record is added.
  records.reserve(15);
  // The order is a contract: the tests compare this list with `kTopLevelCommands` position by
  // position. Each family object is a temporary that is gone after its line, so a record must not
  // keep a pointer to it.
  records.push_back(WorkspaceCommands{refs}.GetMetadata());
  records.push_back(OrbitraActionCommands{refs}.GetMetadata());
  records.push_back(OrbitraJobCommands{refs}.GetMetadata());
  // One family serves five words; the word passed in tells the records apart.
  records.push_back(ActionCommand{refs, "plan"}.GetMetadata());
  records.push_back(ActionCommand{refs, "apply"}.GetMetadata());
  records.push_back(ActionCommand{refs, "refresh"}.GetMetadata());
  records.push_back(ActionCommand{refs, "destroy"}.GetMetadata());
  records.push_back(ActionCommand{refs, "output"}.GetMetadata());
  records.push_back(VersionCommand{refs}.GetMetadata());
  records.push_back(ActivityCommands{refs}.GetMetadata());
  records.push_back(ResourceCommand{refs, "state"}.GetMetadata());
  records.push_back(SharedDataSetCommands{refs}.GetMetadata());
  records.push_back(SettingsCommands{refs}.GetMetadata());
  records.push_back(OrbitraInventoryCommands{refs}.GetMetadata());
  records.push_back(OrbitraResourceQueryCommands{refs}.GetMetadata());
  return records;
}

}  // namespace

std::vector<cli::Command> LoadGlobalCommands(runtime::terminal::UI* ui,
                                             runtime::plugin::PluginContext* context,
                                             orbitra::API* api) {
  return LoadCommands(CommandFamily{ui, context, api});
}

}  // namespace commands
