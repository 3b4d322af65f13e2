// The plug-in executable that the host CLI starts once per command.
#include "plugin/plugin.h"
#include "runtime/plugin/plugin_shim.h"

#include <malloc.h>

int main(int argc, char** argv) {
  // A listing decodes page after page into memory of the same sizes: freed memory stays with the
  // process for the next page instead of going back to the system and being faulted in again.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
  plugin::StartUp();
  plugin::Plugin plugin;
  runtime::plugin::Start(plugin, argc, argv);
  return plugin.ExitCode();
}
