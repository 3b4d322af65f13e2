#pragma once
// Token requests of the identity and UAA clients (a grant type, response types and further form
// parameters) and the four error types that both clients map the servers' error replies onto.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/error.h"
#include "runtime/common/rest/rest.h"

namespace runtime::authentication {

// The grant and response types are the constants below and nothing else: each names a literal,
// so that the constants are constant data, built by no initialiser at load time.
struct GrantType {
  std::string_view value;
  std::string String() const { return std::string(value); }
  bool operator==(const GrantType&) const = default;
};

struct ResponseType {
  std::string_view value;
  std::string String() const { return std::string(value); }
  bool operator==(const ResponseType&) const = default;
};

inline constexpr GrantType kRefreshTokenGrant{"refresh_token"};
inline constexpr GrantType kIAMTokenGrant{"iam_token"};
inline constexpr ResponseType kCloudIAMResponse{"cloud_iam"};
inline constexpr ResponseType kUAAResponse{"uaa"};

class TokenRequest;
using TokenOption = std::function<void(TokenRequest&)>;

class TokenRequest {
 public:
  explicit TokenRequest(authentication::GrantType grant_type) : grant_type_(grant_type) {}

  const authentication::GrantType& GrantType() const { return grant_type_; }
  const std::vector<authentication::ResponseType>& ResponseTypes() const { return response_types_; }
  void SetResponseType(std::vector<authentication::ResponseType> types) {
    response_types_ = std::move(types);
  }
  // Sets the parameter to this one value.
  void SetTokenParam(const std::string& key, const std::string& value) { params_[key] = {value}; }
  TokenRequest& WithOption(const TokenOption& option) {
    option(*this);
    return *this;
  }
  // Writes "grant_type", "response_type" (the types joined by ",") and every parameter, the
  // last value of each, into `v`; a parameter named like one of the two replaces it.
  void SetValue(platform::Values& v) const;

 private:
  authentication::GrantType grant_type_;
  platform::Values params_;
  std::vector<authentication::ResponseType> response_types_;
};

TokenRequest NewTokenRequest(GrantType grant_type);
// A refresh-token request carrying `refresh_token`, then each option in order.
TokenRequest RefreshTokenRequest(const std::string& refresh_token,
                                 const std::vector<TokenOption>& options = {});

class InvalidTokenError : public base::ErrorValue {
 public:
  explicit InvalidTokenError(std::string description) : Description(std::move(description)) {}
  std::string Message() const override;
  std::string TypeName() const override { return "*authentication.InvalidTokenError"; }
  std::string Description;
};

class ServerError : public base::ErrorValue {
 public:
  ServerError(int status_code, std::string error_code, std::string description)
      : StatusCode(status_code),
        ErrorCode(std::move(error_code)),
        Description(std::move(description)) {}
  std::string Message() const override;
  std::string TypeName() const override { return "*authentication.ServerError"; }
  int StatusCode;
  std::string ErrorCode;
  std::string Description;
};

class InvalidGrantTypeError : public base::ErrorValue {
 public:
  explicit InvalidGrantTypeError(std::string description) : Description(std::move(description)) {}
  std::string Message() const override;
  std::string TypeName() const override { return "*authentication.InvalidGrantTypeError"; }
  std::string Description;
};

class ExternalAuthenticationError : public base::ErrorValue {
 public:
  ExternalAuthenticationError(std::string error_code, std::string error_message)
      : ErrorCode(std::move(error_code)), ErrorMessage(std::move(error_message)) {}
  std::string Message() const override;
  std::string TypeName() const override { return "*authentication.ExternalAuthenticationError"; }
  std::string ErrorCode;
  std::string ErrorMessage;
};

base::Error NewInvalidTokenError(std::string description);
base::Error NewInvalidGrantTypeError(std::string description);
base::Error NewServerError(int status_code, std::string error_code, std::string description);

// The largest reply of the identity and UAA services taken (tokens, the endpoint document).
inline constexpr std::size_t kMaxIdentityReply = std::size_t{1} << 20;

// `client` over a copy of its HTTP client whose replies are limited to kMaxIdentityReply.
common::rest::Client LimitedToIdentityReplies(common::rest::Client client);

// "Basic " and the standard Base64 form of "<id>:<secret>".
std::string BasicAuthorization(const std::string& client_id, const std::string& client_secret);

}  // namespace runtime::authentication
