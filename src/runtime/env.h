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

// The platform's own settings and the plug-in's, read here and nowhere else.
extern constinit const Env EnvLocaleAll;         // LC_ALL
extern constinit const Env EnvLocaleMessages;    // LC_MESSAGES
extern constinit const Env EnvLang;              // LANG
extern constinit const Env EnvHome;              // HOME
extern constinit const Env EnvHomeDrive;         // HOMEDRIVE
extern constinit const Env EnvHomePath;          // HOMEPATH
extern constinit const Env EnvUserProfile;       // USERPROFILE
extern constinit const Env EnvIAMEndpoint;       // IAM_ENDPOINT
extern constinit const Env EnvServerURL;         // ORBITRA_SERVER_URL
extern constinit const Env EnvUploadTarFeature;  // X_FEATURE_UPLOAD_TAR
// Lowers the HTTP transport's limits for tests (runtime/common/rest/transport.h).
extern constinit const Env EnvTransportTestLimits;  // ORBITRA_TRANSPORT_TEST_LIMITS
extern constinit const Env EnvCredentialsFile;      // TORVANE_CREDENTIALS_FILE (request core)
extern constinit const Env EnvServiceBindings;      // VCAP_SERVICES (request core)
// The plain-HTTP proxy that the HTTP transport adds to libcurl's own reading of the proxy
// variables (runtime/common/rest/transport.h).
extern constinit const Env EnvHTTPProxy;           // http_proxy
extern constinit const Env EnvHTTPProxyUpperCase;  // HTTP_PROXY
extern constinit const Env EnvCGIRequestMethod;    // REQUEST_METHOD

// Every entry of the process environment as NAME=value, in the environment's order: the request
// core reads a service's settings from the whole environment by their prefix.
std::vector<std::string> EnvironmentEntries();

// The operating system's locale, one rule for texts and cell widths alike: the first of LC_ALL,
// LC_MESSAGES and LANG that is set non-empty decides, read without its ".codeset" and
// "@modifier"; "C" and "POSIX" name no locale and give "". So `LC_ALL=C LANG=ja_JP.UTF-8` is the
// C locale.
std::string SystemLocale();

}  // namespace runtime
