/*
 * Lays out one shared dataset as a name/value table and several as a list, leaving translation,
 * control characters and alignment to the shared table helpers.
 */
#include "utils/shared_dataset_printer.h"

#include "utils/table_printing.h"

namespace utils {

void PrintSharedDataTable(const orbitra::SharedDataSetResponse& dataset, UI& ui) {
  PrintNameValueTable(ui,
                      {{"table_col_creation_time", TableTime(dataset.CreationAt)},
                       {"table_col_description", dataset.Description},
                       {"table_col_id", dataset.SharedDataID},
                       {"table_col_name", dataset.SharedDataName}},
                      2);
}

void PrintSharedDataListTable(const orbitra::SharedDataSetResponseList& list, UI& ui) {
  // Must come first: PrintListTable would print its headers and closing row even without items.
  if (list.Resources.empty()) return SayListMessage(ui, "no_shared_dataset_found");
  PrintListTable(ui, {"table_col_id", "table_col_name", "table_col_description"}, list.Resources,
                 [](const orbitra::SharedDataSetResponse& d) -> Row {
                   // The cells must stay in the order of the header ids above.
                   return {d.SharedDataID, d.SharedDataName, d.Description};
                 });
}

}  // namespace utils
