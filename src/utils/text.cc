#include "utils/text.h"

#include <cstdint>

#include "base/strings/utf8.h"

namespace utils {
namespace {

bool IsSpace(char32_t c) {
  switch (c) {
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case ' ':
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

// The code point that starts at `pos` and its length in bytes; an invalid byte counts as one byte
// that is not a space (so the overlong bytes C0 A0 are not a blank).
std::pair<char32_t, size_t> DecodeAt(std::string_view text, size_t pos) {
  std::uint32_t cp = 0;
  const std::size_t length = base::DecodeUtf8(text.substr(pos), cp);
  if (length == 0) return {base::kReplacementCharacter, 1};
  return {cp, length};
}

}  // namespace

std::string_view TrimSpace(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    auto [c, length] = DecodeAt(text, start);
    if (!IsSpace(c)) break;
    start += length;
  }
  text.remove_prefix(start);
  // From the end: step back over continuation bytes to the start of the last code point.
  while (!text.empty()) {
    size_t pos = text.size() - 1;
    while (pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80 &&
           text.size() - pos < 4)
      --pos;
    auto [c, length] = DecodeAt(text, pos);
    if (length != text.size() - pos || !IsSpace(c)) break;
    text.remove_suffix(length);
  }
  return text;
}

}  // namespace utils
