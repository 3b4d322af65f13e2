#pragma once
// Where the host keeps its configuration: the configuration directory and the paths of the core
// file, the Cloud Foundry file and the plug-in directories, in the run's environment `env`.
// Nothing is cached: every call looks at the disk again.
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/env.h"

namespace runtime::configuration::config_helpers {

std::string ConfigDir(const platform::EnvSnapshot& env);
std::string ConfigFilePath(const platform::EnvSnapshot& env);
std::string CFConfigDir(const platform::EnvSnapshot& env);
std::string CFConfigFilePath(const platform::EnvSnapshot& env);
std::string PluginRepoDir(const platform::EnvSnapshot& env);
std::string PluginDir(const platform::EnvSnapshot& env, const std::string& plugin_name);

// Joins the non-empty elements with "/" and cleans the result.
std::string JoinPath(std::initializer_list<std::string_view> elements);

}  // namespace runtime::configuration::config_helpers
