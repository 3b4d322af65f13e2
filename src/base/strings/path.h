#pragma once
// Lexical path cleaning, as the system's runtime does it: the file system is never asked.
#include <string>
#include <string_view>

namespace base {

// The lexically cleaned form of a POSIX path: repeated separators collapsed, "." dropped, ".."
// resolved against the element before it (and dropped at the root); "." for an empty result.
std::string CleanPath(std::string_view path);
// The same for a path split at any byte of `separators` and written back with `separator` (the
// Windows form: "\\/" and '\\').
std::string CleanPath(std::string_view path, std::string_view separators, char separator);

}  // namespace base
