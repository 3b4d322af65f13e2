// The plug-in's side of the host contract, seen as the host sees it: the metadata handshake on
// standard output, and the host configuration files that a normal run reads and creates.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "tests/support/host_config.h"
#include "tests/support/process_runner.h"

namespace {

// The core file as the first load creates it: the zero record, members in declaration order.
constexpr const char* kZeroCoreDocument = R"({
  "APIEndpoint": "",
  "ConsoleEndpoint": "",
  "CloudType": "",
  "CloudName": "",
  "Region": "",
  "RegionID": "",
  "IAMEndpoint": "",
  "IAMToken": "",
  "IAMRefreshToken": "",
  "Account": {
    "GUID": "",
    "Name": "",
    "Owner": ""
  },
  "ResourceGroup": {
    "GUID": "",
    "Name": "",
    "State": "",
    "Default": false,
    "QuotaID": ""
  },
  "ZenvoTargeted": false,
  "ZenvoEnvID": "",
  "PluginRepos": null,
  "SSLDisabled": false,
  "Locale": "",
  "Trace": "",
  "ColorEnabled": "",
  "HTTPTimeout": 0,
  "CLIInfoEndpoint": "",
  "CheckCLIVersionDisabled": false,
  "UsageStatsDisabled": false,
  "SDKVersion": "",
  "UpdateCheckInterval": 0,
  "UpdateRetryCheckInterval": 0,
  "UpdateNotificationInterval": 0
})";

class HostContract : public ::testing::Test {
 protected:
  std::string ConfigDir() const { return home_.Join("host"); }
  support::RunResult Run(const std::vector<std::string>& args) {
    auto env = support::MinimalEnvironment(home_.path());
    env["VORERADADOZO_CONFIG_HOME"] = ConfigDir();
    return support::RunOrbitra(args, env);
  }

  support::TempDir home_;
};

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST_F(HostContract, HandshakeAnswersWithOneCompactRecordAndNoLineFeed) {
  auto result = Run({"SendMetadata"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err, "");
  ASSERT_FALSE(result.out.empty());
  EXPECT_EQ(result.out.back(), '}');
  EXPECT_EQ(result.out.find('\n'), std::string::npos);
  auto metadata = nlohmann::ordered_json::parse(result.out);
  std::vector<std::string> keys;
  for (const auto& item : metadata.items()) keys.push_back(item.key());
  EXPECT_EQ(keys,
            (std::vector<std::string>{"Name", "Aliases", "Version", "MinCliVersion", "Namespaces",
                                      "Commands", "SDKVersion", "DelegateBashCompletion"}));
  EXPECT_EQ(metadata["Name"], "orbitra");
  EXPECT_EQ(metadata["SDKVersion"].dump(), R"({"Major":0,"Minor":3,"Build":0})");
  EXPECT_EQ(result.out, metadata.dump());  // no blank between tokens
}

TEST_F(HostContract, ANormalRunOnAFreshDirectoryCreatesTheZeroDocument) {
  auto result = Run({});
  EXPECT_NE(result.exit_code, 2) << result.err;
  EXPECT_EQ(support::ReadFile(ConfigDir() + "/config.json"), kZeroCoreDocument);
  EXPECT_EQ(ModeOf(ConfigDir()), 0700u);
  EXPECT_EQ(ModeOf(ConfigDir() + "/config.json"), 0600u);
}

TEST_F(HostContract, OnlyTheExactSingleWordIsAHandshake) {
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"SendMetadata", "extra"}, {"sendmetadata"}}) {
    support::TempDir dir;
    auto env = support::MinimalEnvironment(dir.path());
    env["VORERADADOZO_CONFIG_HOME"] = dir.Join("host");
    auto result = support::RunOrbitra(args, env);
    EXPECT_EQ(result.out.rfind("{\"Name\"", 0), std::string::npos) << args[0];
    EXPECT_EQ(support::ReadFile(dir.Join("host/config.json")), kZeroCoreDocument) << args[0];
  }
}

// A core file that cannot be read: the handshake reads no configuration of its own, a normal run
// stops before the plug-in runs and the directory in the way is left as it is.
TEST_F(HostContract, AnUnreadableCoreFileStopsANormalRunWithExitCode2) {
  ASSERT_EQ(::mkdir(ConfigDir().c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((ConfigDir() + "/config.json").c_str(), 0700), 0);
  auto handshake = Run({"SendMetadata"});
  EXPECT_EQ(handshake.exit_code, 0);
  EXPECT_EQ(handshake.out.rfind("{\"Name\":\"orbitra\"", 0), 0u);

  auto run = Run({"workspace", "list"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "configuration error: read " + ConfigDir() + "/config.json: Is a directory\n");
  struct stat st {};
  ASSERT_EQ(::stat((ConfigDir() + "/config.json").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

}  // namespace
