#pragma once
// Temporary directories and writers of the host CLI's configuration files, for tests that run the
// plug-in as the host would start it.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace support {

// A directory created with mode 0700 under the system's temporary folder and removed with
// everything in it when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string Join(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Writes bytes to a file, creating its parent directories.
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// The claims of a test identity token.
struct TokenClaims {
  int64_t exp = 0;  // seconds since the epoch
  int64_t iat = 0;
  std::string iam_id = "test-user-id";
  std::string email = "user@example.test";
  std::string name = "Test User";
  std::string account_id = "account-0001";
  std::string sub_type;  // "ServiceId" for a service id
};

// An unsigned JWT (header, claims, a dummy signature) in base64url without padding.
std::string MakeJwt(const TokenClaims& claims);
std::string MakeJwt(const nlohmann::ordered_json& claims);

// Successful token replies that bring no token a request could send: null, an empty object,
// replies whose access token is empty or blank, and replies whose access token, refresh token or
// token type holds a control character. Each with the failure the refresh returns.
struct UnusableTokenReply {
  std::string reply;
  std::string error;
};
const std::vector<UnusableTokenReply>& UnusableTokenReplies();

// The host's core context. Empty members are written as the host writes them.
struct HostConfig {
  std::string api_endpoint = "https://cloud.example.test";
  std::string region = "us-south";
  std::string region_id = "us-south";
  std::string iam_endpoint;  // empty: the identity endpoint is taken from the API endpoint
  std::string iam_token;     // the stored form, "Bearer <jwt>"; empty when logged out
  std::string iam_refresh_token;
  std::string locale;
  std::string trace;
  std::string color_enabled;
  std::string sdk_version = "0.3.0";
  nlohmann::ordered_json extra = nlohmann::ordered_json::object();  // further top-level keys
};

// A signed-in user whose token expires `seconds_left` seconds from now.
HostConfig SignedIn(int64_t seconds_left = 3600);
// A user whose token expired an hour ago.
HostConfig Expired();

// The core document as the host writes it (record field names as keys, two-blank indentation).
std::string CoreConfigDocument(const HostConfig& config);
// Writes `<dir>/config.json`.
void WriteHostConfig(const std::string& config_dir, const HostConfig& config);
// Writes `<dir>/.cf/config.json` with a UAA token for a Cloud Foundry-only login.
void WriteCloudFoundryConfig(const std::string& config_dir, const std::string& uaa_token,
                             const std::string& uaa_refresh_token = "cf-refresh");

}  // namespace support
