/*
 * Both overloads cut the value first and quote it second, so escaping can lengthen the result but
 * the cut never splits an escape.
 */
#include "base/strings/bounded_quote.h"

#include "base/strings/utf8.h"

namespace base {
namespace {

constexpr std::string_view kCutMark = "...";

std::string_view Shown(std::string_view value) {
  return value.substr(0, Utf8PrefixSize(value, kQuotedValueBytes));
}

}  // namespace

std::string QuoteBounded(std::string_view value, std::string_view open, std::string_view close) {
  const std::string_view shown = Shown(value);
  std::string out;
  out.reserve(open.size() + shown.size() + close.size() + kCutMark.size());
  out.append(open).append(shown).append(close);
  // Shown returns a prefix, so a smaller size means bytes were dropped: 65 ASCII letters show 64
  // and gain the mark, 64 do not.
  if (shown.size() < value.size()) out.append(kCutMark);
  return out;
}

std::string QuoteBounded(std::string_view value, std::string (*quote)(std::string_view)) {
  const std::string_view shown = Shown(value);
  std::string out = quote(shown);
  if (shown.size() < value.size()) out.append(kCutMark);
  return out;
}

}  // namespace base
