/*
 * Converts bytes to and from base64 and percent-escaped text, and bytes to hex. Base64 handles
 * three bytes as four digits of six bits, and the encoder and decoder share one alphabet table.
 * The decoders stop at the first malformed input: base64 returns an error with a byte offset,
 * percent decoding returns false.
 */
#include "base/strings/encoding.h"

#include <cstdint>

namespace base {
namespace {

std::string_view Alphabet(Base64Alphabet alphabet) {
  return alphabet == Base64Alphabet::kURL
             ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
             : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

int Base64Value(char c, Base64Alphabet alphabet) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  // The two alphabets differ only in digits 62 and 63, so those are looked up; a character from
  // the other alphabet gives -1.
  const std::string_view last = Alphabet(alphabet).substr(62);
  if (c == last[0]) return 62;
  if (c == last[1]) return 63;
  return -1;
}

Error IllegalAt(std::size_t offset) {
  return Error::New("illegal base64 data at input byte " + std::to_string(offset));
}

}  // namespace

std::string Base64Encode(std::string_view data, Base64Alphabet alphabet, Base64Padding padding) {
  const std::string_view digits = Alphabet(alphabet);
  std::string out;
  // Rounds up to whole groups: 4 bytes reserve 8 characters, exact when padded and an upper bound
  // otherwise.
  out.reserve((data.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < data.size(); i += 3) {
    const std::size_t left = data.size() - i;
    // The cast to unsigned char keeps a byte of 0x80 or more from sign-extending into the other
    // bits of the group.
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])) << 16;
    if (left > 1) group |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[i + 1])) << 8;
    if (left > 2) group |= static_cast<unsigned char>(data[i + 2]);
    out += digits[(group >> 18) & 63];
    out += digits[(group >> 12) & 63];
    if (left > 1) {
      out += digits[(group >> 6) & 63];
    } else if (padding == Base64Padding::kPadded) {
      out += '=';
    }
    if (left > 2) {
      out += digits[group & 63];
    } else if (padding == Base64Padding::kPadded) {
      out += '=';
    }
  }
  return out;
}

Result<std::string> Base64Decode(std::string_view encoded, Base64Alphabet alphabet,
                                 Base64Padding padding) {
  std::string text(encoded);
  if (padding == Base64Padding::kUnpadded) {
    // This must run before the padding step below, which would otherwise add the very character
    // rejected here.
    const std::size_t pad = text.find('=');
    if (pad != std::string::npos) return IllegalAt(pad);
  }
  if (padding != Base64Padding::kPadded) {
    // Completes the last group so that one loop serves all modes. A remainder of 1 holds only six
    // bits, less than a byte, and is left for the length check to reject.
    if (text.size() % 4 == 2) text += "==";
    if (text.size() % 4 == 3) text += "=";
  }
  // Reports the start of the incomplete group: 5 characters give offset 4.
  if (text.size() % 4 != 0) return IllegalAt(text.size() / 4 * 4);
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    int values[4];
    int count = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const char c = text[i + j];
      if (c == '=') {
        // Padding only at the end of the last quantum, and at least two data characters before it.
        if (i + 4 != text.size() || j < 2) return IllegalAt(i + j);
        // Once padding starts it must fill the group: "AB=C" fails at offset 3.
        for (std::size_t k = j; k < 4; ++k) {
          if (text[i + k] != '=') return IllegalAt(i + k);
        }
        break;
      }
      values[j] = Base64Value(c, alphabet);
      if (values[j] < 0) return IllegalAt(i + j);
      ++count;
    }
    // Digits fill the 24 bits from the top, and n digits yield n - 1 bytes. "TWE=" has values 19,
    // 22 and 4, giving 0x4D6100, so the bytes 4D and 61 ("Ma") are written.
    std::uint32_t bits = 0;
    for (int j = 0; j < count; ++j) bits |= static_cast<std::uint32_t>(values[j]) << (18 - 6 * j);
    out.push_back(static_cast<char>((bits >> 16) & 0xff));
    if (count > 2) out.push_back(static_cast<char>((bits >> 8) & 0xff));
    if (count > 3) out.push_back(static_cast<char>(bits & 0xff));
  }
  return out;
}

std::string HexEncode(const unsigned char* data, std::size_t size) {
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out += kLowerHexDigits[data[i] >> 4];
    out += kLowerHexDigits[data[i] & 15];
  }
  return out;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsURLUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

// `keep` is asked first, so a space it accepts stays a space even with `space_as_plus`. With that
// option `keep` should refuse '+', or a literal plus reads back as a space.
std::string PercentEncode(std::string_view text, bool (*keep)(unsigned char), bool space_as_plus) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (keep(c)) {
      out += ch;
    } else if (space_as_plus && c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kUpperHexDigits[c >> 4];
      out += kUpperHexDigits[c & 15];
    }
  }
  return out;
}

// On false, `out` holds what was decoded before the bad escape. `text` must not view `out`, which
// is cleared before reading.
bool PercentDecode(std::string_view text, std::string& out, bool plus_as_space) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (plus_as_space && text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%') {
      // Both digits must lie inside the text: "%41" passes, as index 2 is below size 3, while "%4"
      // fails.
      if (i + 2 >= text.size()) return false;
      const int hi = HexDigitValue(text[i + 1]);
      const int lo = HexDigitValue(text[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out += static_cast<char>(hi * 16 + lo);
      // Skips the two digits; the loop's own increment passes the percent sign, so a decoded '%'
      // is never decoded again.
      i += 2;
    } else {
      out += text[i];
    }
  }
  return true;
}

}  // namespace base
