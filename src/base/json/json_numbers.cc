// Number texts of the JSON reader and writer: the forms doubles are written in, and numbers
// beyond what 64-bit integers and doubles hold, kept as their literals.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/json/internal/json_internal.h"
#include "base/json/json.h"
#include "base/json/json_writer.h"
#include "base/strings/number_text.h"

namespace base {

std::string JsonDoubleText(double value) {
  detail::Digits d = detail::ShortestDigits(value);
  double a = std::fabs(value);
  if (a != 0 && (a < 1e-6 || a >= 1e21)) return detail::ExponentNumber(d);
  return detail::PlainNumber(d);
}

std::string JsonFloat32Text(float value) {
  detail::Digits d = detail::ShortestDigits(value);
  float a = std::fabs(value);
  if (a != 0 && (a < 1e-6f || a >= 1e21f)) return detail::ExponentNumber(d);
  return detail::PlainNumber(d);
}

Json MakeRawNumber(std::string_view literal) {
  // binary(container, subtype): a binary_t argument would be sliced to its bytes.
  return Json::binary(std::vector<std::uint8_t>(literal.begin(), literal.end()), kRawNumberSubtype);
}

bool IsRawNumber(const Json& value) {
  return value.is_binary() && value.get_binary().has_subtype() &&
         value.get_binary().subtype() == kRawNumberSubtype;
}

std::string RawNumberText(const Json& value) {
  if (!IsRawNumber(value)) return std::string();
  const auto& bytes = value.get_binary();
  return std::string(bytes.begin(), bytes.end());
}

bool IsJsonNumber(const Json& value) { return value.is_number() || IsRawNumber(value); }

namespace detail {

double RawNumberValue(std::string_view text) {
  double d = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), d);
  if (r.ec == std::errc()) return d;
  // Out of range: decide between overflow and underflow from the decimal exponent.
  bool negative = !text.empty() && text[0] == '-';
  std::size_t i = negative ? 1 : 0;
  long magnitude = 0;  // position of the first significant digit relative to the point
  bool seen = false;
  long before_point = 0;
  long leading_zeros_after_point = 0;
  bool after_point = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    char c = text[i];
    if (c == '.') {
      after_point = true;
      continue;
    }
    if (!after_point) {
      if (seen || c != '0') {
        seen = true;
        ++before_point;
      }
    } else if (!seen) {
      if (c == '0') {
        ++leading_zeros_after_point;
      } else {
        seen = true;
      }
    }
  }
  long exp = 0;
  if (i < text.size()) {
    std::string_view e(text.data() + i + 1, text.size() - i - 1);
    if (!e.empty() && e[0] == '+') e.remove_prefix(1);
    // Exponents beyond long are absurd; clamp through a saturating read.
    long v = 0;
    bool neg = !e.empty() && e[0] == '-';
    for (std::size_t k = neg ? 1 : 0; k < e.size(); ++k) {
      v = std::min<long>(v * 10 + (e[k] - '0'), 1L << 40);
    }
    exp = neg ? -v : v;
  }
  magnitude = before_point > 0 ? before_point + exp : exp - leading_zeros_after_point;
  if (!seen || magnitude <= 0) return negative ? -0.0 : 0.0;
  return negative ? -std::numeric_limits<double>::infinity()
                  : std::numeric_limits<double>::infinity();
}

}  // namespace detail

double JsonNumberValue(const Json& value) {
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    return static_cast<double>(value.get<std::int64_t>());
  }
  if (value.is_number_unsigned()) return static_cast<double>(value.get<std::uint64_t>());
  if (value.is_number_float()) return value.get<double>();
  if (IsRawNumber(value)) return detail::RawNumberValue(RawNumberText(value));
  return 0;
}

double JsonNumberTruncated(const Json& value) {
  const double number = JsonNumberValue(value);
  // From 2^52 on every double is an integer; an infinity and NaN stay as they are.
  constexpr double kAllIntegral = 4503599627370496.0;
  if (!(number < kAllIntegral && number > -kAllIntegral)) return number;
  const bool negative = std::signbit(number);  // -0.5 and -0 give -0, as std::trunc does
  const double magnitude =
      static_cast<double>(static_cast<std::int64_t>(negative ? -number : number));
  return negative ? -magnitude : magnitude;
}

std::string_view JsonKindName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string:
      return "a string";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::null:
      return "null";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::binary:
      return IsRawNumber(value) ? "a number" : "binary data";
    case Json::value_t::discarded:
      return "a discarded value";
  }
  return "an unknown value";
}

}  // namespace base
