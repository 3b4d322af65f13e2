#pragma once
// Settings that the host passes through environment variables. Most have a current name with the
// VORERADADOZO_ prefix and an older SKELMAR_ one that is still honoured; the first name whose
// variable holds a non-empty value wins.
//
// The environment is read once, at start, into an `EnvSnapshot`, which is passed down to what
// reads a setting (the plug-in context, the clients' options); nothing reads the process
// environment later. Tests build a snapshot of their own from name/value pairs.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/errors/error.h"

namespace platform {

// Constant-initialised, so the table is ready before any start-up code of another component reads
// it.
class Env {
 public:
  constexpr Env(const char* first, const char* second = nullptr) : names_{first, second} {}

  // Sets every name to `value` in the process environment (where a child process or the host
  // would see it), stopping at the first that cannot be set. A snapshot already taken does not
  // change. Nothing in the plug-in calls it.
  base::Error Set(const std::string& value) const;

  std::vector<std::string> names() const;

 private:
  const char* names_[2];
};

// The environment at one moment: every entry NAME=value in the environment's order.
class EnvSnapshot {
 public:
  // An empty environment.
  EnvSnapshot() = default;
  // Exactly these variables, in this order.
  explicit EnvSnapshot(const std::vector<std::pair<std::string, std::string>>& variables);
  // The same from a braced list (`EnvSnapshot({{"NAME", "value"}})`), which would otherwise be
  // as good a match for the copy constructor.
  explicit EnvSnapshot(
      std::initializer_list<std::pair<std::string_view, std::string_view>> variables);

  // The process environment as it is now. Its texts are not copied: the entries of the process
  // environment are never freed, not even when a variable is set again.
  static EnvSnapshot OfProcess();

  // The value of the first of the setting's names that is set non-empty; "" when there is none.
  std::string Get(const Env& setting) const;
  // Every entry as NAME=value, in the environment's order: the request core reads a service's
  // settings from the whole environment by their prefix.
  std::vector<std::string> Entries() const;

 private:
  std::string_view Value(std::string_view name) const;

  std::shared_ptr<const std::vector<std::string>> owned_;  // a given snapshot's texts
  std::vector<std::string_view> entries_;                  // NAME=value
};

// The process's snapshot, taken the first time it is asked for. Only the program's entry asks
// (src/main.cpp), before any start-up step, and hands it to everything that reads a setting.
const EnvSnapshot& ProcessEnv();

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

// The platform's own settings and the plug-in's, read here and nowhere else.
extern constinit const Env EnvLocaleAll;         // LC_ALL
extern constinit const Env EnvLocaleMessages;    // LC_MESSAGES
extern constinit const Env EnvLang;              // LANG
extern constinit const Env EnvEastAsianWidth;    // EAST_ASIAN_WIDTH (terminal cell widths)
extern constinit const Env EnvHome;              // HOME
extern constinit const Env EnvHomeDrive;         // HOMEDRIVE
extern constinit const Env EnvHomePath;          // HOMEPATH
extern constinit const Env EnvUserProfile;       // USERPROFILE
extern constinit const Env EnvIAMEndpoint;       // IAM_ENDPOINT
extern constinit const Env EnvServerURL;         // ORBITRA_SERVER_URL
extern constinit const Env EnvUploadTarFeature;  // X_FEATURE_UPLOAD_TAR
extern constinit const Env EnvCredentialsFile;   // TORVANE_CREDENTIALS_FILE (request core)
extern constinit const Env EnvServiceBindings;   // VCAP_SERVICES (request core)
// The proxies of the HTTP transport (platform/transport.h), by libcurl's rule for its
// variables, and the upper-case plain-HTTP name that the transport adds outside CGI.
extern constinit const Env EnvHTTPProxy;           // http_proxy
extern constinit const Env EnvHTTPProxyUpperCase;  // HTTP_PROXY
extern constinit const Env EnvCGIRequestMethod;    // REQUEST_METHOD
extern constinit const Env EnvHTTPSProxy;          // https_proxy, HTTPS_PROXY
extern constinit const Env EnvAllProxy;            // all_proxy, ALL_PROXY
extern constinit const Env EnvNoProxy;             // no_proxy, NO_PROXY
// The certificates HTTPS trusts in place of the system's, as OpenSSL-based tools read them.
extern constinit const Env EnvSSLCertFile;  // SSL_CERT_FILE
extern constinit const Env EnvSSLCertDir;   // SSL_CERT_DIR

// The operating system's locale, one rule for texts and cell widths alike: the first of LC_ALL,
// LC_MESSAGES and LANG that is set non-empty decides, read without its ".codeset" and
// "@modifier"; "C" and "POSIX" name no locale and give "". So `LC_ALL=C LANG=ja_JP.UTF-8` is the
// C locale.
std::string SystemLocale(const EnvSnapshot& env);

// The user's home directory as the environment gives it: HOMEDRIVE followed by HOMEPATH, else
// USERPROFILE, else HOME, else the passwd entry of the user.
std::string UserHomeDir(const EnvSnapshot& env);

}  // namespace platform
