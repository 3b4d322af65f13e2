/*
 * Turns decoded Orbitra replies into terminal tables: a name/value table for a single record, a
 * column table for a list. The workspace list is made in two steps, one row at a time and then the
 * finished rows, so a caller that reads many pages can keep rows instead of whole workspaces; the
 * one-reply form runs both steps itself. Nothing is kept between calls but two cached words for
 * the frozen column. Labels such as table_col_id are message keys that print as headings like ID,
 * while labels such as Action ID print as they are written.
 */
#include "utils/workspace_printer.h"

#include "base/format/format.h"
#include "base/memory/no_destructor.h"
#include "i18n/i18n.h"
#include "runtime/terminal/control_characters.h"
#include "utils/table_printing.h"

namespace utils {
namespace {

void ActivityIdTable(const std::string& activity_id, UI& ui) {
  PrintNameValueTable(ui, {{"table_col_activity_id", activity_id}}, 2);
}

}  // namespace

void AddWorkspaceListRow(runtime::terminal::TableLines& rows, const orbitra::WorkspaceResponse& w) {
  // Both words are made on the first call and then kept, because this function runs once for each
  // workspace of a listing.
  static const base::NoDestructor<std::string> kFrozen(TitleCase(BoolText(true)));
  static const base::NoDestructor<std::string> kNotFrozen(TitleCase(BoolText(false)));
  CutBuffer cut;
  const std::string status = TitleCase(w.Status);
  // The order and number of these cells must match the five headings in PrintWorkspaceListRows and
  // kWorkspaceListColumns in the header; a new column has to be added in all three places.
  AddValueRow(rows, {w.Name, w.ID, CutDescription(w.Description, cut), status,
                     w.WorkspaceStatus.Frozen ? *kFrozen : *kNotFrozen});
}

void PrintWorkspaceListRows(runtime::terminal::TableLines rows, UI& ui) {
  // Without rows the message takes the place of the whole table, so no headings are printed above
  // nothing.
  if (rows.empty()) return SayListMessage(ui, "no_workspaces_found");
  PrintListTable(ui,
                 {"table_col_name", "table_col_id", "table_col_description", "table_col_status",
                  "table_col_frozen"},
                 std::move(rows));
}

void PrintWorkspaceListTable(const orbitra::WorkspaceResponseList& list, UI& ui) {
  runtime::terminal::TableLines rows;
  for (const orbitra::WorkspaceResponse& w : list.Resources) AddWorkspaceListRow(rows, w);
  PrintWorkspaceListRows(std::move(rows), ui);
}

void PrintWorkspaceTable(const orbitra::WorkspaceResponse& workspace, UI& ui) {
  const orbitra::WorkspaceStatusResponse& status = workspace.WorkspaceStatus;
  std::vector<Field> fields = {
      {"table_col_creation_time", TableTime(workspace.CreationTime)},
      {"table_col_description", workspace.Description},
      {"table_col_frozen", BoolText(status.Frozen)},
  };
  // The time alone decides about both rows: a name without a time is not shown, and a time without
  // a name gives a Frozen By row with an empty cell. The locked rows below follow the same rule.
  if (status.FrozenAt) {
    fields.push_back({"table_col_frozen_by", status.FrozenBy.value_or("")});
    fields.push_back({"table_col_frozen_at", TableTime(*status.FrozenAt)});
  }
  fields.push_back({"table_col_id", workspace.ID});
  if (status.LockedTime) {
    fields.push_back({"table_col_locked_by", status.LockedBy.value_or("")});
    fields.push_back({"table_col_locked_time", TableTime(*status.LockedTime)});
  }
  fields.push_back({"table_col_name", workspace.Name});
  fields.push_back({"table_col_status", workspace.Status});
  AddTagsField(fields, workspace.Tags);
  PrintNameValueTable(ui, fields, 2);

  for (const orbitra::TemplateSourceDataResponse& t : workspace.TemplateData) {
    // Skipping here also drops the heading line, so a template without variables leaves no trace
    // in the output.
    if (t.VariableStore.empty()) continue;
    // The id is a service value on a line of its own, outside the table's cells.
    runtime::terminal::WriteAll(ui.Writer(),
                                base::Sprintf("Template Variables for: %v\n",
                                              runtime::terminal::ReplaceControlCharacters(t.ID)));
    PrintListTable(ui, {"table_col_name", "Value"}, t.VariableStore,
                   [](const orbitra::WorkspaceVariableResponse& v) -> Row {
                     return {v.Name, v.Value};
                   });
  }
}

void PrintUploadTarWorkspaceTable(const orbitra::payloads::TemplateRepoTarUploadResponse& response,
                                  UI& ui) {
  // The last two keys come out as File Name and Upload Status, so the flag is shown under a label
  // that differs from its member name.
  PrintNameValueTable(ui,
                      {{"table_col_id", response.ID},
                       {"table_col_filevalue", response.FileValue},
                       {"table_col_has_received_file", BoolText(response.HasReceivedFile)}},
                      2);
}

void PrintActionResultTable(const orbitra::ActionResult& result, UI& ui) {
  ActivityIdTable(result.ActivityID, ui);
}

void PrintTerraformCommandResultTable(const orbitra::TerraformCommandsResponse& response, UI& ui) {
  ui.Say(i18n::T("Job request submitted and here is the activity ID. Please check activity logs"));
  ActivityIdTable(response.ActivityID, ui);
}

void PrintAllActions(const orbitra::WorkspaceActions& actions, UI& ui) {
  // Unlike an empty workspace list, an empty activity list has no message of its own.
  if (actions.Actions.empty()) return;
  PrintListTable(
      ui, {"Action ID", "table_col_name", "table_col_status", "Performed By", "Performed At"},
      actions.Actions, [](const orbitra::WorkspaceAction& a) -> Row {
        return {a.ActionID, a.Name, a.Status, a.PerformedBy, FullTime(a.PerformedAt)};
      });
}

void PrintAction(const orbitra::WorkspaceAction& action, UI& ui) {
  // The status messages share one cell, joined by a blank: "one" and "two" become "one two".
  PrintNameValueTable(ui,
                      {{"Action ID", action.ActionID},
                       {"table_col_name", action.Name},
                       {"table_col_status", action.Status},
                       {"Status Message", JoinTexts(action.StatusMessages, " ")},
                       {"Performed By", action.PerformedBy},
                       {"Performed At", FullTime(action.PerformedAt)}},
                      1);
  // Returning here keeps the "Templates:" line from standing over an empty table.
  if (action.Templates.empty()) return;
  runtime::terminal::WriteAll(ui.Writer(), "Templates:\n");
  PrintListTable(ui,
                 {"Template ID", "Template Type", "table_col_start_time", "table_col_end_time",
                  "table_col_status", "Message"},
                 action.Templates, [](const orbitra::WorkspaceActionTemplate& t) -> Row {
                   return {t.TemplateID,        t.TemplateType, FullTime(t.StartTime),
                           FullTime(t.EndTime), t.Status,       t.Message};
                 });
}

}  // namespace utils
