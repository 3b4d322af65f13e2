/*
 * Maps the Cloud Foundry record to its JSON keys and implements the document and the store's
 * larger operations. The document holds the settings twice: `data` is the typed record, and `raw`
 * is the generic JSON, which can also carry keys the record does not know. Loading fills both, a
 * record save rebuilds `raw` from `data`, and a raw save works from `raw`. The constructor only
 * sets defaults and marks `raw` as still to be made, so the generic form is built when a save
 * first needs it.
 */
#include "runtime/configuration/core_config/cf_config.h"

#include "base/json/json_writer.h"
#include "base/memory/no_destructor.h"
#include "runtime/configuration/core_config/token_info.h"

namespace runtime::configuration::core_config {

// These keys are snake case, unlike those of the enclosing records. "guid" is the one key omitted
// when its field is empty; the others are written even when zero.
const base::Record<QuotaFields>& QuotaFields::Describe() {
  using Q = QuotaFields;
  static const base::NoDestructor<base::Record<Q>> record(
      "QuotaFields", {
                         base::WhenSet("guid", &Q::GUID),
                         base::Always("name", &Q::Name),
                         base::Always("memory_limit", &Q::MemoryLimitInMB),
                         base::Always("instance_memory_limit", &Q::InstanceMemoryLimitInMB),
                         base::Always("total_routes", &Q::RoutesLimit),
                         base::Always("total_services", &Q::ServicesLimit),
                         base::Always("non_basic_services_allowed", &Q::NonBasicServicesAllowed),
                         base::Always("app_instance_limit", &Q::AppInstanceLimit),
                     });
  return *record;
}

const base::Record<OrganizationFields>& OrganizationFields::Describe() {
  using O = OrganizationFields;
  static const base::NoDestructor<base::Record<O>> record(
      "OrganizationFields", {
                                base::Always("GUID", &O::GUID),
                                base::Always("Name", &O::Name),
                                base::Always("QuotaDefinition", &O::QuotaDefinition),
                            });
  return *record;
}

const base::Record<SpaceFields>& SpaceFields::Describe() {
  using S = SpaceFields;
  static const base::NoDestructor<base::Record<S>> record(
      "SpaceFields", {
                         base::Always("GUID", &S::GUID),
                         base::Always("Name", &S::Name),
                         base::Always("AllowSSH", &S::AllowSSH),
                     });
  return *record;
}

const base::Record<CFConfigData>& CFConfigData::Describe() {
  using D = CFConfigData;
  // Built on the first call and never destroyed, so the returned reference stays usable during
  // process exit. The keys appear in the written file in this order, and the raw saves below name
  // two of them as strings.
  static const base::NoDestructor<base::Record<D>> record(
      "CFConfigData", {
                          base::Always("ConfigVersion", &D::ConfigVersion),
                          base::Always("Target", &D::Target),
                          base::Always("APIVersion", &D::APIVersion),
                          base::Always("AuthorizationEndpoint", &D::AuthorizationEndpoint),
                          base::Always("LoggregatorEndpoint", &D::LoggregatorEndpoint),
                          base::Always("DopplerEndpoint", &D::DopplerEndpoint),
                          base::Always("UaaEndpoint", &D::UaaEndpoint),
                          base::Always("RoutingAPIEndpoint", &D::RoutingAPIEndpoint),
                          base::Always("AccessToken", &D::AccessToken),
                          base::Always("RefreshToken", &D::RefreshToken),
                          base::Always("UAAOAuthClient", &D::UAAOAuthClient),
                          base::Always("UAAOAuthClientSecret", &D::UAAOAuthClientSecret),
                          base::Always("SSHOAuthClient", &D::SSHOAuthClient),
                          base::Always("OrganizationFields", &D::OrganizationFields),
                          base::Always("SpaceFields", &D::SpaceFields),
                          base::Always("SSLDisabled", &D::SSLDisabled),
                          base::Always("AsyncTimeout", &D::AsyncTimeout),
                          base::Always("Trace", &D::Trace),
                          base::Always("ColorEnabled", &D::ColorEnabled),
                          base::Always("Locale", &D::Locale),
                          base::Always("PluginRepos", &D::PluginRepos),
                          base::Always("MinCLIVersion", &D::MinCLIVersion),
                          base::Always("MinRecommendedCLIVersion", &D::MinRecommendedCLIVersion),
                      });
  return *record;
}

namespace {

// Takes its argument by value, so the version is stamped on a copy and the caller's record is
// untouched. A reset record, for example, holds version 0 in memory and is still written as 3.
CFConfigData Versioned(CFConfigData data) {
  data.ConfigVersion = kCFConfigVersion;
  return data;
}

}  // namespace

base::Result<std::string> CFConfigDocument::Marshal() const {
  return base::EncodeJson(Versioned(data), base::JsonStyle::Document());
}

RawMap CFConfigGenericForm(const CFConfigData& data) {
  auto generic = base::EncodeJsonValue(Versioned(data));
  // A record that cannot be encoded yields an empty object; the error is not passed on.
  return generic.ok() ? std::move(*generic) : RawMap::object();
}

base::Error CFConfigDocument::Unmarshal(const std::string& bytes) {
  auto parsed = base::ParseJson(bytes);
  // Both error returns leave `raw` and `raw_from_data` as they were.
  if (!parsed.ok()) return parsed.error();
  if (auto err = base::DecodeJson(bytes, data)) return err;
  raw_from_data = false;
  // The match is exact, so a higher version is reset just like a lower one.
  if (data.ConfigVersion == kCFConfigVersion) {
    // Keeps the whole parsed document, including keys that have no field in the record. This is
    // what lets a raw save preserve them.
    raw = std::move(*parsed);
    return {};
  }
  // Another version, or none: read as an empty context; the file keeps its content until the next
  // save.
  data = CFConfigData{};
  // The generic form says version 3 although `data` now says 0. A raw save that follows therefore
  // writes a complete version-3 document with nothing from the old file.
  raw = CFConfigGenericForm(data);
  return {};
}

// Rebuilding `raw` from the record drops unknown keys for good: a later raw save cannot bring them
// back.
void CFConfigDocument::PrepareRecordSave() {
  data.ConfigVersion = kCFConfigVersion;
  raw = CFConfigGenericForm(data);
  raw_from_data = false;
}

void CFConfigDocument::AfterFailedLoad() {
  raw = CFConfigGenericForm(data);
  raw_from_data = false;
}

// Does nothing once `raw` is current. Rebuilding it after a load would lose the unknown keys the
// load had kept.
void CFConfigDocument::PrepareSaveRaw() {
  if (!raw_from_data) return;
  raw = CFConfigGenericForm(data);
  raw_from_data = false;
}

CFConfig::CFConfig(std::shared_ptr<Persistor> persistor, ErrorHandler handler)
    : store_(std::move(persistor), std::move(handler)) {
  // The defaults go straight into the document and not through RecordSave, so constructing a store
  // saves nothing.
  CFConfigDocument& doc = store_.document();
  doc.data.UAAOAuthClient = "cf";
  doc.data.UAAOAuthClientSecret = "";
  // Whether the file exists is asked once, here, not at the load.
  if (!store_.persistor().Exists()) {
    doc.data.PluginRepos =
        base::List<models::PluginRepo>{{"CF-Community", kCFCommunityPluginRepoURL}};
  }
  // Set after the defaults, and `raw` is still an empty object here. Without the flag,
  // PrepareSaveRaw would return early and a raw save would start from that empty object, losing
  // "cf" and the plug-in repository.
  doc.raw_from_data = true;
}

std::unique_ptr<CFConfig> CreateCFConfigFromPersistor(std::shared_ptr<Persistor> persistor,
                                                      ErrorHandler handler) {
  return std::make_unique<CFConfig>(std::move(persistor), std::move(handler));
}

// The three claim getters decode the stored token afresh on each call, so they follow SetUAAToken
// with no cache to invalidate.
std::string CFConfig::UserEmail() {
  return store_.Read([](const D& d) { return NewUAATokenInfo(d.AccessToken).Email; });
}

std::string CFConfig::UserGUID() {
  return store_.Read([](const D& d) { return NewUAATokenInfo(d.AccessToken).UserGUID; });
}

std::string CFConfig::Username() {
  return store_.Read([](const D& d) { return NewUAATokenInfo(d.AccessToken).Username; });
}

// One RecordSave covers all four fields, so no save holds a cleared token beside the old
// organisation. The endpoints stay.
void CFConfig::ClearSession() {
  store_.RecordSave([](CFConfigData& d) {
    d.AccessToken.clear();
    d.RefreshToken.clear();
    d.OrganizationFields = {};
    d.SpaceFields = {};
  });
}

// HasAPIEndpoint is false afterwards, but the tokens, organisation and space remain, so IsLoggedIn
// may still be true.
void CFConfig::UnsetAPI() {
  store_.RecordSave([](CFConfigData& d) {
    d.APIVersion.clear();
    d.Target.clear();
    d.AuthorizationEndpoint.clear();
    d.UaaEndpoint.clear();
    d.RoutingAPIEndpoint.clear();
    d.LoggregatorEndpoint.clear();
    d.DopplerEndpoint.clear();
  });
}

// The key string and the member pointer must name the same field as in Describe. Otherwise the raw
// map and the record would disagree about where the token lives.
void CFConfig::SetUAAToken(const std::string& value) {
  store_.SaveRaw("AccessToken", value, &CFConfigData::AccessToken);
}

void CFConfig::SetUAARefreshToken(const std::string& value) {
  store_.SaveRaw("RefreshToken", value, &CFConfigData::RefreshToken);
}

}  // namespace runtime::configuration::core_config
