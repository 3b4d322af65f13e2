// The plug-in executable that the host CLI starts once per command.
#include "plugin/plugin.h"
#include "runtime/plugin/plugin_shim.h"

int main(int argc, char** argv) {
  plugin::StartUp();
  plugin::Plugin plugin;
  runtime::plugin::Start(plugin, argc, argv);
  return plugin.ExitCode();
}
