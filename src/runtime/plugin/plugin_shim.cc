/*
 * Turns process arguments into either a metadata answer or a plug-in run. The handshake is decided
 * first and returns without building a context. Otherwise the context is created, the locale read
 * from it sets the translator, and only then does the plug-in run. Configuration failures travel
 * as exceptions from the repository's callback to the handlers in StartWithArgs, which end the
 * process with the message.
 */
#include "runtime/plugin/plugin_shim.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "base/process/process.h"
#include "runtime/configuration/config_helpers/config_helpers.h"
#include "runtime/i18n/i18n.h"
#include "runtime/version.h"

namespace runtime::plugin {
namespace {

// One write; a failed write is not reported.
void WriteOut(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // write() may accept only some of the bytes, so the loop resumes at the first unsent one; an
    // error or a zero result ends it.
    ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

bool IsMetadataRequest(const std::vector<std::string>& args) {
  return args.size() == 1 && args[0] == "SendMetadata";
}

PluginMetadata FillMetadata(PluginMetadata metadata) {
  // Overwrites whatever version the plug-in filled in, so the host sees the runtime it was built
  // with.
  metadata.SDKVersion = VersionType{Version.Major, Version.Minor, Version.Build};
  return metadata;
}

void ConfigurationFailure(const base::Error& error) {
  throw base::Raised("configuration error: " + error.Message());
}

std::unique_ptr<PluginContext> InitPluginContext(const std::string& plugin_name,
                                                 const platform::EnvSnapshot& env) {
  std::shared_ptr<core_config::ReadWriter> repository =
      core_config::NewCoreConfig(env, ConfigurationFailure);
  return CreatePluginContext(configuration::config_helpers::PluginDir(env, plugin_name),
                             std::move(repository), env);
}

void StopOutOfMemory() { base::Stop("out of memory"); }

void StartWithArgs(Plugin& plugin, const platform::EnvSnapshot& env,
                   const std::vector<std::string>& args) {
  std::unique_ptr<PluginContext> context;
  try {
    if (IsMetadataRequest(args)) {
      auto encoded = EncodeMetadata(FillMetadata(plugin.GetMetadata()));
      if (!encoded.ok()) base::Stop(encoded.error().Message());
      WriteOut(*encoded);
      return;
    }
    context = InitPluginContext(plugin.GetMetadata().Name, env);
    // Reading the locale inside the try block matters: a configuration failure raised by that read
    // still reaches the handler below.
    i18n::SetT(i18n::Tfunc({context->Locale()}));
  } catch (const base::Raised& failure) {
    // Before `Run`, a configuration failure ends the process here.
    base::Stop(failure.what());
  } catch (const std::bad_alloc&) {
    StopOutOfMemory();
  }
  // Outside the try block, so exceptions from the plug-in's own code are not caught by these
  // handlers.
  plugin.Run(*context, args);
}

void Start(Plugin& plugin, const platform::EnvSnapshot& env, int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  StartWithArgs(plugin, env, args);
}

}  // namespace runtime::plugin
