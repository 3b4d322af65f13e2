// The member declarations of the key-management models, in the order the service writes them.
#include "orbitraserviceapiv1/kms_models.h"

namespace orbitraserviceapiv1 {
// Record tables: one member a line, as the wire format lists them.
// clang-format off

const base::Record<KMSSettingsPrimaryCrk>& KMSSettingsPrimaryCrk::Describe() {
  static const base::Record<KMSSettingsPrimaryCrk> record("KMSSettingsPrimaryCrk", {
      base::WhenSet("kms_name", &KMSSettingsPrimaryCrk::KmsName),
      base::WhenSet("kms_private_endpoint", &KMSSettingsPrimaryCrk::KmsPrivateEndpoint),
      base::WhenSet("key_crn", &KMSSettingsPrimaryCrk::KeyCrn),
  });
  return record;
}

const base::Record<KMSSettingsSecondaryCrk>& KMSSettingsSecondaryCrk::Describe() {
  static const base::Record<KMSSettingsSecondaryCrk> record("KMSSettingsSecondaryCrk", {
      base::WhenSet("kms_name", &KMSSettingsSecondaryCrk::KmsName),
      base::WhenSet("kms_private_endpoint", &KMSSettingsSecondaryCrk::KmsPrivateEndpoint),
      base::WhenSet("key_crn", &KMSSettingsSecondaryCrk::KeyCrn),
  });
  return record;
}

const base::Record<KMSSettings>& KMSSettings::Describe() {
  static const base::Record<KMSSettings> record("KMSSettings", {
      base::WhenSet("location", &KMSSettings::Location),
      base::WhenSet("encryption_scheme", &KMSSettings::EncryptionScheme),
      base::WhenSet("resource_group", &KMSSettings::ResourceGroup),
      base::WhenSet("primary_crk", &KMSSettings::PrimaryCrk),
      base::WhenSet("secondary_crk", &KMSSettings::SecondaryCrk),
  });
  return record;
}

const base::Record<KMSInstancesKeysItem>& KMSInstancesKeysItem::Describe() {
  static const base::Record<KMSInstancesKeysItem> record("KMSInstancesKeysItem", {
      base::WhenSet("name", &KMSInstancesKeysItem::Name),
      base::WhenSet("crn", &KMSInstancesKeysItem::Crn),
      base::WhenSet("error", &KMSInstancesKeysItem::Error),
  });
  return record;
}

const base::Record<KMSInstances>& KMSInstances::Describe() {
  static const base::Record<KMSInstances> record("KMSInstances", {
      base::WhenSet("location", &KMSInstances::Location),
      base::WhenSet("encryption_scheme", &KMSInstances::EncryptionScheme),
      base::WhenSet("resource_group", &KMSInstances::ResourceGroup),
      base::WhenSet("kms_crn", &KMSInstances::KmsCrn),
      base::WhenSet("kms_name", &KMSInstances::KmsName),
      base::WhenSet("kms_private_endpoint", &KMSInstances::KmsPrivateEndpoint),
      base::WhenSet("kms_public_endpoint", &KMSInstances::KmsPublicEndpoint),
      base::WhenSet("keys", &KMSInstances::Keys),
  });
  return record;
}

const base::Record<KMSDiscovery>& KMSDiscovery::Describe() {
  static const base::Record<KMSDiscovery> record("KMSDiscovery", {
      base::WhenSet("total_count", &KMSDiscovery::TotalCount),
      base::Always("limit", &KMSDiscovery::Limit),
      base::Always("offset", &KMSDiscovery::Offset),
      base::WhenSet("kms_instances", &KMSDiscovery::KmsInstances),
  });
  return record;
}

// clang-format on
}  // namespace orbitraserviceapiv1
