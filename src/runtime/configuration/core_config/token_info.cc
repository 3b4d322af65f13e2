#include "runtime/configuration/core_config/token_info.h"

#include <cstdint>
#include <vector>

namespace runtime::configuration::core_config {

const base::Record<AccountsInfo>& AccountsInfo::Describe() {
  static const base::Record<AccountsInfo> record(
      "AccountsInfo", {
                          base::Always("bss", &AccountsInfo::AccountID),
                          base::Always("krelton", &AccountsInfo::KreltonAccountID),
                          base::Always("valid", &AccountsInfo::Valid),
                      });
  return record;
}

const base::Record<IAMTokenInfo>& IAMTokenInfo::Describe() {
  static const base::Record<IAMTokenInfo> record(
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
  return record;
}

const base::Record<UAATokenInfo>& UAATokenInfo::Describe() {
  static const base::Record<UAATokenInfo> record(
      "UAATokenInfo", {
                          base::Always("user_name", &UAATokenInfo::Username),
                          base::Always("email", &UAATokenInfo::Email),
                          base::Always("user_id", &UAATokenInfo::UserGUID),
                          base::Always("exp", &UAATokenInfo::Expiry),
                      });
  return record;
}

namespace {

// Any failure, a claim of the wrong type included, gives the empty record: no partial result.
template <class Info>
Info DecodeClaims(std::string_view token) {
  auto payload = DecodeAccessToken(token);
  if (!payload.ok()) return Info{};
  Info info;
  if (base::DecodeJson(*payload, info)) return Info{};
  return info;
}

int Base64UrlValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

}  // namespace

base::Result<std::string> Base64Decode(std::string_view encoded) {
  std::string text(encoded);
  if (text.size() % 4 == 2) text += "==";
  if (text.size() % 4 == 3) text += "=";
  if (text.size() % 4 != 0)
    return base::Error::New("illegal base64 data at input byte " +
                            std::to_string(text.size() / 4 * 4));
  std::string out;
  for (size_t i = 0; i < text.size(); i += 4) {
    int values[4];
    int count = 0;
    for (int j = 0; j < 4; ++j) {
      char c = text[i + j];
      if (c == '=') {
        // Padding only at the end of the last quantum, and at least two data characters before it.
        if (i + 4 != text.size() || j < 2)
          return base::Error::New("illegal base64 data at input byte " + std::to_string(i + j));
        for (int k = j; k < 4; ++k) {
          if (text[i + k] != '=')
            return base::Error::New("illegal base64 data at input byte " + std::to_string(i + k));
        }
        break;
      }
      values[j] = Base64UrlValue(c);
      if (values[j] < 0)
        return base::Error::New("illegal base64 data at input byte " + std::to_string(i + j));
      ++count;
    }
    uint32_t bits = 0;
    for (int j = 0; j < count; ++j) bits |= static_cast<uint32_t>(values[j]) << (18 - 6 * j);
    out.push_back(static_cast<char>((bits >> 16) & 0xff));
    if (count > 2) out.push_back(static_cast<char>((bits >> 8) & 0xff));
    if (count > 3) out.push_back(static_cast<char>(bits & 0xff));
  }
  return out;
}

base::Result<std::string> DecodeAccessToken(std::string_view token) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    size_t dot = token.find('.', start);
    pieces.push_back(
        token.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (pieces.size() < 3) return std::string();
  return Base64Decode(pieces[1]);
}

IAMTokenInfo NewIAMTokenInfo(std::string_view token) { return DecodeClaims<IAMTokenInfo>(token); }

UAATokenInfo NewUAATokenInfo(std::string_view token) { return DecodeClaims<UAATokenInfo>(token); }

}  // namespace runtime::configuration::core_config
