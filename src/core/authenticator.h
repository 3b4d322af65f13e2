#pragma once
// How a request gets its credentials.
#include <memory>
#include <string>

#include "base/errors/error.h"
#include "core/http.h"

namespace core {

struct DetailedResponse;

class Authenticator {
 public:
  virtual ~Authenticator() = default;
  // Puts the credentials on the request.
  virtual base::Error Authenticate(HTTPRequest& request) const = 0;
  // The kind of authentication ("bearerToken").
  virtual std::string AuthenticationType() const = 0;
  // Checks the authenticator's configuration.
  virtual base::Error Validate() const = 0;
};

// The failure of an authenticator that has a response to pass on; its text is that of `Err`.
class AuthenticationError : public base::ErrorValue {
 public:
  AuthenticationError(std::shared_ptr<DetailedResponse> response, base::Error err)
      : Response(std::move(response)), Err(std::move(err)) {}
  std::string Message() const override { return Err.Message(); }

  std::shared_ptr<DetailedResponse> Response;
  base::Error Err;
};

}  // namespace core
