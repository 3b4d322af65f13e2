/*
 * Puts a fixed token into the Authorization header of a request, with an empty token reported by a
 * separate check.
 */
#include "core/bearer_token_authenticator.h"

#include "base/format/format.h"

namespace core {

base::Error BearerTokenAuthenticator::Authenticate(HTTPRequest& request) const {
  HeaderDel(request.Header, "Authorization");
  request.Header["Authorization"] = {"Bearer " + BearerToken};
  return {};
}

// Authenticate does not call this, so a caller must run it first to catch an empty token.
base::Error BearerTokenAuthenticator::Validate() const {
  if (BearerToken.empty()) {
    return base::Error::New(
        base::Sprintf("The %s property is required but was not specified.", "BearerToken"));
  }
  return {};
}

std::shared_ptr<BearerTokenAuthenticator> NewBearerTokenAuthenticator(std::string token) {
  return std::make_shared<BearerTokenAuthenticator>(std::move(token));
}

}  // namespace core
