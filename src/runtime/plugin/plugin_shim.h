#pragma once
// The start of a plug-in process. With exactly the one argument "SendMetadata" the plug-in answers
// the host's metadata handshake on standard output; anything else is a normal run: the context is
// built over the host's configuration files, the runtime's messages switch to the host's locale and
// the plug-in's `Run` is called.
#include <memory>
#include <string>
#include <vector>

#include "platform/env.h"
#include "runtime/plugin/plugin.h"

namespace runtime::plugin {

// Start with the process arguments after the program name, in the process's environment `env`.
void Start(Plugin& plugin, const platform::EnvSnapshot& env, int argc, char** argv);
// Start in the run's environment `env`.
void StartWithArgs(Plugin& plugin, const platform::EnvSnapshot& env,
                   const std::vector<std::string>& args);

bool IsMetadataRequest(const std::vector<std::string>& args);
// Stamps the runtime's own version into SDKVersion.
PluginMetadata FillMetadata(PluginMetadata metadata);

// The context of a normal run in `env`: a repository over the host's files whose failures raise
// "configuration error: " and the reason, and the plug-in's directory named after `plugin_name`.
std::unique_ptr<PluginContext> InitPluginContext(const std::string& plugin_name,
                                                 const platform::EnvSnapshot& env);

// Ends a start that ran out of memory before `Run` (which reports its own): "out of memory" and a
// line feed on standard error, exit code 2. The handshake and the building of the context end so.
[[noreturn]] void StopOutOfMemory();

// The configuration failure callback: raises `base::Raised` with "configuration error: " and the
// error's message.
[[noreturn]] void ConfigurationFailure(const base::Error& error);

}  // namespace runtime::plugin
