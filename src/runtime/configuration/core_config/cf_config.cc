#include "runtime/configuration/core_config/cf_config.h"

#include "runtime/configuration/core_config/store.h"
#include "runtime/configuration/core_config/token_info.h"

namespace runtime::configuration::core_config {

const base::Record<QuotaFields>& QuotaFields::Describe() {
  using Q = QuotaFields;
  static const base::Record<Q> record(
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
  return record;
}

const base::Record<OrganizationFields>& OrganizationFields::Describe() {
  using O = OrganizationFields;
  static const base::Record<O> record("OrganizationFields",
                                      {
                                          base::Always("GUID", &O::GUID),
                                          base::Always("Name", &O::Name),
                                          base::Always("QuotaDefinition", &O::QuotaDefinition),
                                      });
  return record;
}

const base::Record<SpaceFields>& SpaceFields::Describe() {
  using S = SpaceFields;
  static const base::Record<S> record("SpaceFields", {
                                                         base::Always("GUID", &S::GUID),
                                                         base::Always("Name", &S::Name),
                                                         base::Always("AllowSSH", &S::AllowSSH),
                                                     });
  return record;
}

const base::Record<CFConfigData>& CFConfigData::Describe() {
  using D = CFConfigData;
  static const base::Record<D> record(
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
  return record;
}

namespace {

CFConfigData Versioned(CFConfigData data) {
  data.ConfigVersion = kCFConfigVersion;
  return data;
}

}  // namespace

base::Result<std::string> CFConfigDocument::Marshal() const {
  return base::EncodeJson(Versioned(data), base::JsonStyle::Document());
}

RawMap CFConfigGenericForm(const CFConfigData& data) {
  auto generic = base::ToJsonValue(Versioned(data));
  return generic.ok() ? std::move(*generic) : RawMap::object();
}

base::Error CFConfigDocument::Unmarshal(const std::string& bytes) {
  auto parsed = base::ParseJson(bytes);
  if (!parsed.ok()) return parsed.error();
  if (auto err = base::DecodeJson(bytes, data)) return err;
  if (data.ConfigVersion == kCFConfigVersion) {
    raw = std::move(*parsed);
    return {};
  }
  // Another version, or none: read as an empty context; the file keeps its content until the next
  // save.
  data = CFConfigData{};
  raw = CFConfigGenericForm(data);
  return {};
}

void CFConfigDocument::PrepareRecordSave() {
  data.ConfigVersion = kCFConfigVersion;
  raw = CFConfigGenericForm(data);
}

void CFConfigDocument::AfterFailedLoad() { raw = CFConfigGenericForm(data); }

CFConfigStore::CFConfigStore(std::shared_ptr<Persistor> persistor, ErrorHandler handler)
    : store_(std::make_unique<ConfigStore<CFConfigDocument>>(std::move(persistor),
                                                             std::move(handler))) {
  CFConfigDocument& doc = store_->document();
  doc.data.UAAOAuthClient = "cf";
  doc.data.UAAOAuthClientSecret = "";
  // Whether the file exists is asked once, here, not at the load.
  if (!store_->persistor().Exists()) {
    doc.data.PluginRepos =
        base::List<models::PluginRepo>{{"CF-Community", kCFCommunityPluginRepoURL}};
  }
  doc.raw = CFConfigGenericForm(doc.data);
}

CFConfigStore::~CFConfigStore() = default;

std::unique_ptr<CFConfigStore> CreateCFConfigFromPersistor(std::shared_ptr<Persistor> persistor,
                                                           ErrorHandler handler) {
  return std::make_unique<CFConfigStore>(std::move(persistor), std::move(handler));
}

#define CF_GETTER(Type, Name, expr)                                          \
  Type CFConfigStore::Name() {                                               \
    return store_->Read([](const CFConfigData& d) -> Type { return expr; }); \
  }

CF_GETTER(std::string, APIEndpoint, d.Target)
CF_GETTER(std::string, APIVersion, d.APIVersion)
CF_GETTER(std::string, AuthenticationEndpoint, d.AuthorizationEndpoint)
CF_GETTER(OrganizationFields, CurrentOrganization, d.OrganizationFields)
CF_GETTER(SpaceFields, CurrentSpace, d.SpaceFields)
CF_GETTER(std::string, DopplerEndpoint, d.DopplerEndpoint)
CF_GETTER(bool, HasAPIEndpoint, !d.APIVersion.empty() && !d.Target.empty())
CF_GETTER(bool, HasTargetedOrganization,
          !d.OrganizationFields.GUID.empty() && !d.OrganizationFields.Name.empty())
CF_GETTER(bool, HasTargetedSpace, !d.SpaceFields.GUID.empty() && !d.SpaceFields.Name.empty())
CF_GETTER(bool, IsLoggedIn, !d.AccessToken.empty())
CF_GETTER(std::string, LoggregatorEndpoint, d.LoggregatorEndpoint)
CF_GETTER(std::string, MinCFCLIVersion, d.MinCLIVersion)
CF_GETTER(std::string, MinRecommendedCFCLIVersion, d.MinRecommendedCLIVersion)
CF_GETTER(std::string, RoutingAPIEndpoint, d.RoutingAPIEndpoint)
CF_GETTER(std::string, SSHOAuthClient, d.SSHOAuthClient)
CF_GETTER(std::string, UAAEndpoint, d.UaaEndpoint)
CF_GETTER(std::string, UAARefreshToken, d.RefreshToken)
CF_GETTER(std::string, UAAToken, d.AccessToken)
CF_GETTER(std::string, UserEmail, NewUAATokenInfo(d.AccessToken).Email)
CF_GETTER(std::string, UserGUID, NewUAATokenInfo(d.AccessToken).UserGUID)
CF_GETTER(std::string, Username, NewUAATokenInfo(d.AccessToken).Username)
CF_GETTER(bool, IsSSLDisabled, d.SSLDisabled)
CF_GETTER(std::string, Trace, d.Trace)
CF_GETTER(std::string, ColorEnabled, d.ColorEnabled)
CF_GETTER(std::string, Locale, d.Locale)
#undef CF_GETTER

#define CF_SETTER(Name, Type, member)                               \
  void CFConfigStore::Name(Type value) {                            \
    store_->RecordSave([&](CFConfigData& d) { d.member = value; }); \
  }

CF_SETTER(SetAPIEndpoint, const std::string&, Target)
CF_SETTER(SetAPIVersion, const std::string&, APIVersion)
CF_SETTER(SetAuthenticationEndpoint, const std::string&, AuthorizationEndpoint)
CF_SETTER(SetDopplerEndpoint, const std::string&, DopplerEndpoint)
CF_SETTER(SetLoggregatorEndpoint, const std::string&, LoggregatorEndpoint)
CF_SETTER(SetMinCFCLIVersion, const std::string&, MinCLIVersion)
CF_SETTER(SetMinRecommendedCFCLIVersion, const std::string&, MinRecommendedCLIVersion)
CF_SETTER(SetOrganization, const OrganizationFields&, OrganizationFields)
CF_SETTER(SetRoutingAPIEndpoint, const std::string&, RoutingAPIEndpoint)
CF_SETTER(SetSSHOAuthClient, const std::string&, SSHOAuthClient)
CF_SETTER(SetSpace, const SpaceFields&, SpaceFields)
CF_SETTER(SetUAAEndpoint, const std::string&, UaaEndpoint)
CF_SETTER(SetSSLDisabled, bool, SSLDisabled)
CF_SETTER(SetTrace, const std::string&, Trace)
CF_SETTER(SetColorEnabled, const std::string&, ColorEnabled)
CF_SETTER(SetLocale, const std::string&, Locale)
#undef CF_SETTER

void CFConfigStore::ClearSession() {
  store_->RecordSave([](CFConfigData& d) {
    d.AccessToken.clear();
    d.RefreshToken.clear();
    d.OrganizationFields = {};
    d.SpaceFields = {};
  });
}

void CFConfigStore::UnsetAPI() {
  store_->RecordSave([](CFConfigData& d) {
    d.APIVersion.clear();
    d.Target.clear();
    d.AuthorizationEndpoint.clear();
    d.UaaEndpoint.clear();
    d.RoutingAPIEndpoint.clear();
    d.LoggregatorEndpoint.clear();
    d.DopplerEndpoint.clear();
  });
}

void CFConfigStore::SetUAAToken(const std::string& value) {
  store_->RawSave("AccessToken", value, &CFConfigData::AccessToken);
}

void CFConfigStore::SetUAARefreshToken(const std::string& value) {
  store_->RawSave("RefreshToken", value, &CFConfigData::RefreshToken);
}

}  // namespace runtime::configuration::core_config
