/*
 * Pins the exact output of the job printers and the errors that the list printers return. The
 * tests decode JSON into records, print them through the in-memory UI of PrinterTest and compare
 * all the text. The single-job tests also give members that must not appear, and the list tests
 * cover long, empty and unreadable items.
 */
#include "utils/job_printer.h"

#include <gtest/gtest.h>

#include "utils/printer_test_ui.h"

namespace utils {
namespace {

using testing::Decode;
using testing::Lines;
using testing::PrinterTest;

class JobPrinterTest : public PrinterTest {};

// The description and location are in the input to show that this table leaves them out. Tags take
// several lines under one label: a heading, then a line with a dash for the tag.
TEST_F(JobPrinterTest, JobShowsItsCommandAndTags) {
  PrintOrbitraJobTable(Decode<orbitra::Job>(R"({"id": "job-1", "name": "run-1",
      "command_object": "action", "command_object_id": "act-1",
      "command_name": "ansible_playbook_run", "resource_group": "default",
      "description": "not shown", "location": "us-east", "tags": ["x"]})"),
                       ui());
  EXPECT_EQ(Out(), Lines({
                       "                       ",
                       "ID                  job-1   ",
                       "Command Object      action   ",
                       "Command Object ID   act-1   ",
                       "Command Name        ansible_playbook_run   ",
                       "Name                run-1   ",
                       "Resource Group      default   ",
                       "Tags                [TAGS]   ",
                       "                    - x   ",
                       "                       ",
                   }));
}

// The tags of the input give no row here. The missing location still has one: the label padded to
// 20 (17 for "Command Object ID" and 3 blanks), then an empty cell with its own 3.
TEST_F(JobPrinterTest, SummaryHasNoTagsRow) {
  PrintOrbitraJobSummaryTable(Decode<orbitra::JobLite>(R"({"id": "job-1", "name": "run-1",
      "description": "运行", "command_object": "action", "command_object_id": "act-1",
      "command_name": "ansible_playbook_run", "tags": ["x"]})"),
                              ui());
  EXPECT_EQ(Out(), Lines({
                       "                       ",
                       "ID                  job-1   ",
                       "Name                run-1   ",
                       "Description         运行   ",
                       "Command Object      action   ",
                       "Command Object ID   act-1   ",
                       "Command Name        ansible_playbook_run   ",
                       "Location               ",
                       "                       ",
                   }));
}

// The description has 60 characters, well over the 40 that the inventory list keeps, and must
// widen its column instead of being cut.
TEST_F(JobPrinterTest, ListShowsDescriptionsWhole) {
  EXPECT_FALSE(PrintJobListTable(Decode<orbitra::JobList>(R"({"jobs": [{"id": "job-1",
      "name": "run-1", "description": "Installs the security patches on every host of the web fleet",
      "command_object": "action", "command_object_id": "act-1",
      "command_name": "ansible_playbook_run", "location": "us-east"}]})"),
                                 ui()));
  EXPECT_EQ(Out(),
            Lines({
                "ID      Name    Description                                                    "
                "Command Object   Command Object ID   Command Name           Location   ",
                "job-1   run-1   Installs the security patches on every host of the web fleet   "
                "action           act-1               ansible_playbook_run   us-east   ",
                "        ",
            }));
}

// All three calls write to one UI, so the expected text is their output in order. An empty array
// and a default-built list both count as empty, which is a message and not a failure.
TEST_F(JobPrinterTest, IdListAndEmptyLists) {
  EXPECT_FALSE(
      PrintJobIDListTable(Decode<orbitra::JobList>(R"({"jobs": [{"id": "job-1"}]})"), ui()));
  EXPECT_FALSE(PrintJobListTable(Decode<orbitra::JobList>(R"({"jobs": []})"), ui()));
  EXPECT_FALSE(PrintJobIDListTable(orbitra::JobList{}, ui()));
  // The last column is not padded to its width. In this table the only column is the last, so "ID"
  // gets just its three blanks although "job-1" is longer.
  EXPECT_EQ(Out(),
            Lines({"ID   ", "job-1   ", "   "}) + "No action found.\n\nNo action found.\n\n");
}

// The first item is readable, yet no row of it may appear: every item has to be read before the
// table is printed. The user sees a general message, while the returned error names the record,
// the field and the kind of value found.
TEST_F(JobPrinterTest, UndecodableItemPrintsOnlyTheMessageAndReturnsTheFailure) {
  base::Error err = PrintJobIDListTable(
      Decode<orbitra::JobList>(R"({"jobs": [{"id": "job-1"}, {"id": ["job-2"]}]})"), ui());
  // Stops here if no error came back, since the next check reads its message.
  ASSERT_TRUE(err);
  EXPECT_EQ(err.Message(), "cannot read a list into JobID.id, a string");
  EXPECT_EQ(Out(), "Error while converting json string to struct.\n\n");
}

}  // namespace
}  // namespace utils
