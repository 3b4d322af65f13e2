#pragma once
// The configuration repository: the one object through which the runtime and the plug-in reach the
// host's core and Cloud Foundry files. Most operations are the core store's; a few combine both
// stores (login state, Cloud Foundry targeting, the user's e-mail) or change both files.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/configuration/core_config/cf_config.h"
#include "runtime/configuration/core_config/core_store.h"

namespace runtime::configuration::core_config {

// Operations in slot order.
class ReadWriter {
 public:
  virtual ~ReadWriter() = default;
  virtual std::string APIEndpoint() = 0;
  virtual core_config::CFConfig& CFConfig() = 0;
  virtual std::string ZenvoEnvID() = 0;
  virtual std::string CLIInfoEndpoint() = 0;
  virtual bool CheckCLIVersionDisabled() = 0;
  virtual void ClearSession() = 0;
  virtual std::string CloudName() = 0;
  virtual std::string CloudType() = 0;
  virtual std::string ColorEnabled() = 0;
  virtual std::string ConsoleEndpoint() = 0;
  virtual models::Account CurrentAccount() = 0;
  virtual models::Region CurrentRegion() = 0;
  virtual models::ResourceGroup CurrentResourceGroup() = 0;
  virtual int64_t HTTPTimeout() = 0;
  virtual bool HasAPIEndpoint() = 0;
  virtual bool HasTargetedAccount() = 0;
  virtual bool HasTargetedCF() = 0;
  virtual bool HasTargetedZenvo() = 0;
  virtual bool HasTargetedPublicCF() = 0;
  virtual bool HasTargetedRegion() = 0;
  virtual bool HasTargetedResourceGroup() = 0;
  virtual std::string IAMEndpoint() = 0;
  virtual std::string IAMID() = 0;
  virtual std::string IAMRefreshToken() = 0;
  virtual std::string IAMToken() = 0;
  virtual std::string KreltonAccountID() = 0;
  virtual bool IsLoggedIn() = 0;
  virtual bool IsLoggedInWithServiceID() = 0;
  virtual bool IsSSLDisabled() = 0;
  virtual std::string Locale() = 0;
  virtual std::pair<models::PluginRepo, bool> PluginRepo(const std::string& name) = 0;
  virtual std::vector<models::PluginRepo> PluginRepos() = 0;
  virtual std::string SDKVersion() = 0;
  virtual void SetAPIEndpoint(const std::string& value) = 0;
  virtual void SetAccount(const models::Account& value) = 0;
  virtual void SetZenvoEnvID(const std::string& value) = 0;
  virtual void SetZenvoTargeted(bool value) = 0;
  virtual void SetCLIInfoEndpoint(const std::string& value) = 0;
  virtual void SetCheckCLIVersionDisabled(bool value) = 0;
  virtual void SetCloudName(const std::string& value) = 0;
  virtual void SetCloudType(const std::string& value) = 0;
  virtual void SetColorEnabled(const std::string& value) = 0;
  virtual void SetConsoleEndpoint(const std::string& value) = 0;
  virtual void SetHTTPTimeout(int64_t value) = 0;
  virtual void SetIAMEndpoint(const std::string& value) = 0;
  virtual void SetIAMRefreshToken(const std::string& value) = 0;
  virtual void SetIAMToken(const std::string& value) = 0;
  // Both tokens of a refresh in one save.
  virtual void SetIAMTokens(const std::string& token, const std::string& refresh_token) = 0;
  virtual void SetLocale(const std::string& value) = 0;
  virtual void SetPluginRepo(const models::PluginRepo& value) = 0;
  virtual void SetRegion(const models::Region& value) = 0;
  virtual void SetResourceGroup(const models::ResourceGroup& value) = 0;
  virtual void SetSSLDisabled(bool value) = 0;
  virtual void SetTrace(const std::string& value) = 0;
  virtual void SetUpdateCheckInterval(Duration value) = 0;
  virtual void SetUpdateNotificationInterval(Duration value) = 0;
  virtual void SetUpdateRetryCheckInterval(Duration value) = 0;
  virtual void SetUsageStatsDisabled(bool value) = 0;
  virtual std::string Trace() = 0;
  virtual void UnsetAPI() = 0;
  virtual void UnsetPluginRepo(const std::string& name) = 0;
  virtual Duration UpdateCheckInterval() = 0;
  virtual Duration UpdateNotificationInterval() = 0;
  virtual Duration UpdateRetryCheckInterval() = 0;
  virtual bool UsageStatsDisabled() = 0;
  virtual std::string UserDisplayText() = 0;
  virtual std::string UserEmail() = 0;
};

// A repository over the two files of the configuration directory; the paths are fixed now. No file
// is read yet.
std::unique_ptr<ReadWriter> NewCoreConfig(ErrorHandler handler);
std::unique_ptr<ReadWriter> NewCoreConfigFromPersistor(std::shared_ptr<Persistor> cf_persistor,
                                                       std::shared_ptr<Persistor> core_persistor,
                                                       ErrorHandler handler);

}  // namespace runtime::configuration::core_config
