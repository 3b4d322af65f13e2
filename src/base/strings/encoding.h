#pragma once
// The byte encodings the system writes and reads: Base64 (standard and URL alphabets, with and
// without padding), hexadecimal digits and percent-encoding.
#include <cstddef>
#include <string>
#include <string_view>

#include "base/errors/result.h"

namespace base {

enum class Base64Alphabet {
  kStandard,  // "+" and "/"
  kURL,       // "-" and "_"
};

// What a Base64 text ends with: "=" up to a whole quantum of four, none, or either (decoding only).
enum class Base64Padding { kPadded, kUnpadded, kEither };

std::string Base64Encode(std::string_view data, Base64Alphabet alphabet = Base64Alphabet::kStandard,
                         Base64Padding padding = Base64Padding::kPadded);

// The bytes of a Base64 text. A character outside the alphabet, padding where it may not stand,
// or a length no quantum fits gives "illegal base64 data at input byte N", N the offset of the
// fault. Bits left over in the last character are ignored.
Result<std::string> Base64Decode(std::string_view text, Base64Alphabet alphabet,
                                 Base64Padding padding);

inline constexpr std::string_view kLowerHexDigits = "0123456789abcdef";
inline constexpr std::string_view kUpperHexDigits = "0123456789ABCDEF";

// Two lower-case hex digits a byte, in order.
std::string HexEncode(const unsigned char* data, std::size_t size);
inline std::string HexEncode(std::string_view data) {
  return HexEncode(reinterpret_cast<const unsigned char*>(data.data()), data.size());
}
// The value of one hex digit of either case; -1 for any other character.
int HexDigitValue(char c);

// `text` with every byte that `keep` refuses written "%XX", the hex digits in upper case. With
// `space_as_plus` a blank is written "+" instead (the form encoding).
std::string PercentEncode(std::string_view text, bool (*keep)(unsigned char),
                          bool space_as_plus = false);
// The unreserved characters of a URL: letters, digits, "-", "_", "." and "~".
bool IsURLUnreserved(unsigned char c);
// The bytes of a percent-encoded text, "+" read as a blank with `plus_as_space`; false (and `out`
// unspecified) for a "%" not followed by two hex digits.
bool PercentDecode(std::string_view text, std::string& out, bool plus_as_space = false);

}  // namespace base
