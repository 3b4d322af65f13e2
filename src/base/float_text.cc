// The %v forms of floating-point values and their plain form (declared in base/format.h).
#include <cmath>
#include <string>

#include "base/format.h"
#include "base/number_text.h"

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
