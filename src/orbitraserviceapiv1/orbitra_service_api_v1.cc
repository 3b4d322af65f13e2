/*
 * Builds the typed client over a base service and runs its KMS settings operations. Each operation
 * pairs a constant description (name, HTTP method, path, result kind) with the caller's options
 * record and hands both to Execute, so the methods hold no request logic of their own. The
 * builders return records with the required fields filled in, which the caller can extend through
 * the setters before the call. The operations dereference Service, so it must be set first, as the
 * factory does.
 */
#include "orbitraserviceapiv1/orbitra_service_api_v1.h"

#include <array>
#include <string_view>

namespace orbitraserviceapiv1 {
namespace {

constexpr std::array<std::string_view, 1> kSettingsPath{"v2/settings/kms"};
constexpr std::array<std::string_view, 1> kInstancesPath{"v2/settings/kms_instances"};

// clang-format off
constexpr Operation kGetKmsSettings{"getKmsSettingsOptions", "GET", kSettingsPath, true, ResultKind::kModel};
constexpr Operation kReplaceKmsSettings{"replaceKmsSettingsOptions", "PUT", kSettingsPath, true, ResultKind::kModel};
constexpr Operation kGetDiscoveredKmsInstances{"getDiscoveredKmsInstancesOptions", "GET", kInstancesPath, true, ResultKind::kModel};
// clang-format on

}  // namespace

base::Result<std::shared_ptr<OrbitraServiceApiV1>> NewOrbitraServiceApiV1(
    const OrbitraServiceApiV1Options* options) {
  // Returns before options is dereferenced below.
  if (options == nullptr) {
    return base::Error::New("Authentication information was not properly configured.");
  }
  auto service_options = std::make_shared<core::ServiceOptions>();
  service_options->URL = kDefaultServiceURL;
  service_options->Authenticator = options->Authenticator;
  service_options->Transport = options->Transport;
  auto base_service = core::NewBaseService(service_options);
  if (!base_service.ok()) return base_service.error();
  // A given URL goes through SetServiceURL after the base service exists, so a rejected one
  // returns that call's error and the base service is dropped.
  if (!options->URL.empty()) {
    if (base::Error e = (*base_service)->SetServiceURL(options->URL)) return e;
  }
  auto service = std::make_shared<OrbitraServiceApiV1>();
  service->Service = std::move(*base_service);
  return service;
}

Outcome<KMSSettings> OrbitraServiceApiV1::GetKmsSettings(
    const GetKmsSettingsOptions* options) const {
  return Execute<KMSSettings>(*Service, kGetKmsSettings, options);
}

Outcome<KMSSettings> OrbitraServiceApiV1::ReplaceKmsSettings(
    const ReplaceKmsSettingsOptions* options) const {
  return Execute<KMSSettings>(*Service, kReplaceKmsSettings, options);
}

Outcome<KMSDiscovery> OrbitraServiceApiV1::GetDiscoveredKmsInstances(
    const GetDiscoveredKmsInstancesOptions* options) const {
  return Execute<KMSDiscovery>(*Service, kGetDiscoveredKmsInstances, options);
}

std::shared_ptr<GetKmsSettingsOptions> OrbitraServiceApiV1::NewGetKmsSettingsOptions(
    std::string location) const {
  auto options = std::make_shared<GetKmsSettingsOptions>();
  // Setting the field makes it present even when the string is empty, so "" passes the required
  // check.
  options->SetLocation(std::move(location));
  return options;
}

std::shared_ptr<ReplaceKmsSettingsOptions> OrbitraServiceApiV1::NewReplaceKmsSettingsOptions()
    const {
  // No field of this record is required, so it starts with all of them unset.
  return std::make_shared<ReplaceKmsSettingsOptions>();
}

std::shared_ptr<GetDiscoveredKmsInstancesOptions>
OrbitraServiceApiV1::NewGetDiscoveredKmsInstancesOptions(std::string encryption_scheme,
                                                         std::string location) const {
  auto options = std::make_shared<GetDiscoveredKmsInstancesOptions>();
  // Both arguments are strings, so swapping them still compiles; the encryption scheme comes
  // first.
  options->SetEncryptionScheme(std::move(encryption_scheme)).SetLocation(std::move(location));
  return options;
}

}  // namespace orbitraserviceapiv1
