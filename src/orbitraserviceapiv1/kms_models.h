#pragma once
// The key-management models of the typed service client: the settings of a location (encryption
// scheme, resource group, primary and secondary root key) and the discovered key-management
// instances. Every field is optional: unset, or holding a value (a set text may be empty and is
// then written as ""). Their JSON form is what `kms` commands print with `--output json`.
#include <cstdint>
#include <optional>
#include <string>

#include "base/records/record.h"
#include "core/detailed_response.h"

namespace orbitraserviceapiv1 {

// The primary root key: key-management instance name, private endpoint and key CRN.
struct KMSSettingsPrimaryCrk {
  std::optional<std::string> KmsName;
  std::optional<std::string> KmsPrivateEndpoint;
  std::optional<std::string> KeyCrn;
  static const base::Record<KMSSettingsPrimaryCrk>& Describe();
};

// The secondary root key: the same fields as the primary one, a type of its own.
struct KMSSettingsSecondaryCrk {
  std::optional<std::string> KmsName;
  std::optional<std::string> KmsPrivateEndpoint;
  std::optional<std::string> KeyCrn;
  static const base::Record<KMSSettingsSecondaryCrk>& Describe();
};

struct KMSSettings {
  std::optional<std::string> Location;
  std::optional<std::string> EncryptionScheme;
  std::optional<std::string> ResourceGroup;
  std::optional<KMSSettingsPrimaryCrk> PrimaryCrk;
  std::optional<KMSSettingsSecondaryCrk> SecondaryCrk;
  static const base::Record<KMSSettings>& Describe();
};

// One root key of a discovered instance.
struct KMSInstancesKeysItem {
  std::optional<std::string> Name;
  std::optional<std::string> Crn;
  std::optional<std::string> Error;
  static const base::Record<KMSInstancesKeysItem>& Describe();
};

// One discovered key-management instance.
struct KMSInstances {
  std::optional<std::string> Location;
  std::optional<std::string> EncryptionScheme;
  std::optional<std::string> ResourceGroup;
  std::optional<std::string> KmsCrn;
  std::optional<std::string> KmsName;
  std::optional<std::string> KmsPrivateEndpoint;
  std::optional<std::string> KmsPublicEndpoint;
  base::List<KMSInstancesKeysItem> Keys;  // left out when unset or empty
  static const base::Record<KMSInstances>& Describe();
};

struct KMSDiscovery {
  std::optional<std::int64_t> TotalCount;
  std::optional<std::int64_t> Limit;      // written as null when unset
  std::optional<std::int64_t> Offset;     // written as null when unset
  base::List<KMSInstances> KmsInstances;  // set and empty for [], unset for null or missing
  static const base::Record<KMSDiscovery>& Describe();
};

// The decoders of the models: each reads its model's members from one JSON object's raw
// properties, in declaration order (orbitraserviceapiv1/model.h).
base::Error UnmarshalKMSSettingsPrimaryCrk(const core::RawMap& properties,
                                           std::optional<KMSSettingsPrimaryCrk>& result);
base::Error UnmarshalKMSSettingsSecondaryCrk(const core::RawMap& properties,
                                             std::optional<KMSSettingsSecondaryCrk>& result);
base::Error UnmarshalKMSSettings(const core::RawMap& properties,
                                 std::optional<KMSSettings>& result);
base::Error UnmarshalKMSInstancesKeysItem(const core::RawMap& properties,
                                          std::optional<KMSInstancesKeysItem>& result);
base::Error UnmarshalKMSInstances(const core::RawMap& properties,
                                  std::optional<KMSInstances>& result);
base::Error UnmarshalKMSDiscovery(const core::RawMap& properties,
                                  std::optional<KMSDiscovery>& result);

}  // namespace orbitraserviceapiv1
