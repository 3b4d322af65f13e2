#pragma once
// The UAA client of the Cloud Foundry context: token requests posted as a form, with HTTP Basic
// client authentication, to "<endpoint>/oauth/token"; error replies mapped onto the token error
// types.
#include <functional>
#include <memory>
#include <string>

#include "base/errors/result.h"
#include "base/time/clock.h"
#include "base/time/times.h"
#include "runtime/authentication/token_request.h"
#include "runtime/common/rest/rest.h"

namespace runtime::authentication::uaa {

struct Config {
  std::string UAAEndpoint;
  std::string ClientID;
  std::string ClientSecret;  // never traced or shown
};

// The endpoint with the client "cf" and no secret.
Config DefaultConfig(const std::string& uaa_endpoint);

struct Token {
  std::string AccessToken;   // "access_token"
  std::string RefreshToken;  // "refresh_token"
  std::string TokenType;     // "token_type"
  base::Time Expiry;         // the moment of decoding plus "expires_in" seconds
  std::string Scope;         // "scope"
};

// An error reply of the UAA server.
struct APIError {
  std::string ErrorCode;    // "error"
  std::string Description;  // "error_description"
  static const base::Record<APIError>& Describe();
};

class Interface {
 public:
  virtual ~Interface() = default;
  virtual base::Result<Token> ConnectToIAM(const std::string& iam_access_token) = 0;
  virtual base::Error DisconnectIAM(const std::string& uaa_token) = 0;
  virtual base::Result<Token> GetToken(const TokenRequest& request) = 0;
};

// `clock` tells the moment a reply is decoded, from which the token's expiry is counted; it must
// outlive the client.
std::unique_ptr<Interface> NewClient(Config config, common::rest::Client rest_client,
                                     const base::Clock& clock = base::Clock::System());

using authentication::RefreshTokenRequest;

}  // namespace runtime::authentication::uaa
