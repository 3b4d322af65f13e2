#pragma once
// A bearer token as the identity service issues it and as it is kept in JSON.
#include <cstdint>
#include <string>

#include "base/records/record.h"

namespace objectstorage::token {

struct Token {
  std::string AccessToken;
  std::string RefreshToken;
  std::string TokenType;  // the word before the access token in an Authorization header
  std::int64_t ExpiresIn = 0;
  std::int64_t Expiration = 0;

  bool operator==(const Token&) const = default;

  static const base::Record<Token>& Describe();
};

}  // namespace objectstorage::token
