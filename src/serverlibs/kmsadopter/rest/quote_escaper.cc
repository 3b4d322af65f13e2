/*
 * Escapes text in a single pass over the input, so the backslashes it adds are not escaped again.
 */
#include "serverlibs/kmsadopter/rest/quote_escaper.h"

namespace serverlibs::kmsadopter::rest {

std::string QuoteEscaper::Replace(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace serverlibs::kmsadopter::rest
