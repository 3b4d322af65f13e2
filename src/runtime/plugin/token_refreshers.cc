#include "runtime/authentication/iam/iam.h"
#include "runtime/authentication/uaa/uaa.h"
#include "runtime/common/rest/rest.h"
#include "runtime/plugin/plugin_context.h"

namespace runtime::plugin {

// Both refreshes post the refresh token over a REST client on the platform's default HTTP client
// with no default headers.
TokenRefreshers DefaultTokenRefreshers() {
  TokenRefreshers refreshers;
  refreshers.iam = [](const std::string& endpoint,
                      const std::string& refresh_token) -> base::Result<RefreshedToken> {
    auto client = authentication::iam::NewClient(authentication::iam::DefaultConfig(endpoint),
                                                 common::rest::NewClient());
    auto token = client->GetToken(authentication::iam::RefreshTokenRequest(refresh_token));
    if (!token.ok()) return token.error();
    return RefreshedToken{token->TokenType, token->AccessToken, token->RefreshToken};
  };
  refreshers.uaa = [](const std::string& endpoint,
                      const std::string& refresh_token) -> base::Result<RefreshedToken> {
    auto client = authentication::uaa::NewClient(authentication::uaa::DefaultConfig(endpoint),
                                                 common::rest::NewClient());
    auto token = client->GetToken(authentication::uaa::RefreshTokenRequest(refresh_token));
    if (!token.ok()) return token.error();
    return RefreshedToken{token->TokenType, token->AccessToken, token->RefreshToken};
  };
  return refreshers;
}

}  // namespace runtime::plugin
