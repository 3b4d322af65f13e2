#pragma once
// The text forms that both HTTP clients (the REST client and the service request core) put on the
// wire: header names and values, and the form encoding of queries and form bodies.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The first letter and every letter after a hyphen in upper case, all others lower; a name that
// holds a byte not allowed in header names is returned unchanged.
std::string CanonicalHeaderKey(std::string_view name);

// Whether a header or part name or value holds CR, LF or NUL, which are never sent.
bool HasLineBreakOrNul(std::string_view text);

// Whether the text is an HTTP token (a header name, a method): one or more letters, digits and
// "!#$%&'*+-.^_`|~".
bool IsHTTPToken(std::string_view text);

// Names to lists of values, as queries and forms carry them.
using Values = std::map<std::string, std::vector<std::string>>;

// The form encoding of queries and form bodies: names in ascending byte order, "name=value"
// pairs joined by "&", a blank as "+", every byte outside letters, digits and "-_.~" as "%XX".
std::string EncodeValues(const Values& values);

}  // namespace platform
