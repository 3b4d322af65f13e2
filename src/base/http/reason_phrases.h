#pragma once
// The reason phrases of the HTTP status codes, one constant table for every library: the request
// core's error texts and status lines, and the object-storage client's error codes and dumps.
#include <string_view>

namespace base {

// The registered reason phrase of a status code ("Too Many Requests" for 429); "" for a code
// without one.
std::string_view StatusText(int code);

}  // namespace base
