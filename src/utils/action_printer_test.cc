/*
 * Pins the exact text of the action tables, trailing blanks included. Payloads are decoded from
 * JSON literals or built directly, printed to the fixture's ui(), and compared with all that Out()
 * has gathered. The list tests also check the returned error, which converts to true on failure. A
 * change to column padding or to a message therefore shows up here as a text difference.
 */
#include "utils/action_printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "utils/printer_test_ui.h"

namespace utils {
namespace {

using testing::Decode;
using testing::Lines;
using testing::PrinterTest;

class ActionPrinterTest : public PrinterTest {};

TEST_F(ActionPrinterTest, ActionShowsUserStateAndOneLinePerTag) {
  // The payload has a location but the expected table has no such row; only the summary table
  // shows it. The newline in the description continues the value on a second line under an empty
  // name cell.
  PrintOrbitraActionTable(Decode<orbitra::Action>(R"({"id": "act-1", "name": "patch",
      "description": "line one\nline two", "location": "us-east", "resource_group": "default",
      "user_state": {"state": "live"}, "tags": ["a", "b"]})"),
                          ui());
  EXPECT_EQ(Out(), Lines({
                       "                    ",
                       "ID               act-1   ",
                       "Name             patch   ",
                       "Description      line one   ",
                       "                 line two   ",
                       "Resource Group   default   ",
                       "User State       live   ",
                       "Tags             [TAGS]   ",
                       "                 - a   ",
                       "                 - b   ",
                       "                    ",
                   }));
}

TEST_F(ActionPrinterTest, UploadAndSummaryTables) {
  // Both tables go to one output, and each sizes its own name column: the longest name plus three
  // blanks, so 17 + 3 = 20 for "Has Received File" and 14 + 3 = 17 for "Resource Group".
  PrintOrbitraActionTarUploadTable(
      Decode<orbitra::v2::TemplateRepoTarUploadResponse>(
          R"({"id": "act-1", "file_value": "x.tar", "has_received_file": false})"),
      ui());
  // No resource group is given, so its row stays with an empty value.
  PrintOrbitraActionSummaryTable(Decode<orbitra::ActionLite>(R"({"id": "act-1", "name": "patch",
      "description": "补丁", "location": "us-east", "tags": []})"),
                                 ui());
  EXPECT_EQ(Out(), Lines({
                       "                       ",
                       "ID                  act-1   ",
                       "File Value          x.tar   ",
                       "Has Received File   false   ",
                       "                       ",
                       "                    ",
                       "ID               act-1   ",
                       "Name             patch   ",
                       "Description      补丁   ",
                       "Location         us-east   ",
                       "Resource Group      ",
                       "                    ",
                   }));
}

TEST_F(ActionPrinterTest, ListCutsDescriptionsIgnoresUnknownKeysAndGivesNullAnEmptyRow) {
  // The description is cut after 40 characters, at "every h", and then gets "...". The null item
  // reads as a default record, which is not a failure and yields a row of empty cells.
  auto list = Decode<orbitra::ActionList>(R"({"total_count": 2, "actions": [
      {"name": "patch", "id": "act-1", "location": "us-east", "resource_group": "default",
       "description": "Installs the security patches on every host of the web fleet",
       "unknown": {"x": 1}},
      null]})");
  EXPECT_FALSE(PrintActionListTable(list, ui()));
  // The first two literals have no comma between them and form one header line. The null item's
  // row is 76 blanks: 8 + 8 + 46 + 11 for the first four columns, then 3 after the last cell,
  // which is not padded to its column's width.
  EXPECT_EQ(
      Out(),
      Lines({
          "Name    ID      Description                                   Location   Resource Group "
          "  ",
          "patch   act-1   Installs the security patches on every h...   us-east    default   ",
          "                                                                            ",
          "        ",
      }));
}

TEST_F(ActionPrinterTest, IdList) {
  // The extra name in the second item neither fails the read nor reaches the table.
  EXPECT_FALSE(PrintActionIDListTable(
      Decode<orbitra::ActionList>(R"({"actions": [{"id": "a"}, {"id": "b", "name": "x"}]})"),
      ui()));
  EXPECT_EQ(Out(), Lines({"ID   ", "a   ", "b   ", "   "}));
}

TEST_F(ActionPrinterTest, EmptyListsPrintNoActionFound) {
  // A default list and a decoded empty array must act alike: a message, an empty line and no
  // error.
  EXPECT_FALSE(PrintActionListTable(orbitra::ActionList{}, ui()));
  EXPECT_FALSE(PrintActionIDListTable(Decode<orbitra::ActionList>(R"({"actions": []})"), ui()));
  EXPECT_EQ(Out(), "No action found.\n\nNo action found.\n\n");
}

// An item that does not read as its record prints the message and no table, and the failure is
// returned so that the command never says "OK".
TEST_F(ActionPrinterTest, UndecodableItemPrintsOnlyTheMessageAndReturnsTheFailure) {
  // The first item is readable and its row is already made when the second fails. It still must
  // not appear, because the table is printed only after the loop over all items. The third item is
  // never reached.
  auto list = Decode<orbitra::ActionList>(R"({"actions": [
      {"name": "first", "id": "act-1"}, {"name": 5}, {"name": "third"}]})");
  base::Error err = PrintActionListTable(list, ui());
  // Stops the test here if there is no error, since the next line reads its message.
  ASSERT_TRUE(err);
  EXPECT_EQ(err.Message(), "cannot read a number into ActionLite.name, a string");
  EXPECT_EQ(Out(), "Error while converting json string to struct.\n\n");
}

TEST_F(ActionPrinterTest, FailureMessageIsInThePromptColour) {
  // The escape codes are expected only with colour on. They wrap the message alone, with the reset
  // before the line breaks.
  runtime::terminal::SetColorSwitch(true);
  EXPECT_TRUE(
      PrintActionListTable(Decode<orbitra::ActionList>(R"({"actions": [{"id": 1}]})"), ui()));
  EXPECT_EQ(Out(), "\x1B[36;1mError while converting json string to struct.\x1B[0m\n\n");
}

TEST_F(ActionPrinterTest, ItemWithATimeThatIsNotRFC3339FailsToRead) {
  // No column shows the creation time, yet a bad one fails the whole list, because each item is
  // decoded in full before its row is made.
  auto list =
      Decode<orbitra::ActionList>(R"({"actions": [{"id": "a", "created_at": "yesterday"}]})");
  EXPECT_TRUE(PrintActionListTable(list, ui()));
  EXPECT_EQ(Out(), "Error while converting json string to struct.\n\n");
}

TEST_F(ActionPrinterTest, ItemThatCannotBeWrittenPrintsTheMarshalMessage) {
  orbitra::ActionList list;
  // Built in code because JSON text has no form for NaN. The first item can be written and the
  // second cannot, so the failure comes from the writing step, before any decoding of that item,
  // and has its own message.
  list.Actions.push_back(base::Json::object({{"id", "a"}}));
  list.Actions.push_back(base::Json::object({{"id", std::nan("")}}));
  EXPECT_TRUE(PrintActionIDListTable(list, ui()));
  EXPECT_EQ(Out(), "Error while converting interface to string.\n\n");
}

}  // namespace
}  // namespace utils
