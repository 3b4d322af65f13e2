#pragma once
// Settings that the host passes through environment variables. Most have a current name with the
// VORERADADOZO_ prefix and an older SKELMAR_ one that is still honoured; the first name whose
// variable holds a non-empty value wins.
#include <cstddef>
#include <string>
#include <vector>

#include "base/error.h"

namespace runtime {

// Constant-initialised, so the table is ready before any start-up code of another component reads
// it.
class Env {
 public:
  constexpr Env(const char* first, const char* second = nullptr) : names_{first, second} {}

  // The value of the first name that is set non-empty; empty when there is none. Reads the
  // environment on every call.
  std::string Get() const;
  // Sets every name to `value`, stopping at the first that cannot be set.
  base::Error Set(const std::string& value) const;

  std::vector<std::string> names() const;

 private:
  const char* names_[2];
};

extern constinit const Env EnvTrace;
extern constinit const Env EnvColor;
extern constinit const Env EnvVersionCheck;
extern constinit const Env EnvAnalytics;
extern constinit const Env EnvHTTPTimeout;
extern constinit const Env EnvAPIKey;
extern constinit const Env EnvConfigHome;
extern constinit const Env EnvConfigDir;
extern constinit const Env EnvCLIName;
extern constinit const Env EnvPluginNamespace;

}  // namespace runtime
