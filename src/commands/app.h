#pragma once
// The plug-in's command-line application and its tree of fifteen top-level commands.
#include <vector>

#include "cli/app.h"
#include "cli/command.h"
#include "commands/command_family.h"

namespace commands {

// The application, ready to run: the plug-in's help templates installed (process-wide), its name
// "voreradadozo orbitra", usage, version, the command tree, both writers on the UI's writer and
// the command-not-found hook. Calls no operation of the three references but `Writer`.
cli::App GetApp(runtime::terminal::UI* ui, runtime::plugin::PluginContext* context,
                orbitra::API* api);

// The fifteen top-level records, always in this order: workspace, action, job, plan, apply,
// refresh, destroy, output, version, logs, state, shareddataset, kms, inventory, resource-query.
// Works with all three references absent: building the records touches none of them.
std::vector<cli::Command> LoadGlobalCommands(runtime::terminal::UI* ui,
                                             runtime::plugin::PluginContext* context,
                                             orbitra::API* api);

}  // namespace commands
