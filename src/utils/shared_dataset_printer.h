/*
 * Declares the printers that write one shared dataset, or a list of them, as a table to the given
 * UI.
 */
#pragma once
// The tables of shared datasets.
#include "orbitra/payloads_workspace.h"
#include "runtime/terminal/ui.h"

namespace utils {

void PrintSharedDataTable(const orbitra::SharedDataSetResponse& dataset, runtime::terminal::UI& ui);
void PrintSharedDataListTable(const orbitra::SharedDataSetResponseList& list,
                              runtime::terminal::UI& ui);

}  // namespace utils
