#include "core/environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace core {
namespace {

bool PathExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

class ProcessEnv final : public Environment {
 public:
  std::string Get(const platform::Env& setting) const override {
    return platform::ProcessEnv().Get(setting);
  }
  std::vector<std::string> Entries() const override { return platform::ProcessEnv().Entries(); }
  std::string WorkingDirectory() const override {
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
  }
  std::string HomeDirectory() const override {
    return platform::UserHomeDir(platform::ProcessEnv());
  }
  bool Exists(const std::string& path) const override { return PathExists(path); }
};

}  // namespace

const Environment& ProcessEnvironment() {
  static const ProcessEnv env;
  return env;
}

std::string FixedEnvironment::Get(const platform::Env& setting) const {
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
