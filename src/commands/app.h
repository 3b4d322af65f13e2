#pragma once
// The plug-in's command-line application and its tree of fifteen top-level commands.
#include <vector>

#include "cli/app.h"
#include "cli/command.h"
#include "commands/command_family.h"

namespace commands {

// The application, ready to run: the plug-in's help templates installed (process-wide), its name
// "voreradadozo orbitra", usage, version, the command tree, both writers on the UI's writer and
// the command-not-found hook. Calls no operation of the references but `Writer`.
cli::App GetApp(runtime::terminal::UI* ui, runtime::plugin::PluginContext* context,
                orbitra::API* api);

// The fifteen top-level records, always in this order, and the files that hold them:
//
//   word            family                         file
//   workspace       WorkspaceCommands              workspace_commands.cc, its Terraform
//                                                  pass-through subcommands in
//                                                  workspace_terraform_commands.cc
//   action          OrbitraActionCommands          action_commands.cc
//   job             OrbitraJobCommands             job_commands.cc
//   plan, apply,    ActionCommand                  plan_apply_commands.cc
//   refresh,
//   destroy, output
//   version         VersionCommand                 version_command.cc
//   logs            ActivityCommands               logs_command.cc
//   state           ResourceCommand                state_commands.cc
//   shareddataset   SharedDataSetCommands          shareddataset_commands.cc
//   kms             SettingsCommands               kms_commands.cc
//   inventory       OrbitraInventoryCommands       inventory_commands.cc
//   resource-query  OrbitraResourceQueryCommands   resource_query_commands.cc
//
// Each top-level record is made from its entry of `kTopLevelCommands` (top_level.h), which is
// all the host is told of the tree. The steps the families share are in command_family.h and, for
// the four automation families (action, job, inventory, resource-query), automation.h. Works with
// every reference absent: building the records touches none of them.
std::vector<cli::Command> LoadGlobalCommands(runtime::terminal::UI* ui,
                                             runtime::plugin::PluginContext* context,
                                             orbitra::API* api);

}  // namespace commands
