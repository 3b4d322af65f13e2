// The plug-in executable that the host CLI starts once per command.
#include "runtime/plugin/plugin_shim.h"

namespace {

// Stands in for the plug-in until its own command tree is wired in: it answers the handshake for
// "orbitra" with no commands and does nothing on a normal run.
class Placeholder : public runtime::plugin::Plugin {
 public:
  runtime::plugin::PluginMetadata GetMetadata() override {
    runtime::plugin::PluginMetadata metadata;
    metadata.Name = "orbitra";
    return metadata;
  }
  void Run(runtime::plugin::PluginContext&, const std::vector<std::string>&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  Placeholder plugin;
  runtime::plugin::Start(plugin, argc, argv);
  return 0;
}
