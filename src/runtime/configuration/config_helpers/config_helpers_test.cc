/*
 * Checks which directory ConfigDir picks for a given environment and disk state, and where the
 * derived paths land. Each case builds its own temporary directory and an explicit variable list,
 * so the variables of the machine running the tests are not passed in. The placeholder "@" is
 * replaced in both the inputs and the expected answer, which lets the case table be written before
 * the directory's name is known.
 */
#include "runtime/configuration/config_helpers/config_helpers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/host_config.h"

namespace runtime::configuration::config_helpers {
namespace {

using platform::EnvSnapshot;

// Exactly the given variables, with "@" in a value standing for the temporary directory.
platform::EnvSnapshot Environment(const std::map<std::string, std::string>& values,
                                  const std::string& root) {
  std::vector<std::pair<std::string, std::string>> variables;
  for (const auto& [name, value] : values) {
    std::string expanded = value;
    // Replaces the first "@" only, so a value can mention the temporary directory once.
    if (auto at = expanded.find('@'); at != std::string::npos) expanded.replace(at, 1, root);
    variables.emplace_back(name, std::move(expanded));
  }
  return platform::EnvSnapshot(variables);
}

struct DirCase {
  const char* name;
  std::map<std::string, std::string> env;
  std::vector<std::string> existing;  // directories created under the temporary directory first
  std::string expected;               // "@" stands for the temporary directory
};

class ConfigDirRules : public ::testing::TestWithParam<DirCase> {};

TEST_P(ConfigDirRules, PickTheDirectory) {
  support::TempDir root;
  // A directory is brought into being by writing a file inside it. This has to come before
  // ConfigDir is called, because that call tests for the newer directory on disk.
  for (const auto& dir : GetParam().existing) support::WriteFile(root.Join(dir) + "/keep", "");
  const platform::EnvSnapshot env = Environment(GetParam().env, root.path());
  std::string expected = GetParam().expected;
  if (auto at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, root.path());
  EXPECT_EQ(ConfigDir(env), expected);
}

// The cases trace the precedence. An empty variable counts as unset, so SKELMAR_HOME takes over
// from an empty VORERADADOZO_HOME. HOMEDRIVE and HOMEPATH are concatenated, "@" and "/p" giving
// "@/p", and they win over HOME, as does USERPROFILE.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigDirRules,
    ::testing::Values(
        DirCase{"ConfigHomeVerbatim",
                {{"VORERADADOZO_CONFIG_HOME", "@/x//y"}, {"VORERADADOZO_HOME", "@"}},
                {},
                "@/x//y"},
        DirCase{"OlderNameWhenNewerMissing", {{"VORERADADOZO_HOME", "@"}}, {}, "@/.skelmar"},
        DirCase{"NewerNameOnceItExists",
                {{"VORERADADOZO_HOME", "@"}},
                {".voreradadozo"},
                "@/.voreradadozo"},
        DirCase{"OlderHomeVariable",
                {{"VORERADADOZO_HOME", ""}, {"SKELMAR_HOME", "@/h"}},
                {},
                "@/h/.skelmar"},
        DirCase{"DriveAndPath",
                {{"HOMEDRIVE", "@"}, {"HOMEPATH", "/p"}, {"HOME", "/ignored"}},
                {},
                "@/p/.skelmar"},
        DirCase{"DriveAlone", {{"HOMEDRIVE", "@"}, {"HOMEPATH", ""}}, {}, "@/.skelmar"},
        DirCase{"UserProfile", {{"USERPROFILE", "@/u"}, {"HOME", "/ignored"}}, {}, "@/u/.skelmar"},
        DirCase{"LinuxHome", {{"HOME", "@/home"}}, {}, "@/home/.skelmar"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigPaths, FilesSitInTheConfigDirectory) {
  support::TempDir root;
  // The trailing slash is deliberate: ConfigDir hands back "@/c/" unchanged, and the joins must
  // still yield "/c/config.json" with a single slash.
  const platform::EnvSnapshot env =
      Environment({{"VORERADADOZO_CONFIG_HOME", "@/c/"}}, root.path());
  EXPECT_EQ(ConfigFilePath(env), root.path() + "/c/config.json");
  EXPECT_EQ(CFConfigFilePath(env), root.path() + "/c/.cf/config.json");
  EXPECT_EQ(PluginDir(env, "orbitra"), root.path() + "/c/plugins/orbitra");
}

}  // namespace
}  // namespace runtime::configuration::config_helpers
