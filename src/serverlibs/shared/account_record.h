#pragma once
// The records of the service's document database that the account cache holds: the base
// document, the service's document with its last update, and the account record with its
// key-management settings. Embedded records write their keys at the level of the record that
// embeds them.
#include <cstdint>
#include <map>
#include <string>

#include "base/json/json.h"
#include "base/records/record.h"
#include "base/time/clock.h"
#include "base/time/times.h"

namespace serverlibs::shared {

// The document database's base document; each key is left out when empty.
struct Document {
  std::string ID;                                 // "_id"
  std::string Rev;                                // "_rev"
  std::map<std::string, base::Json> Attachments;  // "_attachments"
};

// The base of the service's database records.
struct OrbitraDocument : Document {
  base::Time LastUpdatedAt;  // "updated_at_", always written: a time is never empty

  void SetLastUpdatedTime(const base::Clock& clock = base::Clock::System()) {
    LastUpdatedAt = clock.Now();
  }
  const base::Time& GetLastUpdatedTime() const { return LastUpdatedAt; }
};

using KMSKeyStatus = std::int64_t;

struct KeyMetadata {
  std::string KMSPrivateEndpoint;
  std::string ResourceGroup;  // the key-management instance's resource group
  std::string KMSCRN;
  std::string KeyCRN;
  std::string KeyID;
  std::string KeyName;
  std::string KMSInstanceName;
  KMSKeyStatus Keytatus = 0;  // so named; written as "key_status"
  static const base::Record<KeyMetadata>& Describe();
};

// The account's root-key settings (the scheme is KMS03, KMS04 or KMS05; KMS03 by default).
struct KMSSettings {
  std::string EncryptionScheme;
  KeyMetadata PrimarySetting;
  KeyMetadata SecondarySetting;
  static const base::Record<KMSSettings>& Describe();
};

// created, deleted or suspended.
struct AccountStatus : base::TextType<AccountStatus> {
  using TextType::TextType;
};

struct AccountRecord : OrbitraDocument {
  std::string Type;  // ACCOUNT for this record
  std::string Account;
  std::string InstanceID;  // the CRN of the account's Orbitra instance
  base::Time StartTime;
  AccountStatus Status;
  bool Deleted = false;
  shared::KMSSettings KMSSettings;
  static const base::Record<AccountRecord>& Describe();
};

}  // namespace serverlibs::shared
