/*
 * Decides whether a stored token has to be renewed, judging by its "exp" claim alone.
 * IsTokenExpired takes the time from a clock and passes it to IsTokenExpiredAt, which strips the
 * type with TrimBearer, decodes the claims and compares "exp" with a limit ten minutes ahead.
 * Whatever cannot be decoded or used counts as expired.
 */
#include "utils/token.h"

#include <re2/re2.h>

#include <chrono>
#include <cmath>
#include <optional>

#include "base/json/json.h"
#include "base/memory/no_destructor.h"
#include "base/strings/encoding.h"

namespace utils {
namespace {

// base64url, with or without padding.
std::optional<std::string> DecodeSegment(std::string_view segment) {
  while (!segment.empty() && segment.back() == '=') segment.remove_suffix(1);
  // The padding is already cut off, so one unpadded decode serves both forms: "e30=" and "e30"
  // both give "{}".
  base::Result<std::string> out =
      base::Base64Decode(segment, base::Base64Alphabet::kURL, base::Base64Padding::kUnpadded);
  if (!out.ok()) return std::nullopt;
  return std::move(out).value();
}

// The claims object of an unverified JWT; nothing when the text is not one.
std::optional<base::Json> UnverifiedClaims(std::string_view token) {
  const size_t first = token.find('.');
  if (first == std::string_view::npos) return std::nullopt;
  const size_t second = token.find('.', first + 1);
  // Exactly two dots are required: "a.b" and "a.b.c.d" are both refused.
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  std::optional<std::string> header = DecodeSegment(token.substr(0, first));
  std::optional<std::string> claims = DecodeSegment(token.substr(first + 1, second - first - 1));
  if (!header || !claims) return std::nullopt;
  base::Result<base::Json> headerValue = base::ParseJson(*header);
  // The header only has to be a JSON object; none of its members are read. The kind of the claims
  // is left to the caller to check.
  if (!headerValue.ok() || !headerValue->is_object()) return std::nullopt;
  base::Result<base::Json> claimsValue = base::ParseJson(*claims);
  if (!claimsValue.ok()) return std::nullopt;
  return std::move(claimsValue).value();
}

}  // namespace

bool IsTokenExpiredAt(std::string_view token, std::int64_t now) {
  std::optional<base::Json> claims = UnverifiedClaims(TrimBearer(token));
  if (!claims || !claims->is_object()) return true;
  auto exp = claims->find("exp");
  if (exp == claims->end() || !base::IsJsonNumber(*exp)) return true;
  // With now at 1800000000 the limit is 1800000600: an "exp" equal to it still passes, one second
  // less is expired.
  const std::int64_t limit = now + 600;
  if (exp->is_number_float() || base::IsRawNumber(*exp)) {
    // An integer beyond 64 bits counts as the double nearest it; one beyond the double range is
    // no usable time.
    const double value = base::JsonNumberTruncated(*exp);
    if (std::isinf(value)) return true;
    // NaN is never less than the limit, so without this check the comparison below would report
    // such a token as still good; the same goes for positive infinity above.
    if (value == 0 || std::isnan(value)) return true;
    return value < static_cast<double>(limit);
  }
  if (exp->is_number_unsigned()) {
    const std::uint64_t value = exp->get<std::uint64_t>();
    if (value == 0) return true;
    // A negative limit cast to unsigned would become huge and make nearly every token look
    // expired, so the sign is checked first; no unsigned value lies below a limit of zero or less.
    return limit > 0 && value < static_cast<std::uint64_t>(limit);
  }
  const std::int64_t value = exp->get<std::int64_t>();
  return value == 0 || value < limit;
}

bool IsTokenExpired(std::string_view token, const base::Clock& clock) {
  return IsTokenExpiredAt(token, clock.Now().UnixSeconds());
}

std::string TrimBearer(std::string_view token) {
  // The greedy ".*" reaches the last "bearer " of a line, and as "." does not match a line break,
  // each line is cut by itself: "Bearer a\nx bearer b" becomes "a\nb".
  static const base::NoDestructor<RE2> kBearer("(?i).*bearer ");
  std::string out(token);
  RE2::GlobalReplace(&out, *kBearer, "");
  return out;
}

}  // namespace utils
