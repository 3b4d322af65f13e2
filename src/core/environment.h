#pragma once
// What the request core reads of the process's surroundings: environment settings, the whole
// environment, the working and home directories and whether a path exists. Tests hand in a fixed
// one.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/env.h"

namespace core {

class Environment {
 public:
  virtual ~Environment() = default;
  // The value of a setting; "" when it is unset or empty.
  virtual std::string Get(const platform::Env& setting) const = 0;
  // Every entry as NAME=value, in the environment's order.
  virtual std::vector<std::string> Entries() const = 0;
  // "" when it cannot be found.
  virtual std::string WorkingDirectory() const = 0;
  // The user's home directory (UserHomeDir); "" when there is none.
  virtual std::string HomeDirectory() const = 0;
  // Whether the path names something that exists.
  virtual bool Exists(const std::string& path) const = 0;
};

// The settings and entries of an environment snapshot (the process's, as the entry took it), the
// process's working directory, the home directory the snapshot gives and the real file system.
class SnapshotEnvironment final : public Environment {
 public:
  explicit SnapshotEnvironment(platform::EnvSnapshot env) : env_(std::move(env)) {}

  std::string Get(const platform::Env& setting) const override { return env_.Get(setting); }
  std::vector<std::string> Entries() const override { return env_.Entries(); }
  std::string WorkingDirectory() const override;
  std::string HomeDirectory() const override { return platform::UserHomeDir(env_); }
  bool Exists(const std::string& path) const override;

 private:
  platform::EnvSnapshot env_;
};

// Fixed entries and directories; paths are looked up on the real file system.
class FixedEnvironment final : public Environment {
 public:
  std::vector<std::pair<std::string, std::string>> Variables;
  std::string Working;
  std::string Home;

  std::string Get(const platform::Env& setting) const override;
  std::vector<std::string> Entries() const override;
  std::string WorkingDirectory() const override { return Working; }
  std::string HomeDirectory() const override { return Home; }
  bool Exists(const std::string& path) const override;
};

}  // namespace core
