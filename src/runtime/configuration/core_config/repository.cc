#include "runtime/configuration/core_config/repository.h"

#include "runtime/configuration/config_helpers/config_helpers.h"
#include "runtime/configuration/core_config/token_info.h"

namespace runtime::configuration::core_config {
namespace {

// The repository's Cloud Foundry view: the Cloud Foundry store, except that leaving the API also
// clears the enterprise Cloud Foundry targeting of the core file.
class CFConfigWrapper : public CFConfig {
 public:
  CFConfigWrapper(CFConfigStore& cf, SKConfig& sk) : cf_(cf), sk_(sk) {}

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
    sk_.SetZenvoEnvID("");
    sk_.SetZenvoTargeted(false);
  }
  std::string UserEmail() override { return cf_.UserEmail(); }
  std::string UserGUID() override { return cf_.UserGUID(); }
  std::string Username() override { return cf_.Username(); }

 private:
  CFConfigStore& cf_;
  SKConfig& sk_;
};

class Repository : public ReadWriter {
 public:
  Repository(std::unique_ptr<CFConfigStore> cf, std::unique_ptr<SKConfig> sk)
      : cf_(std::move(cf)), sk_(std::move(sk)), view_(*cf_, *sk_) {}

  std::string APIEndpoint() override { return sk_->APIEndpoint(); }
  core_config::CFConfig& CFConfig() override { return view_; }
  std::string ZenvoEnvID() override { return sk_->ZenvoEnvID(); }
  std::string CLIInfoEndpoint() override { return sk_->CLIInfoEndpoint(); }
  bool CheckCLIVersionDisabled() override { return sk_->CheckCLIVersionDisabled(); }
  void ClearSession() override {
    sk_->ClearSession();
    cf_->ClearSession();
  }
  std::string CloudName() override { return sk_->CloudName(); }
  std::string CloudType() override { return sk_->CloudType(); }
  std::string ColorEnabled() override { return sk_->ColorEnabled(); }
  std::string ConsoleEndpoint() override { return sk_->ConsoleEndpoint(); }
  models::Account CurrentAccount() override { return sk_->CurrentAccount(); }
  models::Region CurrentRegion() override { return sk_->CurrentRegion(); }
  models::ResourceGroup CurrentResourceGroup() override { return sk_->CurrentResourceGroup(); }
  int64_t HTTPTimeout() override { return sk_->HTTPTimeout(); }
  bool HasAPIEndpoint() override { return sk_->HasAPIEndpoint(); }
  bool HasTargetedAccount() override { return sk_->HasTargetedAccount(); }
  bool HasTargetedCF() override { return cf_->HasAPIEndpoint(); }
  bool HasTargetedZenvo() override { return HasTargetedCF() && sk_->HasTargetedZenvo(); }
  bool HasTargetedPublicCF() override { return HasTargetedCF() && !sk_->HasTargetedZenvo(); }
  bool HasTargetedRegion() override { return sk_->HasTargetedRegion(); }
  bool HasTargetedResourceGroup() override { return sk_->HasTargetedResourceGroup(); }
  std::string IAMEndpoint() override { return sk_->IAMEndpoint(); }
  std::string IAMID() override { return sk_->IAMID(); }
  std::string IAMRefreshToken() override { return sk_->IAMRefreshToken(); }
  std::string IAMToken() override { return sk_->IAMToken(); }
  std::string KreltonAccountID() override { return sk_->KreltonAccountID(); }
  // The Cloud Foundry file is read only when the core file has no identity token.
  bool IsLoggedIn() override { return sk_->IsLoggedIn() || cf_->IsLoggedIn(); }
  bool IsLoggedInWithServiceID() override {
    if (!sk_->IsLoggedIn()) return false;
    return NewIAMTokenInfo(sk_->IAMToken()).SubjectType == "ServiceId";
  }
  bool IsSSLDisabled() override { return sk_->IsSSLDisabled(); }
  std::string Locale() override { return sk_->Locale(); }
  std::pair<models::PluginRepo, bool> PluginRepo(const std::string& name) override {
    return sk_->PluginRepo(name);
  }
  std::vector<models::PluginRepo> PluginRepos() override { return sk_->PluginRepos(); }
  std::string SDKVersion() override { return sk_->SDKVersion(); }
  void SetAPIEndpoint(const std::string& v) override { sk_->SetAPIEndpoint(v); }
  void SetAccount(const models::Account& v) override { sk_->SetAccount(v); }
  void SetZenvoEnvID(const std::string& v) override { sk_->SetZenvoEnvID(v); }
  void SetZenvoTargeted(bool v) override { sk_->SetZenvoTargeted(v); }
  void SetCLIInfoEndpoint(const std::string& v) override { sk_->SetCLIInfoEndpoint(v); }
  void SetCheckCLIVersionDisabled(bool v) override { sk_->SetCheckCLIVersionDisabled(v); }
  void SetCloudName(const std::string& v) override { sk_->SetCloudName(v); }
  void SetCloudType(const std::string& v) override { sk_->SetCloudType(v); }
  void SetColorEnabled(const std::string& v) override {
    sk_->SetColorEnabled(v);
    cf_->SetColorEnabled(v);
  }
  void SetConsoleEndpoint(const std::string& v) override { sk_->SetConsoleEndpoint(v); }
  void SetHTTPTimeout(int64_t v) override { sk_->SetHTTPTimeout(v); }
  void SetIAMEndpoint(const std::string& v) override { sk_->SetIAMEndpoint(v); }
  void SetIAMRefreshToken(const std::string& v) override { sk_->SetIAMRefreshToken(v); }
  void SetIAMToken(const std::string& v) override { sk_->SetIAMToken(v); }
  void SetIAMTokens(const std::string& token, const std::string& refresh) override {
    sk_->SetIAMTokens(token, refresh);
  }
  void SetLocale(const std::string& v) override {
    sk_->SetLocale(v);
    cf_->SetLocale(v);
  }
  void SetPluginRepo(const models::PluginRepo& v) override { sk_->SetPluginRepo(v); }
  void SetRegion(const models::Region& v) override { sk_->SetRegion(v); }
  void SetResourceGroup(const models::ResourceGroup& v) override { sk_->SetResourceGroup(v); }
  void SetSSLDisabled(bool v) override {
    sk_->SetSSLDisabled(v);
    cf_->SetSSLDisabled(v);
  }
  void SetTrace(const std::string& v) override {
    sk_->SetTrace(v);
    cf_->SetTrace(v);
  }
  void SetUpdateCheckInterval(Duration v) override { sk_->SetUpdateCheckInterval(v); }
  void SetUpdateNotificationInterval(Duration v) override { sk_->SetUpdateNotificationInterval(v); }
  void SetUpdateRetryCheckInterval(Duration v) override { sk_->SetUpdateRetryCheckInterval(v); }
  void SetUsageStatsDisabled(bool v) override { sk_->SetUsageStatsDisabled(v); }
  std::string Trace() override { return sk_->Trace(); }
  void UnsetAPI() override {
    sk_->UnsetAPI();
    sk_->SetZenvoTargeted(false);
    sk_->SetZenvoEnvID("");
    view_.UnsetAPI();
  }
  void UnsetPluginRepo(const std::string& name) override { sk_->UnsetPluginRepo(name); }
  Duration UpdateCheckInterval() override { return sk_->UpdateCheckInterval(); }
  Duration UpdateNotificationInterval() override { return sk_->UpdateNotificationInterval(); }
  Duration UpdateRetryCheckInterval() override { return sk_->UpdateRetryCheckInterval(); }
  bool UsageStatsDisabled() override { return sk_->UsageStatsDisabled(); }
  std::string UserDisplayText() override { return sk_->UserDisplayText(); }
  std::string UserEmail() override {
    std::string email = sk_->UserEmail();
    return email.empty() ? cf_->UserEmail() : email;
  }

 private:
  std::unique_ptr<CFConfigStore> cf_;
  std::unique_ptr<SKConfig> sk_;
  CFConfigWrapper view_;
};

}  // namespace

std::unique_ptr<ReadWriter> NewCoreConfigFromPersistor(std::shared_ptr<Persistor> cf_persistor,
                                                       std::shared_ptr<Persistor> sk_persistor,
                                                       ErrorHandler handler) {
  auto sk = std::make_unique<SKConfig>(std::move(sk_persistor), handler);
  auto cf = CreateCFConfigFromPersistor(std::move(cf_persistor), handler);
  return std::make_unique<Repository>(std::move(cf), std::move(sk));
}

std::unique_ptr<ReadWriter> NewCoreConfig(ErrorHandler handler) {
  auto cf_path = config_helpers::CFConfigFilePath();
  auto sk_path = config_helpers::ConfigFilePath();
  return NewCoreConfigFromPersistor(std::make_shared<DiskPersistor>(cf_path),
                                    std::make_shared<DiskPersistor>(sk_path), std::move(handler));
}

}  // namespace runtime::configuration::core_config
