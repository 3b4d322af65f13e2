// The plug-in executable that the host CLI starts once per command.
#include "base/process.h"
#include "plugin/plugin.h"
#include "runtime/plugin/plugin_shim.h"

#include <malloc.h>

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ORBITRA_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBITRA_LEAK_CHECKED 1
#endif
#endif

int main(int argc, char** argv) {
  // A listing decodes page after page into memory of the same sizes: freed memory stays with the
  // process for the next page instead of going back to the system and being faulted in again.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
  try {
    plugin::StartUp();
  } catch (const std::bad_alloc&) {
    runtime::plugin::StopOutOfMemory();
  }
  plugin::Plugin plugin;
  runtime::plugin::Start(plugin, argc, argv);
#if defined(ORBITRA_LEAK_CHECKED)
  // The instrumented build ends through the ordinary exit, so that its leak check runs.
  return plugin.ExitCode();
#else
  // A command that returns ends as a failing one does: the output is flushed and the process ends
  // without taking apart the tables, libraries and state that the system takes back anyway.
  base::Exit(plugin.ExitCode());
#endif
}
