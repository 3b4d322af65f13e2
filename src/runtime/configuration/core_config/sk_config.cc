/*
 * Keeps the core configuration record in memory and in its JSON file, and answers questions about
 * endpoints, the session and targeting. Getters go through the store's Read, which copies values
 * out under a shared lock; apart from the token setters, changes go through RecordSave, which
 * alters the record, stamps the version and writes the whole document under an exclusive lock. The
 * first operation of either kind loads the file. Facts about the user are not stored separately
 * but decoded from the identity token when asked for.
 */
#include "runtime/configuration/core_config/sk_config.h"

#include <utf8proc.h>

#include "runtime/configuration/core_config/store.h"
#include "runtime/configuration/core_config/token_info.h"
#include "runtime/version.h"

namespace runtime::configuration::core_config {

// The strings are the keys used in the file, so renaming one makes the value in existing files
// unreadable under the new name. A member left out of this table is neither loaded nor saved.
const base::Record<SKConfigData>& SKConfigData::Describe() {
  using D = SKConfigData;
  static const base::Record<D> record(
      "SKConfigData",
      {
          base::Always("APIEndpoint", &D::APIEndpoint),
          base::Always("ConsoleEndpoint", &D::ConsoleEndpoint),
          base::Always("CloudType", &D::CloudType),
          base::Always("CloudName", &D::CloudName),
          base::Always("Region", &D::Region),
          base::Always("RegionID", &D::RegionID),
          base::Always("IAMEndpoint", &D::IAMEndpoint),
          base::Always("IAMToken", &D::IAMToken),
          base::Always("IAMRefreshToken", &D::IAMRefreshToken),
          base::Always("Account", &D::Account),
          base::Always("ResourceGroup", &D::ResourceGroup),
          base::Always("ZenvoTargeted", &D::ZenvoTargeted),
          base::Always("ZenvoEnvID", &D::ZenvoEnvID),
          base::Always("PluginRepos", &D::PluginRepos),
          base::Always("SSLDisabled", &D::SSLDisabled),
          base::Always("Locale", &D::Locale),
          base::Always("Trace", &D::Trace),
          base::Always("ColorEnabled", &D::ColorEnabled),
          base::Always("HTTPTimeout", &D::HTTPTimeout),
          base::Always("CLIInfoEndpoint", &D::CLIInfoEndpoint),
          base::Always("CheckCLIVersionDisabled", &D::CheckCLIVersionDisabled),
          base::Always("UsageStatsDisabled", &D::UsageStatsDisabled),
          base::Always("SDKVersion", &D::SDKVersion),
          base::Always("UpdateCheckInterval", &D::UpdateCheckInterval),
          base::Always("UpdateRetryCheckInterval", &D::UpdateRetryCheckInterval),
          base::Always("UpdateNotificationInterval", &D::UpdateNotificationInterval),
      });
  return record;
}

// Encodes the record, not the raw map, so a key that exists only in `raw` does not reach the file
// this way.
base::Result<std::string> SKConfigDocument::Marshal() const {
  return base::EncodeJson(data, base::JsonStyle::Document());
}

base::Error SKConfigDocument::Unmarshal(const std::string& bytes) {
  auto parsed = base::ParseJson(bytes);
  if (!parsed.ok()) return parsed.error();
  // Decode before the move below, which empties the parsed value. If decoding fails, `raw` keeps
  // what it held.
  if (auto err = base::DecodeJsonValue(*parsed, data)) return err;
  // A file holding just null counts as an empty object, so that `raw` can take keys later.
  raw = parsed->is_null() ? RawMap::object() : std::move(*parsed);
  return {};
}

// Builds the JSON object that `raw` holds after a record save. A record that cannot be encoded
// gives an empty object instead of an error.
RawMap SKConfigGenericForm(const SKConfigData& data) {
  auto generic = base::ToJsonValue(data);
  if (!generic.ok()) return RawMap::object();
  // A list that was never set is an empty list in the generic form.
  if ((*generic)["PluginRepos"].is_null()) (*generic)["PluginRepos"] = RawMap::array();
  return std::move(*generic);
}

void SKConfigDocument::PrepareRecordSave() {
  // Stamp first: the generic form is built from the record, so in the other order `raw` would
  // carry the previous version.
  data.SDKVersion = Version.String();
  raw = SKConfigGenericForm(data);
}

base::Result<std::string> RawDocument::Marshal() const {
  return base::WriteJson(map_, base::JsonStyle::Document());
}

base::Error RawDocument::Unmarshal(const std::string& bytes) {
  auto parsed = base::ParseJson(bytes);
  if (!parsed.ok()) return parsed.error();
  map_ = parsed->is_null() ? RawMap::object() : std::move(*parsed);
  return {};
}

namespace {

// Code points of a UTF-8 text; invalid bytes stand for themselves.
std::vector<utf8proc_int32_t> CodePoints(const std::string& text) {
  std::vector<utf8proc_int32_t> points;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
  while (left > 0) {
    utf8proc_int32_t point = 0;
    utf8proc_ssize_t n = utf8proc_iterate(bytes, left, &point);
    if (n <= 0) {
      // Maps an invalid byte to a negative number, which no real code point can equal: byte 0xFF
      // (255) becomes -256. Two different invalid bytes therefore stay different.
      point = -static_cast<utf8proc_int32_t>(*bytes) - 1;
      // Step over just the one bad byte; adding the zero or negative result would keep the loop
      // from ever finishing.
      n = 1;
    }
    points.push_back(point);
    bytes += n;
    left -= n;
  }
  return points;
}

// Negative values stand for invalid bytes and pass through unchanged, so they match only the same
// byte.
utf8proc_int32_t Lower(utf8proc_int32_t point) {
  return point < 0 ? point : utf8proc_tolower(point);
}

// Compares without regard to case, one code point at a time, and accepts a pair if either the
// lower or the upper forms agree. Final sigma U+03C2 and sigma U+03C3 have different lower forms
// but share the upper form U+03A3, so they match here and not in EqualLower.
bool EqualFold(const std::string& a, const std::string& b) {
  auto pa = CodePoints(a), pb = CodePoints(b);
  // The case mappings used are one to one, so texts of different length cannot match: "ss" does
  // not equal a sharp s.
  if (pa.size() != pb.size()) return false;
  for (size_t i = 0; i < pa.size(); ++i) {
    if (pa[i] == pb[i]) continue;
    // Equal invalid bytes were accepted above. This also keeps negative values away from
    // utf8proc_toupper, which has no guard like the one in Lower.
    if (pa[i] < 0 || pb[i] < 0) return false;
    if (Lower(pa[i]) != Lower(pb[i]) && utf8proc_toupper(pa[i]) != utf8proc_toupper(pb[i]))
      return false;
  }
  return true;
}

// Narrower than EqualFold: only the lower forms count. PluginRepo looks up with EqualFold and
// UnsetPluginRepo removes with this one.
bool EqualLower(const std::string& a, const std::string& b) {
  auto pa = CodePoints(a), pb = CodePoints(b);
  if (pa.size() != pb.size()) return false;
  for (size_t i = 0; i < pa.size(); ++i) {
    if (Lower(pa[i]) != Lower(pb[i])) return false;
  }
  return true;
}

}  // namespace

// Does not touch the file; loading waits for the first getter or setter, so load errors reach the
// handler then and not here.
SKConfig::SKConfig(std::shared_ptr<Persistor> persistor, ErrorHandler handler)
    : store_(std::make_unique<ConfigStore<SKConfigDocument>>(std::move(persistor),
                                                             std::move(handler))) {}

// Defined where ConfigStore is a complete type, which the unique_ptr needs in order to delete it.
SKConfig::~SKConfig() = default;

// The explicit return type makes the lambda return a copy, so no caller holds a reference into the
// record once the lock is released. An expression with a comma inside braces needs its own
// parentheses, as in CurrentRegion, or the preprocessor splits it into two arguments.
#define SK_GETTER(Type, Name, expr)                                          \
  Type SKConfig::Name() {                                                    \
    return store_->Read([](const SKConfigData& d) -> Type { return expr; }); \
  }

// The getters built on NewIAMTokenInfo decode the token on every call and give an empty text if it
// does not decode. IsLoggedIn only asks whether a token is stored, so an expired or unreadable one
// still counts as logged in.
SK_GETTER(std::string, APIEndpoint, d.APIEndpoint)
SK_GETTER(bool, HasAPIEndpoint, !d.APIEndpoint.empty())
SK_GETTER(std::string, ConsoleEndpoint, d.ConsoleEndpoint)
SK_GETTER(std::string, CloudName, d.CloudName)
SK_GETTER(std::string, CloudType, d.CloudType)
SK_GETTER(models::Region, CurrentRegion, (models::Region{d.RegionID, d.Region}))
SK_GETTER(bool, HasTargetedRegion, !d.Region.empty())
SK_GETTER(std::string, IAMEndpoint, d.IAMEndpoint)
SK_GETTER(std::string, IAMToken, d.IAMToken)
SK_GETTER(std::string, IAMRefreshToken, d.IAMRefreshToken)
SK_GETTER(std::string, IAMID, NewIAMTokenInfo(d.IAMToken).IAMID)
SK_GETTER(std::string, UserEmail, NewIAMTokenInfo(d.IAMToken).UserEmail)
SK_GETTER(std::string, KreltonAccountID, NewIAMTokenInfo(d.IAMToken).Accounts.KreltonAccountID)
SK_GETTER(bool, IsLoggedIn, !d.IAMToken.empty())
SK_GETTER(models::Account, CurrentAccount, d.Account)
SK_GETTER(bool, HasTargetedAccount, !d.Account.GUID.empty())
SK_GETTER(models::ResourceGroup, CurrentResourceGroup, d.ResourceGroup)
SK_GETTER(bool, HasTargetedResourceGroup,
          !d.ResourceGroup.GUID.empty() && !d.ResourceGroup.Name.empty())
SK_GETTER(bool, HasTargetedZenvo, d.ZenvoTargeted)
SK_GETTER(std::string, ZenvoEnvID, d.ZenvoEnvID)
SK_GETTER(std::vector<models::PluginRepo>, PluginRepos, d.PluginRepos.items())
SK_GETTER(bool, IsSSLDisabled, d.SSLDisabled)
SK_GETTER(std::string, Locale, d.Locale)
SK_GETTER(std::string, Trace, d.Trace)
SK_GETTER(std::string, ColorEnabled, d.ColorEnabled)
SK_GETTER(int64_t, HTTPTimeout, d.HTTPTimeout)
SK_GETTER(std::string, CLIInfoEndpoint, d.CLIInfoEndpoint)
SK_GETTER(bool, CheckCLIVersionDisabled, d.CheckCLIVersionDisabled)
SK_GETTER(bool, UsageStatsDisabled, d.UsageStatsDisabled)
SK_GETTER(std::string, SDKVersion, d.SDKVersion)
SK_GETTER(Duration, UpdateCheckInterval, d.UpdateCheckInterval)
SK_GETTER(Duration, UpdateRetryCheckInterval, d.UpdateRetryCheckInterval)
SK_GETTER(Duration, UpdateNotificationInterval, d.UpdateNotificationInterval)
#undef SK_GETTER

std::string SKConfig::UserDisplayText() {
  return store_->Read([](const SKConfigData& d) {
    auto info = NewIAMTokenInfo(d.IAMToken);
    // A token without an email claim falls back to its subject: claims with only "sub":"s1"
    // display "s1". With no readable token the result is empty.
    return info.UserEmail.empty() ? info.Subject : info.UserEmail;
  });
}

std::pair<models::PluginRepo, bool> SKConfig::PluginRepo(const std::string& name) {
  return store_->Read([&](const SKConfigData& d) {
    for (const auto& repo : d.PluginRepos) {
      // The first match in list order wins, and the pair holds a copy. Without a match the caller
      // gets a default entry and false.
      if (EqualFold(repo.Name, name)) return std::make_pair(repo, true);
    }
    return std::make_pair(models::PluginRepo{}, false);
  });
}

// Capturing `value` by reference is fine because RecordSave runs the lambda before it returns.
// Setters return nothing: a failed save goes to the error handler, while the record in memory
// keeps the new value.
#define SK_SETTER(Name, Type, member)                               \
  void SKConfig::Name(Type value) {                                 \
    store_->RecordSave([&](SKConfigData& d) { d.member = value; }); \
  }

// Each of these calls rewrites the whole file, even when the value is unchanged.
SK_SETTER(SetAPIEndpoint, const std::string&, APIEndpoint)
SK_SETTER(SetConsoleEndpoint, const std::string&, ConsoleEndpoint)
SK_SETTER(SetIAMEndpoint, const std::string&, IAMEndpoint)
SK_SETTER(SetCLIInfoEndpoint, const std::string&, CLIInfoEndpoint)
SK_SETTER(SetColorEnabled, const std::string&, ColorEnabled)
SK_SETTER(SetLocale, const std::string&, Locale)
SK_SETTER(SetTrace, const std::string&, Trace)
SK_SETTER(SetZenvoEnvID, const std::string&, ZenvoEnvID)
SK_SETTER(SetCloudType, const std::string&, CloudType)
SK_SETTER(SetCloudName, const std::string&, CloudName)
SK_SETTER(SetHTTPTimeout, int64_t, HTTPTimeout)
SK_SETTER(SetSSLDisabled, bool, SSLDisabled)
SK_SETTER(SetCheckCLIVersionDisabled, bool, CheckCLIVersionDisabled)
SK_SETTER(SetUsageStatsDisabled, bool, UsageStatsDisabled)
SK_SETTER(SetZenvoTargeted, bool, ZenvoTargeted)
SK_SETTER(SetUpdateCheckInterval, Duration, UpdateCheckInterval)
SK_SETTER(SetUpdateRetryCheckInterval, Duration, UpdateRetryCheckInterval)
SK_SETTER(SetUpdateNotificationInterval, Duration, UpdateNotificationInterval)
SK_SETTER(SetAccount, const models::Account&, Account)
SK_SETTER(SetResourceGroup, const models::ResourceGroup&, ResourceGroup)
#undef SK_SETTER

void SKConfig::SetRegion(const models::Region& value) {
  // Name and ID change in one save, so the file never pairs the name of one region with the ID of
  // another.
  store_->RecordSave([&](SKConfigData& d) {
    d.Region = value.Name;
    d.RegionID = value.RelvoID;
  });
}

void SKConfig::SetPluginRepo(const models::PluginRepo& value) {
  // Appends without looking for the name, so duplicates can exist; PluginRepo then returns the
  // earliest.
  store_->RecordSave([&](SKConfigData& d) { d.PluginRepos.push_back(value); });
}

// Removes at most one entry. With "A" and "a" in the list, unsetting "a" erases the first and
// leaves the second. The record is saved even if nothing matched.
void SKConfig::UnsetPluginRepo(const std::string& name) {
  store_->RecordSave([&](SKConfigData& d) {
    for (size_t i = 0; i < d.PluginRepos.size(); ++i) {
      if (EqualLower(d.PluginRepos[i].Name, name)) {
        auto& repos = d.PluginRepos.mutable_items();
        repos.erase(repos.begin() + static_cast<std::ptrdiff_t>(i));
        // Stop here: the erase has shifted the later entries down, and going on would skip the one
        // now at this index.
        break;
      }
    }
  });
}

// Ends the login but keeps the endpoints, region and display settings. All four members go in one
// save, so no file keeps an account without its tokens.
void SKConfig::ClearSession() {
  store_->RecordSave([](SKConfigData& d) {
    d.IAMToken.clear();
    d.IAMRefreshToken.clear();
    d.Account = {};
    d.ResourceGroup = {};
  });
}

// Forgets the endpoint and what was learned with it, while the tokens, account, resource group and
// Zenvo targeting stay.
void SKConfig::UnsetAPI() {
  store_->RecordSave([](SKConfigData& d) {
    d.APIEndpoint.clear();
    d.Region.clear();
    d.RegionID.clear();
    d.ConsoleEndpoint.clear();
    d.IAMEndpoint.clear();
    d.CloudName.clear();
    d.CloudType.clear();
  });
}

void SKConfig::SetIAMToken(const std::string& value) {
  store_->RawSave("IAMToken", value, &SKConfigData::IAMToken);
}

void SKConfig::SetIAMRefreshToken(const std::string& value) {
  store_->RawSave("IAMRefreshToken", value, &SKConfigData::IAMRefreshToken);
}

void SKConfig::SetIAMTokens(const std::string& token, const std::string& refresh_token) {
  store_->RawSave({{"IAMToken", token, &SKConfigData::IAMToken},
                   {"IAMRefreshToken", refresh_token, &SKConfigData::IAMRefreshToken}});
}

}  // namespace runtime::configuration::core_config
