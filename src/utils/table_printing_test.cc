/*
 * Tests the shared table helpers at two levels. The text forms (cut descriptions, title case,
 * tags, times) are called directly with input and expected text side by side. The tables are
 * printed through a terminal UI and compared with their padding and colour codes. The last test
 * runs printers of other headers as well, to check that control characters in service values do
 * not reach the terminal by way of any printer listed there.
 */
#include "utils/table_printing.h"

#include <gtest/gtest.h>
#include <utf8proc.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/terminal/color.h"
#include "utils/job_printer.h"
#include "utils/kms_printer.h"
#include "utils/printer_test_ui.h"
#include "utils/resource_query_printer.h"
#include "utils/version_printer.h"
#include "utils/workspace_printer.h"

namespace utils {
namespace {

using testing::Decode;
using testing::Lines;
using testing::PrinterTest;

// The limit counts bytes, not characters, and exactly 40 bytes stay uncut. In the case of twenty
// characters, thirteen take 39 bytes and a fourteenth would end at 42. In the last case the first
// \xFF is byte 40 and is kept, while the second is dropped.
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
  // The string form calls the buffer form, so these cases cover both.
  for (const Case& c : cases) EXPECT_EQ(CutDescription(c.in), c.want) << c.in;
}

// The cases mix pure ASCII, which is converted in place, with texts that switch to decoding at
// their first other byte. The switch has to carry over whether a word is just beginning: in "a été
// b" the first "é" follows a space and is raised, in "xéy" it follows a letter and is not.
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
    // Built with a count, so that character 0 is a real byte of the text and not its end. The "a"
    // behind it reveals whether the character ended a word.
    const std::string in = std::string(1, static_cast<char>(c)) + "a";
    std::string want(1, static_cast<char>(utf8proc_totitle(c)));
    // The rule is spelled out again because the helper that holds it is local to
    // table_printing.cc; the test then does not depend on the code it checks.
    const bool word =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    want += word ? "a" : "A";
    EXPECT_EQ(TitleCase(in), want) << "character " << c;
  }
}

// Without tags the heading still stands alone; it is AddTagsField that leaves out the whole row in
// that case.
TEST(TagsRowTest, PutsEachTagOnALineOfItsOwn) {
  EXPECT_EQ(tagsRow(std::vector<std::string>{}), "[TAGS]");
  EXPECT_EQ(tagsRow(std::vector<std::string>{"env:dev"}), "[TAGS]\n- env:dev");
  EXPECT_EQ(tagsRow(std::vector<std::string>{"a", "b"}), "[TAGS]\n- a\n- b");
}

// The offset of 3600 does not shift the clock: 9, 5, 7 goes in and 09:05:07 comes out. The table
// form drops the fraction, while the full form prints 250000000 nanoseconds as .25 and leaves out
// a zero fraction altogether.
TEST(TimeFormsTest, TableTimeAndFullTimeKeepTheOffsetTheServiceSent) {
  const base::Time t = base::Time::Date(2026, 3, 3, 9, 5, 7, 250000000, 3600, "");
  EXPECT_EQ(TableTime(t), "Tue Mar 3 09:05:07");
  EXPECT_EQ(TableTime(base::Time()), "Mon Jan 1 00:00:00");
  EXPECT_EQ(FullTime(base::Time::Date(2021, 3, 4, 5, 6, 7, 250000000)),
            "2021-03-04 05:06:07.25 +0000 UTC");
  EXPECT_EQ(FullTime(base::Time()), "0001-01-01 00:00:00 +0000 UTC");
}

class TablePrintingTest : public PrinterTest {};

// "Description" is 11 wide, so values begin at column 14, and the second line of a value gets an
// empty label cell to stay below the first. Header and closing row are two empty cells each, 14 +
// 3 = 17 spaces.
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

// "中文" has six bytes but fills four display columns, as many as "Name", so the same three spaces
// follow both.
TEST_F(TablePrintingTest, ListTableAlignsWideCharactersByDisplayWidth) {
  PrintListTable(ui(), {"table_col_id", "table_col_name"}, {{"ws-1", "中文"}});
  EXPECT_EQ(Out(), Lines({
                       "ID     Name   ",
                       "ws-1   中文   ",
                       "       ",
                   }));
}

// Colour codes must not count as width: the empty header cell is followed by 5 spaces, 2 for "ID"
// and 3 between columns, just as without colours. Headers are bold, and the first cell of each row
// is coloured even when it is empty, as in the closing rows.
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

// Service values enter cells with their control characters shown as U+FFFD; the colours the
// table adds stay.
TEST_F(TablePrintingTest, ControlCharactersOfServiceValuesShowAsReplacementCharacters) {
  runtime::terminal::SetColorSwitch(true);
  // Zero closing cells leave no line between this table and the next.
  PrintNameValueTable(ui(), {{"table_col_name", "\x1B[2Jweb\r"}}, 0);
  // The bytes C2 9B are one character, U+009B, and so give a single U+FFFD, not two. The tab is
  // kept.
  PrintListTable(ui(), {"table_col_id", "table_col_name"}, {{"ws-1", "csi\xC2\x9B[2J\tkept"}});
  EXPECT_EQ(Out(), Lines({
                       "\x1B[1m\x1B[0m       \x1B[1m\x1B[0m   ",
                       "\x1B[36;1mName\x1B[0m   \xEF\xBF\xBD[2Jweb\xEF\xBF\xBD   ",
                       "\x1B[1mID\x1B[0m     \x1B[1mName\x1B[0m   ",
                       "\x1B[36;1mws-1\x1B[0m   csi\xEF\xBF\xBD[2J\tkept   ",
                       "\x1B[36;1m\x1B[0m       ",
                   }));
}

// Every path by which the printers put service values into cells: the name/value table, the
// list tables of records and of generic items, the workspace rows, and the printers that fill
// their own tables.
TEST_F(TablePrintingTest, EveryPrinterShowsControlCharactersOfServiceValuesAsReplacements) {
  const std::string bad = R"("\u001b]0;x\u0007")";
  // Only the two control characters are replaced; the text between them stays readable.
  const std::string shown = "\xEF\xBF\xBD]0;x\xEF\xBF\xBD";
  // Each case must show the value exactly twice, since one check below serves them all. A new case
  // has to be built to match.
  const struct {
    const char* name;
    std::function<void(UI&)> print;
  } cases[] = {
      {"workspace",
       [&](UI& ui) {
         PrintWorkspaceTable(
             Decode<orbitra::WorkspaceResponse>(
                 R"({"id": "ws-1", "name": )" + bad +
                 R"(, "template_data": [{"id": "t-1", "variablestore": [{"name": "v", "value": )" +
                 bad + "}]}]}"),
             ui);
       }},
      {"workspace list",
       [&](UI& ui) {
         PrintWorkspaceListTable(
             Decode<orbitra::WorkspaceResponseList>(R"({"workspaces": [{"name": )" + bad +
                                                    R"(, "description": )" + bad + "}]}"),
             ui);
       }},
      {"job list",
       [&](UI& ui) {
         EXPECT_FALSE(
             PrintJobListTable(Decode<orbitra::JobList>(R"({"jobs": [{"name": )" + bad +
                                                        R"(, "description": )" + bad + "}]}"),
                               ui));
       }},
      {"version",
       [&](UI& ui) {
         PrintVersionTable(Decode<orbitra::VersionResponse>(
                               R"({"supported_template_types": [{"template_name": )" + bad +
                               R"(, "ansible": )" + bad + "}]}"),
                           ui);
       }},
      {"key management",
       [&](UI& ui) {
         // The reply holds the value only once, so the printer has to show the encryption scheme
         // in two places to meet the count.
         PrintKMSettingsTable(Decode<orbitraserviceapiv1::KMSSettings>(
                                  R"({"encryption_scheme": )" + bad + R"(, "secondary_crk": {}})"),
                              ui);
       }},
      {"resource query",
       [&](UI& ui) {
         PrintResourceQueryTable(
             Decode<orbitra::ResourceQueryRecord>(R"({"created_by": )" + bad +
                                                  R"(, "queries": [{"query_type": )" + bad + "}]}"),
             ui);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    // A fresh UI for each case keeps the output of one printer out of the count of the next.
    auto terminal = runtime::terminal::NewUI(in, out, err);
    c.print(*terminal);
    // The table's own colours start with ESC as well, so this can hold only while colours are off.
    EXPECT_EQ(out.str().find_first_of("\x1B\x07"), std::string::npos) << out.str();
    std::size_t count = 0;
    for (std::size_t at = out.str().find(shown); at != std::string::npos;
         at = out.str().find(shown, at + 1)) {
      ++count;
    }
    // The count proves that the values were printed: a printer that dropped them would pass the
    // check above.
    EXPECT_EQ(count, 2u) << out.str();
  }
}

}  // namespace
}  // namespace utils
