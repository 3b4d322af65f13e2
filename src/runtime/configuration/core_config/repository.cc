#include "runtime/configuration/core_config/repository.h"

#include "runtime/configuration/config_helpers/config_helpers.h"
#include "runtime/configuration/core_config/token_info.h"

namespace runtime::configuration::core_config {
namespace {

// The repository's Cloud Foundry view: the Cloud Foundry store, except that leaving the API also
// clears the enterprise Cloud Foundry targeting of the core file.
class CFConfigWrapper : public CFConfig {
 public:
  CFConfigWrapper(CFConfigStore& cf, CoreConfigStore& core) : cf_(cf), core_(core) {}

  std::string APIEndpoint() override { return cf_.APIEndpoint(); }
  std::string APIVersion() override { return cf_.APIVersion(); }
  std::string AuthenticationEndpoint() override { return cf_.AuthenticationEndpoint(); }
  void ClearSession() override { cf_.ClearSession(); }
  OrganizationFields CurrentOrganization() override { return cf_.CurrentOrganization(); }
  SpaceFields CurrentSpace() override { return cf_.CurrentSpace(); }
  std::string DopplerEndpoint() override { return cf_.DopplerEndpoint(); }
  bool HasAPIEndpoint() override { return cf_.HasAPIEndpoint(); }
  bool HasTargetedOrganization() override { return cf_.HasTargetedOrganization(); }
  bool HasTargetedSpace() override { return cf_.HasTargetedSpace(); }
  bool IsLoggedIn() override { return cf_.IsLoggedIn(); }
  std::string LoggregatorEndpoint() override { return cf_.LoggregatorEndpoint(); }
  std::string MinCFCLIVersion() override { return cf_.MinCFCLIVersion(); }
  std::string MinRecommendedCFCLIVersion() override { return cf_.MinRecommendedCFCLIVersion(); }
  std::string RoutingAPIEndpoint() override { return cf_.RoutingAPIEndpoint(); }
  std::string SSHOAuthClient() override { return cf_.SSHOAuthClient(); }
  void SetAPIEndpoint(const std::string& v) override { cf_.SetAPIEndpoint(v); }
  void SetAPIVersion(const std::string& v) override { cf_.SetAPIVersion(v); }
  void SetAuthenticationEndpoint(const std::string& v) override {
    cf_.SetAuthenticationEndpoint(v);
  }
  void SetDopplerEndpoint(const std::string& v) override { cf_.SetDopplerEndpoint(v); }
  void SetLoggregatorEndpoint(const std::string& v) override { cf_.SetLoggregatorEndpoint(v); }
  void SetMinCFCLIVersion(const std::string& v) override { cf_.SetMinCFCLIVersion(v); }
  void SetMinRecommendedCFCLIVersion(const std::string& v) override {
    cf_.SetMinRecommendedCFCLIVersion(v);
  }
  void SetOrganization(const OrganizationFields& v) override { cf_.SetOrganization(v); }
  void SetRoutingAPIEndpoint(const std::string& v) override { cf_.SetRoutingAPIEndpoint(v); }
  void SetSSHOAuthClient(const std::string& v) override { cf_.SetSSHOAuthClient(v); }
  void SetSpace(const SpaceFields& v) override { cf_.SetSpace(v); }
  void SetUAAEndpoint(const std::string& v) override { cf_.SetUAAEndpoint(v); }
  void SetUAARefreshToken(const std::string& v) override { cf_.SetUAARefreshToken(v); }
  void SetUAAToken(const std::string& v) override { cf_.SetUAAToken(v); }
  std::string UAAEndpoint() override { return cf_.UAAEndpoint(); }
  std::string UAARefreshToken() override { return cf_.UAARefreshToken(); }
  std::string UAAToken() override { return cf_.UAAToken(); }
  void UnsetAPI() override {
    cf_.UnsetAPI();
    core_.SetZenvoEnvID("");
    core_.SetZenvoTargeted(false);
  }
  std::string UserEmail() override { return cf_.UserEmail(); }
  std::string UserGUID() override { return cf_.UserGUID(); }
  std::string Username() override { return cf_.Username(); }

 private:
  CFConfigStore& cf_;
  CoreConfigStore& core_;
};

class Repository : public ReadWriter {
 public:
  Repository(std::unique_ptr<CFConfigStore> cf, std::unique_ptr<CoreConfigStore> core)
      : cf_(std::move(cf)), core_(std::move(core)), view_(*cf_, *core_) {}

  std::string APIEndpoint() override { return core_->APIEndpoint(); }
  core_config::CFConfig& CFConfig() override { return view_; }
  std::string ZenvoEnvID() override { return core_->ZenvoEnvID(); }
  std::string CLIInfoEndpoint() override { return core_->CLIInfoEndpoint(); }
  bool CheckCLIVersionDisabled() override { return core_->CheckCLIVersionDisabled(); }
  void ClearSession() override {
    core_->ClearSession();
    cf_->ClearSession();
  }
  std::string CloudName() override { return core_->CloudName(); }
  std::string CloudType() override { return core_->CloudType(); }
  std::string ColorEnabled() override { return core_->ColorEnabled(); }
  std::string ConsoleEndpoint() override { return core_->ConsoleEndpoint(); }
  models::Account CurrentAccount() override { return core_->CurrentAccount(); }
  models::Region CurrentRegion() override { return core_->CurrentRegion(); }
  models::ResourceGroup CurrentResourceGroup() override { return core_->CurrentResourceGroup(); }
  int64_t HTTPTimeout() override { return core_->HTTPTimeout(); }
  bool HasAPIEndpoint() override { return core_->HasAPIEndpoint(); }
  bool HasTargetedAccount() override { return core_->HasTargetedAccount(); }
  bool HasTargetedCF() override { return cf_->HasAPIEndpoint(); }
  bool HasTargetedZenvo() override { return HasTargetedCF() && core_->HasTargetedZenvo(); }
  bool HasTargetedPublicCF() override { return HasTargetedCF() && !core_->HasTargetedZenvo(); }
  bool HasTargetedRegion() override { return core_->HasTargetedRegion(); }
  bool HasTargetedResourceGroup() override { return core_->HasTargetedResourceGroup(); }
  std::string IAMEndpoint() override { return core_->IAMEndpoint(); }
  std::string IAMID() override { return core_->IAMID(); }
  std::string IAMRefreshToken() override { return core_->IAMRefreshToken(); }
  std::string IAMToken() override { return core_->IAMToken(); }
  std::string KreltonAccountID() override { return core_->KreltonAccountID(); }
  // The Cloud Foundry file is read only when the core file has no identity token.
  bool IsLoggedIn() override { return core_->IsLoggedIn() || cf_->IsLoggedIn(); }
  bool IsLoggedInWithServiceID() override {
    if (!core_->IsLoggedIn()) return false;
    return NewIAMTokenInfo(core_->IAMToken()).SubjectType == "ServiceId";
  }
  bool IsSSLDisabled() override { return core_->IsSSLDisabled(); }
  std::string Locale() override { return core_->Locale(); }
  std::pair<models::PluginRepo, bool> PluginRepo(const std::string& name) override {
    return core_->PluginRepo(name);
  }
  std::vector<models::PluginRepo> PluginRepos() override { return core_->PluginRepos(); }
  std::string SDKVersion() override { return core_->SDKVersion(); }
  void SetAPIEndpoint(const std::string& v) override { core_->SetAPIEndpoint(v); }
  void SetAccount(const models::Account& v) override { core_->SetAccount(v); }
  void SetZenvoEnvID(const std::string& v) override { core_->SetZenvoEnvID(v); }
  void SetZenvoTargeted(bool v) override { core_->SetZenvoTargeted(v); }
  void SetCLIInfoEndpoint(const std::string& v) override { core_->SetCLIInfoEndpoint(v); }
  void SetCheckCLIVersionDisabled(bool v) override { core_->SetCheckCLIVersionDisabled(v); }
  void SetCloudName(const std::string& v) override { core_->SetCloudName(v); }
  void SetCloudType(const std::string& v) override { core_->SetCloudType(v); }
  void SetColorEnabled(const std::string& v) override {
    core_->SetColorEnabled(v);
    cf_->SetColorEnabled(v);
  }
  void SetConsoleEndpoint(const std::string& v) override { core_->SetConsoleEndpoint(v); }
  void SetHTTPTimeout(int64_t v) override { core_->SetHTTPTimeout(v); }
  void SetIAMEndpoint(const std::string& v) override { core_->SetIAMEndpoint(v); }
  void SetIAMRefreshToken(const std::string& v) override { core_->SetIAMRefreshToken(v); }
  void SetIAMToken(const std::string& v) override { core_->SetIAMToken(v); }
  void SetIAMTokens(const std::string& token, const std::string& refresh) override {
    core_->SetIAMTokens(token, refresh);
  }
  void SetLocale(const std::string& v) override {
    core_->SetLocale(v);
    cf_->SetLocale(v);
  }
  void SetPluginRepo(const models::PluginRepo& v) override { core_->SetPluginRepo(v); }
  void SetRegion(const models::Region& v) override { core_->SetRegion(v); }
  void SetResourceGroup(const models::ResourceGroup& v) override { core_->SetResourceGroup(v); }
  void SetSSLDisabled(bool v) override {
    core_->SetSSLDisabled(v);
    cf_->SetSSLDisabled(v);
  }
  void SetTrace(const std::string& v) override {
    core_->SetTrace(v);
    cf_->SetTrace(v);
  }
  void SetUpdateCheckInterval(Duration v) override { core_->SetUpdateCheckInterval(v); }
  void SetUpdateNotificationInterval(Duration v) override {
    core_->SetUpdateNotificationInterval(v);
  }
  void SetUpdateRetryCheckInterval(Duration v) override { core_->SetUpdateRetryCheckInterval(v); }
  void SetUsageStatsDisabled(bool v) override { core_->SetUsageStatsDisabled(v); }
  std::string Trace() override { return core_->Trace(); }
  void UnsetAPI() override {
    core_->UnsetAPI();
    core_->SetZenvoTargeted(false);
    core_->SetZenvoEnvID("");
    view_.UnsetAPI();
  }
  void UnsetPluginRepo(const std::string& name) override { core_->UnsetPluginRepo(name); }
  Duration UpdateCheckInterval() override { return core_->UpdateCheckInterval(); }
  Duration UpdateNotificationInterval() override { return core_->UpdateNotificationInterval(); }
  Duration UpdateRetryCheckInterval() override { return core_->UpdateRetryCheckInterval(); }
  bool UsageStatsDisabled() override { return core_->UsageStatsDisabled(); }
  std::string UserDisplayText() override { return core_->UserDisplayText(); }
  std::string UserEmail() override {
    std::string email = core_->UserEmail();
    return email.empty() ? cf_->UserEmail() : email;
  }

 private:
  std::unique_ptr<CFConfigStore> cf_;
  std::unique_ptr<CoreConfigStore> core_;
  CFConfigWrapper view_;
};

}  // namespace

std::unique_ptr<ReadWriter> NewCoreConfigFromPersistor(std::shared_ptr<Persistor> cf_persistor,
                                                       std::shared_ptr<Persistor> core_persistor,
                                                       ErrorHandler handler) {
  auto core = std::make_unique<CoreConfigStore>(std::move(core_persistor), handler);
  auto cf = CreateCFConfigFromPersistor(std::move(cf_persistor), handler);
  return std::make_unique<Repository>(std::move(cf), std::move(core));
}

std::unique_ptr<ReadWriter> NewCoreConfig(ErrorHandler handler) {
  auto cf_path = config_helpers::CFConfigFilePath();
  auto core_path = config_helpers::ConfigFilePath();
  return NewCoreConfigFromPersistor(std::make_shared<DiskPersistor>(cf_path),
                                    std::make_shared<DiskPersistor>(core_path), std::move(handler));
}

}  // namespace runtime::configuration::core_config
