#pragma once
// What the stores learn about the logged-in user from the claims of a stored access token. Nothing
// here verifies a token: the signature is not checked and the expiry is not compared with the
// clock. A token that does not decode gives the empty record, never an error.
#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "base/records/record.h"
#include "runtime/common/types/unix_time.h"

namespace runtime::configuration::core_config {

struct AccountsInfo {
  std::string AccountID;         // "bss"
  std::string KreltonAccountID;  // "krelton"
  bool Valid = false;            // "valid"
  bool operator==(const AccountsInfo&) const = default;
  static const base::Record<AccountsInfo>& Describe();
};

struct IAMTokenInfo {
  std::string IAMID;                // "iam_id"
  std::string ID;                   // "id"
  std::string RealmID;              // "realmid"
  std::string Identifier;           // "identifier"
  std::string Firstname;            // "given_name"
  std::string Lastname;             // "family_name"
  std::string Fullname;             // "name"
  std::string UserEmail;            // "email"
  AccountsInfo Accounts;            // "account"
  std::string Subject;              // "sub"
  std::string SubjectType;          // "sub_type"
  std::string Issuer;               // "iss"
  std::string GrantType;            // "grant_type"
  std::string Scope;                // "scope"
  common::types::UnixTime Expiry;   // "exp"
  common::types::UnixTime IssueAt;  // "iat"
  bool operator==(const IAMTokenInfo&) const = default;
  static const base::Record<IAMTokenInfo>& Describe();
};

struct UAATokenInfo {
  std::string Username;            // "user_name"
  std::string Email;               // "email"
  std::string UserGUID;            // "user_id"
  common::types::UnixTime Expiry;  // "exp"
  bool operator==(const UAATokenInfo&) const = default;
  static const base::Record<UAATokenInfo>& Describe();
};

IAMTokenInfo NewIAMTokenInfo(std::string_view token);
UAATokenInfo NewUAATokenInfo(std::string_view token);

// The payload of a JWT, the token type in front ("Bearer ") included or not. A token with fewer
// than three pieces gives empty bytes and no error.
base::Result<std::string> DecodeAccessToken(std::string_view token);

}  // namespace runtime::configuration::core_config
