/*
 * Turns token requests into form posts to the UAA server and turns the answers into tokens or
 * typed errors. An IAM access token is exchanged by building a request and handing it to the
 * general token path, so both share one encoding and one expiry calculation. Token and disconnect
 * calls pass through the same private helper, which alone decides how a server's error reply is
 * reported.
 */
#include "runtime/authentication/uaa/uaa.h"

#include "base/memory/no_destructor.h"
#include "base/records/record.h"

namespace runtime::authentication::uaa {
namespace {

namespace rest = common::rest;

// The reply as the server sends it; the lifetime becomes the token's expiry.
struct TokenReply {
  std::string AccessToken;
  std::string RefreshToken;
  std::string TokenType;
  int64_t ExpiresIn = 0;
  std::string Scope;
  static const base::Record<TokenReply>& Describe() {
    // Built on the first call and never destroyed, so the reference returned stays valid until the
    // process ends.
    static const base::NoDestructor<base::Record<TokenReply>> record(
        "Token", {
                     base::Always("access_token", &TokenReply::AccessToken),
                     base::Always("refresh_token", &TokenReply::RefreshToken),
                     base::Always("token_type", &TokenReply::TokenType),
                     base::Always("expires_in", &TokenReply::ExpiresIn),
                     base::Always("scope", &TokenReply::Scope),
                 });
    return *record;
  }
};

class Client : public Interface {
 public:
  Client(Config config, rest::Client rest_client, const base::Clock& clock)
      : config_(std::move(config)), client_(std::move(rest_client)), clock_(clock) {}

  base::Result<Token> GetToken(const TokenRequest& request) override {
    platform::Values v;
    request.SetValue(v);
    // Runs after SetValue so that it has the last word: a request without response types asks for
    // "uaa", even if a parameter named "response_type" was set on it.
    if (request.ResponseTypes().empty()) v["response_type"] = {kUAAResponse.String()};
    rest::Request r =
        rest::PostRequest(config_.UAAEndpoint + "/oauth/token")
            .Set("Authorization", BasicAuthorization(config_.ClientID, config_.ClientSecret))
            .Field("scope", "");
    for (const auto& [name, values] : v) {
      for (const std::string& value : values) r.Field(name, value);
    }
    TokenReply reply;
    if (base::Error e = DoRequest(r, rest::Destination::Into(&reply))) return e;
    // The clock is read only once the reply has been decoded, so time spent on the network does
    // not shorten the expiry. At 1000 s and 250 ns, a lifetime of 3600 gives 4600 s and 250 ns; a
    // lifetime of 0 gives an expiry of now.
    const base::Time now = clock_.Now();
    const base::Time expiry =
        base::Time::Unix(now.UnixSeconds() + reply.ExpiresIn, now.Nanosecond()).Local();
    return Token{reply.AccessToken, reply.RefreshToken, reply.TokenType, expiry, reply.Scope};
  }

  base::Result<Token> ConnectToIAM(const std::string& iam_access_token) override {
    // No response type is set here; GetToken supplies the default.
    TokenRequest request = NewTokenRequest(kIAMTokenGrant);
    request.SetTokenParam("iam_token", iam_access_token);
    return GetToken(request);
  }

  base::Error DisconnectIAM(const std::string& uaa_token) override {
    // The token is sent as the whole header value, with no scheme put before it, so the caller
    // must pass it in the form the server expects. No destination is given for the reply.
    return DoRequest(rest::PostRequest(config_.UAAEndpoint + "/oauth/token/disconnect")
                         .Set("Authorization", uaa_token),
                     {});
  }

 private:
  base::Error DoRequest(const rest::Request& r, const rest::Destination& result) const {
    base::Error e = client_.Do(r, result).error();
    const auto* response = e.As<rest::ErrorResponse>();
    // Reached on success and on failures that carry no server reply; both go back unchanged.
    if (response == nullptr) return e;
    APIError api;
    // A body that is not the expected JSON, or has no error code, keeps the original error, so the
    // caller still sees the HTTP failure.
    if (base::DecodeJson(response->Body, api) || api.ErrorCode.empty()) return e;
    // Codes are compared exactly, one with a hyphen and one with an underscore. A 400 reply with
    // "invalid_grant" becomes an InvalidGrantTypeError without its status; only the ServerError
    // fallback keeps the number.
    if (api.ErrorCode == "invalid-token") return NewInvalidTokenError(api.Description);
    if (api.ErrorCode == "invalid_grant") return NewInvalidGrantTypeError(api.Description);
    return NewServerError(response->StatusCode, api.ErrorCode, api.Description);
  }

  Config config_;
  rest::Client client_;
  const base::Clock& clock_;
};

}  // namespace

Config DefaultConfig(const std::string& uaa_endpoint) { return Config{uaa_endpoint, "cf", ""}; }

const base::Record<APIError>& APIError::Describe() {
  static const base::NoDestructor<base::Record<APIError>> record(
      "APIError", {
                      base::Always("error", &APIError::ErrorCode),
                      base::Always("error_description", &APIError::Description),
                  });
  return *record;
}

std::unique_ptr<Interface> NewClient(Config config, common::rest::Client rest_client,
                                     const base::Clock& clock) {
  // The limit is applied before the client is stored, so every request made by this class goes
  // through the limited copy.
  return std::make_unique<Client>(std::move(config),
                                  LimitedToIdentityReplies(std::move(rest_client)), clock);
}

}  // namespace runtime::authentication::uaa
