#include "utils/text.h"

#include <cstdint>

namespace utils {
namespace {

bool IsSpace(char32_t c) {
  switch (c) {
    case '\t': case '\n': case '\v': case '\f': case '\r': case ' ':
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

// The code point that starts at `pos` and its length in bytes; invalid bytes count as one byte
// that is not a space. Overlong forms, surrogates and values beyond U+10FFFF are invalid: the
// bytes C0 A0 are not a blank.
std::pair<char32_t, size_t> DecodeAt(std::string_view text, size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || pos + length > text.size()) return {0xFFFD, 1};
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return {0xFFFD, 1};
    c = (c << 6) | (next & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return {0xFFFD, 1};
  return {c, length};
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
    while (pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80 && text.size() - pos < 4) --pos;
    auto [c, length] = DecodeAt(text, pos);
    if (length != text.size() - pos || !IsSpace(c)) break;
    text.remove_suffix(length);
  }
  return text;
}

}  // namespace utils
