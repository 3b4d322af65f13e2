// The service-information models, and the operations that read them.
#include "orbitraserviceapiv1/service_info.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/memory/no_destructor.h"
#include "orbitraserviceapiv1/orbitra_service_api_v1.h"

namespace orbitraserviceapiv1 {

// Record tables: one member a line, as the wire format lists them.
// clang-format off

const base::Record<OrbitraLocations>& OrbitraLocations::Describe() {
  // The table is built on the first call, which C++ makes safe between threads, and is never
  // destroyed, so the returned reference stays valid even during shutdown. A row binds a JSON name
  // to a member; a member without a row would be neither read nor written.
  static const base::NoDestructor<base::Record<OrbitraLocations>> record("OrbitraLocations", {
      Field("country", &OrbitraLocations::Country),
      Field("geography", &OrbitraLocations::Geography),
      Field("id", &OrbitraLocations::ID),
      Field("kind", &OrbitraLocations::Kind),
      Field("metro", &OrbitraLocations::Metro),
      Field("multizone_metro", &OrbitraLocations::MultizoneMetro),
      Field("name", &OrbitraLocations::Name),
  });
  return *record;
}

const base::Record<ResourceGroupResponse>& ResourceGroupResponse::Describe() {
  // The flag is optional, so false and unset stay distinct: a reply with "default":false is
  // written back with it. A text such as "yes" is not converted but fails the decode, with the
  // property named in the error.
  static const base::NoDestructor<base::Record<ResourceGroupResponse>> record("ResourceGroupResponse", {
      Field("account_id", &ResourceGroupResponse::AccountID),
      Field("crn", &ResourceGroupResponse::Crn),
      Field("default", &ResourceGroupResponse::Default),
      Field("name", &ResourceGroupResponse::Name),
      Field("resource_group_id", &ResourceGroupResponse::ResourceGroupID),
      Field("state", &ResourceGroupResponse::State),
  });
  return *record;
}

const base::Record<VersionResponse>& VersionResponse::Describe() {
  // The template types go through the same table though they are raw JSON and not an optional; a
  // null there counts as unset and is left out when written.
  static const base::NoDestructor<base::Record<VersionResponse>> record("VersionResponse", {
      Field("builddate", &VersionResponse::Builddate),
      Field("buildno", &VersionResponse::Buildno),
      Field("commitsha", &VersionResponse::Commitsha),
      Field("helm_provider_version", &VersionResponse::HelmProviderVersion),
      Field("helm_version", &VersionResponse::HelmVersion),
      Field("supported_template_types", &VersionResponse::SupportedTemplateTypes),
      Field("terraform_provider_version", &VersionResponse::TerraformProviderVersion),
      Field("terraform_version", &VersionResponse::TerraformVersion),
  });
  return *record;
}
// clang-format on

namespace {

// clang-format off
constexpr std::string_view kListOrbitraLocationPath[] = {"v1/locations"};
// Paths have no leading slash; joined to the base URL this one is requested as
// "/v1/resource_groups". The arrays sit at namespace scope so that the constant operations below
// can refer to them for the whole run.
constexpr std::string_view kListEsourceGroupPath[] = {"v1/resource_groups"};
constexpr std::string_view kGetOrbitraVersionPath[] = {"v1/version"};
// The first text names the record in errors: a null record gives "listOrbitraLocationOptions
// cannot be nil". The model kind expects a single JSON object, so a list in the reply is an error.
constexpr Operation kListOrbitraLocation{"listOrbitraLocationOptions", "GET", kListOrbitraLocationPath, true, ResultKind::kModel};
constexpr Operation kListEsourceGroup{"listEsourceGroupOptions", "GET", kListEsourceGroupPath, true, ResultKind::kModel};
constexpr Operation kGetOrbitraVersion{"getOrbitraVersionOptions", "GET", kGetOrbitraVersionPath, true, ResultKind::kModel};
// clang-format on

}  // namespace

Outcome<OrbitraLocations> OrbitraServiceApiV1::ListOrbitraLocation(
    const ListOrbitraLocationOptions* options) const {
  // The template argument selects the record table used to decode the reply, so it has to match
  // the return type. A null record comes back as an error in the outcome and is not dereferenced
  // here.
  return Execute<OrbitraLocations>(*Service, kListOrbitraLocation, options);
}

Outcome<ResourceGroupResponse> OrbitraServiceApiV1::ListEsourceGroup(
    const ListEsourceGroupOptions* options) const {
  return Execute<ResourceGroupResponse>(*Service, kListEsourceGroup, options);
}

Outcome<VersionResponse> OrbitraServiceApiV1::GetOrbitraVersion(
    const GetOrbitraVersionOptions* options) const {
  return Execute<VersionResponse>(*Service, kGetOrbitraVersion, options);
}

std::shared_ptr<ListOrbitraLocationOptions> OrbitraServiceApiV1::NewListOrbitraLocationOptions()
    const {
  // A new record on each call, so headers set on one don't leak into another. The client keeps no
  // reference to it; the caller must hold it while its raw pointer is in use.
  return std::make_shared<ListOrbitraLocationOptions>();
}

std::shared_ptr<ListEsourceGroupOptions> OrbitraServiceApiV1::NewListEsourceGroupOptions() const {
  return std::make_shared<ListEsourceGroupOptions>();
}

std::shared_ptr<GetOrbitraVersionOptions> OrbitraServiceApiV1::NewGetOrbitraVersionOptions() const {
  return std::make_shared<GetOrbitraVersionOptions>();
}

}  // namespace orbitraserviceapiv1
