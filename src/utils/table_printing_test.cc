#include "utils/table_printing.h"

#include <gtest/gtest.h>
#include <utf8proc.h>

#include <string>
#include <vector>

#include "runtime/terminal/color.h"
#include "utils/printer_test_ui.h"

namespace utils {
namespace {

using testing::Lines;
using testing::PrinterTest;

TEST(CutDescriptionTest, CutsAfterFortyBytesOnACharacterBoundary) {
  const std::string forty(40, 'a');
  struct Case {
    std::string in, want;
  } cases[] = {
      {"", ""},
      {forty, forty},
      {forty + "b", forty + "..."},
      // "中" takes bytes 39 to 41: it is left out whole, never cut through.
      {std::string(38, 'a') + "中文", std::string(38, 'a') + "..."},
      {std::string(37, 'a') + "中文", std::string(37, 'a') + "中..."},
      // Twenty characters of three bytes each: thirteen fit into 40 bytes.
      {"一二三四五六七八九十一二三四五六七八九十", "一二三四五六七八九十一二三..."},
      // An invalid byte stands for itself.
      {std::string(39, 'a') + "\xFF\xFF", std::string(39, 'a') + "\xFF..."},
  };
  for (const Case& c : cases) EXPECT_EQ(CutDescription(c.in), c.want) << c.in;
}

TEST(TitleCaseTest, UpperCasesTheFirstCharacterOfEveryWord) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {"active", "Active"},
      {"in_progress", "In_progress"},
      {"ACTIVE", "ACTIVE"},
      {"false", "False"},
      {"", ""},
      {"hello world-foo.bar", "Hello World-Foo.Bar"},
      {"a1b 2c", "A1b 2c"},
      {"über straße", "Über Straße"},
      {"éa", "Éa"},              // a non-ASCII letter begins no word
      {"x\u3000y", "X\u3000Y"},  // the ideographic space does
      {"x\u00e9y", "X\u00e9y"},
      {"a \u00e9t\u00e9 b", "A \u00c9t\u00e9 B"},  // ASCII, then decoded text from a word start
      {"ab\xFF cd", "Ab\xFF Cd"},
  };
  for (const Case& c : cases) EXPECT_EQ(TitleCase(c.in), c.want) << c.in;
}

// ASCII takes its title form without decoding: the same as the character tables give, a word
// beginning after every character other than a letter, a digit or "_".
TEST(TitleCaseTest, AsciiTakesTheTitleFormOfTheCharacterTables) {
  for (int c = 0; c < 0x80; ++c) {
    const std::string in = std::string(1, static_cast<char>(c)) + "a";
    std::string want(1, static_cast<char>(utf8proc_totitle(c)));
    const bool word =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    want += word ? "a" : "A";
    EXPECT_EQ(TitleCase(in), want) << "character " << c;
  }
}

TEST(TagsRowTest, PutsEachTagOnALineOfItsOwn) {
  EXPECT_EQ(tagsRow(std::vector<std::string>{}), "[TAGS]");
  EXPECT_EQ(tagsRow(std::vector<std::string>{"env:dev"}), "[TAGS]\n- env:dev");
  EXPECT_EQ(tagsRow(std::vector<std::string>{"a", "b"}), "[TAGS]\n- a\n- b");
}

TEST(TimeFormsTest, TableTimeAndFullTimeKeepTheOffsetTheServiceSent) {
  const base::Time t = base::Time::Date(2026, 3, 3, 9, 5, 7, 250000000, 3600, "");
  EXPECT_EQ(TableTime(t), "Tue Mar 3 09:05:07");
  EXPECT_EQ(TableTime(base::Time()), "Mon Jan 1 00:00:00");
  EXPECT_EQ(FullTime(base::Time::Date(2021, 3, 4, 5, 6, 7, 250000000)),
            "2021-03-04 05:06:07.25 +0000 UTC");
  EXPECT_EQ(FullTime(base::Time()), "0001-01-01 00:00:00 +0000 UTC");
}

class TablePrintingTest : public PrinterTest {};

TEST_F(TablePrintingTest, NameValueTableOpensWithABlankHeaderAndSplitsMultiLineValues) {
  PrintNameValueTable(ui(), {{"table_col_name", "web"}, {"table_col_description", "two\nlines"}},
                      2);
  EXPECT_EQ(Out(), Lines({
                       "                 ",
                       "Name          web   ",
                       "Description   two   ",
                       "              lines   ",
                       "                 ",
                   }));
}

TEST_F(TablePrintingTest, ListTableAlignsWideCharactersByDisplayWidth) {
  PrintListTable(ui(), {"table_col_id", "table_col_name"}, {{"ws-1", "中文"}});
  EXPECT_EQ(Out(), Lines({
                       "ID     Name   ",
                       "ws-1   中文   ",
                       "       ",
                   }));
}

TEST_F(TablePrintingTest, ColoursTheHeaderLineTheFirstCellsAndTheEmptyListMessage) {
  runtime::terminal::SetColorSwitch(true);
  PrintNameValueTable(ui(), {{"table_col_id", "ws-1"}}, 1);
  PrintListTable(ui(), {"table_col_id"}, {{"ws-1"}});
  SayListMessage(ui(), "no_workspaces_found");
  EXPECT_EQ(Out(), Lines({
                       "\x1B[1m\x1B[0m     \x1B[1m\x1B[0m   ",
                       "\x1B[36;1mID\x1B[0m   ws-1   ",
                       "\x1B[36;1m\x1B[0m     ",
                       "\x1B[1mID\x1B[0m   ",
                       "\x1B[36;1mws-1\x1B[0m   ",
                       "\x1B[36;1m\x1B[0m   ",
                       "\x1B[36;1mNo workspaces found.\x1B[0m",
                       "",
                   }));
}

}  // namespace
}  // namespace utils
