/*
 * Turns environment variables into settings: a snapshot holds views of NAME=value entries, and
 * lookups go through a setting's names in order until one yields a non-empty value. The views
 * point either into a string vector shared by copies of the snapshot or straight into the process
 * environment. The locale and home directory rules at the end are built on the same lookup, so for
 * them too an empty variable counts as unset.
 */
#include "platform/env.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/memory/no_destructor.h"

extern char** environ;

namespace platform {

std::vector<std::string> Env::names() const {
  std::vector<std::string> result;
  for (const char* name : names_) {
    if (name != nullptr) result.emplace_back(name);
  }
  return result;
}

// A failure leaves the names before it already changed; nothing is rolled back.
base::Error Env::Set(const std::string& value) const {
  for (const auto& name : names()) {
    if (::setenv(name.c_str(), value.c_str(), 1) != 0) {
      return base::Error::New("setenv " + name + ": " + std::strerror(errno));
    }
  }
  return {};
}

namespace {

// NAME=value for each variable, in the given order.
template <class Variables>
std::shared_ptr<const std::vector<std::string>> EntriesOf(const Variables& variables) {
  auto owned = std::make_shared<std::vector<std::string>>();
  owned->reserve(variables.size());
  for (const auto& [name, value] : variables) {
    owned->push_back(std::string(name).append("=").append(value));
  }
  return owned;
}

}  // namespace

// The views in entries_ point into the strings of owned_, so owned_ must be declared, and thereby
// initialised, first. A copied snapshot shares the vector, which keeps its views valid after the
// original is gone.
EnvSnapshot::EnvSnapshot(const std::vector<std::pair<std::string, std::string>>& variables)
    : owned_(EntriesOf(variables)), entries_(owned_->begin(), owned_->end()) {}

EnvSnapshot::EnvSnapshot(
    std::initializer_list<std::pair<std::string_view, std::string_view>> variables)
    : owned_(EntriesOf(variables)), entries_(owned_->begin(), owned_->end()) {}

EnvSnapshot EnvSnapshot::OfProcess() {
  EnvSnapshot snapshot;
  // environ itself can be null, for example after clearenv; the snapshot is then empty. owned_
  // stays null here, as the texts belong to the process.
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    snapshot.entries_.emplace_back(*entry);
  }
  return snapshot;
}

std::string_view EnvSnapshot::Value(std::string_view name) const {
  // The first entry of the name, as getenv finds it.
  for (std::string_view entry : entries_) {
    // The size test comes first so that the index stays in range. For the name "A", the entry
    // "A=1=1" has '=' at index 1 and gives "1=1", while "AB=2" has 'B' there and is passed over.
    if (entry.size() > name.size() && entry[name.size()] == '=' && entry.starts_with(name)) {
      return entry.substr(name.size() + 1);
    }
  }
  return {};
}

std::string EnvSnapshot::Get(const Env& setting) const {
  for (const auto& name : setting.names()) {
    // Only the first entry of a name is tried: if that one is empty, the search moves to the next
    // name, not to a later duplicate.
    if (std::string_view value = Value(name); !value.empty()) return std::string(value);
  }
  return "";
}

std::vector<std::string> EnvSnapshot::Entries() const {
  return std::vector<std::string>(entries_.begin(), entries_.end());
}

const EnvSnapshot& ProcessEnv() {
  static const base::NoDestructor<EnvSnapshot> snapshot(EnvSnapshot::OfProcess());
  return *snapshot;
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

constinit const Env EnvLocaleAll{"LC_ALL"};
constinit const Env EnvLocaleMessages{"LC_MESSAGES"};
constinit const Env EnvLang{"LANG"};
constinit const Env EnvEastAsianWidth{"EAST_ASIAN_WIDTH"};
constinit const Env EnvHome{"HOME"};
constinit const Env EnvHomeDrive{"HOMEDRIVE"};
constinit const Env EnvHomePath{"HOMEPATH"};
constinit const Env EnvUserProfile{"USERPROFILE"};
constinit const Env EnvIAMEndpoint{"IAM_ENDPOINT"};
constinit const Env EnvServerURL{"ORBITRA_SERVER_URL"};
constinit const Env EnvUploadTarFeature{"X_FEATURE_UPLOAD_TAR"};
constinit const Env EnvCredentialsFile{"TORVANE_CREDENTIALS_FILE"};
constinit const Env EnvServiceBindings{"VCAP_SERVICES"};
// Kept apart from HTTP_PROXY, unlike the pairs below, because TransportSettingsOf reads the
// upper-case name only when REQUEST_METHOD is empty; one setting with both names would fall back
// to it regardless.
constinit const Env EnvHTTPProxy{"http_proxy"};
constinit const Env EnvHTTPProxyUpperCase{"HTTP_PROXY"};
constinit const Env EnvCGIRequestMethod{"REQUEST_METHOD"};
constinit const Env EnvHTTPSProxy{"https_proxy", "HTTPS_PROXY"};
constinit const Env EnvAllProxy{"all_proxy", "ALL_PROXY"};
constinit const Env EnvNoProxy{"no_proxy", "NO_PROXY"};
constinit const Env EnvSSLCertFile{"SSL_CERT_FILE"};
constinit const Env EnvSSLCertDir{"SSL_CERT_DIR"};

std::string SystemLocale(const EnvSnapshot& env) {
  for (const Env* setting : {&EnvLocaleAll, &EnvLocaleMessages, &EnvLang}) {
    std::string locale = env.Get(*setting);
    if (locale.empty()) continue;
    // Cutting comes before the comparison, so "C.UTF-8" becomes "C" and yields "". Without '.' or
    // '@' the search gives npos and the whole text is kept.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale == "C" || locale == "POSIX") return "";
    return locale;
  }
  return "";
}

std::string UserHomeDir(const EnvSnapshot& env) {
  // Either half alone is enough to decide: with only HOMEPATH set, its value is returned without a
  // drive.
  std::string home = env.Get(EnvHomeDrive) + env.Get(EnvHomePath);
  if (!home.empty()) return home;
  home = env.Get(EnvUserProfile);
  if (!home.empty()) return home;
  home = env.Get(EnvHome);
  if (!home.empty()) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return "";
}

}  // namespace platform
