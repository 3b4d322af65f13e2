#pragma once
// The host's core context: the record of the core file `config.json` and the store that gives
// typed, thread-safe access to it. The file is loaded lazily, once, at the first operation; getters
// read under a shared lock; setters change the record under an exclusive lock and save at once.
// Load and save failures never reach the caller: they go to the store's error handler.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json.h"
#include "base/records/record.h"
#include "runtime/configuration/core_config/store.h"
#include "runtime/configuration/persistor.h"
#include "runtime/models/models.h"

namespace runtime::configuration::core_config {

using Duration = std::chrono::nanoseconds;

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
  // The document last loaded while `raw` is still to be made from it, else empty: only a raw save
  // reads the raw map, so most processes never build its tree.
  std::string raw_text;

  // The record, members in declaration order.
  base::Result<std::string> Marshal() const override;
  // Fills the members whose names match (exactly, else ignoring case); keeps the rest. A text
  // that is not JSON changes nothing. On success the raw map becomes the whole document (made
  // from the text by PrepareSaveRaw).
  base::Error Unmarshal(const std::string& bytes) override;

  // Stamps the runtime version and makes the raw map the record's generic form.
  void PrepareRecordSave();
  void AfterFailedLoad() {}
  // Makes the raw map from the text last loaded if it is still to be made.
  void PrepareSaveRaw();
};

// The record's generic form: one entry per member, nested records as maps.
RawMap CoreGenericForm(const SKConfigData& data);

// The core store's operations. This is the one list of them: the configuration repository is a
// core store with operations of its own, and overrides the few that change both files.
class CoreConfigStore {
  using D = SKConfigData;

 public:
  CoreConfigStore(std::shared_ptr<Persistor> persistor, ErrorHandler handler)
      : store_(std::move(persistor), std::move(handler)) {}
  virtual ~CoreConfigStore() = default;

  virtual std::string APIEndpoint() { return Get(&D::APIEndpoint); }
  virtual bool HasAPIEndpoint() {
    return store_.Read([](const D& d) { return !d.APIEndpoint.empty(); });
  }
  virtual std::string ConsoleEndpoint() { return Get(&D::ConsoleEndpoint); }
  virtual std::string CloudName() { return Get(&D::CloudName); }
  virtual std::string CloudType() { return Get(&D::CloudType); }
  virtual models::Region CurrentRegion() {
    return store_.Read([](const D& d) { return models::Region{d.RegionID, d.Region}; });
  }
  virtual bool HasTargetedRegion() {
    return store_.Read([](const D& d) { return !d.Region.empty(); });
  }
  virtual std::string IAMEndpoint() { return Get(&D::IAMEndpoint); }
  virtual std::string IAMToken() { return Get(&D::IAMToken); }
  virtual std::string IAMRefreshToken() { return Get(&D::IAMRefreshToken); }
  // Claims of the stored identity token.
  virtual std::string IAMID();
  virtual std::string UserEmail();
  // The e-mail claim, else the subject.
  virtual std::string UserDisplayText();
  virtual std::string KreltonAccountID();
  virtual bool IsLoggedIn() {
    return store_.Read([](const D& d) { return !d.IAMToken.empty(); });
  }
  virtual models::Account CurrentAccount() { return Get(&D::Account); }
  virtual bool HasTargetedAccount() {
    return store_.Read([](const D& d) { return !d.Account.GUID.empty(); });
  }
  virtual models::ResourceGroup CurrentResourceGroup() { return Get(&D::ResourceGroup); }
  virtual bool HasTargetedResourceGroup() {
    return store_.Read(
        [](const D& d) { return !d.ResourceGroup.GUID.empty() && !d.ResourceGroup.Name.empty(); });
  }
  virtual bool HasTargetedZenvo() { return Get(&D::ZenvoTargeted); }
  virtual std::string ZenvoEnvID() { return Get(&D::ZenvoEnvID); }
  virtual std::vector<models::PluginRepo> PluginRepos() {
    return store_.Read([](const D& d) { return d.PluginRepos.items(); });
  }
  // The first repository whose name equals `name` under simple case folding.
  virtual std::pair<models::PluginRepo, bool> PluginRepo(const std::string& name);
  virtual bool IsSSLDisabled() { return Get(&D::SSLDisabled); }
  virtual std::string Locale() { return Get(&D::Locale); }
  virtual std::string Trace() { return Get(&D::Trace); }
  virtual std::string ColorEnabled() { return Get(&D::ColorEnabled); }
  virtual int64_t HTTPTimeout() { return Get(&D::HTTPTimeout); }
  virtual std::string CLIInfoEndpoint() { return Get(&D::CLIInfoEndpoint); }
  virtual bool CheckCLIVersionDisabled() { return Get(&D::CheckCLIVersionDisabled); }
  virtual bool UsageStatsDisabled() { return Get(&D::UsageStatsDisabled); }
  virtual std::string SDKVersion() { return Get(&D::SDKVersion); }
  virtual Duration UpdateCheckInterval() { return Get(&D::UpdateCheckInterval); }
  virtual Duration UpdateRetryCheckInterval() { return Get(&D::UpdateRetryCheckInterval); }
  virtual Duration UpdateNotificationInterval() { return Get(&D::UpdateNotificationInterval); }

  virtual void SetAPIEndpoint(const std::string& value) { Set(&D::APIEndpoint, value); }
  virtual void SetConsoleEndpoint(const std::string& value) { Set(&D::ConsoleEndpoint, value); }
  virtual void SetIAMEndpoint(const std::string& value) { Set(&D::IAMEndpoint, value); }
  virtual void SetCLIInfoEndpoint(const std::string& value) { Set(&D::CLIInfoEndpoint, value); }
  virtual void SetColorEnabled(const std::string& value) { Set(&D::ColorEnabled, value); }
  virtual void SetLocale(const std::string& value) { Set(&D::Locale, value); }
  virtual void SetTrace(const std::string& value) { Set(&D::Trace, value); }
  virtual void SetZenvoEnvID(const std::string& value) { Set(&D::ZenvoEnvID, value); }
  virtual void SetCloudType(const std::string& value) { Set(&D::CloudType, value); }
  virtual void SetCloudName(const std::string& value) { Set(&D::CloudName, value); }
  virtual void SetHTTPTimeout(int64_t value) { Set(&D::HTTPTimeout, value); }
  virtual void SetSSLDisabled(bool value) { Set(&D::SSLDisabled, value); }
  virtual void SetCheckCLIVersionDisabled(bool value) { Set(&D::CheckCLIVersionDisabled, value); }
  virtual void SetUsageStatsDisabled(bool value) { Set(&D::UsageStatsDisabled, value); }
  virtual void SetZenvoTargeted(bool value) { Set(&D::ZenvoTargeted, value); }
  virtual void SetUpdateCheckInterval(Duration value) { Set(&D::UpdateCheckInterval, value); }
  virtual void SetUpdateRetryCheckInterval(Duration value) {
    Set(&D::UpdateRetryCheckInterval, value);
  }
  virtual void SetUpdateNotificationInterval(Duration value) {
    Set(&D::UpdateNotificationInterval, value);
  }
  virtual void SetAccount(const models::Account& value) { Set(&D::Account, value); }
  virtual void SetResourceGroup(const models::ResourceGroup& value) {
    Set(&D::ResourceGroup, value);
  }
  virtual void SetRegion(const models::Region& value);
  virtual void SetPluginRepo(const models::PluginRepo& value);
  virtual void UnsetPluginRepo(const std::string& name);
  // The identity tokens, the account and the resource group.
  virtual void ClearSession();
  // The endpoints, the region and the cloud.
  virtual void UnsetAPI();
  // Raw saves: the file as loaded keeps every key; only this entry changes. SDKVersion is kept.
  virtual void SetIAMToken(const std::string& value);
  virtual void SetIAMRefreshToken(const std::string& value);
  // A refreshed token and its refresh token, saved together so that neither is ever kept
  // without the other.
  virtual void SetIAMTokens(const std::string& token, const std::string& refresh_token);

 private:
  template <class T>
  T Get(T D::*member) {
    return store_.Read([member](const D& d) { return d.*member; });
  }
  template <class T>
  void Set(T D::*member, const T& value) {
    store_.RecordSave([&](D& d) { d.*member = value; });
  }

  ConfigStore<CoreDocument> store_;
};

}  // namespace runtime::configuration::core_config
