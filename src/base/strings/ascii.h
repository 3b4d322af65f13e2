#pragma once
// ASCII case, whatever the process's locale.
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

}  // namespace base
