#pragma once
// Where the host keeps its configuration: the configuration directory and the paths of the core
// file, the Cloud Foundry file and the plug-in directories, in the run's environment `env`.
// Nothing is cached: every call looks at the disk again.
#include <initializer_list>
#include <string>
#include <string_view>

#include "runtime/env.h"

namespace runtime::configuration::config_helpers {

std::string ConfigDir(const EnvSnapshot& env);
std::string ConfigFilePath(const EnvSnapshot& env);
std::string CFConfigDir(const EnvSnapshot& env);
std::string CFConfigFilePath(const EnvSnapshot& env);
std::string PluginRepoDir(const EnvSnapshot& env);
std::string PluginDir(const EnvSnapshot& env, const std::string& plugin_name);

// Joins the non-empty elements with "/" and cleans the result.
std::string JoinPath(std::initializer_list<std::string_view> elements);

}  // namespace runtime::configuration::config_helpers
