/*
 * The string forms copy the text and convert it byte by byte with the char overloads, so its
 * length never changes.
 */
#include "base/strings/ascii.h"

namespace base {

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

}  // namespace base
