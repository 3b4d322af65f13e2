#pragma once
// Sends a ready-made access token; it never fetches or refreshes one.
#include <memory>
#include <string>

#include "core/authenticator.h"

namespace core {

class BearerTokenAuthenticator final : public Authenticator {
 public:
  BearerTokenAuthenticator() = default;
  explicit BearerTokenAuthenticator(std::string token) : BearerToken(std::move(token)) {}

  // "Authorization: Bearer <token>", replacing any value of that name; never fails.
  base::Error Authenticate(HTTPRequest& request) const override;
  std::string AuthenticationType() const override { return "bearerToken"; }
  // An empty token: "The BearerToken property is required but was not specified."
  base::Error Validate() const override;

  std::string BearerToken;  // without a type word
};

std::shared_ptr<BearerTokenAuthenticator> NewBearerTokenAuthenticator(std::string token);

}  // namespace core
