/*
 * Compares the exact text that the resource query printers write for one record, for the result of
 * a run and for a list. A test decodes a JSON reply into the record type, passes it to a printer
 * with the fixture's ui(), and checks what Out() returns. Padding is part of the expectation: a
 * column is as wide as its widest cell plus three spaces, while the last column is not filled up.
 * The lines of blanks are therefore rows of empty cells, and their length tells which table they
 * belong to.
 */
#include "utils/resource_query_printer.h"

#include <gtest/gtest.h>

#include "utils/printer_test_ui.h"

namespace utils {
namespace {

using testing::Decode;
using testing::Lines;
using testing::PrinterTest;

class ResourceQueryPrinterTest : public PrinterTest {};

// The queries share one table: its blank header line comes only before the first query.
TEST_F(ResourceQueryPrinterTest, QueriesShareOneTableAndEachShowsItsConditions) {
  // The first query has conditions and the second has none, so one record exercises both forms.
  // The long type of the second query shows that a wide value in the last column leaves the lines
  // of the first query unchanged.
  PrintResourceQueryTable(Decode<orbitra::ResourceQueryRecord>(R"({"id": "rq-1",
      "name": "web hosts", "type": "vsi", "created_by": "ann", "created_at": "2026-03-03T09:05:07Z",
      "queries": [
          {"query_type": "workspaces", "query_select": ["name"],
           "query_condition": [{"name": "workspace-id", "value": "ws-1", "description": "工作区"},
                               {"name": "tag", "value": "env:dev"}]},
          {"query_type": "a_much_longer_query_type"}]})"),
                          ui());
  // The first blank line has 16 spaces: "Created By" is 10 wide, plus 3, plus 3 for the empty
  // second cell. The blank header of the query table has 22, from the 16 of "Query Conditions"
  // plus 3 and 3. The 15 spaces after the conditions are a closing row of one cell, "workspace-id"
  // being 12 wide. "Query index 1" follows it directly, with no second header.
  EXPECT_EQ(Out(), Lines({
                       "                ",
                       "ID           rq-1   ",
                       "Name         web hosts   ",
                       "Type         vsi   ",
                       "Created By   ann   ",
                       "Created At   Tue Mar 3 09:05:07   ",
                       "                      ",
                       "Query index        0   ",
                       "Query Type         workspaces   ",
                       "Query Conditions      ",
                       "Name           Value     Description   ",
                       "workspace-id   ws-1      工作区   ",
                       "tag            env:dev      ",
                       "               ",
                       "Query index        1   ",
                       "Query Type         a_much_longer_query_type   ",
                       "Query Conditions      ",
                   }));
}

// Missing fields keep their label and get an empty value. The missing time prints as the zero
// time, January 1 of year 1, which is a Monday. An empty query list adds no query table at all.
TEST_F(ResourceQueryPrinterTest, QueryWithoutCreationTimeOrQueriesShowsTheZeroTime) {
  PrintResourceQueryTable(Decode<orbitra::ResourceQueryRecord>(R"({"queries": []})"), ui());
  EXPECT_EQ(Out(), Lines({
                       "                ",
                       "ID              ",
                       "Name            ",
                       "Type            ",
                       "Created By      ",
                       "Created At   Mon Jan 1 00:00:00   ",
                   }));
}

// Unlike the queries of a record, each response here opens with a blank header of its own and
// closes its query table with a row of one empty cell. The first response has only outputs and the
// second only conditions, so a missing part must leave out its whole table, headers included. The
// two line feed separated addresses share one output row, the second with an empty name cell.
TEST_F(ResourceQueryPrinterTest, RunResultShowsEachResponseWithItsConditionsAndOutputs) {
  PrintRunResourceQueryTable(Decode<orbitra::ResourceQueryResponseRecord>(R"({"response": [
      {"query_type": "workspaces",
       "query_output": [{"name": "host", "value": "10.0.0.1\n10.0.0.2"}]},
      {"query_type": "vsi", "query_condition": [{"name": "tag", "value": "env:dev"}]}]})"),
                             ui());
  EXPECT_EQ(Out(), Lines({
                       "                      ",
                       "Query index        0   ",
                       "Query Type         workspaces   ",
                       "Query Conditions      ",
                       "                   ",
                       "Name   Value   ",
                       "host   10.0.0.1   ",
                       "       10.0.0.2   ",
                       "       ",
                       "                      ",
                       "Query index        1   ",
                       "Query Type         vsi   ",
                       "Query Conditions      ",
                       "                   ",
                       "Name   Value     Description   ",
                       "tag    env:dev      ",
                       "       ",
                   }));
}

// A reply without the response field must not leave even a blank header behind.
TEST_F(ResourceQueryPrinterTest, RunResultWithoutResponsePrintsNothing) {
  PrintRunResourceQueryTable(Decode<orbitra::ResourceQueryResponseRecord>(R"({})"), ui());
  EXPECT_EQ(Out(), "");
}

// The columns follow the printer's order, not that of the JSON keys. The second item lacks a name
// and a time: its name cell is padded to the 9 of "web hosts" plus 3, which keeps the ID column
// aligned.
TEST_F(ResourceQueryPrinterTest, ListShowsTheTableTime) {
  PrintResourceQueryListTable(Decode<orbitra::ResourceQueryRecordList>(R"({"ResourceQueries": [
      {"name": "web hosts", "id": "rq-1", "type": "vsi", "created_by": "ann",
       "created_at": "2026-03-03T09:05:07Z"},
      {"id": "rq-2"}]})"),
                              ui());
  EXPECT_EQ(Out(), Lines({
                       "Name        ID     Type   Created By   Creation Time   ",
                       "web hosts   rq-1   vsi    ann          Tue Mar 3 09:05:07   ",
                       "            rq-2                       Mon Jan 1 00:00:00   ",
                       "            ",
                   }));
}

// No header line appears, and the second line feed leaves an empty line after the message.
TEST_F(ResourceQueryPrinterTest, EmptyListPrintsItsMessage) {
  PrintResourceQueryListTable(Decode<orbitra::ResourceQueryRecordList>(R"({"total_count": 0})"),
                              ui());
  EXPECT_EQ(Out(), "No Resource Query found\n\n");
}

}  // namespace
}  // namespace utils
