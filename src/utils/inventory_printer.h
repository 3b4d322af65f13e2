/*
 * Declares two printers, one for a single inventory and one for a list; both write to the given UI
 * and return nothing.
 */
#pragma once
// The tables of inventories.
#include "orbitra/payloads_action.h"
#include "runtime/terminal/ui.h"

namespace utils {

void PrintInventoryTable(const orbitra::InventoryResourceRecord& inventory,
                         runtime::terminal::UI& ui);
void PrintInventoryListTable(const orbitra::InventoryResourceRecordList& list,
                             runtime::terminal::UI& ui);

}  // namespace utils
