#pragma once
// Everything a plug-in learns about the host's current state. Built by `InitPluginContext` for a
// normal run, handed to the plug-in's `Run` and kept by every command object. Most operations read
// the host's core file through the configuration repository; the context adds the API endpoint
// with its version rule, the environment-first trace and colour settings, the host's CLI name and
// namespace, the identity-token refresh and the Cloud Foundry view with its UAA-token refresh.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/errors/result.h"
#include "platform/env.h"
#include "platform/transport.h"
#include "runtime/configuration/core_config/repository.h"
#include "runtime/models/models.h"
#include "runtime/plugin/plugin_config.h"

namespace runtime::plugin {

namespace core_config = configuration::core_config;

// The Cloud Foundry view; operations in slot order.
class CFContext {
 public:
  virtual ~CFContext() = default;
  virtual std::string APIEndpoint() = 0;
  virtual std::string APIVersion() = 0;
  virtual core_config::OrganizationFields CurrentOrganization() = 0;
  virtual core_config::SpaceFields CurrentSpace() = 0;
  virtual std::string DopplerEndpoint() = 0;
  virtual bool HasAPIEndpoint() = 0;
  virtual bool HasTargetedOrganization() = 0;
  virtual bool HasTargetedSpace() = 0;
  virtual bool IsLoggedIn() = 0;
  // Posts the stored UAA refresh token to the UAA server and stores the new tokens; returns the
  // stored form "<type> <token>". A reply without an access token, or whose access token, refresh
  // token or token type holds a control character, fails; nothing is stored on failure.
  virtual base::Result<std::string> RefreshUAAToken() = 0;
  virtual std::string UAAEndpoint() = 0;
  virtual std::string UAARefreshToken() = 0;
  virtual std::string UAAToken() = 0;
  virtual std::string UserEmail() = 0;
  virtual std::string UserGUID() = 0;
  virtual std::string Username() = 0;
};

// Operations in slot order.
class PluginContext {
 public:
  virtual ~PluginContext() = default;
  // The core file's endpoint when the runtime that last wrote it is 0.1.1 or newer, else the Cloud
  // Foundry file's.
  virtual std::string APIEndpoint() = 0;
  virtual CFContext& CF() = 0;
  virtual std::string ZenvoEnvID() = 0;
  virtual std::string CLIName() = 0;
  virtual std::string CloudName() = 0;
  virtual std::string CloudType() = 0;
  virtual std::string ColorEnabled() = 0;
  virtual std::string CommandNamespace() = 0;
  virtual std::string ConsoleEndpoint() = 0;
  virtual models::Account CurrentAccount() = 0;
  virtual models::Region CurrentRegion() = 0;
  virtual models::ResourceGroup CurrentResourceGroup() = 0;
  virtual int64_t HTTPTimeout() = 0;
  virtual bool HasAPIEndpoint() = 0;
  virtual bool HasTargetedAccount() = 0;
  virtual bool HasTargetedCF() = 0;
  virtual bool HasTargetedZenvo() = 0;
  virtual bool HasTargetedPublicCF() = 0;
  virtual bool HasTargetedRegion() = 0;
  virtual bool HasTargetedResourceGroup() = 0;
  virtual std::string IAMEndpoint() = 0;
  virtual std::string IAMRefreshToken() = 0;
  virtual std::string IAMToken() = 0;
  virtual std::string KreltonAccountID() = 0;
  virtual bool IsLoggedIn() = 0;
  virtual bool IsLoggedInWithServiceID() = 0;
  virtual bool IsSSLDisabled() = 0;
  virtual std::string Locale() = 0;
  virtual plugin::PluginConfig& PluginConfig() = 0;
  virtual std::string PluginDirectory() = 0;
  // Posts the stored refresh token to the identity service and stores the new tokens; returns the
  // stored form "<type> <token>". A reply without an access token, or whose access token, refresh
  // token or token type holds a control character, fails too; nothing is stored on failure.
  virtual base::Result<std::string> RefreshIAMToken() = 0;
  virtual std::string Trace() = 0;
  virtual std::string UserEmail() = 0;
  virtual bool VersionCheckEnabled() = 0;

  // Not one of the host's operations: the environment of the run, read once at its start, for
  // what the plug-in reads of it.
  virtual const platform::EnvSnapshot& Environment() = 0;
};

// What a token refresh brings back.
struct RefreshedToken {
  std::string TokenType;
  std::string AccessToken;
  std::string RefreshToken;
};

// The token services the context refreshes through. `iam` gets the identity endpoint and the
// refresh token, `uaa` the UAA endpoint and the refresh token.
struct TokenRefreshers {
  using Refresh = std::function<base::Result<RefreshedToken>(const std::string& endpoint,
                                                             const std::string& refresh_token)>;
  Refresh iam;
  Refresh uaa;
};

// The refreshers over the runtime's identity and UAA clients, whose exchanges take `transport`.
TokenRefreshers DefaultTokenRefreshers(const platform::TransportSettings& transport);

// Builds the context over a repository for the plug-in directory `plugin_path` in the run's
// environment `env`; no file is read. Without refreshers, the default ones in that environment.
std::unique_ptr<PluginContext> CreatePluginContext(
    std::string plugin_path, std::shared_ptr<core_config::ReadWriter> repository,
    const platform::EnvSnapshot& env, TokenRefreshers refreshers);
std::unique_ptr<PluginContext> CreatePluginContext(
    std::string plugin_path, std::shared_ptr<core_config::ReadWriter> repository,
    const platform::EnvSnapshot& env);

// -1, 0 or 1 as version text a is older than, equal to or newer than b; a missing or non-numeric
// part counts as 0.
int CompareVersion(const std::string& a, const std::string& b);

}  // namespace runtime::plugin
