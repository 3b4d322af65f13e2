#pragma once
// The host's Cloud Foundry context, `.cf/config.json` beside the core file: the record of that
// file, the interface through which the runtime reaches it and the store over it. The store works
// like the core store (lazy load, read-write lock, record and raw saves, error handler); what is
// its own is the document version 3: a document of another version reads as an empty context and is
// replaced by a version-3 document at the next save.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/configuration/core_config/store.h"
#include "runtime/models/models.h"

namespace runtime::configuration::core_config {

// The organisation's quota; its keys are snake case.
struct QuotaFields {
  std::string GUID;  // "guid", left out when empty
  std::string Name;
  int64_t MemoryLimitInMB = 0;
  int64_t InstanceMemoryLimitInMB = 0;
  int64_t RoutesLimit = 0;
  int64_t ServicesLimit = 0;
  bool NonBasicServicesAllowed = false;
  int64_t AppInstanceLimit = 0;
  bool operator==(const QuotaFields&) const = default;
  static const base::Record<QuotaFields>& Describe();
};

struct OrganizationFields {
  std::string GUID;
  std::string Name;
  QuotaFields QuotaDefinition;
  bool operator==(const OrganizationFields&) const = default;
  static const base::Record<OrganizationFields>& Describe();
};

struct SpaceFields {
  std::string GUID;
  std::string Name;
  bool AllowSSH = false;
  bool operator==(const SpaceFields&) const = default;
  static const base::Record<SpaceFields>& Describe();
};

inline constexpr int64_t kCFConfigVersion = 3;

struct CFConfigData {
  int64_t ConfigVersion = 0;
  std::string Target;
  std::string APIVersion;
  std::string AuthorizationEndpoint;
  std::string LoggregatorEndpoint;
  std::string DopplerEndpoint;
  std::string UaaEndpoint;
  std::string RoutingAPIEndpoint;
  std::string AccessToken;  // token type, a blank and the token
  std::string RefreshToken;
  std::string UAAOAuthClient;
  std::string UAAOAuthClientSecret;
  std::string SSHOAuthClient;
  core_config::OrganizationFields OrganizationFields;
  core_config::SpaceFields SpaceFields;
  bool SSLDisabled = false;
  uint64_t AsyncTimeout = 0;
  std::string Trace;
  std::string ColorEnabled;
  std::string Locale;
  base::List<models::PluginRepo> PluginRepos;  // null when the record holds no list
  std::string MinCLIVersion;
  std::string MinRecommendedCLIVersion;

  static const base::Record<CFConfigData>& Describe();
};

// The address given to a new store whose file does not exist yet (a deployment value).
inline constexpr const char* kCFCommunityPluginRepoURL = "https://plugins.cloudfoundry.example";

class CFConfigDocument : public DataInterface {
 public:
  CFConfigData data;
  RawMap raw = RawMap::object();
  // Whether `raw` is still to be made as the record's generic form: a new store's document is,
  // and only a raw save reads it, so most processes never make it.
  bool raw_from_data = false;

  // Writes the record with version 3.
  base::Result<std::string> Marshal() const override;
  // A document of another version, or without one, resets the record to zero values.
  base::Error Unmarshal(const std::string& bytes) override;

  void PrepareRecordSave();
  void AfterFailedLoad();
  // Makes the raw map the record's generic form if it is still to be made.
  void PrepareSaveRaw();
};

// The record's document in generic form (version 3, quota under its snake-case keys).
RawMap CFConfigGenericForm(const CFConfigData& data);

// The Cloud Foundry store, which is also the Cloud Foundry interface: its operations in slot order,
// then the display settings (written by the repository to both files). Its own `UnsetAPI` clears
// the endpoints only; the repository's view adds the core file's enterprise targeting.
class CFConfig {
  using D = CFConfigData;

 public:
  // Unloaded; a missing file is answered as a new document with the community plug-in repository.
  CFConfig(std::shared_ptr<Persistor> persistor, ErrorHandler handler);
  virtual ~CFConfig() = default;

  virtual std::string APIEndpoint() { return Get(&D::Target); }
  virtual std::string APIVersion() { return Get(&D::APIVersion); }
  virtual std::string AuthenticationEndpoint() { return Get(&D::AuthorizationEndpoint); }
  // The tokens, the organisation and the space.
  virtual void ClearSession();
  virtual OrganizationFields CurrentOrganization() { return Get(&D::OrganizationFields); }
  virtual SpaceFields CurrentSpace() { return Get(&D::SpaceFields); }
  virtual std::string DopplerEndpoint() { return Get(&D::DopplerEndpoint); }
  virtual bool HasAPIEndpoint() {
    return store_.Read([](const D& d) { return !d.APIVersion.empty() && !d.Target.empty(); });
  }
  virtual bool HasTargetedOrganization() {
    return store_.Read([](const D& d) {
      return !d.OrganizationFields.GUID.empty() && !d.OrganizationFields.Name.empty();
    });
  }
  virtual bool HasTargetedSpace() {
    return store_.Read(
        [](const D& d) { return !d.SpaceFields.GUID.empty() && !d.SpaceFields.Name.empty(); });
  }
  virtual bool IsLoggedIn() {
    return store_.Read([](const D& d) { return !d.AccessToken.empty(); });
  }
  virtual std::string LoggregatorEndpoint() { return Get(&D::LoggregatorEndpoint); }
  virtual std::string MinCFCLIVersion() { return Get(&D::MinCLIVersion); }
  virtual std::string MinRecommendedCFCLIVersion() { return Get(&D::MinRecommendedCLIVersion); }
  virtual std::string RoutingAPIEndpoint() { return Get(&D::RoutingAPIEndpoint); }
  virtual std::string SSHOAuthClient() { return Get(&D::SSHOAuthClient); }
  virtual void SetAPIEndpoint(const std::string& value) { Set(&D::Target, value); }
  virtual void SetAPIVersion(const std::string& value) { Set(&D::APIVersion, value); }
  virtual void SetAuthenticationEndpoint(const std::string& value) {
    Set(&D::AuthorizationEndpoint, value);
  }
  virtual void SetDopplerEndpoint(const std::string& value) { Set(&D::DopplerEndpoint, value); }
  virtual void SetLoggregatorEndpoint(const std::string& value) {
    Set(&D::LoggregatorEndpoint, value);
  }
  virtual void SetMinCFCLIVersion(const std::string& value) { Set(&D::MinCLIVersion, value); }
  virtual void SetMinRecommendedCFCLIVersion(const std::string& value) {
    Set(&D::MinRecommendedCLIVersion, value);
  }
  virtual void SetOrganization(const OrganizationFields& value) {
    Set(&D::OrganizationFields, value);
  }
  virtual void SetRoutingAPIEndpoint(const std::string& value) {
    Set(&D::RoutingAPIEndpoint, value);
  }
  virtual void SetSSHOAuthClient(const std::string& value) { Set(&D::SSHOAuthClient, value); }
  virtual void SetSpace(const SpaceFields& value) { Set(&D::SpaceFields, value); }
  virtual void SetUAAEndpoint(const std::string& value) { Set(&D::UaaEndpoint, value); }
  // Raw saves: every other key of the file is kept.
  virtual void SetUAARefreshToken(const std::string& value);
  virtual void SetUAAToken(const std::string& value);
  virtual std::string UAAEndpoint() { return Get(&D::UaaEndpoint); }
  virtual std::string UAARefreshToken() { return Get(&D::RefreshToken); }
  virtual std::string UAAToken() { return Get(&D::AccessToken); }
  // The API version and the endpoints.
  virtual void UnsetAPI();
  // Claims of the stored UAA token.
  virtual std::string UserEmail();
  virtual std::string UserGUID();
  virtual std::string Username();

  bool IsSSLDisabled() { return Get(&D::SSLDisabled); }
  std::string Trace() { return Get(&D::Trace); }
  std::string ColorEnabled() { return Get(&D::ColorEnabled); }
  std::string Locale() { return Get(&D::Locale); }
  void SetSSLDisabled(bool value) { Set(&D::SSLDisabled, value); }
  void SetTrace(const std::string& value) { Set(&D::Trace, value); }
  void SetColorEnabled(const std::string& value) { Set(&D::ColorEnabled, value); }
  void SetLocale(const std::string& value) { Set(&D::Locale, value); }

 private:
  template <class T>
  T Get(T D::*member) {
    return store_.Read([member](const D& d) { return d.*member; });
  }
  template <class T>
  void Set(T D::*member, const T& value) {
    store_.RecordSave([&](D& d) { d.*member = value; });
  }

  ConfigStore<CFConfigDocument> store_;
};

std::unique_ptr<CFConfig> CreateCFConfigFromPersistor(std::shared_ptr<Persistor> persistor,
                                                      ErrorHandler handler);

}  // namespace runtime::configuration::core_config
