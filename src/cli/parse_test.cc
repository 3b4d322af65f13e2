/*
 * Runs ParseFlags over a table of command lines and compares the error text, the values of the
 * given options and the leftover words. One fixed option list and one parameterized test body
 * serve all rows, so a new behaviour is covered by adding a row. Failing command lines are checked
 * as fully as good ones, because a failed parse also returns the values and words read so far.
 */
#include "cli/parse.h"

#include <gtest/gtest.h>

#include <map>

namespace cli {
namespace {

// The list mixes the name shapes the rows rely on: short names of several letters, a blank before
// a comma, a switch without a short name. Being a function-local static, it is built once, so the
// reference stays valid and an index means the same option in each call.
const std::vector<Flag>& TestFlags() {
  static const std::vector<Flag> flags = {
      StringFlag("id, i", "id"),
      StringFlag("command-options, co", "options"),
      StringFlag("command-object-id, cid", "object"),
      StringFlag("scheme , s", "scheme"),
      IntFlag("limit, l", "limit", -1),
      BoolFlag("force, f", "force"),
      BoolFlag("no-prompt", "no prompt"),
      StringSliceFlag("target, t", "target"),
  };
  return flags;
}

struct ParseCase {
  // Becomes part of the test's name, so it has to be unique and made of letters and digits.
  const char* name;
  std::vector<std::string> args;
  std::string error;                                      // empty: parses
  std::map<std::string, std::vector<std::string>> given;  // long name -> every value
  std::vector<std::string> rest;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase; without it a failure would print the struct's raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseFlagsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseFlagsTest, ReadsOptionsAsTheCommandLineGivesThem) {
  const ParseCase& c = GetParam();
  base::Result<ParsedFlags> parsed = ParseFlags(TestFlags(), c.args);
  // The error is read after a good parse too, and its message must then be empty.
  EXPECT_EQ(parsed.error().Message(), c.error);
  std::map<std::string, std::vector<std::string>> given;
  for (std::size_t i = 0; i < TestFlags().size(); ++i) {
    // States are matched to options by index and filed under the long name, so "-cid" lands on
    // "command-object-id". Options not given are left out, and one set by mistake adds a key and
    // fails the comparison.
    if (parsed->states[i].set) given[TestFlags()[i].LongName()] = parsed->states[i].values;
  }
  EXPECT_EQ(given, c.given);
  EXPECT_EQ(parsed->rest, c.rest);
}

// Some rows differ in a single rule: "--force false" leaves "false" as a positional word, while
// "--id --force" uses up the second word as the id. An unknown option does not use up the word
// after it, so "--verbose --id X" leaves "--id" and "X". LastScalarWins expects both texts, since
// ParseFlags keeps each occurrence.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseFlagsTest,
    ::testing::Values(
        ParseCase{"TwoDashes", {"--id", "x"}, "", {{"id", {"x"}}}, {}},
        ParseCase{"OneDashLongName", {"-id", "x"}, "", {{"id", {"x"}}}, {}},
        ParseCase{
            "ShortNameOfSeveralLetters", {"-cid", "x"}, "", {{"command-object-id", {"x"}}}, {}},
        ParseCase{"ShortNameWithTwoDashes", {"--i", "x"}, "", {{"id", {"x"}}}, {}},
        ParseCase{"BlanksAroundTheCommaAreTrimmed", {"-s", "byok"}, "", {{"scheme", {"byok"}}}, {}},
        ParseCase{"NameEqualsValue", {"--id=a=b"}, "", {{"id", {"a=b"}}}, {}},
        ParseCase{"EmptyValueCountsAsGiven", {"--id="}, "", {{"id", {""}}}, {}},
        ParseCase{"ValueStartingWithDashIsTaken",
                  {"--command-options", "-lock=false"},
                  "",
                  {{"command-options", {"-lock=false"}}},
                  {}},
        ParseCase{"ValueThatLooksLikeAnOption", {"--id", "--force"}, "", {{"id", {"--force"}}}, {}},
        ParseCase{"LastScalarWins", {"--id", "a", "-i", "b"}, "", {{"id", {"a", "b"}}}, {}},
        ParseCase{"RepeatableCollects",
                  {"-t", "a", "--target", "b c", "--target=d"},
                  "",
                  {{"target", {"a", "b c", "d"}}},
                  {}},
        ParseCase{"SwitchNeverTakesTheNextWord",
                  {"--force", "false"},
                  "",
                  {{"force", {"true"}}},
                  {"false"}},
        ParseCase{"SwitchWithValue",
                  {"--force=false", "--no-prompt=1"},
                  "",
                  {{"force", {"false"}}, {"no-prompt", {"true"}}},
                  {}},
        ParseCase{"IntegerValue", {"--limit", "-5"}, "", {{"limit", {"-5"}}}, {}},
        ParseCase{"StopsAtTheFirstWord",
                  {"--id", "x", "word", "--force"},
                  "",
                  {{"id", {"x"}}},
                  {"word", "--force"}},
        ParseCase{"DoubleDashEndsOptions", {"--", "--force"}, "", {}, {"--force"}},
        ParseCase{"SingleDashIsAWord", {"-", "--force"}, "", {}, {"-", "--force"}},
        ParseCase{"MissingValueAtTheEnd",
                  {"--force", "--limit"},
                  "option needs a value: --limit",
                  {{"force", {"true"}}},
                  {}},
        ParseCase{"UnknownOption",
                  {"--verbose", "--id", "X"},
                  "unknown option: --verbose",
                  {},
                  {"--id", "X"}},
        ParseCase{"NoPrefixMatching", {"--tar", "x"}, "unknown option: --tar", {}, {"x"}},
        ParseCase{"NoBundling", {"-fi", "x"}, "unknown option: -fi", {}, {"x"}},
        ParseCase{"BadNumber",
                  {"--limit", "ten", "next"},
                  "invalid value \"ten\" for option --limit: not an integer",
                  {},
                  {"next"}},
        ParseCase{"NumberOutOfRange",
                  {"--limit=99999999999999999999"},
                  "invalid value \"99999999999999999999\" for option --limit=99999999999999999999: "
                  "not an integer",
                  {},
                  {}},
        ParseCase{"BadSwitchValue",
                  {"--force=maybe"},
                  "invalid value \"maybe\" for option --force=maybe: not a boolean",
                  {},
                  {}},
        ParseCase{"ThreeDashes", {"---id", "x"}, "bad option syntax: ---id", {}, {"x"}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

}  // namespace
}  // namespace cli
