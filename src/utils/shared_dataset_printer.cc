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
  if (list.Resources.empty()) return SayEmptyList(ui, "no_shared_dataset_found");
  std::vector<std::vector<std::string>> rows;
  for (const orbitra::SharedDataSetResponse& d : list.Resources) {
    rows.push_back({d.SharedDataID, d.SharedDataName, d.Description});
  }
  PrintListTable(ui, {"table_col_id", "table_col_name", "table_col_description"}, rows);
}

}  // namespace utils
