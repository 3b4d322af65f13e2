#pragma once
// Small text helpers of the readers.
#include <string_view>

namespace utils {

// The text without the white space at both ends: ASCII blanks, tabs, line ends, vertical tabs and
// form feeds, and the Unicode spaces (U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029,
// U+202F, U+205F, U+3000).
std::string_view TrimSpace(std::string_view text);

}  // namespace utils
