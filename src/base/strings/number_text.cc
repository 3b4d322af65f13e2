/*
 * Turns a floating-point value into text in two steps: Shortest splits the library's scientific
 * form into sign, digits and exponent, and PlainNumber or ExponentNumber lays these out again. NaN
 * and the infinities must be caught by NonFiniteText first, since the split expects an "e" in the
 * text.
 */
#include "base/strings/number_text.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace base::detail {
namespace {

template <class F>
Digits Shortest(F value) {
  char buf[64];
  // Without a precision, to_chars writes the fewest digits that read back to the same F, so 0.1f
  // gives 1e-01 and not the longer digits of its double value.
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  Digits d;
  std::size_t i = 0;
  if (s[i] == '-') {
    d.negative = true;
    ++i;
  }
  for (; i < s.size() && s[i] != 'e'; ++i) {
    if (s[i] != '.') d.digits += s[i];
  }
  std::string_view exp = s.substr(i + 1);
  // from_chars accepts a minus sign but no plus sign; left in, the "+" would leave the exponent at
  // 0.
  if (!exp.empty() && exp[0] == '+') exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), d.exponent);
  return d;
}

}  // namespace

Digits ShortestDigits(double value) { return Shortest(value); }
Digits ShortestDigits(float value) { return Shortest(value); }

std::string PlainNumber(const Digits& d) {
  std::string out = d.negative ? "-" : "";
  int n = static_cast<int>(d.digits.size());
  // For digits "15", exponent -2 gives point -1 and 0.015, exponent 0 gives 1.5, and exponent 3
  // gives point 4 and 1500.
  int point = d.exponent + 1;  // digits before the decimal point
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += d.digits;
  } else if (point >= n) {
    out += d.digits;
    out.append(static_cast<std::size_t>(point - n), '0');
  } else {
    out.append(d.digits, 0, static_cast<std::size_t>(point));
    out += '.';
    out.append(d.digits, static_cast<std::size_t>(point), std::string::npos);
  }
  return out;
}

std::string ExponentNumber(const Digits& d) {
  std::string out = d.negative ? "-" : "";
  out += d.digits[0];
  if (d.digits.size() > 1) {
    out += '.';
    out.append(d.digits, 1, std::string::npos);
  }
  out += 'e';
  int e = d.exponent;
  out += e < 0 ? '-' : '+';
  if (e < 0) e = -e;
  // The exponent has at least two digits: 7 is written 07, while 21 and 100 stay as they are.
  if (e < 10) out += '0';
  out += std::to_string(e);
  return out;
}

}  // namespace base::detail

// The %v forms of floating-point values and their plain form.
namespace base {
namespace {

// The text of NaN and the infinities, which have no digits; empty for a finite value.
template <class F>
std::string NonFiniteText(F value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  return std::string();
}

template <class F>
std::string ShortText(F value) {
  if (std::string text = NonFiniteText(value); !text.empty()) return text;
  detail::Digits d = detail::ShortestDigits(value);
  // Plain from 0.0001 up to below 1e+06: 123456 has exponent 5 and stays plain, 1234567 becomes
  // 1.234567e+06.
  if (d.exponent < -4 || d.exponent >= 6) return detail::ExponentNumber(d);
  return detail::PlainNumber(d);
}

}  // namespace

std::string FloatText(double value) { return ShortText(value); }
std::string Float32Text(float value) { return ShortText(value); }

std::string PlainFloatText(double value) {
  if (std::string text = NonFiniteText(value); !text.empty()) return text;
  return detail::PlainNumber(detail::ShortestDigits(value));
}

}  // namespace base
