#pragma once
// Small text helpers that hold whatever the process's locale: ASCII case and lexical path
// cleaning.
#include <string>
#include <string_view>

namespace base {

// The letters A-Z turned to a-z (and back); every other byte, UTF-8 included, unchanged.
inline char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
inline char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);

// The lexically cleaned form of a POSIX path: repeated separators collapsed, "." dropped, ".."
// resolved against the element before it (and dropped at the root); "." for an empty result.
std::string CleanPath(std::string_view path);
// The same for a path split at any byte of `separators` and written back with `separator` (the
// Windows form: "\\/" and '\\').
std::string CleanPath(std::string_view path, std::string_view separators, char separator);

}  // namespace base
