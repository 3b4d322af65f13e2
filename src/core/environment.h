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

// The process's own.
const Environment& ProcessEnvironment();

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
