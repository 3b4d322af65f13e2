#include "runtime/terminal/table.h"

#include <gtest/gtest.h>
#include <utf8proc.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/terminal/color.h"
#include "runtime/terminal/control_characters.h"
#include "runtime/terminal/display_width.h"

namespace runtime::terminal {
namespace {

// A cell as the printers make it from a service value.
std::string Value(std::string_view text) { return ReplaceControlCharacters(text); }

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = ColorSwitch();
    SetColorSwitch(false);
  }
  void TearDown() override { SetColorSwitch(saved_); }
  std::ostringstream out_;
  bool saved_ = false;
};

TEST_F(TableTest, EveryCellIsFollowedByThreeBlanksAndTheLastColumnHasNoFiller) {
  auto table = NewTable(out_, {"Name", "ID"});
  table->Add({"workspace-one", "abcdefg"});
  table->Print();
  EXPECT_EQ(out_.str(),
            "Name            ID   \n"
            "workspace-one   abcdefg   \n");
}

TEST_F(TableTest, LinesAreLaidOutFromDisplayWidth) {
  struct Case {
    const char* cell;
    const char* header_line;  // the header "H" padded to the cell's width
  };
  const Case cases[] = {
      {"日本", "H      x   \n"},        // wide characters count two cells each
      {"e\xCC\x81te", "H     x   \n"},  // a combining accent counts none
      // A value's escape sequence is shown, not obeyed: ESC becomes U+FFFD, one cell each.
      {"\x1B[31;1mred\x1B[0m", "H                x   \n"},
      {"a\tb\x7F", "H     x   \n"},  // a tab counts none, DEL is shown as U+FFFD
      {"abc", "H     x   \n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    auto table = NewTable(out, {"H", "x"});
    table->Add({Value(c.cell), "y"});
    table->Print();
    EXPECT_EQ(out.str().substr(0, out.str().find('\n') + 1), c.header_line) << c.cell;
  }
}

// As a service value a control character other than tab is shown as U+FFFD; a text of our own is
// written as it is, its control characters taking no cell.
TEST_F(TableTest, EveryAsciiCharacterTakesTheWidthTheDisplayRulesGiveIt) {
  for (int c = 1; c < 0x80; ++c) {
    if (c == '\n' || c == 0x1B) continue;  // a line break splits the cell; ESC starts a colour
    const std::string cell = "ab" + std::string(1, static_cast<char>(c));
    const bool control = (c < 0x20 && c != '\t') || c == 0x7F;
    const std::pair<std::string, std::string> forms[] = {
        {Value(cell), control ? "ab\xEF\xBF\xBD" : cell},
        {cell, cell},
    };
    for (const auto& [given, shown] : forms) {
      std::ostringstream out;
      auto table = NewTable(out, {"H", "x"});
      table->Add({given, "y"});
      table->Print();
      const size_t width = static_cast<size_t>(StringWidth(shown));
      EXPECT_EQ(out.str(), "H" + std::string(width - 1 + 3, ' ') + "x   \n" + shown + "   y   \n")
          << "character " << c;
    }
  }
}

// A reply cannot drive the user's terminal: escape sequences, NUL, carriage returns, DEL and C1
// controls in a service value are shown as U+FFFD; tab and line feed keep their meaning.
TEST_F(TableTest, ControlCharactersInValuesAreShownAsReplacementCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"\x1B]0;owned\x07x", "\xEF\xBF\xBD]0;owned\xEF\xBF\xBDx"},
      {"\x1B[2Jclear", "\xEF\xBF\xBD[2Jclear"},
      {std::string("a\0b", 3),
       "a\xEF\xBF\xBD"
       "b"},
      {"ok\rfake",
       "ok\xEF\xBF\xBD"
       "fake"},
      {"del\x7F", "del\xEF\xBF\xBD"},
      {"csi\xC2\x9B"
       "31m",
       "csi\xEF\xBF\xBD"
       "31m"},
      {"tab\tkept", "tab\tkept"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
  };
  for (const auto& [cell, shown] : cases) {
    std::ostringstream out;
    auto table = NewTable(out, {"A", "B"});
    table->Add({"k", Value(cell)});
    table->Print();
    EXPECT_EQ(out.str(), "A   B   \nk   " + shown + "   \n") << shown;
  }
}

// Colours a caller adds to a cell are written as they are and take no cell of the column's
// width; the same bytes from a service show as U+FFFD and count as shown.
TEST_F(TableTest, ColoursInACellAreKeptAndTakeNoWidth) {
  SetColorSwitch(true);
  const std::string coloured = WarningColor("ab");
  ASSERT_EQ(coloured, "\x1B[35;1mab\x1B[0m");
  const std::pair<std::string, std::string> cases[] = {
      {coloured,
       "\x1B[1mK\x1B[0m   \x1B[1mV\x1B[0m    \x1B[1mx\x1B[0m   \n"
       "\x1B[36;1mk\x1B[0m   \x1B[35;1mab\x1B[0m   y   \n"},
      {Value(coloured),
       "\x1B[1mK\x1B[0m   \x1B[1mV\x1B[0m               \x1B[1mx\x1B[0m   \n"
       "\x1B[36;1mk\x1B[0m   \xEF\xBF\xBD[35;1mab\xEF\xBF\xBD[0m   y   \n"},
  };
  for (const auto& [cell, printed] : cases) {
    std::ostringstream out;
    auto table = NewTable(out, {"K", "V", "x"});
    table->Add({"k", cell, "y"});
    table->Print();
    EXPECT_EQ(out.str(), printed);
  }
}

TEST_F(TableTest, MultiLineCellsSplitIntoLinesWithEmptyCellsBeside) {
  auto table = NewTable(out_, {"A", "B", "C"});
  table->Add({"x", "a\nb", "c\n"});
  table->Add({});
  table->Print();
  EXPECT_EQ(out_.str(),
            "A   B   C   \n"
            "x   a   c   \n"
            "    b      \n");
}

TEST_F(TableTest, ColouredFirstCellsAndHeadersKeepTheirAlignment) {
  SetColorSwitch(true);
  auto table = NewTable(out_, {"ID", "V"});
  table->Add({"long-id", "1"});
  table->Add({"", "2\n3"});
  table->Print();
  EXPECT_EQ(out_.str(),
            "\x1B[1mID\x1B[0m        \x1B[1mV\x1B[0m   \n"
            "\x1B[36;1mlong-id\x1B[0m   1   \n"
            "\x1B[36;1m\x1B[0m          2   \n"
            "\x1B[36;1m\x1B[0m          3   \n");
}

TEST_F(TableTest, HeaderIsWrittenOnceAndLaterRowsMayWidenTheirColumn) {
  auto table = NewTable(out_, {"K", "V"});
  table->Print();
  EXPECT_EQ(out_.str(), "K   V   \n");
  table->Print();
  EXPECT_EQ(out_.str(), "K   V   \n");
  table->Add({"a", "1"});
  table->Print();
  table->Add({"wider", "2"});
  table->Print();
  EXPECT_EQ(out_.str(),
            "K   V   \n"
            "a   1   \n"
            "wider   2   \n");
}

TEST_F(TableTest, ShortAndLongRows) {
  auto table = NewTable(out_, {"A", "B", "C"});
  table->Add({"aaaa"});                  // fewer cells: its own cells only, filler kept
  table->Add({"a", "b", "c", "extra"});  // more cells: the surplus gets no filler
  table->Print();
  EXPECT_EQ(out_.str(),
            "A      B   C   \n"
            "aaaa   \n"
            "a      b   c   extra   \n");
}

TEST_F(TableTest, NoHeadersGiveAnEmptyHeaderLine) {
  auto table = NewTable(out_, {});
  table->Print();
  EXPECT_EQ(out_.str(), "\n");
}

// Plain cells are measured eight bytes at a time; a byte that is not printable ASCII, wherever it
// stands, sends the cell to the general path and gives the width the display rules give it, as a
// service value (control characters shown as U+FFFD) and as a text of our own (written as given).
TEST_F(TableTest, CellsOfEveryLengthAreMeasuredAsTheDisplayRulesSay) {
  const std::pair<std::string, std::string> specials[] = {
      {"", ""},
      {" ", " "},
      {"~", "~"},
      {"\t", "\t"},
      {"\x01", "\xEF\xBF\xBD"},
      {"\x1F", "\xEF\xBF\xBD"},
      {"\x7F", "\xEF\xBF\xBD"},
      {"\xC2\x85", "\xEF\xBF\xBD"},  // a C1 control
      {"\xC2\xA0", "\xC2\xA0"},      // no-break space
      {"\xC3\xA9", "\xC3\xA9"},
      {"\xCC\x81", "\xCC\x81"},  // a combining accent
      {"\xE6\x97\xA5", "\xE6\x97\xA5"},
      {"\xFF", "\xFF"},
  };
  for (size_t length = 0; length <= 19; ++length) {
    for (size_t at = 0; at <= length; ++at) {
      for (const auto& [special, shown_special] : specials) {
        const std::string plain(length, 'a');
        const std::string cell = plain.substr(0, at) + special + plain.substr(at);
        const std::string value = plain.substr(0, at) + shown_special + plain.substr(at);
        for (const auto& [given, shown] : {std::pair{Value(cell), value}, std::pair{cell, cell}}) {
          std::ostringstream out;
          auto table = NewTable(out, {"", "x"});
          table->Add({given, "y"});
          table->Print();
          const size_t width = static_cast<size_t>(StringWidth(shown));
          EXPECT_EQ(out.str(),
                    std::string(width + 3, ' ') + "x   \n" + shown + std::string(3, ' ') + "y   \n")
              << "length " << length << " at " << at << " " << shown;
        }
      }
    }
  }
}

// Lines made before and added at once print as the same rows added one by one: their widths
// count for the whole table, however many blocks their texts fill.
TEST_F(TableTest, LinesAddedAtOnceLineUpWithRowsAddedOneByOne) {
  const std::vector<std::vector<std::string>> rows = {
      {"a", "one"},         {"b\nc", "two"}, {"", ""}, {"\xE6\x97\xA5\xE6\x9C\xAC", "\x1B[31mred"},
      {"d", "e", "beyond"},
  };
  // A text longer than any block, in the middle of the second part.
  const std::vector<std::string> long_row = {"long", std::string(300000, 'w')};
  std::ostringstream one_by_one;
  {
    auto table = NewTable(one_by_one, {"K", "V"});
    for (int i = 0; i < 200; ++i) {
      for (const auto& row : rows) table->Add(row);
      if (i == 150) table->Add(long_row);
    }
    table->Print();
  }
  std::ostringstream at_once;
  {
    auto table = NewTable(at_once, {"K", "V"});
    TableLines first;
    TableLines second;
    first.Reserve(10, 2);
    for (int i = 0; i < 200; ++i) {
      for (const auto& row : rows) (i < 120 ? first : second).Add(row);
      if (i == 150) second.Add(long_row);
    }
    EXPECT_EQ(first.size(), 120 * 6U);
    first.Append(std::move(second));
    table->AddLines(std::move(first));
    table->Print();
  }
  EXPECT_EQ(at_once.str(), one_by_one.str());
  EXPECT_NE(at_once.str().find("\nlong   " + long_row[1] + "   \n"), std::string::npos);
}

TEST(StringWidth, EastAsianSettingWidensAmbiguousAndPrivateUseCharacters) {
  struct Case {
    const char* text;
    int western;
    int east_asian;
  };
  const Case cases[] = {
      {"abc", 3, 3},          {"한국어", 6, 6}, {"\xC2\xA7", 1, 2},  // section sign, ambiguous
      {"\xCE\xB1", 1, 2},                                            // Greek alpha, ambiguous
      {"\xEE\x80\x80", 1, 2},                                        // private use
      {"\x07", 0, 0},                                                // control
      {"\xFF", 1, 1},                                                // a stray byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringWidth(c.text, false), c.western) << c.text;
    EXPECT_EQ(StringWidth(c.text, true), c.east_asian) << c.text;
  }
}

TEST(EastAsianLocale, TheLanguageOfTheSystemLocaleDecides) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> variables;
    bool east_asian;
  };
  const Case cases[] = {
      {{{"LANG", "ja_JP.UTF-8"}}, true},
      {{{"LC_MESSAGES", "ko_KR"}}, true},
      {{{"LC_ALL", "zh_TW@x"}, {"LANG", "en_US"}}, true},
      {{{"LC_ALL", "C"}, {"LANG", "ja_JP.UTF-8"}}, false},
      {{{"LANG", "jam_JM"}}, false},
      {{{"LANG", "en_US.UTF-8"}}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EastAsianLocale(platform::EnvSnapshot(c.variables)), c.east_asian)
        << (c.variables.empty() ? "" : c.variables.front().second);
  }
}

// Runs of printable ASCII, however long, count a cell a byte up to the first other character.
TEST(StringWidth, RunsOfAsciiAroundOtherCharacters) {
  struct Case {
    std::string text;
    int width;
  };
  const Case cases[] = {
      {"abcdefghij\xE6\x97\xA5\xE6\x9C\xAC"
       "klmnopqrstu",
       10 + 4 + 11},
      {"12345678\x07"
       "12345678",
       16},
      {"1234567\x7F"
       "12345678\x1B",
       15},
      {"\xCC\x81" + std::string(17, 'a'), 17},
      {std::string(16, 'a') + "\xC3\xB1" + std::string(7, 'b') + "\xFF", 16 + 1 + 7 + 1},
      {std::string(8, ' ') + "\t", 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringWidth(c.text, false), c.width) << c.text;
    EXPECT_EQ(StringWidth(c.text, true), c.width) << c.text;
  }
}

// ASCII is counted without decoding: a control character takes no cell, any other character
// the width the character tables give it, in every locale.
TEST(StringWidth, AsciiTakesTheWidthOfTheCharacterTables) {
  for (int c = 0; c < 0x80; ++c) {
    const int want = utf8proc_category(c) == UTF8PROC_CATEGORY_CC ? 0 : utf8proc_charwidth(c);
    const std::string text(1, static_cast<char>(c));
    EXPECT_EQ(StringWidth(text, false), want) << "character " << c;
    EXPECT_EQ(StringWidth(text, true), want) << "character " << c;
    EXPECT_EQ(StringWidth("\xC3\xA9" + text + "\xC3\xA9", false), want + 2) << "character " << c;
  }
}

}  // namespace
}  // namespace runtime::terminal
