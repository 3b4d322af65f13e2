#pragma once
// Values a peer sent (a service reply, the identity service, an object-storage reply) as error
// texts quote them. A reply may hold a number of a hundred thousand digits or a text of megabytes;
// the error line quotes enough of it to be recognised and stays one readable line.
#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// The most bytes of a value that an error text quotes.
inline constexpr std::size_t kQuotedValueBytes = 64;

// `value` between `open` and `close` when it is kQuotedValueBytes bytes or fewer; else its first
// bytes up to that limit, cut on a character boundary (Utf8PrefixSize), between them and then
// "...". The bound is on the value's own bytes, before any escaping.
//   QuoteBounded("2021-13-04", "\"", "\"")  gives  "2021-13-04"
//   QuoteBounded(<100000 digits>)          gives  <the first 64 digits>...
std::string QuoteBounded(std::string_view value, std::string_view open = {},
                         std::string_view close = {});
// The same with the quoted part written by `quote` (QuoteText, for escaped quotes).
std::string QuoteBounded(std::string_view value, std::string (*quote)(std::string_view));

}  // namespace base
