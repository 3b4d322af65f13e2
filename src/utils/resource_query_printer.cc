/*
 * Prints stored resource queries, the results of running them, and lists of them. One query or
 * response becomes several tables in a row: its index and type, then its conditions and, for a
 * run, its output. AddQueryRows and PrintConditions are shared by both forms. All tables go to the
 * same UI, so the order of the Print calls is the order on the screen.
 */
#include "utils/resource_query_printer.h"

#include "i18n/i18n.h"
#include "utils/table_printing.h"

namespace utils {
namespace {

// The rows that introduce one query.
void AddQueryRows(runtime::terminal::Table& table, std::size_t index, const std::string& type) {
  // The index counts from 0, as the callers pass their loop counter.
  table.Add({i18n::T("Query index"), std::to_string(index)});
  AddValueRow(table, {i18n::T("Query Type"), type});
  // The empty cell makes this row a heading for the table of conditions that comes next.
  table.Add({i18n::T("Query Conditions"), ""});
}

void PrintConditions(UI& ui, const std::vector<orbitra::ResourceQueryParam>& conditions) {
  // Without conditions there is no table at all, not even its headings.
  if (conditions.empty()) return;
  PrintListTable(ui, {"table_col_name", "Value", "table_col_description"}, conditions,
                 [](const orbitra::ResourceQueryParam& c) -> Row {
                   return {c.Name, c.Value, c.Description};
                 });
}

}  // namespace

void PrintResourceQueryTable(const orbitra::ResourceQueryRecord& query, UI& ui) {
  // Two empty headings: the table has label and value columns and a blank header line.
  auto record = ui.Table({"", ""});
  AddValueRow(*record, {i18n::T("table_col_id"), query.Id});
  AddValueRow(*record, {i18n::T("table_col_name"), query.Name});
  AddValueRow(*record, {i18n::T("Type"), query.Type});
  AddValueRow(*record, {i18n::T("Created By"), query.CreatedBy});
  record->Add({i18n::T("Created At"), TableTime(query.CreatedAt)});
  record->Print();
  // The record's own table is already out; only the part for the queries is skipped.
  if (query.Queries.empty()) return;
  // One table for every query: its widths grow from print to print, its header line comes once.
  auto queries = ui.Table({"", ""});
  for (std::size_t i = 0; i < query.Queries.size(); ++i) {
    AddQueryRows(*queries, i, query.Queries[i].QueryType);
    // Printed inside the loop, so that each query's conditions follow its own rows.
    queries->Print();
    PrintConditions(ui, query.Queries[i].QueryCondition);
  }
}

void PrintRunResourceQueryTable(const orbitra::ResourceQueryResponseRecord& result, UI& ui) {
  for (std::size_t i = 0; i < result.Response.size(); ++i) {
    const orbitra::ResourceQueryResponseRecordResponse& response = result.Response[i];
    // A new table for each response, unlike the shared one above, so widths and header line start
    // afresh.
    auto table = ui.Table({"", ""});
    AddQueryRows(*table, i, response.QueryType);
    table->Add({""});
    table->Print();
    PrintConditions(ui, response.QueryCondition);
    // Goes on to the next response: one without output must not end the listing.
    if (response.QueryOutput.empty()) continue;
    PrintListTable(ui, {"table_col_name", "Value"}, response.QueryOutput,
                   [](const orbitra::ResourceQueryResponseRecordQueryOutput& o) -> Row {
                     return {o.Name, o.Value};
                   });
  }
}

void PrintResourceQueryListTable(const orbitra::ResourceQueryRecordList& list, UI& ui) {
  if (list.ResourceQueries.empty()) return SayListMessage(ui, "No Resource Query found");
  PrintListTable(
      ui, {"table_col_name", "table_col_id", "Type", "Created By", "table_col_creation_time"},
      list.ResourceQueries, [](const orbitra::ResourceQueryRecord& q) -> Row {
        // The order of the cells must follow the headings above.
        return {q.Name, q.Id, q.Type, q.CreatedBy, TableTime(q.CreatedAt)};
      });
}

}  // namespace utils
