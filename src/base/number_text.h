#pragma once
// The digits behind every number text the system writes: the shortest digits that read back to
// the same value, laid out plain or with an exponent. The JSON writer and the %v forms of the
// formatter both take their digits from here.
#include <string>

namespace base::detail {

// The shortest digits of a finite value: the sign, the digits, and the decimal exponent of the
// first digit (value = d.ddd x 10^exponent).
struct Digits {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

Digits ShortestDigits(double value);
Digits ShortestDigits(float value);

// 0.000123, 123000, 1.5
std::string PlainNumber(const Digits& d);
// 1.23e-07, 1e+21
std::string ExponentNumber(const Digits& d);

}  // namespace base::detail
