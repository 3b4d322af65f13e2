/*
 * Builds the pair of functions that trade a refresh token for new tokens, one through IAM and one
 * through UAA. Each call makes its own client from the endpoint it is given and a REST client over
 * the captured transport, so no client is kept between calls. Both turn the reply into the same
 * RefreshedToken form.
 */
#include "runtime/authentication/iam/iam.h"
#include "runtime/authentication/uaa/uaa.h"
#include "runtime/common/rest/rest.h"
#include "runtime/plugin/plugin_context.h"

namespace runtime::plugin {

namespace {

// A REST client with no default headers and no overall time limit, over the run's transport.
common::rest::Client RefreshClient(const platform::TransportSettings& transport) {
  common::rest::Client client = common::rest::NewClient();
  // A newly made HTTP client is assigned before its Transport is written, so the setting belongs
  // to this REST client alone.
  client.HTTP = std::make_shared<common::rest::HTTPClient>();
  client.HTTP->Transport = transport;
  return client;
}

}  // namespace

// Both refreshes post the refresh token over a REST client of their own.
TokenRefreshers DefaultTokenRefreshers(const platform::TransportSettings& transport) {
  TokenRefreshers refreshers;
  // The transport is captured by value because the function outlives the reference passed to
  // DefaultTokenRefreshers.
  refreshers.iam = [transport](const std::string& endpoint,
                               const std::string& refresh_token) -> base::Result<RefreshedToken> {
    auto client = authentication::iam::NewClient(authentication::iam::DefaultConfig(endpoint),
                                                 RefreshClient(transport));
    auto token = client->GetToken(authentication::iam::RefreshTokenRequest(refresh_token));
    if (!token.ok()) return token.error();
    // The refresh token returned is the one from the reply, not the argument, so a caller that
    // stores the result follows a server that issues a new one.
    return RefreshedToken{token->TokenType, token->AccessToken, token->RefreshToken};
  };
  refreshers.uaa = [transport](const std::string& endpoint,
                               const std::string& refresh_token) -> base::Result<RefreshedToken> {
    auto client = authentication::uaa::NewClient(authentication::uaa::DefaultConfig(endpoint),
                                                 RefreshClient(transport));
    auto token = client->GetToken(authentication::uaa::RefreshTokenRequest(refresh_token));
    if (!token.ok()) return token.error();
    return RefreshedToken{token->TokenType, token->AccessToken, token->RefreshToken};
  };
  return refreshers;
}

}  // namespace runtime::plugin
