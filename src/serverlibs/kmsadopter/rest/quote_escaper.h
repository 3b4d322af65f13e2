#pragma once
// The key-management adopter's text replacer for JSON texts built by hand: a backslash before
// every backslash and every double quote, in one left-to-right pass.
#include <string>
#include <string_view>

namespace serverlibs::kmsadopter::rest {

struct QuoteEscaper {
  std::string Replace(std::string_view text) const;
};

inline constexpr QuoteEscaper quoteEscaper{};

}  // namespace serverlibs::kmsadopter::rest
