/*
 * Escapes paths by giving the shared encoder a predicate for the bytes to keep, and holds the
 * shared error for missing values.
 */
#include "objectstorage/private/protocol/rest/escape_path.h"

#include <array>

#include "base/memory/no_destructor.h"
#include "base/strings/encoding.h"

namespace objectstorage::rest {

namespace {

bool Unreserved(unsigned char c) { return noEscape[c]; }
bool UnreservedOrSlash(unsigned char c) { return noEscape[c] || c == '/'; }

}  // namespace

std::string EscapePath(std::string_view path, bool encodeSep) {
  // "/a b" becomes "%2Fa%20b" with encodeSep and "/a%20b" without it.
  return base::PercentEncode(path, encodeSep ? Unreserved : UnreservedOrSlash);
}

const arvexerr::Err& errValueNotSet() {
  static const base::NoDestructor<arvexerr::Err> err(arvexerr::NewPlain("value not set"));
  return *err;
}

}  // namespace objectstorage::rest
