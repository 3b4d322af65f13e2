#pragma once
// Service information: the service's locations, its resource groups and its version. The options
// records hold only extra headers; each reply is one JSON object decoded into its model. Every
// model field is optional and left out of the JSON form when unset.
#include <optional>
#include <string>

#include "base/records/record.h"
#include "orbitraserviceapiv1/model.h"
#include "orbitraserviceapiv1/options.h"

namespace orbitraserviceapiv1 {

// One location of the service.
struct OrbitraLocations {
  std::optional<std::string> Country;
  std::optional<std::string> Geography;
  std::optional<std::string> ID;
  std::optional<std::string> Kind;
  std::optional<std::string> Metro;
  std::optional<std::string> MultizoneMetro;
  std::optional<std::string> Name;
  static const base::Record<OrbitraLocations>& Describe();
};

// One resource group.
struct ResourceGroupResponse {
  std::optional<std::string> AccountID;
  std::optional<std::string> Crn;
  std::optional<bool> Default;
  std::optional<std::string> Name;
  std::optional<std::string> ResourceGroupID;
  std::optional<std::string> State;
  static const base::Record<ResourceGroupResponse>& Describe();
};

// The service's build and the versions of its tools (the typed client's own record, not the payload
// that the version command reads).
struct VersionResponse {
  std::optional<std::string> Builddate;
  std::optional<std::string> Buildno;
  std::optional<std::string> Commitsha;
  std::optional<std::string> HelmProviderVersion;
  std::optional<std::string> HelmVersion;
  JsonValue SupportedTemplateTypes;  // held as the service sent it
  std::optional<std::string> TerraformProviderVersion;
  std::optional<std::string> TerraformVersion;
  static const base::Record<VersionResponse>& Describe();
};
// The decoders: the one model decoder over each declaration (orbitraserviceapiv1/model.h).
inline constexpr auto& UnmarshalOrbitraLocations = UnmarshalModelOf<OrbitraLocations>;
inline constexpr auto& UnmarshalResourceGroupResponse = UnmarshalModelOf<ResourceGroupResponse>;
inline constexpr auto& UnmarshalVersionResponse = UnmarshalModelOf<VersionResponse>;

// clang-format off
#define ORBITRA_HEADERS_ONLY_OPTIONS(FIELD)
// clang-format on

ORBITRA_OPTIONS_RECORD(ListOrbitraLocationOptions, ORBITRA_HEADERS_ONLY_OPTIONS);
ORBITRA_OPTIONS_RECORD(ListEsourceGroupOptions, ORBITRA_HEADERS_ONLY_OPTIONS);
ORBITRA_OPTIONS_RECORD(GetOrbitraVersionOptions, ORBITRA_HEADERS_ONLY_OPTIONS);

}  // namespace orbitraserviceapiv1
