/*
 * Answers questions about directories, paths and settings, either from the running process or from
 * fixed values. Both environments share one path check on the real file system.
 */
#include "core/environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace core {
namespace {

bool PathExists(const std::string& path) {
  struct stat st;
  // stat follows symbolic links, so a link whose target is gone counts as not existing.
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string SnapshotEnvironment::WorkingDirectory() const {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

bool SnapshotEnvironment::Exists(const std::string& path) const { return PathExists(path); }

std::string FixedEnvironment::Get(const platform::Env& setting) const {
  // The setting's name order decides, not the order of Variables; an empty value is passed over
  // and the search goes on.
  for (const std::string& name : setting.names()) {
    for (const auto& [key, value] : Variables) {
      if (key == name && !value.empty()) return value;
    }
  }
  return "";
}

std::vector<std::string> FixedEnvironment::Entries() const {
  std::vector<std::string> out;
  for (const auto& [key, value] : Variables) out.push_back(key + "=" + value);
  return out;
}

bool FixedEnvironment::Exists(const std::string& path) const { return PathExists(path); }

}  // namespace core
