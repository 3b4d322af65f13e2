/*
 * Checks name precedence, writing and the version text against the real process environment. The
 * variables are shared by all tests in the process, so each test removes what it set, and the
 * configuration directory's own value is restored.
 */
#include "runtime/env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "runtime/version.h"

namespace runtime {
namespace {

struct EnvCase {
  // A pointer, so that a case can tell an unset variable from one set to "".
  const char* current;  // nullptr: unset
  const char* older;
  const char* expected;
};

class EnvTraceGet : public ::testing::TestWithParam<EnvCase> {};

void SetOrUnset(const char* name, const char* value) {
  if (value == nullptr) {
    ::unsetenv(name);
  } else {
    ::setenv(name, value, 1);
  }
}

TEST_P(EnvTraceGet, FirstNonEmptyNameWins) {
  SetOrUnset("VORERADADOZO_TRACE", GetParam().current);
  SetOrUnset("SKELMAR_TRACE", GetParam().older);
  // EXPECT and not ASSERT, so the variables below are removed even after a mismatch.
  EXPECT_EQ(EnvTrace.Get(), GetParam().expected);
  ::unsetenv("VORERADADOZO_TRACE");
  ::unsetenv("SKELMAR_TRACE");
}

INSTANTIATE_TEST_SUITE_P(Cases, EnvTraceGet,
                         ::testing::Values(EnvCase{nullptr, nullptr, ""},
                                           EnvCase{"", "true", "true"},
                                           EnvCase{nullptr, "true", "true"}, EnvCase{"a", "b", "a"},
                                           EnvCase{"", "", ""}));

TEST(Env, ConfigDirHasNoOlderName) {
  // The run's own configuration directory, if it has one, is put back afterwards.
  const char* own = std::getenv("VORERADADOZO_CONFIG_HOME");
  // Copied before the unsetenv, after which the pointer from getenv may no longer be valid.
  const std::optional<std::string> saved = own ? std::optional<std::string>(own) : std::nullopt;
  ::unsetenv("VORERADADOZO_CONFIG_HOME");
  ::setenv("SKELMAR_CONFIG_HOME", "/old", 1);
  EXPECT_EQ(EnvConfigDir.Get(), "");
  EXPECT_EQ(EnvConfigDir.names(), std::vector<std::string>{"VORERADADOZO_CONFIG_HOME"});
  ::unsetenv("SKELMAR_CONFIG_HOME");
  if (saved) ::setenv("VORERADADOZO_CONFIG_HOME", saved->c_str(), 1);
}

TEST(Env, SetSetsEveryName) {
  ASSERT_TRUE(EnvCLIName.Set("sk").ok());
  EXPECT_STREQ(std::getenv("VORERADADOZO_CLI"), "sk");
  EXPECT_STREQ(std::getenv("SKELMAR_CLI"), "sk");
  ::unsetenv("VORERADADOZO_CLI");
  ::unsetenv("SKELMAR_CLI");
}

TEST(Version, TextFormIsEmptyOnlyForZero) {
  EXPECT_EQ(Version.String(), "0.3.0");
  // The parentheses keep the macro from splitting its arguments at the commas in the braces. Two
  // zero parts do not make a version empty: 1.0.0 is printed in full.
  EXPECT_EQ((VersionType{0, 0, 0}).String(), "");
  EXPECT_EQ((VersionType{1, 0, 0}).String(), "1.0.0");
}

}  // namespace
}  // namespace runtime
