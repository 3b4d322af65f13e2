/*
 * Turns the core record into JSON and back, and carries out the store operations that do more than
 * read or set one member. A load fills the typed record and keeps the text; the raw map is built
 * from that text only when a raw save needs it. A record save goes the other way: the record is
 * changed first and the raw map is then rebuilt from it, so keys unknown to the record disappear.
 * Only the token setters use raw saves, which replace single entries and leave the other keys
 * alone.
 */
#include "runtime/configuration/core_config/core_store.h"

#include <utf8proc.h>

#include "base/json/json_writer.h"
#include "base/memory/no_destructor.h"
#include "runtime/configuration/core_config/token_info.h"
#include "runtime/version.h"

namespace runtime::configuration::core_config {

// The table ties each document key to its member for both reading and writing. A member added to
// the struct but not here would never reach the file.
const base::Record<SKConfigData>& SKConfigData::Describe() {
  using D = SKConfigData;
  // Built once, at the first call, even if several threads arrive together. It is never destroyed,
  // so code that runs during process exit can still use it.
  static const base::NoDestructor<base::Record<D>> record(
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
  return *record;
}

base::Result<std::string> CoreDocument::Marshal() const {
  return base::EncodeJson(data, base::JsonStyle::Document());
}

// Works in two passes: the first checks the syntax of the whole text, the second fills the record.
// With one pass, `{"Locale":"de_DE"} {}` could change Locale before the trailing text is found to
// be wrong.
base::Error CoreDocument::Unmarshal(const std::string& bytes) {
  {
    // The syntax is checked as base::ParseJson checks it, with the same error, but without
    // building the tree (most of the cost of loading the file, and its allocations).
    base::JsonReader in(bytes);
    in.SkipBlanks();
    if (!in.Skip() || !in.Finish(true)) return in.error();
  }
  // A value of the wrong type returns here with the other members already filled, while the raw
  // map and the kept text stay as they were.
  if (auto err = base::DecodeJson(bytes, data)) return err;
  raw_text = bytes;  // never empty: an empty text is no JSON
  return {};
}

// Once the map is built the text is empty, so a second call returns at once and entries changed by
// earlier raw saves are kept.
void CoreDocument::PrepareSaveRaw() {
  if (raw_text.empty()) return;
  // The text `null` is valid JSON but holds no entries; it becomes an empty object so that a raw
  // save can add its key.
  auto parsed = base::ParseJson(raw_text);
  // The text was checked when it was loaded.
  raw = parsed.ok() && !parsed->is_null() ? std::move(*parsed) : RawMap::object();
  // Swapping with a temporary releases the buffer, which clear() need not do. The empty text also
  // marks the map as built.
  std::string().swap(raw_text);
}

// If the record cannot be encoded, the result is an empty object, not an error.
RawMap CoreGenericForm(const SKConfigData& data) {
  auto generic = base::EncodeJsonValue(data);
  if (!generic.ok()) return RawMap::object();
  // A list that was never set is an empty list in the generic form.
  if ((*generic)["PluginRepos"].is_null()) (*generic)["PluginRepos"] = RawMap::array();
  return std::move(*generic);
}

// The version is stamped first so that the raw map made from the record contains it.
void CoreDocument::PrepareRecordSave() {
  data.SDKVersion = Version.String();
  raw = CoreGenericForm(data);
  // A text left here would make the next PrepareSaveRaw rebuild the map from the old document and
  // undo this save.
  std::string().swap(raw_text);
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
      // An invalid byte becomes a negative number, which no code point can be: 0x80 gives -129 and
      // 0xFF gives -256. Different bytes thus stay different, and none equals a real character.
      point = -static_cast<utf8proc_int32_t>(*bytes) - 1;
      // Moving on by one byte keeps the loop finite and lets valid text after the bad byte be
      // decoded.
      n = 1;
    }
    points.push_back(point);
    bytes += n;
    left -= n;
  }
  return points;
}

utf8proc_int32_t Lower(utf8proc_int32_t point) {
  return point < 0 ? point : utf8proc_tolower(point);
}

// Compares code point by code point, so a folding that changes the length does not match: "ß" has
// one point and "ss" has two. Upper case is tried as well because some letters meet only there:
// "ς" and "σ" are both lower case already, yet share the capital "Σ".
bool EqualFold(const std::string& a, const std::string& b) {
  auto pa = CodePoints(a), pb = CodePoints(b);
  if (pa.size() != pb.size()) return false;
  for (size_t i = 0; i < pa.size(); ++i) {
    if (pa[i] == pb[i]) continue;
    if (pa[i] < 0 || pb[i] < 0) return false;
    if (Lower(pa[i]) != Lower(pb[i]) && utf8proc_toupper(pa[i]) != utf8proc_toupper(pb[i]))
      return false;
  }
  return true;
}

// Stricter than EqualFold, as only the lower-case forms count: "Repo" equals "REPO", but "ς" does
// not equal "σ".
bool EqualLower(const std::string& a, const std::string& b) {
  auto pa = CodePoints(a), pb = CodePoints(b);
  if (pa.size() != pb.size()) return false;
  for (size_t i = 0; i < pa.size(); ++i) {
    if (Lower(pa[i]) != Lower(pb[i])) return false;
  }
  return true;
}

}  // namespace

std::string CoreConfigStore::IAMID() {
  return store_.Read([](const D& d) { return NewIAMTokenInfo(d.IAMToken).IAMID; });
}

std::string CoreConfigStore::UserEmail() {
  return store_.Read([](const D& d) { return NewIAMTokenInfo(d.IAMToken).UserEmail; });
}

std::string CoreConfigStore::KreltonAccountID() {
  return store_.Read(
      [](const D& d) { return NewIAMTokenInfo(d.IAMToken).Accounts.KreltonAccountID; });
}

// The token is parsed once under one read, so the e-mail and the subject belong to the same token
// even if another thread replaces it meanwhile.
std::string CoreConfigStore::UserDisplayText() {
  return store_.Read([](const SKConfigData& d) {
    auto info = NewIAMTokenInfo(d.IAMToken);
    return info.UserEmail.empty() ? info.Subject : info.UserEmail;
  });
}

// The pair holds a copy of the repository, so it stays valid after the lock is released. Without a
// match it holds an empty repository and false.
std::pair<models::PluginRepo, bool> CoreConfigStore::PluginRepo(const std::string& name) {
  return store_.Read([&](const SKConfigData& d) {
    for (const auto& repo : d.PluginRepos) {
      if (EqualFold(repo.Name, name)) return std::make_pair(repo, true);
    }
    return std::make_pair(models::PluginRepo{}, false);
  });
}

// Both members change in one save, so no reader sees the name of one region with the ID of
// another.
void CoreConfigStore::SetRegion(const models::Region& value) {
  store_.RecordSave([&](SKConfigData& d) {
    d.Region = value.Name;
    d.RegionID = value.RelvoID;
  });
}

// Appends without looking for an equal name. PluginRepo then finds the older entry until that one
// is removed.
void CoreConfigStore::SetPluginRepo(const models::PluginRepo& value) {
  store_.RecordSave([&](SKConfigData& d) { d.PluginRepos.push_back(value); });
}

void CoreConfigStore::UnsetPluginRepo(const std::string& name) {
  store_.RecordSave([&](SKConfigData& d) {
    for (size_t i = 0; i < d.PluginRepos.size(); ++i) {
      if (EqualLower(d.PluginRepos[i].Name, name)) {
        auto& repos = d.PluginRepos.mutable_items();
        repos.erase(repos.begin() + static_cast<std::ptrdiff_t>(i));
        // At most one entry goes per call; a later one with the same name stays.
        break;
      }
    }
  });
}

void CoreConfigStore::ClearSession() {
  store_.RecordSave([](SKConfigData& d) {
    d.IAMToken.clear();
    d.IAMRefreshToken.clear();
    d.Account = {};
    d.ResourceGroup = {};
  });
}

// The tokens, the account and the resource group stay, so the session outlives a change of API.
void CoreConfigStore::UnsetAPI() {
  store_.RecordSave([](SKConfigData& d) {
    d.APIEndpoint.clear();
    d.Region.clear();
    d.RegionID.clear();
    d.ConsoleEndpoint.clear();
    d.IAMEndpoint.clear();
    d.CloudName.clear();
    d.CloudType.clear();
  });
}

// The key selects the entry in the raw map and the member pointer the field in the record. Both
// must mean the same item, since the file is written from the map while getters read the record.
void CoreConfigStore::SetIAMToken(const std::string& value) {
  store_.SaveRaw("IAMToken", value, &SKConfigData::IAMToken);
}

void CoreConfigStore::SetIAMRefreshToken(const std::string& value) {
  store_.SaveRaw("IAMRefreshToken", value, &SKConfigData::IAMRefreshToken);
}

void CoreConfigStore::SetIAMTokens(const std::string& token, const std::string& refresh_token) {
  store_.SaveRaw({{"IAMToken", token, &SKConfigData::IAMToken},
                  {"IAMRefreshToken", refresh_token, &SKConfigData::IAMRefreshToken}});
}

}  // namespace runtime::configuration::core_config
