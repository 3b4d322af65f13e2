/*
 * Makes the local state that a test needs: a private temporary directory, files, tokens in JWT
 * form and the configuration documents of a signed-in host. Claims become a token in MakeJwt,
 * SignedIn puts that token into a HostConfig, CoreConfigDocument turns the config into JSON, and
 * WriteHostConfig stores it with owner-only permissions. Expiry times are counted from the system
 * clock at the time of the call, so a config built early in a slow test has less time left when it
 * is used.
 */
#include "tests/support/host_config.h"

#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace support {

namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp replaces the six X characters in place, so it needs a writable string, and the real
  // path is known after the call.
  std::string pattern = (fs::temp_directory_path() / "orbitra-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory");
  path_ = pattern;
  // chmod ignores the umask, so the mode is exactly 0700.
  chmod(path_.c_str(), 0700);
}

// Uses the error-code overloads throughout, since an exception leaving a destructor would end the
// program.
TempDir::~TempDir() {
  std::error_code ec;
  // Tests may leave a directory without permissions behind; give them back before removing.
  for (auto it = fs::recursive_directory_iterator(
           path_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // The iterator enters a directory when it is incremented, so restoring the mode here comes in
    // time for its contents. Symbolic links are skipped because chmod follows them and could
    // change a directory outside the tree.
    if (it->is_directory(ec) && !it->is_symlink(ec)) chmod(it->path().c_str(), 0700);
  }
  fs::remove_all(path_, ec);
}

// Creates missing parent directories and replaces an existing file. Binary mode keeps line ends as
// given.
void WriteFile(const std::string& path, const std::string& bytes) {
  fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) throw std::runtime_error("cannot write " + path);
  f << bytes;
}

// An empty file gives "": inserting no characters sets the fail bit on s, but str() still returns
// its contents.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// With the error-code overload, a path that cannot be examined counts as absent and does not
// throw.
bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

namespace {

// Base64 with the URL alphabet and no padding, as JWT parts require.
std::string Base64Url(const std::string& bytes) {
  // EVP_EncodeBlock writes four characters for each group of up to three bytes, plus a null. Four
  // bytes need 4 * 2 + 1 = 9; the call returns 8, the resize drops the null, and removing two "="
  // leaves 6.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  while (!out.empty() && out.back() == '=') out.pop_back();
  for (char& c : out) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  return out;
}

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Joins header, claims and signature with dots. The third part is fixed text and not a signature
// over the first two, so the token suits code that reads the claims without verifying them. The
// ordered JSON type keeps the claims in the order given.
std::string MakeJwt(const nlohmann::ordered_json& claims) {
  return Base64Url(R"({"alg":"RS256","typ":"JWT"})") + "." + Base64Url(claims.dump()) + "." +
         Base64Url("not-a-real-signature");
}

std::string MakeJwt(const TokenClaims& c) {
  nlohmann::ordered_json claims = {
      {"iam_id", c.iam_id},
      {"id", c.iam_id},
      {"realmid", "test-realm"},
      {"identifier", "0001"},
      {"given_name", "Test"},
      {"family_name", "User"},
      {"name", c.name},
      {"email", c.email},
      {"sub", c.email},
      {"account", {{"valid", true}, {"bss", c.account_id}}},
      {"iat", c.iat},
      {"exp", c.exp},
      {"iss", "https://iam.example.test/identity"},
      {"grant_type", "password"},
      {"scope", "openid"},
  };
  // Left out when empty, so a test can tell an absent claim from one that is set.
  if (!c.sub_type.empty()) claims["sub_type"] = c.sub_type;
  return MakeJwt(claims);
}

// Each entry pairs a reply body with the message expected for it. The list is built on the first
// call and lives until the program ends, so the reference stays valid.
const std::vector<UnusableTokenReply>& UnusableTokenReplies() {
  const std::string none = "the token reply holds no access token";
  const std::string control = "the token reply holds a token with a control character";
  static const std::vector<UnusableTokenReply> replies = {
      {"null", none},
      {"{}", none},
      {R"({"access_token":"","refresh_token":"new-refresh","token_type":"Bearer"})", none},
      {R"({"access_token":"  ","refresh_token":"new-refresh","token_type":"Bearer"})", none},
      {R"({"access_token":"new\r\nX-Injected: 1","refresh_token":"new-refresh","token_type":"Bearer"})",
       control},
      {R"({"access_token":"new\u0000","refresh_token":"new-refresh","token_type":"Bearer"})",
       control},
      {R"({"access_token":"new-access","refresh_token":"new\nrefresh","token_type":"Bearer"})",
       control},
      {R"({"access_token":"new-access","refresh_token":"new\u007f","token_type":"Bearer"})",
       control},
      {R"({"access_token":"new-access","refresh_token":"new-refresh","token_type":"Bearer\r\nX-Evil: 1"})",
       control},
      {R"({"access_token":"new-access","refresh_token":"new-refresh","token_type":"\u001b[31mBearer"})",
       control},
      {R"({"access_token":"A\u009bB","refresh_token":"new-refresh","token_type":"Bearer"})",
       control},
      {R"({"access_token":"new-access","refresh_token":"new\u0085refresh","token_type":"Bearer"})",
       control},
      {R"({"access_token":"new-access","refresh_token":"new-refresh","token_type":"Bearer\u0080"})",
       control},
      {R"({"access_token":"new\tX","refresh_token":"new-refresh","token_type":"Bearer"})", control},
  };
  return replies;
}

// The token counts as issued a minute ago and expires seconds_left from now; a negative value
// makes it already expired.
HostConfig SignedIn(int64_t seconds_left) {
  HostConfig config;
  TokenClaims claims;
  claims.iat = Now() - 60;
  claims.exp = Now() + seconds_left;
  config.iam_token = "Bearer " + MakeJwt(claims);
  config.iam_refresh_token = "refresh-token-0001";
  return config;
}

// The expiry is an hour past, but the refresh token is still filled in, so a client has something
// to renew with.
HostConfig Expired() { return SignedIn(-3600); }

// Writes the full set of keys, with fixed values for those that HostConfig does not supply.
std::string CoreConfigDocument(const HostConfig& c) {
  nlohmann::ordered_json doc = {
      {"APIEndpoint", c.api_endpoint},
      {"ConsoleEndpoint", ""},
      {"CloudType", ""},
      {"CloudName", ""},
      {"Region", c.region},
      {"RegionID", c.region_id},
      {"IAMEndpoint", c.iam_endpoint},
      {"IAMToken", c.iam_token},
      {"IAMRefreshToken", c.iam_refresh_token},
      {"Account", {{"GUID", ""}, {"Name", ""}, {"Owner", ""}}},
      {"ResourceGroup",
       {{"GUID", ""}, {"Name", ""}, {"State", ""}, {"Default", false}, {"QuotaID", ""}}},
      {"ZenvoTargeted", false},
      {"ZenvoEnvID", ""},
      {"PluginRepos", nullptr},
      {"SSLDisabled", false},
      {"Locale", c.locale},
      {"Trace", c.trace},
      {"ColorEnabled", c.color_enabled},
      {"HTTPTimeout", 0},
      {"CLIInfoEndpoint", ""},
      {"CheckCLIVersionDisabled", false},
      {"UsageStatsDisabled", false},
      {"SDKVersion", c.sdk_version},
      {"UpdateCheckInterval", 0},
      {"UpdateRetryCheckInterval", 0},
      {"UpdateNotificationInterval", 0},
  };
  // Applied last, so an extra key replaces the value set above or is added at the end. Values are
  // replaced whole: an extra "Account" drops the nested fields that it does not repeat.
  for (const auto& [k, v] : c.extra.items()) doc[k] = v;
  return doc.dump(2);
}

// An existing config.json is overwritten. The modes are set with chmod afterwards, so they do not
// depend on the umask.
void WriteHostConfig(const std::string& config_dir, const HostConfig& config) {
  fs::create_directories(config_dir);
  chmod(config_dir.c_str(), 0700);
  std::string path = config_dir + "/config.json";
  WriteFile(path, CoreConfigDocument(config));
  chmod(path.c_str(), 0600);
}

// WriteFile creates the .cf directory as the parent of the file.
void WriteCloudFoundryConfig(const std::string& config_dir, const std::string& uaa_token,
                             const std::string& uaa_refresh_token) {
  nlohmann::ordered_json doc = {
      {"ConfigVersion", 3},
      {"Target", "https://api.cf.example.test"},
      {"APIVersion", "2.0"},
      {"AuthorizationEndpoint", "https://login.cf.example.test"},
      {"UaaEndpoint", "https://uaa.cf.example.test"},
      {"AccessToken", uaa_token.empty() ? "" : "bearer " + uaa_token},
      {"RefreshToken", uaa_refresh_token},
      {"UAAOAuthClient", "cf"},
      {"UAAOAuthClientSecret", ""},
  };
  std::string path = config_dir + "/.cf/config.json";
  WriteFile(path, doc.dump(2));
  chmod(path.c_str(), 0600);
}

}  // namespace support
