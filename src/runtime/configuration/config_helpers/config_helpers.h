#pragma once
// Where the host keeps its configuration: the configuration directory and the paths of the core
// file, the Cloud Foundry file and the plug-in directories. Nothing is cached: every call reads the
// environment and looks at the disk again.
#include <initializer_list>
#include <string>
#include <string_view>

namespace runtime::configuration::config_helpers {

std::string ConfigDir();
std::string ConfigFilePath();
std::string CFConfigDir();
std::string CFConfigFilePath();
std::string PluginRepoDir();
std::string PluginDir(const std::string& plugin_name);

// The user's home directory as the environment gives it: HOMEDRIVE followed by HOMEPATH, else
// USERPROFILE, else HOME, else the passwd entry of the user.
std::string UserHomeDir();

// Joins the non-empty elements with "/" and cleans the result.
std::string JoinPath(std::initializer_list<std::string_view> elements);

}  // namespace runtime::configuration::config_helpers
