// What a peer may send the plug-in, and what the plug-in shows of a URL: header lines and blocks
// beyond the limits, a reply that is no HTTP reply, a body compressed unasked, a body cut short, an
// oversized identity reply and a redirect that would carry the refresh token elsewhere, each
// against the real binary. The faults that need the transport's time and size limits lowered (a
// silent or trickling peer, an endless body) are shown by the client tests, which set the limits
// (src/orbitra/client_test.cc, src/runtime/authentication/refresh_test.cc).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/fake_service.h"
#include "tests/support/fault_server.h"
#include "tests/support/host_config.h"
#include "tests/support/process_runner.h"

namespace support {
namespace {

const char kRefreshFailed[] =
    "FAILED\nInvalid refresh token. Use `voreradadozo login` to get a new token.\n\n";
const char kListTarget[] = "/v1/workspaces?limit=200";
const char kListFailed[] =
    "Could not get the list of workspaces. Please verify that your request is correct. If the "
    "problem persists, contact Torvane Cloud support.";

int64_t SecondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

class TransportLimitsTest : public ::testing::Test {
 protected:
  TransportLimitsTest() {
    env_ = MinimalEnvironment(home_.path());
    env_["VORERADADOZO_CONFIG_HOME"] = home_.path();
  }
  RunResult Run(const std::vector<std::string>& args) { return RunOrbitra(args, env_); }

  TempDir home_;
  std::map<std::string, std::string> env_;
};

// The key-management commands read their reply body after its head, so a body cut short is named
// as such, after the command's own failure line.
TEST_F(TransportLimitsTest, AKeyManagementReplyCutShortSaysTheBodyCouldNotBeRead) {
  FaultServer server(
      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"a\"");
  WriteHostConfig(home_.path(), SignedIn());
  env_["ORBITRA_SERVER_URL"] = server.BaseUrl();
  const RunResult r = Run({"kms", "info", "--location", "us-south"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(
      r.err,
      "FAILED\nCould not get orbitra kms info.\n\nAn error occurred while reading the response "
      "body: cannot reach " +
          server.BaseUrl() +
          "/v2/settings/kms?location=us-south: transfer closed with 96 bytes remaining to read\n");
  EXPECT_EQ(r.exit_code, 1);
  ASSERT_EQ(server.Requests().size(), 1u);
}

// The limits on a reply's head (libcurl's: a line of 100 KiB, a block of 300 KiB), a reply that
// is no HTTP reply and one compressed although nothing asked for it: the REST client's `workspace
// list` and the request core's `kms info` each name what happened after their own failure line.
// The core reads a body after its head, so a compressed body is named as a body not read.
TEST_F(TransportLimitsTest, TransportFailuresSayWhatHappened) {
  WriteHostConfig(home_.path(), SignedIn());
  std::string block = "HTTP/1.1 200 OK\r\n";
  for (int i = 0; i < 480; ++i) {
    block += "X-H" + std::to_string(10000 + i) + ": " + std::string(990, 'b') + "\r\n";
  }
  const std::string gzip_head =
      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: gzip\r\n"
      "Content-Length: 22\r\n\r\n";
  const std::string gzip(
      "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xab\xae\x05\x00\x43\xbf\xa6\xa3\x02\x00\x00\x00",
      22);
  struct Row {
    const char* name;
    std::function<std::unique_ptr<FaultServer>()> server;
    std::string reason;
    bool in_body;  // the request core fails while reading the body
  };
  const Row rows[] = {
      {"a header line of 150,000 bytes",
       [] {
         return std::make_unique<FaultServer>(
             "HTTP/1.1 200 OK\r\nX-Big: " + std::string(150000, 'a') +
             "\r\nContent-Length: 2\r\n\r\n{}");
       },
       "reply header line longer than 100 KiB", false},
      {"a header block of 480 KB",
       [&block] { return std::make_unique<FaultServer>(block + "Content-Length: 2\r\n\r\n{}"); },
       "reply headers larger than 300 KiB", false},
      {"a header block of 2 MiB",
       [] { return std::make_unique<FaultServer>(FaultServer::Fault::kHugeHeader); },
       "reply headers larger than 300 KiB", false},
      {"another protocol's greeting",
       [] { return std::make_unique<FaultServer>("SSH-2.0-OpenSSH_9.2\r\n"); },
       "malformed reply: the first line is not an HTTP status line", false},
      {"a gzip body not asked for", [&] { return std::make_unique<FaultServer>(gzip_head + gzip); },
       "compressed reply that was not asked for (Content-Encoding: gzip)", true},
  };
  const std::string kms_target = "/v2/settings/kms?location=us-south";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto server = row.server();
    env_["ORBITRA_SERVER_URL"] = server->BaseUrl();
    const RunResult list = Run({"workspace", "list"});
    EXPECT_EQ(list.out, "");
    EXPECT_EQ(list.err, std::string("FAILED\n") + kListFailed + "\n\ncannot reach " +
                            server->BaseUrl() + kListTarget + ": " + row.reason + "\n");
    EXPECT_EQ(list.exit_code, 1);
    const RunResult kms = Run({"kms", "info", "--location", "us-south"});
    EXPECT_EQ(kms.out, "");
    EXPECT_EQ(kms.err,
              std::string("FAILED\nCould not get orbitra kms info.\n\n") +
                  (row.in_body ? "An error occurred while reading the response body: " : "") +
                  "cannot reach " + server->BaseUrl() + kms_target + ": " + row.reason + "\n");
    EXPECT_EQ(kms.exit_code, 1);
    ASSERT_EQ(server->Requests().size(), 2u);
  }
}

// A password that holds "/", "?" or "#" ends the URL's authority early: all up to the last "@" is
// then hidden, and the password shows nowhere, whether the URL fails to parse (a request with a
// query) or fails in the transport (a request without one).
TEST_F(TransportLimitsTest, APasswordHoldingASlashAQuestionMarkOrAHashNeverShows) {
  WriteHostConfig(home_.path(), SignedIn());
  const std::string get_failed =
      "FAILED\nCould not get the workspace information. Please verify that your request is "
      "correct. If the problem persists, contact Torvane Cloud support.\n\n";
  const std::string list_failed = std::string("FAILED\n") + kListFailed + "\n\n";
  const std::string bad_format = ": URL using bad/illegal format or missing URL\n";
  const std::vector<std::string> list = {"workspace", "list"};
  const std::vector<std::string> get = {"workspace", "get", "--id", "ws-1"};
  struct Row {
    std::string url;
    std::vector<std::string> args;
    std::string err;
  };
  // No row needs a name looked up: what stands before the "/", "?" or "#" is no valid port.
  const Row rows[] = {
      {"http://user:pa/PWSECRET789@127.0.0.1:9", list,
       list_failed + "invalid port in \"http://***@127.0.0.1:9/v1/workspaces\"\n"},
      {"http://user:pa/PWSECRET789@127.0.0.1:9", get,
       get_failed + "cannot reach http://***@127.0.0.1:9/v1/workspaces/ws-1" + bad_format},
      {"http://user:pa#PWSECRET789@127.0.0.1:9", list,
       list_failed + "invalid port in \"http://***@127.0.0.1:9/v1/workspaces\"\n"},
      {"http://user:pa#PWSECRET789@127.0.0.1:9", get,
       get_failed + "cannot reach http://***@127.0.0.1:9/v1/workspaces/ws-1" + bad_format},
      {"http://user:pa?PWSECRET789@127.0.0.1:9", list,
       list_failed + "invalid port in \"http://***@127.0.0.1:9/v1/workspaces\"\n"},
      {"http://user:pa?PWSECRET789@127.0.0.1:9", get,
       get_failed + "cannot reach http://***@127.0.0.1:9/v1/workspaces/ws-1" + bad_format},
      // A valid port before the "?": the query that the list adds to would hide the "@".
      {"http://user:12?PWSECRET789@127.0.0.1:9", list,
       list_failed + "a \"?\" before \"@\" in \"http://***@127.0.0.1:9/v1/workspaces\"\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.url + " " + row.args[1]);
    env_["ORBITRA_SERVER_URL"] = row.url;
    const RunResult r = Run(row.args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, row.err);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out.find("PWSECRET789"), std::string::npos);
    EXPECT_EQ(r.err.find("PWSECRET789"), std::string::npos);
  }
}

// The token refresh under the same limits: the identity service's faults fail the refresh, the
// host file is left as it was, and a redirect never hands the refresh token to another host.
TEST_F(TransportLimitsTest, AnIdentityPeerBeyondTheLimitsFailsTheRefresh) {
  FakeService elsewhere;
  elsewhere.RoutePrefix("*", "/", [](const RecordedRequest&) { return Answer(200, "{}"); });
  TokenClaims claims;
  claims.exp = SecondsNow() + 3600;
  const std::string token = nlohmann::ordered_json{
      {"access_token", MakeJwt(claims)},
      {"refresh_token", "new-refresh"},
      {"token_type", "Bearer"},
      {"expires_in", 3600},
      {"expiration",
       SecondsNow() + 3600}}.dump();
  struct Row {
    const char* name;
    std::function<std::string(FakeService&)> script;  // the identity endpoint to use
    int exit_code;
  };
  const Row rows[] = {
      {"a token reply that fits",
       [&](FakeService& identity) {
         identity.Route("POST", "/identity/token", JsonReply(200, token));
         return identity.BaseUrl();
       },
       0},
      {"a token reply above 1 MiB",
       [&](FakeService& identity) {
         identity.Route("POST", "/identity/token",
                        JsonReply(200, token + std::string(size_t{1} << 20, ' ')));
         return identity.BaseUrl();
       },
       1},
      {"a redirect of the token request to another port",
       [&](FakeService& identity) {
         identity.Route("POST", "/identity/token",
                        Answer(307, "", "text/plain",
                               {{"Location", elsewhere.BaseUrl() + "/identity/token"}}));
         return identity.BaseUrl();
       },
       1},
  };
  env_["ORBITRA_SERVER_URL"] = "http://127.0.0.1:9";  // never reached: `-v` sends nothing
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeService identity;
    HostConfig config = Expired();
    config.iam_endpoint = row.script(identity);
    config.iam_refresh_token = "old-refresh";
    WriteHostConfig(home_.path(), config);
    const std::string before = ReadFile(home_.Join("config.json"));
    const RunResult r = Run({"-v"});
    EXPECT_EQ(r.exit_code, row.exit_code);
    EXPECT_FALSE(r.timed_out);
    if (row.exit_code == 0) {
      EXPECT_EQ(r.err, "");
      EXPECT_NE(ReadFile(home_.Join("config.json")), before);
    } else {
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, kRefreshFailed);
      EXPECT_EQ(ReadFile(home_.Join("config.json")), before);
    }
    EXPECT_TRUE(elsewhere.Requests().empty());
  }
}

}  // namespace
}  // namespace support
