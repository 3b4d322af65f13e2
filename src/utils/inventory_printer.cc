/*
 * Prints one inventory as a name and value table, or a list of them with one row each. The records
 * arrive already typed, so unlike the action lists there is no decoding step that could fail, and
 * neither function returns an error.
 */
#include "utils/inventory_printer.h"

#include "utils/table_printing.h"

namespace utils {

void PrintInventoryTable(const orbitra::InventoryResourceRecord& inventory, UI& ui) {
  PrintNameValueTable(ui,
                      {{"table_col_id", inventory.Id},
                       {"table_col_name", inventory.Name},
                       {"table_col_description", inventory.Description},
                       {"Resource Group", inventory.ResourceGroup},
                       {"Inventories INI", inventory.InventoriesIni},
                       {"Resource Query", JoinTexts(inventory.ResourceQueries, ", ")}},
                      2);
}

void PrintInventoryListTable(const orbitra::InventoryResourceRecordList& list, UI& ui) {
  // Leaves before the table call, so an empty list shows the message and no bare header.
  if (list.Inventories.empty()) return SayListMessage(ui, "No Inventory found");
  PrintListTable(ui,
                 {"table_col_name", "table_col_id", "table_col_description",
                  "table_col_creation_time", "table_col_location", "Resource Group"},
                 list.Inventories, [](const orbitra::InventoryResourceRecord& inv) -> Row {
                   // Same order as the six header ids above. The description is shortened only
                   // here; the single table gets it whole.
                   return {inv.Name,
                           inv.Id,
                           CutDescription(inv.Description),
                           TableTime(inv.CreatedAt),
                           inv.Location,
                           inv.ResourceGroup};
                 });
}

}  // namespace utils
