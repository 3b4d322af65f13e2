// The plug-in's side of the host contract, seen as the host sees it: the metadata handshake on
// standard output, and the host configuration files that a normal run reads and creates.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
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

// A configuration file that cannot be decoded is named: the core file stops the start, the Cloud
// Foundry file (read inside the run, for a user not logged in through the core file) stops the run.
TEST_F(HostContract, AConfigurationFileThatCannotBeDecodedIsNamedInTheError) {
  struct Row {
    std::string file, content, out, err;
    int exit_code;
  };
  const std::string core = ConfigDir() + "/config.json";
  const std::string cf = ConfigDir() + "/.cf/config.json";
  const Row rows[] = {
      {"config.json", "", "", "configuration error: " + core + ": unexpected end of input\n", 2},
      {".cf/config.json",
       "{\"ConfigVersion\":", "configuration error: " + cf + ": unexpected end of input\n", "", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    support::WriteFile(core, "{}");
    std::remove(cf.c_str());
    support::WriteFile(ConfigDir() + "/" + row.file, row.content);
    auto run = Run({"workspace", "list"});
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(run.exit_code, row.exit_code);
    EXPECT_EQ(support::ReadFile(ConfigDir() + "/" + row.file), row.content);
  }
}

// A FIFO, a device or a huge file in the place of a configuration file never holds a start: the
// handshake answers as always (its locale read ignores the host's files), a normal run stops with
// a configuration error and the file is left as it is.
TEST_F(HostContract, ConfigurationFilesThatAreNotRegularOrTooLargeAreRefusedAtOnce) {
  struct Row {
    const char* name;
    std::string file;
    std::function<void(const std::string& path)> make;
    std::string reason;
    bool during_run;  // the Cloud Foundry file is read by the run itself
  };
  const Row rows[] = {
      {"a FIFO as the core file", "config.json",
       [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       "not a regular file", false},
      {"the core file a link to /dev/zero", "config.json",
       [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); },
       "not a regular file", false},
      {"a sparse core file of 3 GiB", "config.json",
       [](const std::string& path) {
         support::WriteFile(path, "{");
         ASSERT_EQ(::truncate(path.c_str(), off_t{3} << 30), 0);
       },
       "larger than 64 MiB", false},
      {"a FIFO as the Cloud Foundry file", ".cf/config.json",
       [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       "not a regular file", true},
  };
  const std::string metadata =
      support::ReadFile(std::string(ORBITRA_SOURCE_DIR) + "/tests/e2e/plugin_metadata.json");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    support::TempDir dir;
    const std::string config_dir = dir.Join("host");
    support::WriteFile(config_dir + "/config.json", "{}");
    ::mkdir((config_dir + "/.cf").c_str(), 0700);
    const std::string path = config_dir + "/" + row.file;
    std::remove(path.c_str());
    row.make(path);
    struct stat before {};
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);
    support::RunOptions options;
    options.env = support::MinimalEnvironment(dir.path());
    options.env["VORERADADOZO_CONFIG_HOME"] = config_dir;
    options.time_limit = std::chrono::seconds(20);

    options.args = {"SendMetadata"};
    auto handshake = support::RunProcess(options);
    ASSERT_FALSE(handshake.timed_out);
    EXPECT_EQ(handshake.exit_code, 0);
    EXPECT_EQ(handshake.err, "");
    EXPECT_EQ(handshake.out, metadata);

    options.args = {"workspace", "list"};
    auto run = support::RunProcess(options);
    ASSERT_FALSE(run.timed_out);
    const std::string text = "configuration error: read " + path + ": " + row.reason + "\n";
    EXPECT_EQ(run.out, row.during_run ? text : "");
    EXPECT_EQ(run.err, row.during_run ? "" : text);
    EXPECT_EQ(run.exit_code, row.during_run ? 1 : 2);
    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
  }
}

}  // namespace
