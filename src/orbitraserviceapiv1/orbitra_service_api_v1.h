#pragma once
// The typed client of the service's REST API: one service object over a base service of the
// request core, its operations, their options records and the builders of those records.
// Construction sends nothing; each operation sends exactly one request.
#include <memory>
#include <string>

#include "base/result.h"
#include "core/authenticator.h"
#include "core/base_service.h"
#include "orbitraserviceapiv1/kms_models.h"
#include "orbitraserviceapiv1/operation.h"
#include "orbitraserviceapiv1/options.h"

namespace orbitraserviceapiv1 {

// Deployment value: the address of a development deployment of the service, used when the
// options give no URL.
inline constexpr char kDefaultServiceURL[] = "https://orbitra.dev.cloud.example";

struct OrbitraServiceApiV1Options {
  std::string ServiceName;  // never read
  std::string URL;          // "" keeps the default service URL
  std::shared_ptr<core::Authenticator> Authenticator;
};

// clang-format off
#define ORBITRA_GET_KMS_SETTINGS_OPTIONS(FIELD) \
  FIELD(Location, Text, kRequired, kQuery, "location")
#define ORBITRA_REPLACE_KMS_SETTINGS_OPTIONS(FIELD)                   \
  FIELD(Location, Text, kOptional, kBody, "location")                  \
  FIELD(EncryptionScheme, Text, kOptional, kBody, "encryption_scheme") \
  FIELD(ResourceGroup, Text, kOptional, kBody, "resource_group")       \
  FIELD(PrimaryCrk, Model<KMSSettingsPrimaryCrk>, kOptional, kBody, "primary_crk") \
  FIELD(SecondaryCrk, Model<KMSSettingsSecondaryCrk>, kOptional, kBody, "secondary_crk")
#define ORBITRA_GET_DISCOVERED_KMS_INSTANCES_OPTIONS(FIELD)             \
  FIELD(EncryptionScheme, Text, kRequired, kQuery, "encryption_scheme") \
  FIELD(Location, Text, kRequired, kQuery, "location")                  \
  FIELD(ResourceGroup, Text, kOptional, kQuery, "resource_group")       \
  FIELD(Limit, Int64, kOptional, kQuery, "limit")                       \
  FIELD(Sort, Text, kOptional, kQuery, "sort")
// clang-format on

ORBITRA_OPTIONS_RECORD(GetKmsSettingsOptions, ORBITRA_GET_KMS_SETTINGS_OPTIONS);
ORBITRA_OPTIONS_RECORD(ReplaceKmsSettingsOptions, ORBITRA_REPLACE_KMS_SETTINGS_OPTIONS);
ORBITRA_OPTIONS_RECORD(GetDiscoveredKmsInstancesOptions,
                       ORBITRA_GET_DISCOVERED_KMS_INSTANCES_OPTIONS);

class OrbitraServiceApiV1 {
 public:
  std::shared_ptr<core::BaseService> Service;

  // Hands the URL to the base service; its error unchanged.
  base::Error SetServiceURL(std::string url) { return Service->SetServiceURL(std::move(url)); }

  // GET /v2/settings/kms
  Outcome<KMSSettings> GetKmsSettings(const GetKmsSettingsOptions* options) const;
  // PUT /v2/settings/kms
  Outcome<KMSSettings> ReplaceKmsSettings(const ReplaceKmsSettingsOptions* options) const;
  // GET /v2/settings/kms_instances
  Outcome<KMSDiscovery> GetDiscoveredKmsInstances(
      const GetDiscoveredKmsInstancesOptions* options) const;

  // The builders take the required fields, in field order.
  std::shared_ptr<GetKmsSettingsOptions> NewGetKmsSettingsOptions(std::string location) const;
  std::shared_ptr<ReplaceKmsSettingsOptions> NewReplaceKmsSettingsOptions() const;
  std::shared_ptr<GetDiscoveredKmsInstancesOptions> NewGetDiscoveredKmsInstancesOptions(
      std::string encryption_scheme, std::string location) const;
};

// The default URL, then NewBaseService, then the options' URL; no service on any failure.
base::Result<std::shared_ptr<OrbitraServiceApiV1>> NewOrbitraServiceApiV1(
    const OrbitraServiceApiV1Options* options);

}  // namespace orbitraserviceapiv1
