/*
 * Decodes small JSON replies, prints them through the workspace printers and compares the whole
 * captured text, padding and blank lines included. The fixture gathers what is printed during one
 * test, so several calls in a test add up to one expected text in call order. Replies that lack
 * members are used on purpose, since the empty cells, zero times and left-out rows they lead to
 * are part of the printed form.
 */
#include "utils/workspace_printer.h"

#include <gtest/gtest.h>

#include "utils/printer_test_ui.h"

namespace utils {
namespace {

using testing::Decode;
using testing::Lines;
using testing::PrinterTest;

class WorkspacePrinterTest : public PrinterTest {};

// The first description has 41 characters: the first 40, up to "v2.1.0", are kept and "..." takes
// the place of the final "a". Title case raises the first letter and leaves the rest, so
// in_progress becomes In_progress and ACTIVE stays as it is. The second workspace has no
// workspace_status and still shows False.
TEST_F(WorkspacePrinterTest, ListCutsDescriptionsAndTitleCasesStatusAndFrozen) {
  // The count, limit and offset of the reply disagree with its two workspaces to show that the
  // table follows the workspaces alone.
  auto list = Decode<orbitra::WorkspaceResponseList>(R"({"workspaces": [
      {"name": "web", "id": "ws-1", "description": "Deploys the web tier of the shop, v2.1.0a",
       "status": "in_progress", "workspace_status": {"frozen": true}},
      {"name": "db", "id": "ws-2", "description": "数据库", "status": "ACTIVE"}],
      "count": 2, "limit": 1, "offset": 5})");
  PrintWorkspaceListTable(list, ui());
  EXPECT_EQ(
      Out(),
      Lines({
          "Name   ID     Description                                   Status        Frozen   ",
          "web    ws-1   Deploys the web tier of the shop, v2.1.0...   In_progress   True   ",
          "db     ws-2   数据库                                        ACTIVE        False   ",
          "       ",
      }));
}

// A reply without the workspaces member decodes to an empty list, so both inputs must take the
// same path. The expected text holds the message twice because the output of both passes is kept.
TEST_F(WorkspacePrinterTest, EmptyOrAbsentListPrintsItsMessageAndAnEmptyLine) {
  for (const char* json : {R"({"workspaces": []})", R"({})"}) {
    auto list = Decode<orbitra::WorkspaceResponseList>(json);
    PrintWorkspaceListTable(list, ui());
  }
  EXPECT_EQ(Out(), "No workspaces found.\n\nNo workspaces found.\n\n");
}

// The missing creation time is the zero time, 1 January of year 1, which prints as a Monday
// because the format leaves the year out. Absent frozen and locked times and absent tags give no
// rows at all, while the absent description and status keep theirs with empty cells. The template
// has an empty variable list, so nothing follows the table.
TEST_F(WorkspacePrinterTest, WorkspaceWithoutOptionalValuesShowsTheZeroTimeAndEmptyCells) {
  auto workspace = Decode<orbitra::WorkspaceResponse>(R"({"id": "ws-1", "name": "web",
      "template_data": [{"id": "t-1", "variablestore": []}]})");
  PrintWorkspaceTable(workspace, ui());
  EXPECT_EQ(Out(), Lines({
                       "                   ",
                       "Creation Time   Mon Jan 1 00:00:00   ",
                       "Description        ",
                       "Frozen          false   ",
                       "ID              ws-1   ",
                       "Name            web   ",
                       "Status             ",
                       "                   ",
                   }));
}

// The locked time is shown by the clock of its own offset: 11:30 at +05:45 stays 11:30:00 and is
// not turned into 05:45 UTC. It comes without a name, so the Locked by row is there with an empty
// cell. The first template has no variables and is passed over. The value "a\nb" takes two lines,
// the second with a blank name cell.
TEST_F(WorkspacePrinterTest, WorkspaceShowsFrozenLockedAndTagRowsThenTheVariablesOfEachTemplate) {
  auto workspace = Decode<orbitra::WorkspaceResponse>(R"({"id": "ws-1", "name": "web",
      "description": "数据库", "status": "ACTIVE", "tags": ["env:dev", "team:a"],
      "created_at": "2026-03-03T09:05:07Z",
      "workspace_status": {"frozen": true, "frozen_by": "ann", "frozen_at": "2026-03-04T10:00:00Z",
                           "locked_time": "2026-03-05T11:30:00+05:45"},
      "template_data": [{"id": "t-empty"},
                        {"id": "t-1", "variablestore": [{"name": "region", "value": "us-south"},
                                                        {"name": "note", "value": "a\nb"}]}]})");
  PrintWorkspaceTable(workspace, ui());
  EXPECT_EQ(Out(), Lines({
                       "                   ",
                       "Creation Time   Tue Mar 3 09:05:07   ",
                       "Description     数据库   ",
                       "Frozen          true   ",
                       "Frozen By       ann   ",
                       "Frozen At       Wed Mar 4 10:00:00   ",
                       "ID              ws-1   ",
                       "Locked by          ",
                       "Locked Time     Thu Mar 5 11:30:00   ",
                       "Name            web   ",
                       "Status          ACTIVE   ",
                       "Tags            [TAGS]   ",
                       "                - env:dev   ",
                       "                - team:a   ",
                       "                   ",
                       "Template Variables for: t-1",
                       "Name     Value   ",
                       "region   us-south   ",
                       "note     a   ",
                       "         b   ",
                       "         ",
                   }));
}

TEST_F(WorkspacePrinterTest, UploadAndRunResultTables) {
  // The three printers write one after another into the same output, so the expected text also
  // fixes that each table brings its own blank line before and after.
  PrintUploadTarWorkspaceTable(
      Decode<orbitra::payloads::TemplateRepoTarUploadResponse>(
          R"({"id": "ws-1", "file_value": "tpl.tar", "has_received_file": true})"),
      ui());
  PrintActionResultTable(Decode<orbitra::ActionResult>(R"({"activityid": "act-9"})"), ui());
  PrintTerraformCommandResultTable(
      Decode<orbitra::TerraformCommandsResponse>(R"({"activityid": "act-9"})"), ui());
  // Both result types print the same activity table; the second has the submitted-job line in
  // front of it.
  const std::string activity = Lines({
      "                 ",
      "Activity ID   act-9   ",
      "                 ",
  });
  EXPECT_EQ(Out(), Lines({
                       "                   ",
                       "ID              ws-1   ",
                       "File Name       tpl.tar   ",
                       "Upload Status   true   ",
                       "                   ",
                   }) + activity +
                       "Job request submitted and here is the activity ID. Please check activity "
                       "logs\n" +
                       activity);
}

TEST_F(WorkspacePrinterTest, AllActionsShowTheFullTimeAndNothingForNoActivity) {
  PrintAllActions(Decode<orbitra::WorkspaceActions>(R"({"workspace_name": "web", "actions": []})"),
                  ui());
  // This has to be checked before the next call, because the output is never cleared and the
  // second table would hide anything printed for the empty list.
  EXPECT_EQ(Out(), "");
  // The fraction .25 must survive in the full time. The second activity lacks its status,
  // performer and time, which gives two empty cells and the zero time with its year.
  PrintAllActions(Decode<orbitra::WorkspaceActions>(R"({"actions": [
      {"action_id": "a-1", "name": "PLAN", "status": "COMPLETED", "performed_by": "ann",
       "performed_at": "2021-03-04T05:06:07.25Z"},
      {"action_id": "a-2", "name": "APPLY"}]})"),
                  ui());
  EXPECT_EQ(
      Out(),
      Lines({
          "Action ID   Name    Status      Performed By   Performed At   ",
          "a-1         PLAN    COMPLETED   ann            2021-03-04 05:06:07.25 +0000 UTC   ",
          "a-2         APPLY                              0001-01-01 00:00:00 +0000 UTC   ",
          "            ",
      }));
}

TEST_F(WorkspacePrinterTest, ActionShowsItsTemplatesUnderTheirOwnLine) {
  // A time with an offset but no zone name prints the offset twice, as "+0545 +0545", and keeps
  // its own clock time of 10:51:07. The template has no end time, so the zero time fills that
  // cell, and its two-line message continues on a second line under its own column. The log member
  // has no column and must not appear.
  PrintAction(Decode<orbitra::WorkspaceAction>(R"({"action_id": "a-1", "name": "PLAN",
      "status": "FAILED", "message": ["one", "two"], "performed_by": "ann",
      "performed_at": "2021-03-04T10:51:07+05:45",
      "templates": [{"template_id": "t-1", "template_type": "terraform_v1.5",
                     "start_time": "2021-03-04T05:06:07Z", "status": "FAILED",
                     "message": "line one\nline two", "log": "not shown"}]})"),
              ui());
  // The wide rows are written in several string literals, not a comma short.
  // NOLINTBEGIN(bugprone-suspicious-missing-comma)
  EXPECT_EQ(Out(), Lines({
                       "                    ",
                       "Action ID        a-1   ",
                       "Name             PLAN   ",
                       "Status           FAILED   ",
                       "Status Message   one two   ",
                       "Performed By     ann   ",
                       "Performed At     2021-03-04 10:51:07 +0545 +0545   ",
                       "                 ",
                       "Templates:",
                       "Template ID   Template Type    Start Time                      End Time    "
                       "                    Status   Message   ",
                       "t-1           terraform_v1.5   2021-03-04 05:06:07 +0000 UTC   0001-01-01 "
                       "00:00:00 +0000 UTC   FAILED   line one   ",
                       "                                                                           "
                       "                             line two   ",
                       "              ",
                   }));
  // NOLINTEND(bugprone-suspicious-missing-comma)
}

TEST_F(WorkspacePrinterTest, ActionWithoutValuesOrTemplatesPrintsOnlyItsTable) {
  // A default-made action stands for a reply with no members: each row keeps its label, the time
  // is the zero time, and the missing templates leave out the "Templates:" line.
  PrintAction(orbitra::WorkspaceAction{}, ui());
  EXPECT_EQ(Out(), Lines({
                       "                    ",
                       "Action ID           ",
                       "Name                ",
                       "Status              ",
                       "Status Message      ",
                       "Performed By        ",
                       "Performed At     0001-01-01 00:00:00 +0000 UTC   ",
                       "                 ",
                   }));
}

}  // namespace
}  // namespace utils
