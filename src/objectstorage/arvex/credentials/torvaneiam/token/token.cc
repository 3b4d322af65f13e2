/*
 * Maps the bearer token's fields to their snake_case JSON keys. The mapping is built on the first
 * call of Describe, serves the later calls and is never destroyed, so the returned reference stays
 * valid.
 */
#include "objectstorage/arvex/credentials/torvaneiam/token/token.h"

#include "base/memory/no_destructor.h"

namespace objectstorage::token {

const base::Record<Token>& Token::Describe() {
  static const base::NoDestructor<base::Record<Token>> record(
      "Token", {
                   base::Always("access_token", &Token::AccessToken),
                   base::Always("refresh_token", &Token::RefreshToken),
                   base::Always("token_type", &Token::TokenType),
                   base::Always("expires_in", &Token::ExpiresIn),
                   base::Always("expiration", &Token::Expiration),
               });
  return *record;
}

}  // namespace objectstorage::token
