/*
 * Converts between UTF-8 bytes and code points, with DecodeUtf8 as the single judge of what is
 * valid. It returns 0 for a bad sequence, and CountUtf8 and Utf8PrefixSize turn that 0 into a step
 * of one byte, which keeps their loops moving. AppendUtf8 goes the other way and replaces what has
 * no encoding.
 */
#include "base/strings/utf8.h"

#include <cstring>

namespace base {

std::size_t DecodeUtf8(std::string_view text, std::uint32_t& cp) {
  if (text.empty()) return 0;
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char b0 = byte(0);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  auto continuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
  // C0 and C1 are left out because they could only begin overlong forms of ASCII. C3 A9 gives 3 <<
  // 6 | 0x29, which is U+00E9.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    if (!continuation(1)) return 0;
    cp = (static_cast<std::uint32_t>(b0 & 0x1F) << 6) | (byte(1) & 0x3F);
    return 2;
  }
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (!continuation(1) || !continuation(2)) return 0;
    unsigned char b1 = byte(1);
    if (b0 == 0xE0 && b1 < 0xA0) return 0;   // overlong
    if (b0 == 0xED && b1 >= 0xA0) return 0;  // surrogates
    cp = (static_cast<std::uint32_t>(b0 & 0x0F) << 12) |
         (static_cast<std::uint32_t>(b1 & 0x3F) << 6) | (byte(2) & 0x3F);
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
    unsigned char b1 = byte(1);
    if (b0 == 0xF0 && b1 < 0x90) return 0;   // overlong
    if (b0 == 0xF4 && b1 >= 0x90) return 0;  // beyond U+10FFFF
    cp = (static_cast<std::uint32_t>(b0 & 0x07) << 18) |
         (static_cast<std::uint32_t>(b1 & 0x3F) << 12) |
         (static_cast<std::uint32_t>(byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    return 4;
  }
  return 0;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  // Replaced before the length is chosen, so the branches below see only encodable values; a
  // surrogate comes out as the three bytes EF BF BD.
  if ((cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::size_t CountUtf8(std::string_view text) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    std::uint32_t cp = 0;
    std::size_t n = DecodeUtf8(text.substr(i), cp);
    i += n == 0 ? 1 : n;
    ++count;
  }
  return count;
}

std::size_t Utf8PrefixSize(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t end = 0;
  while (end < limit) {
    // ASCII is one byte a character, looked at eight bytes at a time where they fit.
    if (std::uint64_t word = 0; end + sizeof word <= limit) {
      std::memcpy(&word, text.data() + end, sizeof word);
      // The top bit of each byte is tested at once, so byte order does not matter. The read stays
      // inside the text because limit is below text.size() here.
      if ((word & 0x8080808080808080) == 0) {
        end += sizeof word;
        continue;
      }
    }
    if (static_cast<unsigned char>(text[end]) < 0x80) {
      ++end;
      continue;
    }
    std::uint32_t cp = 0;
    std::size_t n = DecodeUtf8(text.substr(end), cp);
    if (n == 0) n = 1;  // an invalid byte stands for itself
    if (end + n > limit) break;
    end += n;
  }
  return end;
}

}  // namespace base
