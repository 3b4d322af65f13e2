#include "objectstorage/private/protocol/rest/escape_path.h"

#include <array>

#include "base/encoding.h"

namespace objectstorage::rest {

namespace {

// The unreserved characters of RFC 3986.
constexpr std::array<bool, 256> noEscape = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) {
    table[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '.' || c == '_' || c == '~';
  }
  return table;
}();

bool Unreserved(unsigned char c) { return noEscape[c]; }
bool UnreservedOrSlash(unsigned char c) { return noEscape[c] || c == '/'; }

}  // namespace

std::string EscapePath(std::string_view path, bool encodeSep) {
  return base::PercentEncode(path, encodeSep ? Unreserved : UnreservedOrSlash);
}

const arvexerr::Err& errValueNotSet() {
  static const auto& err = *new arvexerr::Err(arvexerr::NewPlain("value not set"));
  return err;
}

}  // namespace objectstorage::rest
