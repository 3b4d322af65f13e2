/*
 * Turns action payloads into terminal tables. The single-record printers hand name and value pairs
 * to PrintNameValueTable in display order and return nothing. The two list printers give
 * PrintGenericListTable a record type, the header ids and a row function, and pass its error on,
 * so a caller that drops the result hides an item that could not be read.
 */
#include "utils/action_printer.h"

#include "utils/generic_list_printing.h"
#include "utils/table_printing.h"

namespace utils {

void PrintOrbitraActionTable(const orbitra::Action& action, UI& ui) {
  std::vector<Field> fields = {
      {"table_col_id", action.Id},
      {"table_col_name", action.Name},
      {"table_col_description", action.Description},
      {"Resource Group", action.ResourceGroup},
      {"User State", action.UserState.State},
  };
  AddTagsField(fields, action.Tags);
  PrintNameValueTable(ui, fields, 2);
}

void PrintOrbitraActionTarUploadTable(const orbitra::v2::TemplateRepoTarUploadResponse& response,
                                      UI& ui) {
  PrintNameValueTable(ui,
                      {{"table_col_id", response.Id},
                       {"File Value", response.FileValue},
                       {"Has Received File", BoolText(response.HasReceivedFile)}},
                      2);
}

void PrintOrbitraActionSummaryTable(const orbitra::ActionLite& action, UI& ui) {
  std::vector<Field> fields = {
      {"table_col_id", action.Id},
      {"table_col_name", action.Name},
      {"table_col_description", action.Description},
      {"table_col_location", action.Location},
      {"Resource Group", action.ResourceGroup},
  };
  // Added after the fixed fields, so tags end the table. An empty tag list adds no row, whereas an
  // empty resource group still gets one.
  AddTagsField(fields, action.Tags);
  PrintNameValueTable(ui, fields, 2);
}

base::Error PrintActionListTable(const orbitra::ActionList& list, UI& ui) {
  return PrintGenericListTable<orbitra::ActionLite>(
      ui, list.Actions,
      {"table_col_name", "table_col_id", "table_col_description", "table_col_location",
       "Resource Group"},
      [](const orbitra::ActionLite& a) -> Row {
        // Cells must keep the order of the header ids above, name before id here, or values land
        // under the wrong heading.
        return {a.Name, a.Id, CutDescription(a.Description), a.Location, a.ResourceGroup};
      });
}

base::Error PrintActionIDListTable(const orbitra::ActionList& list, UI& ui) {
  return PrintGenericListTable<orbitra::ActionIdsResponse>(
      ui, list.Actions, {"table_col_id"},
      [](const orbitra::ActionIdsResponse& a) -> Row { return {a.ID}; });
}

}  // namespace utils
