#include "runtime/env.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace runtime {

std::vector<std::string> Env::names() const {
  std::vector<std::string> result;
  for (const char* name : names_) {
    if (name != nullptr) result.emplace_back(name);
  }
  return result;
}

std::string Env::Get() const {
  for (const auto& name : names()) {
    const char* value = std::getenv(name.c_str());
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

base::Error Env::Set(const std::string& value) const {
  for (const auto& name : names()) {
    if (::setenv(name.c_str(), value.c_str(), 1) != 0) {
      return base::Error::New("setenv " + name + ": " + std::strerror(errno));
    }
  }
  return {};
}

constinit const Env EnvTrace{"VORERADADOZO_TRACE", "SKELMAR_TRACE"};
constinit const Env EnvColor{"VORERADADOZO_COLOR", "SKELMAR_COLOR"};
constinit const Env EnvVersionCheck{"VORERADADOZO_VERSION_CHECK", "SKELMAR_VERSION_CHECK"};
constinit const Env EnvAnalytics{"VORERADADOZO_ANALYTICS", "SKELMAR_ANALYTICS"};
constinit const Env EnvHTTPTimeout{"VORERADADOZO_HTTP_TIMEOUT", "SKELMAR_HTTP_TIMEOUT"};
constinit const Env EnvAPIKey{"VORERADADOZO_API_KEY", "SKELMAR_API_KEY"};
constinit const Env EnvConfigHome{"VORERADADOZO_HOME", "SKELMAR_HOME"};
constinit const Env EnvConfigDir{"VORERADADOZO_CONFIG_HOME"};
constinit const Env EnvCLIName{"VORERADADOZO_CLI", "SKELMAR_CLI"};
constinit const Env EnvPluginNamespace{"VORERADADOZO_PLUGIN_NAMESPACE", "SKELMAR_PLUGIN_NAMESPACE"};

}  // namespace runtime
