#pragma once
// The digits behind every number text the system writes: the shortest digits that read back to
// the same value, laid out plain or with an exponent. The JSON writer and the %v forms of the
// formatter both take their digits from here, through the texts below.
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

namespace base {

// A 64-bit floating-point number in its shortest %v form: 404, 1e+06, 1.5e-07, NaN, +Inf.
std::string FloatText(double value);
// A 32-bit floating-point number in its shortest %v form (0.1f is 0.1).
std::string Float32Text(float value);
// A 64-bit floating-point number in plain notation, never with an exponent, with the shortest
// digits that read back to it: 1e23 gives 100000000000000000000000 (not the exact binary value,
// 99999999999999991611392), 1e-7 gives 0.0000001. NaN, +Inf and -Inf as FloatText writes them.
std::string PlainFloatText(double value);

}  // namespace base
