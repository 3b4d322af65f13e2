#pragma once
// The identity client: token requests posted as a form, with HTTP Basic client authentication,
// to the identity service's token endpoint; error replies mapped onto the token error types.
#include <cstdint>
#include <memory>
#include <string>

#include "base/errors/result.h"
#include "base/records/record.h"
#include "base/time/times.h"
#include "runtime/authentication/token_request.h"
#include "runtime/common/rest/rest.h"

namespace runtime::authentication::iam {

struct Config {
  std::string IAMEndpoint;
  std::string TokenEndpoint;
  std::string ClientID;
  std::string ClientSecret;  // never traced or shown
  std::string UAAClientID;
  std::string UAAClientSecret;
};

// The host CLI's identity client id and secret, build-time settings.
const std::string& DefaultClientID();
const std::string& DefaultClientSecret();

// The endpoint, its token URL "<endpoint>/identity/token", the host CLI's client credentials
// and the UAA client "cf" without a secret.
Config DefaultConfig(const std::string& iam_endpoint);

struct Token {
  std::string AccessToken;      // "access_token"
  std::string RefreshToken;     // "refresh_token"
  std::string TokenType;        // "token_type"
  std::string Scope;            // "scope"
  base::UnixTime Expiry;        // "expiration", whole seconds since the epoch
  std::string UAAToken;         // "uaa_token"
  std::string UAARefreshToken;  // "uaa_refresh_token"
  int64_t KreltonUserID = 0;    // "krelton_user_id"
  std::string KreltonToken;     // "krelton_token"
  static const base::Record<Token>& Describe();
};

struct Endpoint {
  std::string AuthURL;      // "authorization_endpoint"
  std::string TokenURL;     // "token_endpoint"
  std::string PasscodeURL;  // "passcode_endpoint"
  static const base::Record<Endpoint>& Describe();
};

struct Requirement {
  std::string ErrorCode;     // "code"
  std::string ErrorMessage;  // "error"
  static const base::Record<Requirement>& Describe();
};

// An error reply of the identity service.
struct APIError {
  std::string ErrorCode;     // "errorCode"
  std::string ErrorMessage;  // "errorMessage"
  std::string ErrorDetails;  // "errorDetails"
  Requirement Requirements;  // "requirements"
  // The details when there are any, else the message.
  std::string errorMessage() const { return ErrorDetails.empty() ? ErrorMessage : ErrorDetails; }
  static const base::Record<APIError>& Describe();
};

class Interface {
 public:
  virtual ~Interface() = default;
  virtual base::Result<Endpoint> GetEndpoint() = 0;
  virtual base::Result<Token> GetToken(const TokenRequest& request) = 0;
  virtual base::Result<std::string> InitiateKreltonPhoneFactor(const TokenRequest& request) = 0;
};

std::unique_ptr<Interface> NewClient(Config config, common::rest::Client rest_client);

using authentication::RefreshTokenRequest;

}  // namespace runtime::authentication::iam
