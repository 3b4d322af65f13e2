#include "runtime/terminal/color.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace runtime::terminal {
namespace {

// Saves and restores the process-wide colour state and the two colour variables.
class ColorState : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_terminal_ = TerminalSupportsColors;
    saved_user_ = UserAskedForColors;
    saved_switch_ = ColorSwitch();
    for (const char* name : {"VORERADADOZO_COLOR", "SKELMAR_COLOR"}) {
      const char* v = std::getenv(name);
      saved_env_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  void TearDown() override {
    TerminalSupportsColors = saved_terminal_;
    UserAskedForColors = saved_user_;
    SetColorSwitch(saved_switch_);
    for (const auto& [name, value] : saved_env_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  static void SetEnv(const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }

 private:
  bool saved_terminal_ = false;
  std::string saved_user_;
  bool saved_switch_ = false;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_env_;
};

TEST_F(ColorState, EnvironmentThenHostPreferenceThenTerminalDecide) {
  struct Case {
    const char* current;  // VORERADADOZO_COLOR
    const char* older;    // SKELMAR_COLOR
    const char* user;     // the host's preference
    bool terminal;
    bool colors;
  };
  const Case cases[] = {
      {"false", nullptr, "true", true, false},
      {"true", nullptr, "false", false, true},
      {"", "false", "true", true, false},  // an empty current name falls through to the older
      {nullptr, "true", "", false, true},
      {"TRUE", nullptr, "", false, false},  // no preference: the terminal decides
      {"TRUE", nullptr, "", true, true},
      {nullptr, nullptr, "false", true, false},
      {nullptr, nullptr, "true", false, true},
      {nullptr, nullptr, "", false, false},
      {nullptr, nullptr, "yes", true, true},
  };
  for (const Case& c : cases) {
    SetEnv("VORERADADOZO_COLOR", c.current);
    SetEnv("SKELMAR_COLOR", c.older);
    UserAskedForColors = c.user;
    TerminalSupportsColors = c.terminal;
    EXPECT_EQ(ColorsEnabled(), c.colors)
        << (c.current ? c.current : "-") << " " << (c.older ? c.older : "-") << " " << c.user << " "
        << c.terminal;
  }
}

TEST_F(ColorState, ColourFunctionsWrapInTheirAttributesOnlyWhenSwitchedOn) {
  struct Case {
    std::string (*color)(std::string_view);
    const char* wrapped;
  };
  const Case cases[] = {
      {HeaderColor, "\x1B[1mx\x1B[0m"},     {CommandColor, "\x1B[33;1mx\x1B[0m"},
      {FailureColor, "\x1B[31;1mx\x1B[0m"}, {SuccessColor, "\x1B[32;1mx\x1B[0m"},
      {PromptColor, "\x1B[36;1mx\x1B[0m"},  {TableContentHeaderColor, "\x1B[36;1mx\x1B[0m"},
      {WarningColor, "\x1B[35;1mx\x1B[0m"},
  };
  for (const Case& c : cases) {
    SetColorSwitch(true);
    EXPECT_EQ(c.color("x"), c.wrapped);
    SetColorSwitch(false);
    EXPECT_EQ(c.color("x"), "x");
  }
  SetColorSwitch(true);
  EXPECT_EQ(PromptColor(""), "\x1B[36;1m\x1B[0m");
}

TEST(Decolorize, RemovesColourAndEraseSequencesOnly) {
  EXPECT_EQ(Decolorize("\x1B[1mbold\x1B[0m \x1B[36;1mcyan\x1B[0m\x1B[K"), "bold cyan");
  EXPECT_EQ(Decolorize("\x1B[123mkept"), "\x1B[123mkept");
  EXPECT_EQ(Decolorize("50% [x]"), "50% [x]");
}

}  // namespace
}  // namespace runtime::terminal
