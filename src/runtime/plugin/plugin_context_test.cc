/*
 * Checks the context against real files in a temporary directory, with the token services replaced
 * by one fake. A test writes the host's files, sets the environment if it needs to, and then calls
 * Ctx(), which builds the context on first use. The fake records each call, and the core file's
 * persistor records each document it is asked to save, so tests can check what was sent as well as
 * how many saves took place.
 */
#include "runtime/plugin/plugin_context.h"

#include <gtest/gtest.h>

#include "tests/support/host_config.h"

namespace runtime::plugin {
namespace {

struct Call {
  std::string endpoint;
  std::string refresh_token;
};

// The core file's persistor, keeping each document it saves.
class RecordingPersistor : public configuration::DiskPersistor {
 public:
  RecordingPersistor(std::string path, std::vector<std::string>* saved)
      : DiskPersistor(std::move(path)), saved_(saved) {}
  base::Error Save(const configuration::DataInterface& data) override {
    // The document is recorded before the real save runs, so the list counts attempts to save,
    // whether or not the write then succeeds.
    auto bytes = data.Marshal();
    if (bytes.ok()) saved_->push_back(*bytes);
    return DiskPersistor::Save(data);
  }

 private:
  std::vector<std::string>* saved_;
};

class Context : public ::testing::Test {
 protected:
  // Built lazily, so files and `env_` can be prepared first. A later change to `env_` has no
  // effect until `context_` is reset, because the context keeps its own copy.
  PluginContext& Ctx() {
    if (!context_) {
      TokenRefreshers refreshers;
      refreshers.iam = [this](const std::string& endpoint,
                              const std::string& token) -> base::Result<RefreshedToken> {
        // Recorded before the failure switch is looked at, so refused refreshes count as calls
        // too.
        calls_.push_back({endpoint, token});
        if (fail_) return base::Error::New("refused");
        return RefreshedToken{"Bearer", "new-access", "new-refresh"};
      };
      // Both services share one fake and one call list; a test tells them apart by the endpoint
      // recorded.
      refreshers.uaa = refreshers.iam;
      auto repo = core_config::NewCoreConfigFromPersistor(
          std::make_shared<configuration::DiskPersistor>(dir_.Join(".cf/config.json")),
          std::make_shared<RecordingPersistor>(dir_.Join("config.json"), &saved_),
          [](const base::Error&) {});
      context_ =
          CreatePluginContext(dir_.Join("plugins/orbitra"), std::move(repo), env_, refreshers);
    }
    return *context_;
  }
  void Core(const std::string& json) { support::WriteFile(dir_.Join("config.json"), json); }

  // Declared before `context_`, so the directory is still there when the context is destroyed.
  support::TempDir dir_;
  platform::EnvSnapshot env_;  // the run's environment, given when the context is built
  std::unique_ptr<PluginContext> context_;
  std::vector<Call> calls_;
  std::vector<std::string> saved_;
  bool fail_ = false;
};

TEST(CompareVersion, MissingAndNonNumericPartsCountAsZero) {
  // "0.x.2" equals "0.0.2" because the letter part becomes 0, and "0.10" beats "0.9" because 10 is
  // compared with 9 as a number.
  const std::tuple<const char*, const char*, int> cases[] = {
      {"0.1.1", "0.1.1.0", 0}, {"1", "0.1.1", 1},     {"", "0.1.1", -1}, {"0.1.0", "0.1.1", -1},
      {"0.3.0", "0.1.1", 1},   {"0.x.2", "0.0.2", 0}, {"0.10", "0.9", 1}};
  for (const auto& [a, b, expected] : cases)
    EXPECT_EQ(CompareVersion(a, b), expected) << a << " vs " << b;
}

TEST_F(Context, APIEndpointComesFromTheCloudFoundryFileForOldRuntimes) {
  const std::pair<const char*, const char*> cases[] = {{"", "https://cf.example"},
                                                       {"0.1.0", "https://cf.example"},
                                                       {"0.1.1", "https://core.example"},
                                                       {"0.3.0", "https://core.example"},
                                                       {"1", "https://core.example"}};
  for (const auto& [version, expected] : cases) {
    Core(std::string(R"({"APIEndpoint":"https://core.example","SDKVersion":")") + version + "\"}");
    support::WriteFile(dir_.Join(".cf/config.json"),
                       R"({"ConfigVersion":3,"Target":"https://cf.example"})");
    // Each case rewrites the files, so the context is dropped to make the next Ctx() call start
    // from a fresh repository.
    context_.reset();
    EXPECT_EQ(Ctx().APIEndpoint(), expected) << version;
    EXPECT_TRUE(Ctx().HasAPIEndpoint());
  }
}

TEST_F(Context, TraceAndColourPreferTheEnvironment) {
  Core(R"({"Trace":"stored","ColorEnabled":"false"})");
  EXPECT_EQ(Ctx().Trace(), "stored");
  EXPECT_EQ(Ctx().ColorEnabled(), "false");
  // The first trace variable is present but empty, and the expected value comes from the second,
  // so an empty variable does not hide the other.
  env_ = platform::EnvSnapshot(
      {{"VORERADADOZO_TRACE", ""}, {"SKELMAR_TRACE", "/tmp/log"}, {"VORERADADOZO_COLOR", "true"}});
  context_.reset();
  EXPECT_EQ(Ctx().Trace(), "/tmp/log");
  EXPECT_EQ(Ctx().ColorEnabled(), "true");
  EXPECT_EQ(Ctx().PluginDirectory(), dir_.Join("plugins/orbitra"));
  EXPECT_TRUE(Ctx().VersionCheckEnabled());
}

TEST_F(Context, RefreshStoresTheNewTokensAndKeepsTheRestOfTheFile) {
  // The environment's endpoint differs from the stored one to show which is called, and the stored
  // one must survive the save. The unknown "Other" object must survive too, though its keys come
  // back sorted.
  Core(
      R"({"IAMEndpoint":"https://iam.stored","IAMRefreshToken":"old-refresh","IAMToken":"Bearer old","Other":{"b":2,"a":1}})");
  env_ = platform::EnvSnapshot({{"IAM_ENDPOINT", "https://iam.env"}});
  auto token = Ctx().RefreshIAMToken();
  ASSERT_TRUE(token.ok());
  EXPECT_EQ(*token, "Bearer new-access");
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].endpoint, "https://iam.env");
  EXPECT_EQ(calls_[0].refresh_token, "old-refresh");
  EXPECT_EQ(
      support::ReadFile(dir_.Join("config.json")),
      "{\n  \"IAMEndpoint\": \"https://iam.stored\",\n  \"IAMRefreshToken\": \"new-refresh\",\n"
      "  \"IAMToken\": \"Bearer new-access\",\n  \"Other\": {\n    \"a\": 1,\n    \"b\": 2\n  "
      "}\n}");
  // Both tokens in one replace: a save killed half way never pairs a new token with an old
  // refresh token.
  ASSERT_EQ(saved_.size(), 1u);
  EXPECT_EQ(saved_[0], support::ReadFile(dir_.Join("config.json")));
}

TEST_F(Context, AFailedRefreshStoresNothing) {
  const std::string core = R"({"IAMEndpoint":"https://iam.stored","IAMToken":"Bearer old"})";
  Core(core);
  fail_ = true;
  EXPECT_EQ(Ctx().RefreshIAMToken().error().Message(), "refused");
  EXPECT_EQ(Ctx().IAMToken(), "Bearer old");
  // Compares the whole text: any save would have reformatted this compact document, so equality
  // shows the file was not rewritten.
  EXPECT_EQ(support::ReadFile(dir_.Join("config.json")), core);
}

TEST_F(Context, RefreshesWithoutAnEndpointFailAtOnce) {
  Core("{}");
  EXPECT_EQ(Ctx().RefreshIAMToken().error().Message(), "IAM endpoint is not set");
  EXPECT_EQ(Ctx().CF().RefreshUAAToken().error().Message(), "CloudFoundry API endpoint is not set");
  // An empty call list shows that both endpoint checks come before the refresher.
  EXPECT_TRUE(calls_.empty());
}

TEST_F(Context, UAARefreshPostsToTheAuthorisationEndpoint) {
  Core("{}");
  // The target and the authorization endpoint differ, so the recorded endpoint proves that the
  // second one receives the refresh token.
  support::WriteFile(
      dir_.Join(".cf/config.json"),
      R"({"ConfigVersion":3,"Target":"t","APIVersion":"3","AuthorizationEndpoint":"https://login.cf","RefreshToken":"cf-r"})");
  EXPECT_EQ(*Ctx().CF().RefreshUAAToken(), "Bearer new-access");
  EXPECT_EQ(calls_.at(0).endpoint, "https://login.cf");
  EXPECT_EQ(calls_.at(0).refresh_token, "cf-r");
  EXPECT_EQ(Ctx().CF().UAAToken(), "Bearer new-access");
  EXPECT_EQ(Ctx().CF().UAARefreshToken(), "new-refresh");
}

}  // namespace
}  // namespace runtime::plugin
