/*
 * Builds the form fields of a token request, the error types for refused requests and the helpers
 * that prepare the HTTP side. A request starts with its grant type, collects response types and
 * parameters, and is written into a form by SetValue. The token clients then add the Basic header
 * and raise the errors through the New...Error functions, whose messages go through the
 * translation function T.
 */
#include "runtime/authentication/token_request.h"

#include "base/strings/encoding.h"
#include "runtime/i18n/i18n.h"

namespace runtime::authentication {

using i18n::T;

void TokenRequest::SetValue(platform::Values& v) const {
  v["grant_type"] = {grant_type_.String()};
  std::string types;
  for (size_t i = 0; i < response_types_.size(); ++i) {
    if (i > 0) types += ",";
    types += response_types_[i].String();
  }
  // Written even without any response types, as an empty value; a caller that wants a default has
  // to replace it afterwards.
  v["response_type"] = {types};
  for (const auto& [name, values] : params_) {
    // Parameters come last and replace a field of the same name. Each assignment also replaces the
    // list, so the last of several values stands.
    for (const std::string& value : values) v[name] = {value};
  }
}

TokenRequest NewTokenRequest(GrantType grant_type) { return TokenRequest(grant_type); }

TokenRequest RefreshTokenRequest(const std::string& refresh_token,
                                 const std::vector<TokenOption>& options) {
  TokenRequest request = NewTokenRequest(kRefreshTokenGrant);
  request.SetTokenParam("refresh_token", refresh_token);
  // Options run after the grant type and refresh token are set, so they act on a complete request.
  for (const auto& option : options) request.WithOption(option);
  return request;
}

std::string InvalidTokenError::Message() const { return T("Invalid token: ") + Description; }

std::string ServerError::Message() const {
  return T(
      "Remote server error. Status code: {{.StatusCode}}, error code: {{.ErrorCode}}, "
      "message: {{.Message}}",
      base::TemplateData::Map{
          {"StatusCode", StatusCode}, {"ErrorCode", ErrorCode}, {"Message", Description}});
}

std::string InvalidGrantTypeError::Message() const {
  return T("Invalid grant type: ") + Description;
}

std::string ExternalAuthenticationError::Message() const {
  return T("External authentication failed. Error code: {{.ErrorCode}}, message: {{.Message}}",
           base::TemplateData::Map{{"ErrorCode", ErrorCode}, {"Message", ErrorMessage}});
}

base::Error NewInvalidTokenError(std::string description) {
  return base::Error::Make<InvalidTokenError>(std::move(description));
}
base::Error NewInvalidGrantTypeError(std::string description) {
  return base::Error::Make<InvalidGrantTypeError>(std::move(description));
}
base::Error NewServerError(int status_code, std::string error_code, std::string description) {
  return base::Error::Make<ServerError>(status_code, std::move(error_code), std::move(description));
}

common::rest::Client LimitedToIdentityReplies(common::rest::Client client) {
  // Copies the HTTP client before changing it, so others that share the original keep their own
  // reply limit. Without one, a default client is made to carry the limit.
  auto http = client.HTTP ? std::make_shared<common::rest::HTTPClient>(*client.HTTP)
                          : std::make_shared<common::rest::HTTPClient>();
  http->MaxReplyBody = kMaxIdentityReply;
  client.HTTP = std::move(http);
  return client;
}

std::string BasicAuthorization(const std::string& client_id, const std::string& client_secret) {
  // The receiver splits at the first colon, so the id must not contain one, while the secret may.
  return "Basic " + base::Base64Encode(client_id + ":" + client_secret);
}

}  // namespace runtime::authentication
