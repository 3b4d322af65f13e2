/*
 * Tests the colour decision, the start-up that applies it, the colour functions and the removal of
 * their sequences. The decision tests feed made-up environment snapshots, so the real environment
 * plays no part. Because the switch, the terminal flag, the host's preference and the cell width
 * are process-wide, tests that change them use the ColorState fixture, which puts them back
 * afterwards.
 */
#include "runtime/terminal/color.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/terminal/display_width.h"

namespace runtime::terminal {
namespace {

// Saves and restores the process-wide colour state; the host's preference goes back to none.
class ColorState : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_terminal_ = TerminalSupportsColors;
    saved_switch_ = ColorSwitch();
    saved_east_asian_ = EastAsianWidth();
  }
  void TearDown() override {
    TerminalSupportsColors = saved_terminal_;
    // The preference has no getter, so it cannot be saved; an empty string sets it to none, its
    // value at process start.
    SetUserAskedForColors("");
    SetColorSwitch(saved_switch_);
    SetEastAsianWidth(saved_east_asian_);
  }

 private:
  bool saved_terminal_ = false;
  bool saved_switch_ = false;
  bool saved_east_asian_ = false;
};

TEST_F(ColorState, EnvironmentThenHostPreferenceThenTerminalDecide) {
  struct Case {
    const char* current;  // VORERADADOZO_COLOR
    const char* older;    // SKELMAR_COLOR
    const char* user;     // the host's preference
    bool terminal;
    bool colors;
  };
  // The rows run down the order of precedence: first the environment against an opposing host
  // preference, then values that count as no preference, then the host alone, and last the
  // terminal. "TRUE" and "yes" are not recognised, so their rows follow the terminal column.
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
    std::vector<std::pair<std::string, std::string>> variables;
    // A null pointer leaves the variable out of the snapshot, while "" puts it in with an empty
    // value; the third row needs that difference.
    if (c.current != nullptr) variables.emplace_back("VORERADADOZO_COLOR", c.current);
    if (c.older != nullptr) variables.emplace_back("SKELMAR_COLOR", c.older);
    SetUserAskedForColors(c.user);
    // The flag is written directly, which lets the rows cover both terminal states whatever
    // standard output really is.
    TerminalSupportsColors = c.terminal;
    EXPECT_EQ(ColorsEnabled(platform::EnvSnapshot(variables)), c.colors)
        << (c.current ? c.current : "-") << " " << (c.older ? c.older : "-") << " " << c.user << " "
        << c.terminal;
  }
}

// Standard output is no terminal under the test runner, so the environment alone decides.
TEST_F(ColorState, StartUpDecidesColoursAndCellWidthsFromTheEnvironmentItIsGiven) {
  struct Case {
    platform::EnvSnapshot env;
    bool colors;
    bool east_asian;
  };
  // LC_ALL goes before LANG, so "C" with a Chinese LANG stays narrow. For EAST_ASIAN_WIDTH only
  // "1" means on, so "true" gives narrow cells even under zh_CN.
  const Case cases[] = {
      {platform::EnvSnapshot({{"VORERADADOZO_COLOR", "true"}, {"LANG", "ja_JP.UTF-8"}}), true,
       true},
      {platform::EnvSnapshot({{"SKELMAR_COLOR", "true"}, {"LC_ALL", "ko_KR"}}), true, true},
      {platform::EnvSnapshot({{"LC_ALL", "C"}, {"LANG", "zh_CN.UTF-8"}}), false, false},
      {platform::EnvSnapshot({{"VORERADADOZO_COLOR", "false"}, {"LANG", "de_DE.UTF-8"}}), false,
       false},
      // The display width's own setting decides over the locale; unset or empty, it does not.
      {platform::EnvSnapshot({{"EAST_ASIAN_WIDTH", "1"}, {"LANG", "C"}}), false, true},
      {platform::EnvSnapshot({{"EAST_ASIAN_WIDTH", "0"}, {"LANG", "ja_JP.UTF-8"}}), false, false},
      {platform::EnvSnapshot({{"EAST_ASIAN_WIDTH", "true"}, {"LC_ALL", "zh_CN"}}), false, false},
      {platform::EnvSnapshot({{"EAST_ASIAN_WIDTH", ""}, {"LANG", "ja_JP.UTF-8"}}), false, true},
      {platform::EnvSnapshot({{"EAST_ASIAN_WIDTH", ""}, {"LANG", "en_US.UTF-8"}}), false, false},
  };
  for (const Case& c : cases) {
    // Both settings start at the opposite of the expected result, so a row passes only if StartUp
    // really writes them.
    SetColorSwitch(!c.colors);
    SetEastAsianWidth(!c.east_asian);
    StartUp(c.env);
    const std::string row = testing::PrintToString(c.env.Entries());
    EXPECT_FALSE(TerminalSupportsColors);
    EXPECT_EQ(ColorSwitch(), c.colors) << row;
    EXPECT_EQ(EastAsianWidth(), c.east_asian) << row;
    // U+00A7 and U+03B1 are both in the ambiguous-width table, so they take one cell or two by the
    // setting StartUp has just made.
    EXPECT_EQ(StringWidth("\xC2\xA7"), c.east_asian ? 2 : 1) << row;
    EXPECT_EQ(StringWidth("\xCE\xB1"), c.east_asian ? 2 : 1) << row;  // alpha
  }
}

TEST_F(ColorState, InitColorSupportSetsTheSwitchFromTheEnvironmentItIsGiven) {
  // With no terminal and no host preference, only the environment can turn colours on, so the
  // empty snapshot below must turn the switch off again.
  TerminalSupportsColors = false;
  InitColorSupport(platform::EnvSnapshot({{"VORERADADOZO_COLOR", "true"}}));
  EXPECT_TRUE(ColorSwitch());
  InitColorSupport(platform::EnvSnapshot());
  EXPECT_FALSE(ColorSwitch());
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
  // Each function is called under both switch states, which shows that the switch is read at the
  // call and not remembered.
  for (const Case& c : cases) {
    SetColorSwitch(true);
    EXPECT_EQ(c.color("x"), c.wrapped);
    SetColorSwitch(false);
    EXPECT_EQ(c.color("x"), "x");
  }
  SetColorSwitch(true);
  // Empty text is not a special case: both sequences are still written around nothing.
  EXPECT_EQ(PromptColor(""), "\x1B[36;1m\x1B[0m");
}

TEST(Decolorize, RemovesColourAndEraseSequencesOnly) {
  EXPECT_EQ(Decolorize("\x1B[1mbold\x1B[0m \x1B[36;1mcyan\x1B[0m\x1B[K"), "bold cyan");
  // The pattern takes at most two digits in a number, so a three-digit one does not match and the
  // whole sequence stays.
  EXPECT_EQ(Decolorize("\x1B[123mkept"), "\x1B[123mkept");
  EXPECT_EQ(Decolorize("50% [x]"), "50% [x]");
}

}  // namespace
}  // namespace runtime::terminal
