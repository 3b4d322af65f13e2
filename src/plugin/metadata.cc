#include <iterator>

#include "cli/flag.h"
#include "commands/top_level.h"
#include "config/constants.h"
#include "i18n/i18n.h"
#include "plugin/plugin.h"
#include "utils/flags.h"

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
  // Read from the table the tree's top-level records are made from: building those records would
  // make handlers, hooks and framework option records the host is never told of.
  std::vector<rp::Command> out;
  out.reserve(std::size(commands::kTopLevelCommands));
  for (const commands::TopLevelCommand& entry : commands::kTopLevelCommands) {
    rp::Command& command = out.emplace_back();
    command.Namespace = std::string(config::PluginNameSpace);
    command.Name = std::string(entry.name);
    command.Description = i18n::T(entry.description_key);
    command.Usage = commands::TopLevelUsage(entry);
    command.Flags = base::List<rp::Flag>::Empty();
    command.Flags.mutable_items().reserve(entry.Options().size());
    for (const utils::OptionRecord* option : entry.Options()) {
      command.Flags.push_back(rp::Flag{std::string(option->name), option->Usage(),
                                       cli::TakesValue(option->kind), false});
    }
  }
  return out;
}

}  // namespace plugin
