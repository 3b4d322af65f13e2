/*
 * Works out the configuration directory from the environment and derives the file and plug-in
 * paths from it. The path functions reach ConfigDir directly or through one another and extend its
 * answer with JoinPath. Since ConfigDir may probe the disk, two calls can differ if the newer
 * directory appears in between.
 */
#include "runtime/configuration/config_helpers/config_helpers.h"

#include <vector>

#include "base/strings/path.h"
#include "platform/env.h"
#include "runtime/common/file_helpers/file_helpers.h"

namespace runtime::configuration::config_helpers {
namespace {

std::string HomeDir(const platform::EnvSnapshot& env) {
  std::string home = env.Get(platform::EnvConfigHome);
  return home.empty() ? platform::UserHomeDir(env) : home;
}

}  // namespace

// Empty elements add no slash and doubled slashes are cleaned: {"/a/", "", "b"} becomes "/a//b",
// then "/a/b". With nothing to join the result is empty and CleanPath is not reached.
std::string JoinPath(std::initializer_list<std::string_view> elements) {
  std::string joined;
  for (auto element : elements) {
    if (element.empty()) continue;
    if (!joined.empty()) joined += '/';
    joined += element;
  }
  return joined.empty() ? std::string() : base::CleanPath(joined);
}

std::string ConfigDir(const platform::EnvSnapshot& env) {
  std::string dir = env.Get(platform::EnvConfigDir);
  // An explicit directory wins and is returned as written, without cleaning or an existence check.
  if (!dir.empty()) return dir;
  const std::string home = HomeDir(env);
  std::string newer = JoinPath({home, ".voreradadozo"});
  if (common::file_helpers::FileExists(newer)) return newer;
  return JoinPath({home, ".skelmar"});
}

std::string ConfigFilePath(const platform::EnvSnapshot& env) {
  return JoinPath({ConfigDir(env), "config.json"});
}
std::string CFConfigDir(const platform::EnvSnapshot& env) {
  return JoinPath({ConfigDir(env), ".cf"});
}
std::string CFConfigFilePath(const platform::EnvSnapshot& env) {
  return JoinPath({CFConfigDir(env), "config.json"});
}
std::string PluginRepoDir(const platform::EnvSnapshot& env) {
  return JoinPath({ConfigDir(env), "plugins"});
}
std::string PluginDir(const platform::EnvSnapshot& env, const std::string& plugin_name) {
  return JoinPath({PluginRepoDir(env), plugin_name});
}

}  // namespace runtime::configuration::config_helpers
