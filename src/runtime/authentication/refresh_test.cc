// The context's token refreshes over the real identity and UAA clients, against fake services and
// real host files.
#include <gtest/gtest.h>

#include "runtime/authentication/token_request.h"
#include "runtime/configuration/core_config/repository.h"
#include "runtime/configuration/persistor.h"
#include "runtime/plugin/plugin_context.h"
#include "tests/support/fake_service.h"
#include "tests/support/fault_server.h"
#include "tests/support/host_config.h"

namespace runtime::authentication {
namespace {

using support::Answer;
using support::FakeService;
using support::Reply;

// Gives each test its own temporary directory as the host's home. A test first writes the host
// files and, if needed, sets env_, and then calls Ctx(), which builds the context on first use.
class Refresh : public ::testing::Test {
 protected:
  plugin::PluginContext& Ctx() {
    // The context is built once and kept, so a change to env_ after the first call does not reach
    // it. A test that needs a fresh one resets context_ first.
    if (!context_) {
      auto repo = configuration::core_config::NewCoreConfigFromPersistor(
          std::make_shared<configuration::DiskPersistor>(dir_.Join(".cf/config.json")),
          std::make_shared<configuration::DiskPersistor>(dir_.Join("config.json")),
          [](const base::Error& e) { ADD_FAILURE() << e.Message(); });
      context_ = plugin::CreatePluginContext(dir_.Join("plugins/orbitra"), std::move(repo), env_);
    }
    return *context_;
  }
  // Returns the raw text rather than parsed JSON, so tests can check number spelling, key order
  // and an untouched file byte for byte.
  std::string Core() const { return support::ReadFile(dir_.Join("config.json")); }

  support::TempDir dir_;
  platform::EnvSnapshot env_;  // the run's environment, given when the context is built
  std::unique_ptr<plugin::PluginContext> context_;
};

// The token type and access token are separate here; the refresh joins them with a space, giving
// "Bearer new-access".
const char kReply[] =
    R"({"access_token":"new-access","refresh_token":"new-refresh","token_type":"Bearer","expiration":1700000000})";

TEST_F(Refresh, IAMRefreshPostsOnceAndStoresTheNewTokensKeepingEveryOtherKey) {
  FakeService iam;
  iam.Route("POST", "/identity/token", Answer(200, kReply));
  // The keys are out of order on purpose, and 12345678901234567890 is above the signed 64-bit
  // maximum of 9223372036854775807 and would lose digits as a double. The checks on the stored
  // file below rely on both.
  support::WriteFile(
      dir_.Join("config.json"),
      R"({"Zeta":{"n":12345678901234567890,"f":1.5},"IAMEndpoint":")" + iam.BaseUrl() +
          R"(","IAMRefreshToken":"old-refresh","IAMToken":"Bearer old","Alpha":[1,2]})");
  auto token = Ctx().RefreshIAMToken();
  ASSERT_TRUE(token.ok()) << token.error().Message();
  EXPECT_EQ(*token, "Bearer new-access");

  const auto requests = iam.Requests();
  // Exactly one request: the refresh must not post the old refresh token a second time.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/identity/token");
  EXPECT_EQ(requests[0].body,
            "grant_type=refresh_token&refresh_token=old-refresh&response_type=cloud_iam");
  // rfind with start position 0 can match only at the beginning, so this is a prefix test.
  EXPECT_EQ(requests[0].Header("Authorization").rfind("Basic ", 0), 0u);

  const std::string core = Core();
  EXPECT_NE(core.find("\"IAMToken\": \"Bearer new-access\""), std::string::npos) << core;
  EXPECT_NE(core.find("\"IAMRefreshToken\": \"new-refresh\""), std::string::npos) << core;
  EXPECT_NE(core.find("12345678901234567890"), std::string::npos) << core;  // numbers exact
  // Compares the positions of the keys in the text: Alpha before IAMEndpoint, and IAMToken before
  // Zeta, although Zeta came first in the input.
  EXPECT_LT(core.find("\"Alpha\""), core.find("\"IAMEndpoint\""));          // keys sorted
  EXPECT_LT(core.find("\"IAMToken\""), core.find("\"Zeta\""));
}

TEST_F(Refresh, ARejectedIAMRefreshReturnsTheMappedErrorAndLeavesTheFileAlone) {
  FakeService iam;
  iam.Route("POST", "/identity/token",
            Answer(400, R"({"errorCode":"SKNIM0407E","errorMessage":"expired"})"));
  // The text is compact, with one stray space after a comma, so even a rewrite with the same
  // values would most likely change it and fail the comparison below.
  const std::string original = R"({"IAMEndpoint":")" + iam.BaseUrl() +
                               R"(", "IAMRefreshToken":"old-refresh","IAMToken":"Bearer old"})";
  support::WriteFile(dir_.Join("config.json"), original);
  EXPECT_EQ(Ctx().RefreshIAMToken().error().Message(), "Invalid token: expired");
  EXPECT_EQ(Core(), original);
}

// A successful reply that brings no access token, or a token that holds a control character,
// fails the refresh and stores nothing, for both token services.
TEST_F(Refresh, AReplyWithoutAUsableTokenFailsAndLeavesTheFilesAlone) {
  for (const auto& [reply, error] : support::UnusableTokenReplies()) {
    SCOPED_TRACE(reply);
    // Each reply gets a new service with its own address and an empty request log, so the count of
    // 2 below belongs to this reply alone.
    FakeService service;
    service.Route("POST", "/identity/token", Answer(200, reply));
    // One fake service plays both token services; the two paths keep them apart.
    service.Route("POST", "/oauth/token", Answer(200, reply));
    const std::string core = R"({"IAMEndpoint":")" + service.BaseUrl() +
                             R"(","IAMRefreshToken":"old-refresh","IAMToken":"Bearer old"})";
    const std::string cf =
        R"({"ConfigVersion":3,"Target":"https://api.cf.example","APIVersion":"3","AuthorizationEndpoint":")" +
        service.BaseUrl() + R"(","AccessToken":"bearer old","RefreshToken":"cf-refresh"})";
    support::WriteFile(dir_.Join("config.json"), core);
    support::WriteFile(dir_.Join(".cf/config.json"), cf);
    // Drops the context of the previous reply, which was built over the old files and the address
    // of a service that is gone. The next Ctx() call builds one over the files just written.
    context_.reset();
    EXPECT_EQ(Ctx().RefreshIAMToken().error().Message(), error);
    EXPECT_EQ(Ctx().CF().RefreshUAAToken().error().Message(), error);
    // One request from each refresh: an unusable token is not asked for again.
    EXPECT_EQ(service.Requests().size(), 2u);
    EXPECT_EQ(Core(), core);
    EXPECT_EQ(support::ReadFile(dir_.Join(".cf/config.json")), cf);
  }
}

TEST_F(Refresh, IAMEndpointFromTheEnvironmentWins) {
  // Both services would answer with a good token, so a wrong choice of endpoint shows in the
  // request counts and not as a failed refresh.
  FakeService stored, from_env;
  stored.Route("POST", "/identity/token", Answer(200, kReply));
  from_env.Route("POST", "/identity/token", Answer(200, kReply));
  support::WriteFile(dir_.Join("config.json"),
                     R"({"IAMEndpoint":")" + stored.BaseUrl() + R"(","IAMRefreshToken":"r"})");
  // Must come before the first Ctx() call, which hands the environment to the context.
  env_ = platform::EnvSnapshot({{"IAM_ENDPOINT", from_env.BaseUrl()}});
  ASSERT_TRUE(Ctx().RefreshIAMToken().ok());
  EXPECT_TRUE(stored.Requests().empty());
  EXPECT_EQ(from_env.Requests().size(), 1u);
}

// A silent identity service, or one that trickles its reply at less than a byte a second, fails
// the refresh once the stall limit has passed, and the host file stays as it was.
TEST_F(Refresh, ASilentOrTricklingIdentityServiceFailsTheRefreshAtTheStallLimit) {
  // The reason repeats the limit as the message words it: 500 stays "500 ms", while 2000 becomes
  // "2 s".
  struct Case {
    support::FaultServer::Fault fault;
    int stall_ms;
    std::string reason;
  };
  const Case cases[] = {
      {support::FaultServer::Fault::kSilence, 500, "stalled: less than 1 byte a second for 500 ms"},
      {support::FaultServer::Fault::kTrickle, 2000, "stalled: less than 1 byte a second for 2 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    support::FaultServer server(c.fault);
    const std::string core =
        R"({"IAMEndpoint":")" + server.BaseUrl() + R"(","IAMRefreshToken":"old-refresh"})";
    support::WriteFile(dir_.Join("config.json"), core);
    platform::TransportSettings transport;
    // Short limits keep the test quick; the other transport settings stay at their defaults.
    transport.Limits.Stall = std::chrono::milliseconds(c.stall_ms);
    auto repo = configuration::core_config::NewCoreConfigFromPersistor(
        std::make_shared<configuration::DiskPersistor>(dir_.Join(".cf/config.json")),
        std::make_shared<configuration::DiskPersistor>(dir_.Join("config.json")),
        [](const base::Error& e) { ADD_FAILURE() << e.Message(); });
    // Built by hand instead of through Ctx(), because the token refreshers have to carry the
    // shortened stall limit.
    auto context = plugin::CreatePluginContext(dir_.Join("plugins/orbitra"), std::move(repo), env_,
                                               plugin::DefaultTokenRefreshers(transport));
    auto token = context->RefreshIAMToken();
    ASSERT_FALSE(token.ok());
    // Searches for the reason inside the message, since the text around it may differ.
    EXPECT_NE(token.error().Message().find(c.reason), std::string::npos) << token.error().Message();
    // A stalled refresh is not retried.
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(Core(), core);
  }
}

TEST_F(Refresh, UAARefreshPostsToTheAuthorisationEndpointAndStoresTheTokens) {
  FakeService uaa;
  uaa.Route(
      "POST", "/oauth/token",
      Answer(200,
             R"({"access_token":"U","refresh_token":"UR","token_type":"bearer","expires_in":60})"));
  // The authorisation endpoint points at the fake service while the target is another host, so the
  // request arrives only if the refresh uses the former.
  support::WriteFile(
      dir_.Join(".cf/config.json"),
      R"({"ConfigVersion":3,"Target":"https://api.cf.example","APIVersion":"3","AuthorizationEndpoint":")" +
          uaa.BaseUrl() + R"(","RefreshToken":"cf-refresh"})");
  auto token = Ctx().CF().RefreshUAAToken();
  ASSERT_TRUE(token.ok()) << token.error().Message();
  // The type is kept as the service spelled it, in lower case.
  EXPECT_EQ(*token, "bearer U");
  EXPECT_EQ(uaa.Requests().at(0).body,
            "grant_type=refresh_token&refresh_token=cf-refresh&response_type=uaa&scope=");
  // Reads the tokens back through the context, which shows that the refresh stored them as well as
  // returning the access token.
  EXPECT_EQ(Ctx().CF().UAAToken(), "bearer U");
  EXPECT_EQ(Ctx().CF().UAARefreshToken(), "UR");
}

}  // namespace
}  // namespace runtime::authentication
