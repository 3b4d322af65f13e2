#pragma once
// What the REST protocol shares with the signer: the percent-escaped form of a path, and the
// error for a member that has no value.
#include <array>
#include <string>
#include <string_view>

#include "objectstorage/arvex/arvexerr/errors.h"

namespace objectstorage::rest {

// The unreserved characters of RFC 3986.
inline constexpr std::array<bool, 256> noEscape = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) {
    table[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '.' || c == '_' || c == '~';
  }
  return table;
}();

// The path with every byte outside the unreserved characters of RFC 3986 written "%XX" (upper-case
// hex digits), byte by byte: a character of two UTF-8 bytes gives two escapes. "/" stays unless
// `encodeSep` is set.
std::string EscapePath(std::string_view path, bool encodeSep);

// "value not set", a plain error without code. One shared value.
const arvexerr::Err& errValueNotSet();

}  // namespace objectstorage::rest
