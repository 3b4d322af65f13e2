/*
 * Drives the start sequence with small plug-ins and a configuration directory of its own. One
 * plug-in records what Run receives, which shows whether a start was taken as a handshake or a
 * normal run; another throws bad_alloc to reach the out-of-memory exit.
 */
#include "runtime/plugin/plugin_shim.h"

#include <gtest/gtest.h>

#include <new>

#include "runtime/i18n/i18n.h"
#include "tests/support/host_config.h"

namespace runtime::plugin {
namespace {

class RecordingPlugin : public Plugin {
 public:
  PluginMetadata GetMetadata() override {
    PluginMetadata metadata;
    metadata.Name = "recorder";
    // A deliberately different version, so the handshake test can tell that the runtime's 0.3.0
    // replaced it.
    metadata.SDKVersion = {7, 7, 7};
    return metadata;
  }
  void Run(PluginContext& context, const std::vector<std::string>& args) override {
    runs.push_back(args);
    failed_text = i18n::T("FAILED");
    plugin_dir = context.PluginDirectory();
  }

  std::vector<std::vector<std::string>> runs;
  std::string failed_text;
  std::string plugin_dir;
};

class StartWithArgsTest : public ::testing::Test {
 protected:
  // The translator set by a normal run outlives the call, so it is put back to English before
  // another test can see German texts.
  void TearDown() override { i18n::SetT(i18n::Tfunc({"en_US"})); }

  // Must stay above `env_`, whose initialiser reads this directory's path.
  support::TempDir dir_;
  const platform::EnvSnapshot env_{{{"VORERADADOZO_CONFIG_HOME", dir_.path()}}};
  RecordingPlugin plugin_;
};

TEST_F(StartWithArgsTest, HandshakeReadsNoConfigurationAndDoesNotRun) {
  ::testing::internal::CaptureStdout();
  StartWithArgs(plugin_, env_, {"SendMetadata"});
  const std::string out = ::testing::internal::GetCapturedStdout();
  // Searching backwards from position 0 can only match at the start, so this is a prefix check.
  EXPECT_EQ(out.rfind(R"({"Name":"recorder",)", 0), 0u);
  EXPECT_NE(out.find(R"("SDKVersion":{"Major":0,"Minor":3,"Build":0})"), std::string::npos);
  EXPECT_TRUE(plugin_.runs.empty());
  EXPECT_FALSE(support::FileExists(dir_.Join("config.json")));
}

TEST_F(StartWithArgsTest, ANormalRunSpeaksTheHostLocale) {
  support::WriteFile(dir_.Join("config.json"), R"({"Locale":"de-DE"})");
  // A second argument makes this a normal run even though the first is the handshake word, and
  // both arguments reach Run untouched.
  StartWithArgs(plugin_, env_, {"SendMetadata", "extra"});
  ASSERT_EQ(plugin_.runs.size(), 1u);
  EXPECT_EQ(plugin_.runs[0], (std::vector<std::string>{"SendMetadata", "extra"}));
  EXPECT_EQ(plugin_.failed_text, "FEHLGESCHLAGEN");
  EXPECT_EQ(plugin_.plugin_dir, dir_.Join("plugins/recorder"));
}

// A plug-in whose metadata cannot be made for lack of memory.
class StarvedPlugin : public Plugin {
 public:
  PluginMetadata GetMetadata() override { throw std::bad_alloc(); }
  void Run(PluginContext&, const std::vector<std::string>&) override {}
};

TEST_F(StartWithArgsTest, RunningOutOfMemoryBeforeRunStopsWithExitCode2) {
  StarvedPlugin starved;
  // One argument list takes the handshake branch and the other the normal one; both call
  // GetMetadata inside the guarded block, so both must exit alike.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"SendMetadata"}, {"workspace", "list"}}) {
    EXPECT_EXIT(StartWithArgs(starved, env_, args), ::testing::ExitedWithCode(2),
                "^out of memory\n$")
        << args[0];
  }
}

TEST(ConfigurationFailure, RaisesWithThePrefix) {
  try {
    ConfigurationFailure(base::Error::New("open x: Permission denied"));
  } catch (const base::Raised& failure) {
    EXPECT_STREQ(failure.what(), "configuration error: open x: Permission denied");
  }
}

}  // namespace
}  // namespace runtime::plugin
