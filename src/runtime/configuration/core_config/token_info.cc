#include "runtime/configuration/core_config/token_info.h"

#include <nlohmann/json.hpp>
#include <strings.h>

#include <optional>
#include <variant>
#include <vector>

namespace runtime::configuration::core_config {
namespace {

using Json = nlohmann::ordered_json;
using common::types::UnixTime;

// One claim: its key and where it goes. A claim of the wrong type fails the whole decoding.
template <class Record>
struct Claim {
  const char* key;
  std::variant<std::string Record::*, bool Record::*, UnixTime Record::*, AccountsInfo Record::*> member;
};

template <class Record>
bool DecodeInto(const Json& object, Record& record, const std::vector<Claim<Record>>& claims);

bool DecodeValue(const Json& value, std::string& out) {
  if (value.is_null()) return true;
  if (!value.is_string()) return false;
  out = value.get<std::string>();
  return true;
}

bool DecodeValue(const Json& value, bool& out) {
  if (value.is_null()) return true;
  if (!value.is_boolean()) return false;
  out = value.get<bool>();
  return true;
}

bool DecodeValue(const Json& value, UnixTime& out) {
  if (value.is_null()) {
    out = UnixTime();
    return true;
  }
  if (value.is_number_integer()) {
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return false;
    out = UnixTime::FromSeconds(value.get<int64_t>());
    return true;
  }
  return false;
}

const std::vector<Claim<AccountsInfo>>& AccountClaims() {
  static const std::vector<Claim<AccountsInfo>> claims = {
      {"bss", &AccountsInfo::AccountID},
      {"krelton", &AccountsInfo::KreltonAccountID},
      {"valid", &AccountsInfo::Valid},
  };
  return claims;
}

bool DecodeValue(const Json& value, AccountsInfo& out) {
  if (value.is_null()) return true;
  if (!value.is_object()) return false;
  return DecodeInto(value, out, AccountClaims());
}

// Keys match a claim exactly or, failing that, without regard to letter case; other keys are
// ignored.
template <class Record>
bool DecodeInto(const Json& object, Record& record, const std::vector<Claim<Record>>& claims) {
  for (const auto& [key, value] : object.items()) {
    const Claim<Record>* match = nullptr;
    for (const auto& claim : claims) {
      if (key == claim.key) {
        match = &claim;
        break;
      }
    }
    if (match == nullptr) {
      for (const auto& claim : claims) {
        if (::strcasecmp(key.c_str(), claim.key) == 0) {
          match = &claim;
          break;
        }
      }
    }
    if (match == nullptr) continue;
    bool ok = std::visit([&](auto member) { return DecodeValue(value, record.*member); }, match->member);
    if (!ok) return false;
  }
  return true;
}

template <class Record>
Record DecodeClaims(std::string_view token, const std::vector<Claim<Record>>& claims) {
  auto payload = DecodeAccessToken(token);
  if (!payload.ok()) return Record{};
  Json object = Json::parse(*payload, nullptr, /*allow_exceptions=*/false);
  if (!object.is_object()) return Record{};
  Record record;
  if (!DecodeInto(object, record, claims)) return Record{};
  return record;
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
  if (text.size() % 4 != 0) return base::Error::New("illegal base64 data at input byte " + std::to_string(text.size() / 4 * 4));
  std::string out;
  for (size_t i = 0; i < text.size(); i += 4) {
    int values[4];
    int count = 0;
    for (int j = 0; j < 4; ++j) {
      char c = text[i + j];
      if (c == '=') {
        // Padding only at the end of the last quantum, and at least two data characters before it.
        if (i + 4 != text.size() || j < 2) return base::Error::New("illegal base64 data at input byte " + std::to_string(i + j));
        for (int k = j; k < 4; ++k) {
          if (text[i + k] != '=') return base::Error::New("illegal base64 data at input byte " + std::to_string(i + k));
        }
        break;
      }
      values[j] = Base64UrlValue(c);
      if (values[j] < 0) return base::Error::New("illegal base64 data at input byte " + std::to_string(i + j));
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
    pieces.push_back(token.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (pieces.size() < 3) return std::string();
  return Base64Decode(pieces[1]);
}

IAMTokenInfo NewIAMTokenInfo(std::string_view token) {
  static const std::vector<Claim<IAMTokenInfo>> claims = {
      {"iam_id", &IAMTokenInfo::IAMID},
      {"id", &IAMTokenInfo::ID},
      {"realmid", &IAMTokenInfo::RealmID},
      {"identifier", &IAMTokenInfo::Identifier},
      {"given_name", &IAMTokenInfo::Firstname},
      {"family_name", &IAMTokenInfo::Lastname},
      {"name", &IAMTokenInfo::Fullname},
      {"email", &IAMTokenInfo::UserEmail},
      {"account", &IAMTokenInfo::Accounts},
      {"sub", &IAMTokenInfo::Subject},
      {"sub_type", &IAMTokenInfo::SubjectType},
      {"iss", &IAMTokenInfo::Issuer},
      {"grant_type", &IAMTokenInfo::GrantType},
      {"scope", &IAMTokenInfo::Scope},
      {"exp", &IAMTokenInfo::Expiry},
      {"iat", &IAMTokenInfo::IssueAt},
  };
  return DecodeClaims(token, claims);
}

UAATokenInfo NewUAATokenInfo(std::string_view token) {
  static const std::vector<Claim<UAATokenInfo>> claims = {
      {"user_name", &UAATokenInfo::Username},
      {"email", &UAATokenInfo::Email},
      {"user_id", &UAATokenInfo::UserGUID},
      {"exp", &UAATokenInfo::Expiry},
  };
  return DecodeClaims(token, claims);
}

}  // namespace runtime::configuration::core_config
