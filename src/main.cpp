// The plug-in executable that the host CLI starts once per command.
#include <new>

#include "base/process/process.h"
#include "base/process/process_tuning.h"
#include "base/threads/thread_start.h"
#include "platform/env.h"
#include "plugin/plugin.h"
#include "runtime/plugin/plugin_shim.h"

int main(int argc, char** argv) {
  // Before anything opens a descriptor: nothing the run opens may take a closed standard stream's
  // number.
  base::StartProcess();
  base::TuneProcess();
  // The one read of the process environment: every setting of the run comes from this snapshot.
  const platform::EnvSnapshot& env = platform::ProcessEnv();
  try {
    plugin::StartUp(env);
  } catch (const std::bad_alloc&) {
    runtime::plugin::StopOutOfMemory();
  } catch (const base::ThreadRefused& refused) {
    // A start-up thread refused for a process or thread limit: "cannot start a thread: ...".
    base::Stop(refused.what());
  }
  plugin::Plugin plugin;
  runtime::plugin::Start(plugin, env, argc, argv);
  // A command that returns ends as a failing one does (base::Exit), unless the build is untuned or
  // leak-checked.
  return base::EndMain(plugin.ExitCode());
}
