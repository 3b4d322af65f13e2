// The member declarations of the key-management models, in the order the service writes them.
#include "orbitraserviceapiv1/kms_models.h"

#include "base/memory/no_destructor.h"
#include "orbitraserviceapiv1/model.h"

namespace orbitraserviceapiv1 {
// Record tables: one member a line, as the wire format lists them.
// clang-format off

const base::Record<KMSSettingsPrimaryCrk>& KMSSettingsPrimaryCrk::Describe() {
  // Built on the first call and never destroyed, so the returned reference stays valid until the
  // process ends. Entry order is both decode order and output order: moving a line changes the
  // written JSON and which of two bad keys is reported.
  static const base::NoDestructor<base::Record<KMSSettingsPrimaryCrk>> record("KMSSettingsPrimaryCrk", {
      Field("kms_name", &KMSSettingsPrimaryCrk::KmsName),
      Field("kms_private_endpoint", &KMSSettingsPrimaryCrk::KmsPrivateEndpoint),
      Field("key_crn", &KMSSettingsPrimaryCrk::KeyCrn),
  });
  return *record;
}

const base::Record<KMSSettingsSecondaryCrk>& KMSSettingsSecondaryCrk::Describe() {
  // Field takes a pointer to a member of this one class, so the primary table cannot be shared; a
  // key added there does not appear here.
  static const base::NoDestructor<base::Record<KMSSettingsSecondaryCrk>> record("KMSSettingsSecondaryCrk", {
      Field("kms_name", &KMSSettingsSecondaryCrk::KmsName),
      Field("kms_private_endpoint", &KMSSettingsSecondaryCrk::KmsPrivateEndpoint),
      Field("key_crn", &KMSSettingsSecondaryCrk::KeyCrn),
  });
  return *record;
}

const base::Record<KMSSettings>& KMSSettings::Describe() {
  // Field picks the decoding from the member's type, so both root keys are read as nested models
  // without naming a decoder. An empty object for secondary_crk gives a set model and is written
  // back as {}, while null leaves the key out.
  static const base::NoDestructor<base::Record<KMSSettings>> record("KMSSettings", {
      Field("location", &KMSSettings::Location),
      Field("encryption_scheme", &KMSSettings::EncryptionScheme),
      Field("resource_group", &KMSSettings::ResourceGroup),
      Field("primary_crk", &KMSSettings::PrimaryCrk),
      Field("secondary_crk", &KMSSettings::SecondaryCrk),
  });
  return *record;
}

const base::Record<KMSInstancesKeysItem>& KMSInstancesKeysItem::Describe() {
  static const base::NoDestructor<base::Record<KMSInstancesKeysItem>> record("KMSInstancesKeysItem", {
      Field("name", &KMSInstancesKeysItem::Name),
      Field("crn", &KMSInstancesKeysItem::Crn),
      Field("error", &KMSInstancesKeysItem::Error),
  });
  return *record;
}

const base::Record<KMSInstances>& KMSInstances::Describe() {
  // The elements of keys are decoded through the KMSInstancesKeysItem table. An empty array is
  // read as a set list, yet the key is not written back.
  static const base::NoDestructor<base::Record<KMSInstances>> record("KMSInstances", {
      Field("location", &KMSInstances::Location),
      Field("encryption_scheme", &KMSInstances::EncryptionScheme),
      Field("resource_group", &KMSInstances::ResourceGroup),
      Field("kms_crn", &KMSInstances::KmsCrn),
      Field("kms_name", &KMSInstances::KmsName),
      Field("kms_private_endpoint", &KMSInstances::KmsPrivateEndpoint),
      Field("kms_public_endpoint", &KMSInstances::KmsPublicEndpoint),
      Field("keys", &KMSInstances::Keys),
  });
  return *record;
}

const base::Record<KMSDiscovery>& KMSDiscovery::Describe() {
  // Being set is what counts, not the value: a total_count of 0 is written and an unset one is
  // left out, whereas an unset limit or offset comes out as null.
  static const base::NoDestructor<base::Record<KMSDiscovery>> record("KMSDiscovery", {
      Field("total_count", &KMSDiscovery::TotalCount),
      AlwaysField("limit", &KMSDiscovery::Limit),
      AlwaysField("offset", &KMSDiscovery::Offset),
      Field("kms_instances", &KMSDiscovery::KmsInstances),
  });
  return *record;
}

// clang-format on

// The decoders: one walk over each declaration.
base::Error UnmarshalKMSSettingsPrimaryCrk(const core::RawMap& properties,
                                           std::optional<KMSSettingsPrimaryCrk>& result) {
  return UnmarshalModelOf(properties, result);
}
base::Error UnmarshalKMSSettingsSecondaryCrk(const core::RawMap& properties,
                                             std::optional<KMSSettingsSecondaryCrk>& result) {
  return UnmarshalModelOf(properties, result);
}
base::Error UnmarshalKMSSettings(const core::RawMap& properties,
                                 std::optional<KMSSettings>& result) {
  // Nested root keys go through ModelOf, which points at UnmarshalModelOf directly and not at the
  // two wrappers above, so a step added to a wrapper would not run for a nested object.
  return UnmarshalModelOf(properties, result);
}
base::Error UnmarshalKMSInstancesKeysItem(const core::RawMap& properties,
                                          std::optional<KMSInstancesKeysItem>& result) {
  return UnmarshalModelOf(properties, result);
}
base::Error UnmarshalKMSInstances(const core::RawMap& properties,
                                  std::optional<KMSInstances>& result) {
  return UnmarshalModelOf(properties, result);
}
base::Error UnmarshalKMSDiscovery(const core::RawMap& properties,
                                  std::optional<KMSDiscovery>& result) {
  // Decoding descends from the discovery to its instances and on to their keys; an error returned
  // for the nested list leaves result as it was.
  return UnmarshalModelOf(properties, result);
}

}  // namespace orbitraserviceapiv1
