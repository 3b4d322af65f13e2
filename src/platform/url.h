#pragma once
// The strict reading of a URL that the REST client and the request core do before anything is
// sent, so that a URL no HTTP request can be made of fails with its reason instead of in the
// transport:
//   - no control character anywhere;
//   - a scheme (a letter, then letters, digits, "+", "-" or ".") before a ":" that ends the first
//     segment, never a ":" with nothing before it;
//   - after "//" an authority of optional user information (unreserved characters,
//     sub-delimiters, ":" and percent escapes) and "@", a host and an optional ":" and port: the
//     host a name (unreserved characters, sub-delimiters, escapes and the UTF-8 of an
//     international name) or "[" an IPv6 address, with an optional zone written "%25", "]"; the
//     port decimal digits up to 65535, or none; an http or https URL names a host;
//   - every "%" of the authority and the path starts an escape of two hexadecimal digits;
//   - with an authority, an "@" in the query only after user information: the query is encoded
//     anew before it is sent, and a password holding "?" would no longer be found, and hidden,
//     in an error.
// The query and the fragment are otherwise taken as they are.
#include <string_view>

#include "base/errors/result.h"

namespace platform {

// The parts of a URL, views into its text.
struct URLParts {
  std::string_view scheme;     // without its ":"; "" when there is none
  std::string_view authority;  // after "//"; "" when there is none
  std::string_view path;       // as written, escapes untouched
  std::string_view query;      // after "?", without it
  std::string_view fragment;   // after "#", without it
};

// The parts of `url`, or an error reading "<reason> in "<url>"": the URL is quoted with its user
// information hidden (RedactedURL), and nothing of its authority is quoted besides, since with a
// password that holds "/" what looks like the host or the port may belong to that password.
base::Result<URLParts> SplitURL(std::string_view url);

}  // namespace platform
