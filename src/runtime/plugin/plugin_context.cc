/*
 * Gives a plug-in one object through which it queries the host's state. Most queries pass straight
 * to the shared repository or its Cloud Foundry store, while colour and trace let the run's
 * environment win over the stored value. The API endpoint is picked by comparing the stored
 * runtime version with 0.1.1. Both token refreshes follow one path: find the endpoint, call the
 * injected refresher, vet the reply, store the new tokens, and return the text that was stored.
 * Nothing is written until the reply has passed the check.
 */
#include "runtime/plugin/plugin_context.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "runtime/configuration/config_helpers/config_helpers.h"
#include "runtime/terminal/control_characters.h"

namespace runtime::plugin {
namespace {

// Splits at every dot and always yields at least one part, because the piece after the last dot is
// pushed before the loop ends. Empty text therefore gives {0}, "1." gives {1, 0} and "0.x.2" gives
// {0, 0, 2}. A part with a sign, a space or a suffix such as "3-rc" is not purely digits and
// becomes 0.
std::vector<int64_t> VersionParts(const std::string& text) {
  std::vector<int64_t> parts;
  size_t start = 0;
  for (;;) {
    size_t dot = text.find('.', start);
    std::string part =
        text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    int64_t value = 0;
    bool digits = !part.empty();
    for (char c : part) digits = digits && c >= '0' && c <= '9';
    // Eighteen digits always fit in an int64_t, so the conversion cannot overflow; a longer run of
    // digits keeps the value 0.
    if (digits && part.size() <= 18) value = std::strtoll(part.c_str(), nullptr, 10);
    parts.push_back(value);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

// An entry that yields empty text gives way to the stored value, so the environment can replace a
// setting but cannot blank it.
std::string EnvOrConfig(const platform::EnvSnapshot& env, const platform::Env& entry,
                        const std::string& stored) {
  std::string value = env.Get(entry);
  return value.empty() ? stored : value;
}

std::string TokenText(const RefreshedToken& token) {
  return token.TokenType + " " + token.AccessToken;
}

// A reply that brought no access token (`null`, `{}`, an empty or blank one), or an access token,
// refresh token or token type that holds a control character (C0, DEL or C1), is a failed
// refresh: storing it would erase the login, or keep a token that every later request refuses to
// send until the user logs in again (the stored form is "<type> <token>"). A real token or token
// type never holds one.
base::Result<RefreshedToken> WithAccessToken(base::Result<RefreshedToken> token) {
  // A refresher's own error passes through unchanged, so the caller sees the original reason, and
  // the token is only dereferenced after this check.
  if (!token.ok()) return token;
  if (token->AccessToken.find_first_not_of(" \t\r\n") == std::string::npos) {
    return base::Error::New("the token reply holds no access token");
  }
  using terminal::HasAnyControlCharacter;
  if (HasAnyControlCharacter(token->AccessToken) || HasAnyControlCharacter(token->RefreshToken) ||
      HasAnyControlCharacter(token->TokenType)) {
    return base::Error::New("the token reply holds a token with a control character");
  }
  return token;
}

// Holds only a reference to the store, which belongs to the repository, so the repository must
// outlive this view. Context ensures that by owning both.
class CFView : public CFContext {
 public:
  CFView(core_config::CFConfig& store, TokenRefreshers::Refresh refresh)
      : store_(store), refresh_(std::move(refresh)) {}

  std::string APIEndpoint() override { return store_.APIEndpoint(); }
  std::string APIVersion() override { return store_.APIVersion(); }
  core_config::OrganizationFields CurrentOrganization() override {
    return store_.CurrentOrganization();
  }
  core_config::SpaceFields CurrentSpace() override { return store_.CurrentSpace(); }
  std::string DopplerEndpoint() override { return store_.DopplerEndpoint(); }
  bool HasAPIEndpoint() override { return store_.HasAPIEndpoint(); }
  bool HasTargetedOrganization() override { return store_.HasTargetedOrganization(); }
  bool HasTargetedSpace() override { return store_.HasTargetedSpace(); }
  bool IsLoggedIn() override { return store_.IsLoggedIn(); }
  std::string UAAEndpoint() override { return store_.UAAEndpoint(); }
  std::string UAARefreshToken() override { return store_.UAARefreshToken(); }
  std::string UAAToken() override { return store_.UAAToken(); }
  std::string UserEmail() override { return store_.UserEmail(); }
  std::string UserGUID() override { return store_.UserGUID(); }
  std::string Username() override { return store_.Username(); }

  base::Result<std::string> RefreshUAAToken() override {
    // Checked before the refresher is called, so without a target no request is made.
    if (!store_.HasAPIEndpoint()) return base::Error::New("CloudFoundry API endpoint is not set");
    auto token =
        WithAccessToken(refresh_(store_.AuthenticationEndpoint(), store_.UAARefreshToken()));
    // Leaving here on any failure keeps both setters below from running, so the stored login stays
    // as it was.
    if (!token.ok()) return token.error();
    std::string text = TokenText(*token);
    store_.SetUAAToken(text);
    store_.SetUAARefreshToken(token->RefreshToken);
    return text;
  }

 private:
  core_config::CFConfig& store_;
  TokenRefreshers::Refresh refresh_;
};

class Context : public PluginContext {
 public:
  // The repository must not be null, since building the Cloud Foundry view already dereferences
  // it. The plug-in's configuration path is built from `plugin_path` before that argument is moved
  // into its member; this relies on the order in which the members are declared.
  Context(std::string plugin_path, std::shared_ptr<core_config::ReadWriter> repository,
          const platform::EnvSnapshot& env, TokenRefreshers refreshers)
      : env_(env),
        rw_(std::move(repository)),
        cf_(rw_->CFConfig(), std::move(refreshers.uaa)),
        plugin_config_(LoadPluginConfigFromPath(
            configuration::config_helpers::JoinPath({plugin_path, "config.json"}))),
        plugin_path_(std::move(plugin_path)),
        refresh_iam_(std::move(refreshers.iam)) {}

  std::string APIEndpoint() override {
    // The bound is inclusive: "0.1.1" and "1" select the core file, while "0.1.0" and an empty
    // version, which counts as 0, select the Cloud Foundry file.
    if (CompareVersion(rw_->SDKVersion(), "0.1.1") >= 0) return rw_->APIEndpoint();
    return rw_->CFConfig().APIEndpoint();
  }
  CFContext& CF() override { return cf_; }
  std::string ZenvoEnvID() override { return rw_->ZenvoEnvID(); }
  std::string CLIName() override { return env_.Get(platform::EnvCLIName); }
  std::string CloudName() override { return rw_->CloudName(); }
  std::string CloudType() override { return rw_->CloudType(); }
  // The stored value is read first, so the core file is loaded even when the environment decides.
  std::string ColorEnabled() override {
    return EnvOrConfig(env_, platform::EnvColor, rw_->ColorEnabled());
  }
  std::string CommandNamespace() override { return env_.Get(platform::EnvPluginNamespace); }
  std::string ConsoleEndpoint() override { return rw_->ConsoleEndpoint(); }
  models::Account CurrentAccount() override { return rw_->CurrentAccount(); }
  models::Region CurrentRegion() override { return rw_->CurrentRegion(); }
  models::ResourceGroup CurrentResourceGroup() override { return rw_->CurrentResourceGroup(); }
  int64_t HTTPTimeout() override { return rw_->HTTPTimeout(); }
  // Goes through APIEndpoint() instead of asking the repository, so the version rule decides which
  // file counts here too.
  bool HasAPIEndpoint() override { return !APIEndpoint().empty(); }
  bool HasTargetedAccount() override { return rw_->HasTargetedAccount(); }
  bool HasTargetedCF() override { return rw_->HasTargetedCF(); }
  bool HasTargetedZenvo() override { return rw_->HasTargetedZenvo(); }
  bool HasTargetedPublicCF() override { return rw_->HasTargetedPublicCF(); }
  bool HasTargetedRegion() override { return rw_->HasTargetedRegion(); }
  bool HasTargetedResourceGroup() override { return rw_->HasTargetedResourceGroup(); }
  std::string IAMEndpoint() override { return rw_->IAMEndpoint(); }
  std::string IAMRefreshToken() override { return rw_->IAMRefreshToken(); }
  std::string IAMToken() override { return rw_->IAMToken(); }
  std::string KreltonAccountID() override { return rw_->KreltonAccountID(); }
  bool IsLoggedIn() override { return rw_->IsLoggedIn(); }
  bool IsLoggedInWithServiceID() override { return rw_->IsLoggedInWithServiceID(); }
  bool IsSSLDisabled() override { return rw_->IsSSLDisabled(); }
  std::string Locale() override { return rw_->Locale(); }
  plugin::PluginConfig& PluginConfig() override { return *plugin_config_; }
  std::string PluginDirectory() override { return plugin_path_; }
  std::string Trace() override { return EnvOrConfig(env_, platform::EnvTrace, rw_->Trace()); }
  std::string UserEmail() override { return rw_->UserEmail(); }
  bool VersionCheckEnabled() override { return !rw_->CheckCLIVersionDisabled(); }
  const platform::EnvSnapshot& Environment() override { return env_; }

  base::Result<std::string> RefreshIAMToken() override {
    // The environment's endpoint overrides the stored one for this call only; it is not written
    // back. The refresh fails before any request when both are empty.
    std::string endpoint = env_.Get(platform::EnvIAMEndpoint);
    if (endpoint.empty()) endpoint = rw_->IAMEndpoint();
    if (endpoint.empty()) return base::Error::New("IAM endpoint is not set");
    auto token = WithAccessToken(refresh_iam_(endpoint, rw_->IAMRefreshToken()));
    if (!token.ok()) return token.error();
    std::string text = TokenText(*token);
    // Type, access token and refresh token go to the repository in a single call, so the access
    // token is not saved apart from the refresh token that came with it.
    rw_->SetIAMTokens(text, token->RefreshToken);
    return text;
  }

 private:
  platform::EnvSnapshot env_;
  // Keep this above `cf_`: members are initialised in declaration order and destroyed in reverse,
  // and `cf_` refers to a store reached through this pointer.
  std::shared_ptr<core_config::ReadWriter> rw_;
  CFView cf_;
  std::unique_ptr<PluginConfigStore> plugin_config_;
  std::string plugin_path_;
  TokenRefreshers::Refresh refresh_iam_;
};

}  // namespace

int CompareVersion(const std::string& a, const std::string& b) {
  auto pa = VersionParts(a), pb = VersionParts(b);
  size_t n = std::max(pa.size(), pb.size());
  pa.resize(n, 0);
  pb.resize(n, 0);
  for (size_t i = 0; i < n; ++i) {
    if (pa[i] != pb[i]) return pa[i] > pb[i] ? 1 : -1;
  }
  return 0;
}

std::unique_ptr<PluginContext> CreatePluginContext(
    std::string plugin_path, std::shared_ptr<core_config::ReadWriter> repository,
    const platform::EnvSnapshot& env, TokenRefreshers refreshers) {
  return std::make_unique<Context>(std::move(plugin_path), std::move(repository), env,
                                   std::move(refreshers));
}

std::unique_ptr<PluginContext> CreatePluginContext(
    std::string plugin_path, std::shared_ptr<core_config::ReadWriter> repository,
    const platform::EnvSnapshot& env) {
  // The default refreshers take their transport settings from the same environment the context
  // receives, so requests and settings agree on one snapshot.
  return CreatePluginContext(std::move(plugin_path), std::move(repository), env,
                             DefaultTokenRefreshers(platform::TransportSettingsOf(env)));
}

}  // namespace runtime::plugin
