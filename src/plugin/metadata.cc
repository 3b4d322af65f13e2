#include "commands/app.h"
#include "config/constants.h"
#include "i18n/i18n.h"
#include "plugin/plugin.h"

namespace plugin {

namespace rp = runtime::plugin;

runtime::plugin::PluginMetadata Plugin::GetMetadata() {
  rp::Namespace space;
  space.Name = std::string(config::PluginNameSpace);
  space.Aliases = {"terraform"};
  space.Description = i18n::T("plugin_name_space_description");

  rp::PluginMetadata metadata;
  metadata.Name = std::string(config::Plugin);
  // Fixed in the record itself, not read from the version text.
  metadata.Version = {1, 5, 5};
  metadata.MinCliVersion = {0, 15, 1};
  metadata.Namespaces = {space};
  metadata.Commands = pluginCommandsMetadata();
  return metadata;
}

std::vector<runtime::plugin::Command> pluginCommandsMetadata() {
  std::vector<rp::Command> out;
  for (const cli::Command& record : commands::LoadGlobalCommands(nullptr, nullptr, nullptr)) {
    rp::Command command;
    command.Namespace = record.Category;
    command.Name = record.Name;
    command.Description = record.Description;
    command.Usage = record.Usage;
    command.Flags = base::List<rp::Flag>::Empty();
    for (const cli::Flag& option : record.Flags) {
      command.Flags.push_back(rp::Flag{option.Name, option.Usage, option.TakesValue(), false});
    }
    out.push_back(std::move(command));
  }
  return out;
}

}  // namespace plugin
