/*
 * Turns token requests into HTTP calls to the identity service and decodes the JSON replies
 * through record descriptions, which pair JSON keys with struct members. The three public calls of
 * the client each build a request and hand it to DoRequest, which sends it and translates error
 * replies. The two form posts pass through FormPost, which adds the client's own credentials. The
 * factory caps the reply size before it builds the client. Calls change neither the configuration
 * nor the REST client, so they need no particular order.
 */
#include "runtime/authentication/iam/iam.h"

#include "base/memory/no_destructor.h"

namespace runtime::authentication::iam {
namespace {

namespace rest = common::rest;

#ifndef ORBITRA_IAM_CLIENT_ID
#define ORBITRA_IAM_CLIENT_ID "sk"
#endif
#ifndef ORBITRA_IAM_CLIENT_SECRET
#define ORBITRA_IAM_CLIENT_SECRET ""
#endif

struct KreltonReply {
  std::string AuthenticationToken;  // "authenticationToken"
  static const base::Record<KreltonReply>& Describe() {
    // Built once, on the first call, and not destroyed at exit, so the returned reference stays
    // valid even during shutdown.
    static const base::NoDestructor<base::Record<KreltonReply>> record(
        "KreltonReply", {base::Always("authenticationToken", &KreltonReply::AuthenticationToken)});
    return *record;
  }
};

class Client : public Interface {
 public:
  Client(Config config, rest::Client rest_client)
      : config_(std::move(config)), client_(std::move(rest_client)) {}

  base::Result<Endpoint> GetEndpoint() override {
    Endpoint endpoint;
    base::Error e = DoRequest(
        rest::GetRequest(config_.IAMEndpoint + "/identity/.well-known/openid-configuration"),
        rest::Destination::Into(&endpoint));
    if (e) return e;
    return endpoint;
  }

  base::Result<Token> GetToken(const TokenRequest& request) override {
    platform::Values v;
    // Fills the form first, because the steps below add to it or replace what it wrote.
    request.SetValue(v);
    for (const ResponseType& type : request.ResponseTypes()) {
      if (type == kUAAResponse) {
        v["uaa_client_id"] = {config_.UAAClientID};
        v["uaa_client_secret"] = {config_.UAAClientSecret};
        // One match is enough: a request that lists the UAA type twice still carries the UAA
        // client id and secret once.
        break;
      }
    }
    // SetValue writes "response_type" even when no type was set, as an empty text, so this has to
    // run after it to put cloud_iam in its place.
    if (request.ResponseTypes().empty()) v["response_type"] = {kCloudIAMResponse.String()};
    Token token;
    base::Error e = DoRequest(FormPost(TokenEndpoint(), v), rest::Destination::Into(&token));
    if (e) return e;
    return token;
  }

  base::Result<std::string> InitiateKreltonPhoneFactor(const TokenRequest& request) override {
    platform::Values v;
    // The form goes out as SetValue leaves it; the cloud_iam default and the UAA client fields of
    // GetToken are not added here.
    request.SetValue(v);
    KreltonReply reply;
    base::Error e = DoRequest(FormPost(config_.IAMEndpoint + "/identity/initiate_krelton_2fa", v),
                              rest::Destination::Into(&reply));
    if (e) return e;
    return reply.AuthenticationToken;
  }

 private:
  // A configured token endpoint wins; an empty one is derived from the IAM endpoint, so a Config
  // with just IAMEndpoint set still has a token URL.
  std::string TokenEndpoint() const {
    return config_.TokenEndpoint.empty() ? config_.IAMEndpoint + "/identity/token"
                                         : config_.TokenEndpoint;
  }

  rest::Request FormPost(const std::string& url, const platform::Values& v) const {
    rest::Request r = rest::PostRequest(url).Set(
        "Authorization", BasicAuthorization(config_.ClientID, config_.ClientSecret));
    for (const auto& [name, values] : v) {
      // A name with several values becomes several form fields of the same name.
      for (const std::string& value : values) r.Field(name, value);
    }
    return r;
  }

  // Every failure status becomes the REST client's error response; one whose body is an error
  // record of the service with a code is mapped onto the token error types.
  base::Error DoRequest(const rest::Request& r, const rest::Destination& result) const {
    base::Error e = client_.Do(r, result).error();
    const auto* response = e.As<rest::ErrorResponse>();
    // No error at all, and errors without an HTTP error reply such as a failed connection, leave
    // here unchanged.
    if (response == nullptr) return e;
    APIError api;
    // DecodeJson yields an error when the body does not fit the record. A 502 with the body "Bad
    // gateway" therefore keeps the REST error, with its status and text, and so does a JSON body
    // whose errorCode is empty.
    if (base::DecodeJson(response->Body, api) || api.ErrorCode.empty()) return e;
    if (api.ErrorCode == "SKNIM0400E") {
      // The code and message come from the nested requirements, not from the top level of the
      // reply: {"code":"R1","error":"phone"} gives code R1 and message phone.
      return base::Error::Make<ExternalAuthenticationError>(api.Requirements.ErrorCode,
                                                            api.Requirements.ErrorMessage);
    }
    if (api.ErrorCode == "SKNIM0407E") return NewInvalidTokenError(api.errorMessage());
    // Other codes keep the HTTP status beside the service's own code; the text is the details if
    // there are any, else the message.
    return NewServerError(response->StatusCode, api.ErrorCode, api.errorMessage());
  }

  Config config_;
  rest::Client client_;
};

}  // namespace

const std::string& DefaultClientID() {
  static const base::NoDestructor<std::string> id(ORBITRA_IAM_CLIENT_ID);
  return *id;
}

const std::string& DefaultClientSecret() {
  static const base::NoDestructor<std::string> secret(ORBITRA_IAM_CLIENT_SECRET);
  return *secret;
}

Config DefaultConfig(const std::string& iam_endpoint) {
  // The values are positional and must follow the field order of Config. All of them are strings,
  // so a swapped pair would still compile.
  return Config{iam_endpoint,
                iam_endpoint + "/identity/token",
                DefaultClientID(),
                DefaultClientSecret(),
                "cf",
                ""};
}

const base::Record<Token>& Token::Describe() {
  static const base::NoDestructor<base::Record<Token>> record(
      "Token", {
                   base::Always("access_token", &Token::AccessToken),
                   base::Always("refresh_token", &Token::RefreshToken),
                   base::Always("token_type", &Token::TokenType),
                   base::Always("scope", &Token::Scope),
                   base::Always("expiration", &Token::Expiry),
                   base::Always("uaa_token", &Token::UAAToken),
                   base::Always("uaa_refresh_token", &Token::UAARefreshToken),
                   base::Always("krelton_user_id", &Token::KreltonUserID),
                   base::Always("krelton_token", &Token::KreltonToken),
               });
  return *record;
}

const base::Record<Endpoint>& Endpoint::Describe() {
  static const base::NoDestructor<base::Record<Endpoint>> record(
      "Endpoint", {
                      base::Always("authorization_endpoint", &Endpoint::AuthURL),
                      base::Always("token_endpoint", &Endpoint::TokenURL),
                      base::Always("passcode_endpoint", &Endpoint::PasscodeURL),
                  });
  return *record;
}

// In this nested record the key "error" holds the message and "code" the code, unlike the
// errorCode and errorMessage keys of the reply around it.
const base::Record<Requirement>& Requirement::Describe() {
  static const base::NoDestructor<base::Record<Requirement>> record(
      "Requirement", {
                         base::Always("code", &Requirement::ErrorCode),
                         base::Always("error", &Requirement::ErrorMessage),
                     });
  return *record;
}

const base::Record<APIError>& APIError::Describe() {
  static const base::NoDestructor<base::Record<APIError>> record(
      "APIError", {
                      base::Always("errorCode", &APIError::ErrorCode),
                      base::Always("errorMessage", &APIError::ErrorMessage),
                      base::Always("errorDetails", &APIError::ErrorDetails),
                      base::Always("requirements", &APIError::Requirements),
                  });
  return *record;
}

std::unique_ptr<Interface> NewClient(Config config, common::rest::Client rest_client) {
  // The reply limit is put on the REST client before the new client takes it over, so it covers
  // each request made through the returned object.
  return std::make_unique<Client>(std::move(config),
                                  LimitedToIdentityReplies(std::move(rest_client)));
}

}  // namespace runtime::authentication::iam
