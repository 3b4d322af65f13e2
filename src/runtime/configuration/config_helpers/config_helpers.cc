#include "runtime/configuration/config_helpers/config_helpers.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "base/text.h"
#include "runtime/common/file_helpers/file_helpers.h"
#include "runtime/env.h"

namespace runtime::configuration::config_helpers {
namespace {

std::string HomeDir() {
  std::string home = EnvConfigHome.Get();
  return home.empty() ? UserHomeDir() : home;
}

}  // namespace

std::string JoinPath(std::initializer_list<std::string_view> elements) {
  std::string joined;
  for (auto element : elements) {
    if (element.empty()) continue;
    if (!joined.empty()) joined += '/';
    joined += element;
  }
  return joined.empty() ? std::string() : base::CleanPath(joined);
}

std::string UserHomeDir() {
  std::string home = EnvHomeDrive.Get() + EnvHomePath.Get();
  if (!home.empty()) return home;
  home = EnvUserProfile.Get();
  if (!home.empty()) return home;
  home = EnvHome.Get();
  if (!home.empty()) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return "";
}

std::string ConfigDir() {
  std::string dir = EnvConfigDir.Get();
  if (!dir.empty()) return dir;
  const std::string home = HomeDir();
  std::string newer = JoinPath({home, ".voreradadozo"});
  if (common::file_helpers::FileExists(newer)) return newer;
  return JoinPath({home, ".skelmar"});
}

std::string ConfigFilePath() { return JoinPath({ConfigDir(), "config.json"}); }
std::string CFConfigDir() { return JoinPath({ConfigDir(), ".cf"}); }
std::string CFConfigFilePath() { return JoinPath({CFConfigDir(), "config.json"}); }
std::string PluginRepoDir() { return JoinPath({ConfigDir(), "plugins"}); }
std::string PluginDir(const std::string& plugin_name) {
  return JoinPath({PluginRepoDir(), plugin_name});
}

}  // namespace runtime::configuration::config_helpers
