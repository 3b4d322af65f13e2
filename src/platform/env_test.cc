#include "platform/env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

using Variables = std::vector<std::pair<std::string, std::string>>;

// An environment and what a rule reads from it.
struct Case {
  Variables variables;
  const char* expected;
};

TEST(EnvSnapshot, TheFirstNameSetNonEmptyWins) {
  const Case cases[] = {
      {{}, ""},
      {{{"VORERADADOZO_TRACE", ""}, {"SKELMAR_TRACE", "true"}}, "true"},
      {{{"SKELMAR_TRACE", "true"}}, "true"},
      {{{"SKELMAR_TRACE", "b"}, {"VORERADADOZO_TRACE", "a"}}, "a"},
      {{{"VORERADADOZO_TRACE", ""}, {"SKELMAR_TRACE", ""}}, ""},
      // A name that only begins another one is not that one.
      {{{"VORERADADOZO_TRACEX", "x"}, {"VORERADADOZO_TRAC", "y"}}, ""},
      // Of two entries of one name the first counts, as getenv finds it.
      {{{"VORERADADOZO_TRACE", "first"}, {"VORERADADOZO_TRACE", "second"}}, "first"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EnvSnapshot(c.variables).Get(EnvTrace), c.expected)
        << testing::PrintToString(c.variables);
  }
}

TEST(EnvSnapshot, ConfigDirHasNoOlderName) {
  const EnvSnapshot env({{"SKELMAR_CONFIG_HOME", "/old"}});
  EXPECT_EQ(env.Get(EnvConfigDir), "");
  EXPECT_EQ(EnvConfigDir.names(), std::vector<std::string>{"VORERADADOZO_CONFIG_HOME"});
}

TEST(EnvSnapshot, EntriesKeepTheirOrderAndCopiesShareThem) {
  EnvSnapshot copy;
  {
    const EnvSnapshot env({{"B", "2"}, {"A", "1=1"}, {"E", ""}});
    copy = env;
  }
  EXPECT_EQ(copy.Entries(), (std::vector<std::string>{"B=2", "A=1=1", "E="}));
  EXPECT_EQ(copy.Get(Env("A")), "1=1");
}

// The process's snapshot is taken once: what is set afterwards reaches the environment (for a
// child process) and not the snapshot.
TEST(EnvSnapshot, TheProcessSnapshotIsTakenOnceAndSetWritesEveryName) {
  const EnvSnapshot& before = ProcessEnv();
  ASSERT_TRUE(EnvCLIName.Set("set-after-the-snapshot").ok());
  EXPECT_STREQ(std::getenv("VORERADADOZO_CLI"), "set-after-the-snapshot");
  EXPECT_STREQ(std::getenv("SKELMAR_CLI"), "set-after-the-snapshot");
  EXPECT_EQ(&ProcessEnv(), &before);
  EXPECT_NE(before.Get(EnvCLIName), "set-after-the-snapshot");
  EXPECT_EQ(EnvSnapshot::OfProcess().Get(EnvCLIName), "set-after-the-snapshot");
  ::unsetenv("VORERADADOZO_CLI");
  ::unsetenv("SKELMAR_CLI");
}

TEST(SystemLocale, TheFirstLocaleVariableDecidesWithoutCodesetOrModifier) {
  const Case cases[] = {
      {{}, ""},
      {{{"LANG", "ja_JP.UTF-8"}}, "ja_JP"},
      {{{"LC_ALL", "C"}, {"LANG", "ja_JP.UTF-8"}}, ""},
      {{{"LC_MESSAGES", "de_DE@euro"}, {"LANG", "fr_FR"}}, "de_DE"},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "POSIX"}, {"LANG", "fr_FR"}}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemLocale(EnvSnapshot(c.variables)), c.expected)
        << testing::PrintToString(c.variables);
  }
}

}  // namespace
}  // namespace platform
