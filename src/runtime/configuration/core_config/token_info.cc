/*
 * Reads user facts out of the payload of a JWT. DecodeAccessToken cuts out and decodes the middle
 * segment, DecodeClaims turns that JSON into a record, and the Describe tables say which claim
 * fills which member. A failure at any step ends in an empty record, so callers get no error to
 * handle.
 */
#include "runtime/configuration/core_config/token_info.h"

#include <cstdint>
#include <vector>

#include "base/memory/no_destructor.h"
#include "base/strings/encoding.h"

namespace runtime::configuration::core_config {

const base::Record<AccountsInfo>& AccountsInfo::Describe() {
  // Built on the first call and never destroyed, so it can still be used while other static
  // objects are torn down at exit.
  static const base::NoDestructor<base::Record<AccountsInfo>> record(
      "AccountsInfo", {
                          base::Always("bss", &AccountsInfo::AccountID),
                          base::Always("krelton", &AccountsInfo::KreltonAccountID),
                          base::Always("valid", &AccountsInfo::Valid),
                      });
  return *record;
}

// The strings are claim names fixed by the token, so they differ from the member names in places:
// "given_name" fills Firstname.
const base::Record<IAMTokenInfo>& IAMTokenInfo::Describe() {
  static const base::NoDestructor<base::Record<IAMTokenInfo>> record(
      "IAMTokenInfo", {
                          base::Always("iam_id", &IAMTokenInfo::IAMID),
                          base::Always("id", &IAMTokenInfo::ID),
                          base::Always("realmid", &IAMTokenInfo::RealmID),
                          base::Always("identifier", &IAMTokenInfo::Identifier),
                          base::Always("given_name", &IAMTokenInfo::Firstname),
                          base::Always("family_name", &IAMTokenInfo::Lastname),
                          base::Always("name", &IAMTokenInfo::Fullname),
                          base::Always("email", &IAMTokenInfo::UserEmail),
                          base::Always("account", &IAMTokenInfo::Accounts),
                          base::Always("sub", &IAMTokenInfo::Subject),
                          base::Always("sub_type", &IAMTokenInfo::SubjectType),
                          base::Always("iss", &IAMTokenInfo::Issuer),
                          base::Always("grant_type", &IAMTokenInfo::GrantType),
                          base::Always("scope", &IAMTokenInfo::Scope),
                          base::Always("exp", &IAMTokenInfo::Expiry),
                          base::Always("iat", &IAMTokenInfo::IssueAt),
                      });
  return *record;
}

const base::Record<UAATokenInfo>& UAATokenInfo::Describe() {
  static const base::NoDestructor<base::Record<UAATokenInfo>> record(
      "UAATokenInfo", {
                          base::Always("user_name", &UAATokenInfo::Username),
                          base::Always("email", &UAATokenInfo::Email),
                          base::Always("user_id", &UAATokenInfo::UserGUID),
                          base::Always("exp", &UAATokenInfo::Expiry),
                      });
  return *record;
}

namespace {

// Any failure, a claim of the wrong type included, gives the empty record: no partial result.
template <class Info>
Info DecodeClaims(std::string_view token) {
  auto payload = DecodeAccessToken(token);
  // A token with too few pieces passes this check with an empty payload; the decode below then
  // leads to the empty record.
  if (!payload.ok()) return Info{};
  Info info;
  // A true value here means an error. `info` may be partly filled by then, so a fresh record is
  // returned in its place.
  if (base::DecodeJson(*payload, info)) return Info{};
  return info;
}

}  // namespace

// Splits at every dot and decodes the second piece. "Bearer h.p.s" gives "Bearer h", "p" and "s",
// so a token type in front stays in the unused first piece and needs no stripping.
base::Result<std::string> DecodeAccessToken(std::string_view token) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    size_t dot = token.find('.', start);
    pieces.push_back(
        token.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    // At most the length of the token, which substr accepts: "h.p." yields an empty third piece
    // and still counts as three.
    start = dot + 1;
  }
  if (pieces.size() < 3) return std::string();
  // JWT segments normally come without "=" padding; this accepts both forms.
  return base::Base64Decode(pieces[1], base::Base64Alphabet::kURL, base::Base64Padding::kEither);
}

// An empty member can mean a missing claim or a token that did not decode; the result does not
// tell them apart.
IAMTokenInfo NewIAMTokenInfo(std::string_view token) { return DecodeClaims<IAMTokenInfo>(token); }

UAATokenInfo NewUAATokenInfo(std::string_view token) { return DecodeClaims<UAATokenInfo>(token); }

}  // namespace runtime::configuration::core_config
