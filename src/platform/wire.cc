#include "platform/wire.h"

#include <array>
#include <cstring>

#include "base/strings/ascii.h"
#include "base/strings/encoding.h"

namespace platform {
namespace {

// Letters, digits and "!#$%&'*+-.^_`|~".
constexpr std::array<bool, 256> kTokenBytes = [] {
  std::array<bool, 256> table{};
  for (int c = '0'; c <= '9'; ++c) table[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) table[c] = table[c - 'a' + 'A'] = true;
  for (unsigned char c : std::string_view("!#$%&'*+-.^_`|~")) table[c] = true;
  return table;
}();

bool IsTokenByte(unsigned char c) { return kTokenBytes[c]; }

std::string FormEscape(std::string_view text) {
  return base::PercentEncode(text, base::IsURLUnreserved, /*space_as_plus=*/true);
}

}  // namespace

bool HasLineBreakOrNul(std::string_view text) {
  // One memchr per byte sought: the C library's SIMD scan covers a thousand-byte token in a few
  // dozen steps.
  const char* data = text.data();
  const size_t size = text.size();
  return size != 0 &&
         (std::memchr(data, '\n', size) != nullptr || std::memchr(data, '\r', size) != nullptr ||
          std::memchr(data, '\0', size) != nullptr);
}

bool IsHTTPToken(std::string_view text) {
  if (text.empty()) return false;
  for (unsigned char c : text) {
    if (!IsTokenByte(c)) return false;
  }
  return true;
}

std::string CanonicalHeaderKey(std::string_view name) {
  std::string out(name);
  for (unsigned char c : out) {
    if (!IsTokenByte(c)) return out;
  }
  bool upper = true;
  for (char& c : out) {
    c = upper ? base::AsciiUpper(c) : base::AsciiLower(c);
    upper = c == '-';
  }
  return out;
}

std::string EncodeValues(const Values& values) {
  std::string out;
  for (const auto& [name, list] : values) {  // std::map: ascending byte order
    for (const std::string& value : list) {
      if (!out.empty()) out += '&';
      out += FormEscape(name);
      out += '=';
      out += FormEscape(value);
    }
  }
  return out;
}

}  // namespace platform
