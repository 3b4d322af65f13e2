/*
 * Resolves settings from the process environment, each under one or two names, and writes them
 * back under the same names. Get and Set both walk the list that names() builds, and its order is
 * the order of precedence. SystemLocale applies Get to three settings in turn, while
 * EnvironmentEntries bypasses the table and copies the environment whole.
 */
#include "runtime/env.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace runtime {

std::vector<std::string> Env::names() const {
  std::vector<std::string> result;
  for (const char* name : names_) {
    // A setting with a single name has nullptr in the second slot, from which no std::string may
    // be built.
    if (name != nullptr) result.emplace_back(name);
  }
  return result;
}

std::string Env::Get() const {
  for (const auto& name : names()) {
    const char* value = std::getenv(name.c_str());
    // The text is copied into the result, since a later setenv or unsetenv may invalidate the
    // pointer from getenv.
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

base::Error Env::Set(const std::string& value) const {
  for (const auto& name : names()) {
    // The 1 overwrites an existing value. Names set before a failure keep the new value.
    if (::setenv(name.c_str(), value.c_str(), 1) != 0) {
      return base::Error::New("setenv " + name + ": " + std::strerror(errno));
    }
  }
  return {};
}

// The current name must stand first, because Get tries them in this order.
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

constinit const Env EnvLocaleAll{"LC_ALL"};
constinit const Env EnvLocaleMessages{"LC_MESSAGES"};
constinit const Env EnvLang{"LANG"};
constinit const Env EnvHome{"HOME"};
constinit const Env EnvHomeDrive{"HOMEDRIVE"};
constinit const Env EnvHomePath{"HOMEPATH"};
constinit const Env EnvUserProfile{"USERPROFILE"};
constinit const Env EnvIAMEndpoint{"IAM_ENDPOINT"};
constinit const Env EnvServerURL{"ORBITRA_SERVER_URL"};
constinit const Env EnvUploadTarFeature{"X_FEATURE_UPLOAD_TAR"};
constinit const Env EnvTransportTestLimits{"ORBITRA_TRANSPORT_TEST_LIMITS"};
constinit const Env EnvCredentialsFile{"TORVANE_CREDENTIALS_FILE"};
constinit const Env EnvServiceBindings{"VCAP_SERVICES"};
constinit const Env EnvHTTPProxy{"http_proxy"};
constinit const Env EnvHTTPProxyUpperCase{"HTTP_PROXY"};
constinit const Env EnvCGIRequestMethod{"REQUEST_METHOD"};

std::vector<std::string> EnvironmentEntries() {
  std::vector<std::string> entries;
  // environ itself can be null, for instance after clearenv.
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    entries.emplace_back(*entry);
  }
  return entries;
}

std::string SystemLocale() {
  for (const Env* setting : {&EnvLocaleAll, &EnvLocaleMessages, &EnvLang}) {
    std::string locale = setting->Get();
    if (locale.empty()) continue;
    // "ja_JP.UTF-8" is cut to "ja_JP"; without either sign the whole text stays. Cutting comes
    // before the comparison so that "C.UTF-8" also counts as "C".
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale == "C" || locale == "POSIX") return "";
    return locale;
  }
  return "";
}

}  // namespace runtime
