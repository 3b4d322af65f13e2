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
  std::vector<cli::Command> records = commands::LoadTopLevelCommands();
  std::vector<rp::Command> out;
  out.reserve(records.size());
  for (cli::Command& record : records) {
    rp::Command command;
    command.Namespace = std::move(record.Category);
    command.Name = std::move(record.Name);
    command.Description = std::move(record.Description);
    command.Usage = std::move(record.Usage);
    command.Flags = base::List<rp::Flag>::Empty();
    command.Flags.mutable_items().reserve(record.Flags.size());
    for (cli::Flag& option : record.Flags) {
      const bool takes_value = option.TakesValue();
      command.Flags.push_back(
          rp::Flag{std::move(option.Name), std::move(option.Usage), takes_value, false});
    }
    out.push_back(std::move(command));
  }
  return out;
}

}  // namespace plugin
