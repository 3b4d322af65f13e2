/*
 * Binds the JSON keys of the account record and its key-management settings to their fields. The
 * account table holds the settings, and the settings table holds two key metadata records, so
 * encoding walks down three levels of tables. Each table is built on the first call of its
 * Describe() and the same object is returned afterwards. The order of the entries is the order of
 * the keys in the written text.
 */
#include "serverlibs/shared/account_record.h"

#include "base/memory/no_destructor.h"

namespace serverlibs::shared {

// The table is never destroyed, so the returned reference stays valid even while other static
// objects are torn down at exit. Every key here is written even when its field is empty: an unset
// status goes out as "key_status":0.
const base::Record<KeyMetadata>& KeyMetadata::Describe() {
  static const base::NoDestructor<base::Record<KeyMetadata>> record(
      "KeyMetadata", {
                         base::Always("kms_private_endpoint", &KeyMetadata::KMSPrivateEndpoint),
                         base::Always("resource_group", &KeyMetadata::ResourceGroup),
                         base::Always("kms_crn", &KeyMetadata::KMSCRN),
                         base::Always("key_crn", &KeyMetadata::KeyCRN),
                         base::Always("key_id", &KeyMetadata::KeyID),
                         base::Always("key_name", &KeyMetadata::KeyName),
                         base::Always("kms_instance_name", &KeyMetadata::KMSInstanceName),
                         base::Always("key_status", &KeyMetadata::Keytatus),
                     });
  return *record;
}

const base::Record<KMSSettings>& KMSSettings::Describe() {
  static const base::NoDestructor<base::Record<KMSSettings>> record(
      "KMSSettings", {
                         base::Always("encryption_scheme", &KMSSettings::EncryptionScheme),
                         base::Always("primary_setting", &KMSSettings::PrimarySetting),
                         base::Always("secondary_setting", &KMSSettings::SecondarySetting),
                     });
  return *record;
}

// The first four entries point at members of the base structs, so the record type is spelled out
// as a template argument. Document keys come before the account's own keys.
const base::Record<AccountRecord>& AccountRecord::Describe() {
  static const base::NoDestructor<base::Record<AccountRecord>> record(
      "AccountRecord",
      {
          base::WhenSet<AccountRecord>("_id", &Document::ID),
          base::WhenSet<AccountRecord>("_rev", &Document::Rev),
          base::WhenSet<AccountRecord>("_attachments", &Document::Attachments),
          base::WhenSet<AccountRecord>("updated_at_", &OrbitraDocument::LastUpdatedAt),
          base::Always("type", &AccountRecord::Type),
          base::Always("account", &AccountRecord::Account),
          base::Always("instanceid", &AccountRecord::InstanceID),
          base::Always("starttime", &AccountRecord::StartTime),
          base::Always("status", &AccountRecord::Status),
          base::Always("deleted", &AccountRecord::Deleted),
          base::Always("kms_setting", &AccountRecord::KMSSettings),
      });
  return *record;
}

}  // namespace serverlibs::shared
