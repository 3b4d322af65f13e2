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

  // Writes the record with version 3.
  base::Result<std::string> Marshal() const override;
  // A document of another version, or without one, resets the record to zero values.
  base::Error Unmarshal(const std::string& bytes) override;

  void PrepareRecordSave();
  void AfterFailedLoad();
};

// The record's document in generic form (version 3, quota under its snake-case keys).
RawMap CFConfigGenericForm(const CFConfigData& data);

// The Cloud Foundry interface; its operations in slot order.
class CFConfig {
 public:
  virtual ~CFConfig() = default;
  virtual std::string APIEndpoint() = 0;
  virtual std::string APIVersion() = 0;
  virtual std::string AuthenticationEndpoint() = 0;
  virtual void ClearSession() = 0;
  virtual OrganizationFields CurrentOrganization() = 0;
  virtual SpaceFields CurrentSpace() = 0;
  virtual std::string DopplerEndpoint() = 0;
  virtual bool HasAPIEndpoint() = 0;
  virtual bool HasTargetedOrganization() = 0;
  virtual bool HasTargetedSpace() = 0;
  virtual bool IsLoggedIn() = 0;
  virtual std::string LoggregatorEndpoint() = 0;
  virtual std::string MinCFCLIVersion() = 0;
  virtual std::string MinRecommendedCFCLIVersion() = 0;
  virtual std::string RoutingAPIEndpoint() = 0;
  virtual std::string SSHOAuthClient() = 0;
  virtual void SetAPIEndpoint(const std::string& value) = 0;
  virtual void SetAPIVersion(const std::string& value) = 0;
  virtual void SetAuthenticationEndpoint(const std::string& value) = 0;
  virtual void SetDopplerEndpoint(const std::string& value) = 0;
  virtual void SetLoggregatorEndpoint(const std::string& value) = 0;
  virtual void SetMinCFCLIVersion(const std::string& value) = 0;
  virtual void SetMinRecommendedCFCLIVersion(const std::string& value) = 0;
  virtual void SetOrganization(const OrganizationFields& value) = 0;
  virtual void SetRoutingAPIEndpoint(const std::string& value) = 0;
  virtual void SetSSHOAuthClient(const std::string& value) = 0;
  virtual void SetSpace(const SpaceFields& value) = 0;
  virtual void SetUAAEndpoint(const std::string& value) = 0;
  virtual void SetUAARefreshToken(const std::string& value) = 0;
  virtual void SetUAAToken(const std::string& value) = 0;
  virtual std::string UAAEndpoint() = 0;
  virtual std::string UAARefreshToken() = 0;
  virtual std::string UAAToken() = 0;
  virtual void UnsetAPI() = 0;
  virtual std::string UserEmail() = 0;
  virtual std::string UserGUID() = 0;
  virtual std::string Username() = 0;
};

// The store (`createCFConfigFromPersistor` builds it unloaded). Its own `UnsetAPI` clears the
// endpoints only; the repository's view adds the core file's enterprise targeting.
class CFConfigStore : public CFConfig {
 public:
  CFConfigStore(std::shared_ptr<Persistor> persistor, ErrorHandler handler);
  ~CFConfigStore() override;

  std::string APIEndpoint() override;
  std::string APIVersion() override;
  std::string AuthenticationEndpoint() override;
  void ClearSession() override;
  OrganizationFields CurrentOrganization() override;
  SpaceFields CurrentSpace() override;
  std::string DopplerEndpoint() override;
  bool HasAPIEndpoint() override;
  bool HasTargetedOrganization() override;
  bool HasTargetedSpace() override;
  bool IsLoggedIn() override;
  std::string LoggregatorEndpoint() override;
  std::string MinCFCLIVersion() override;
  std::string MinRecommendedCFCLIVersion() override;
  std::string RoutingAPIEndpoint() override;
  std::string SSHOAuthClient() override;
  void SetAPIEndpoint(const std::string& value) override;
  void SetAPIVersion(const std::string& value) override;
  void SetAuthenticationEndpoint(const std::string& value) override;
  void SetDopplerEndpoint(const std::string& value) override;
  void SetLoggregatorEndpoint(const std::string& value) override;
  void SetMinCFCLIVersion(const std::string& value) override;
  void SetMinRecommendedCFCLIVersion(const std::string& value) override;
  void SetOrganization(const OrganizationFields& value) override;
  void SetRoutingAPIEndpoint(const std::string& value) override;
  void SetSSHOAuthClient(const std::string& value) override;
  void SetSpace(const SpaceFields& value) override;
  void SetUAAEndpoint(const std::string& value) override;
  void SetUAARefreshToken(const std::string& value) override;
  void SetUAAToken(const std::string& value) override;
  std::string UAAEndpoint() override;
  std::string UAARefreshToken() override;
  std::string UAAToken() override;
  void UnsetAPI() override;
  std::string UserEmail() override;
  std::string UserGUID() override;
  std::string Username() override;

  bool IsSSLDisabled();
  std::string Trace();
  std::string ColorEnabled();
  std::string Locale();
  void SetSSLDisabled(bool value);
  void SetTrace(const std::string& value);
  void SetColorEnabled(const std::string& value);
  void SetLocale(const std::string& value);

 private:
  std::unique_ptr<ConfigStore<CFConfigDocument>> store_;
};

std::unique_ptr<CFConfigStore> CreateCFConfigFromPersistor(std::shared_ptr<Persistor> persistor,
                                                           ErrorHandler handler);

}  // namespace runtime::configuration::core_config
