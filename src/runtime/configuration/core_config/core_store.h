#pragma once
// The host's core context: the record of the core file `config.json` and the store that gives
// typed, thread-safe access to it. The file is loaded lazily, once, at the first operation; getters
// read under a shared lock; setters change the record under an exclusive lock and save at once.
// Load and save failures never reach the caller: they go to the store's error handler.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/record.h"
#include "runtime/configuration/persistor.h"
#include "runtime/models/models.h"

namespace runtime::configuration::core_config {

using ErrorHandler = std::function<void(const base::Error&)>;
using Duration = std::chrono::nanoseconds;
// Free JSON as held in memory: integers and long literals kept exactly; written with the keys
// sorted at every level.
using RawMap = base::Json;

// The record of the core file; its members are the document's keys, written in this order.
struct SKConfigData {
  std::string APIEndpoint;
  std::string ConsoleEndpoint;
  std::string CloudType;
  std::string CloudName;
  std::string Region;
  std::string RegionID;
  std::string IAMEndpoint;
  std::string IAMToken;  // token type, a blank and the token
  std::string IAMRefreshToken;
  models::Account Account;
  models::ResourceGroup ResourceGroup;
  bool ZenvoTargeted = false;
  std::string ZenvoEnvID;
  base::List<models::PluginRepo> PluginRepos;  // null until set
  bool SSLDisabled = false;
  std::string Locale;
  std::string Trace;
  std::string ColorEnabled;
  int64_t HTTPTimeout = 0;
  std::string CLIInfoEndpoint;
  bool CheckCLIVersionDisabled = false;
  bool UsageStatsDisabled = false;
  std::string SDKVersion;  // the runtime version of the last record save
  Duration UpdateCheckInterval{0};
  Duration UpdateRetryCheckInterval{0};
  Duration UpdateNotificationInterval{0};

  static const base::Record<SKConfigData>& Describe();
};

// The record with its raw map (the document as last loaded or saved, unknown keys included) as a
// document of the persistor.
class CoreDocument : public DataInterface {
 public:
  SKConfigData data;
  RawMap raw = RawMap::object();

  // The record, members in declaration order.
  base::Result<std::string> Marshal() const override;
  // Fills the members whose names match (exactly, else ignoring case); keeps the rest. On success
  // the raw map becomes the whole document.
  base::Error Unmarshal(const std::string& bytes) override;

  // Stamps the runtime version and makes the raw map the record's generic form.
  void PrepareRecordSave();
  void AfterFailedLoad() {}
};

// The raw map as a document: keys sorted at every level.
class RawDocument : public DataInterface {
 public:
  explicit RawDocument(RawMap& map) : map_(map) {}
  base::Result<std::string> Marshal() const override;
  base::Error Unmarshal(const std::string& bytes) override;

 private:
  RawMap& map_;
};

// The record's generic form: one entry per member, nested records as maps.
RawMap CoreGenericForm(const SKConfigData& data);

template <class Document>
class ConfigStore;

class CoreConfigStore {
 public:
  CoreConfigStore(std::shared_ptr<Persistor> persistor, ErrorHandler handler);
  ~CoreConfigStore();

  std::string APIEndpoint();
  bool HasAPIEndpoint();
  std::string ConsoleEndpoint();
  std::string CloudName();
  std::string CloudType();
  models::Region CurrentRegion();
  bool HasTargetedRegion();
  std::string IAMEndpoint();
  std::string IAMToken();
  std::string IAMRefreshToken();
  std::string IAMID();
  std::string UserEmail();
  std::string UserDisplayText();
  std::string KreltonAccountID();
  bool IsLoggedIn();
  models::Account CurrentAccount();
  bool HasTargetedAccount();
  models::ResourceGroup CurrentResourceGroup();
  bool HasTargetedResourceGroup();
  bool HasTargetedZenvo();
  std::string ZenvoEnvID();
  std::vector<models::PluginRepo> PluginRepos();
  // The first repository whose name equals `name` under simple case folding.
  std::pair<models::PluginRepo, bool> PluginRepo(const std::string& name);
  bool IsSSLDisabled();
  std::string Locale();
  std::string Trace();
  std::string ColorEnabled();
  int64_t HTTPTimeout();
  std::string CLIInfoEndpoint();
  bool CheckCLIVersionDisabled();
  bool UsageStatsDisabled();
  std::string SDKVersion();
  Duration UpdateCheckInterval();
  Duration UpdateRetryCheckInterval();
  Duration UpdateNotificationInterval();

  void SetAPIEndpoint(const std::string& value);
  void SetConsoleEndpoint(const std::string& value);
  void SetIAMEndpoint(const std::string& value);
  void SetCLIInfoEndpoint(const std::string& value);
  void SetColorEnabled(const std::string& value);
  void SetLocale(const std::string& value);
  void SetTrace(const std::string& value);
  void SetZenvoEnvID(const std::string& value);
  void SetCloudType(const std::string& value);
  void SetCloudName(const std::string& value);
  void SetHTTPTimeout(int64_t value);
  void SetSSLDisabled(bool value);
  void SetCheckCLIVersionDisabled(bool value);
  void SetUsageStatsDisabled(bool value);
  void SetZenvoTargeted(bool value);
  void SetUpdateCheckInterval(Duration value);
  void SetUpdateRetryCheckInterval(Duration value);
  void SetUpdateNotificationInterval(Duration value);
  void SetAccount(const models::Account& value);
  void SetResourceGroup(const models::ResourceGroup& value);
  void SetRegion(const models::Region& value);
  void SetPluginRepo(const models::PluginRepo& value);
  void UnsetPluginRepo(const std::string& name);
  void ClearSession();
  void UnsetAPI();
  // Raw saves: the file as loaded keeps every key; only this entry changes. SDKVersion is kept.
  void SetIAMToken(const std::string& value);
  void SetIAMRefreshToken(const std::string& value);
  // A refreshed token and its refresh token, saved together so that neither is ever kept
  // without the other.
  void SetIAMTokens(const std::string& token, const std::string& refresh_token);

 private:
  std::unique_ptr<ConfigStore<CoreDocument>> store_;
};

}  // namespace runtime::configuration::core_config
