#pragma once
// The tables of resource queries: one query definition, a list of them, and the result of
// running one.
#include "orbitra/payloads_action.h"
#include "runtime/terminal/ui.h"

namespace utils {

// The record table, then one growing table for all its queries (a blank header line only
// before the first), each query followed by the table of its conditions when it has any.
void PrintResourceQueryTable(const orbitra::ResourceQueryRecord& query, runtime::terminal::UI& ui);
// For each response: its query table, its conditions and its outputs.
void PrintRunResourceQueryTable(const orbitra::ResourceQueryResponseRecord& result,
                                runtime::terminal::UI& ui);
void PrintResourceQueryListTable(const orbitra::ResourceQueryRecordList& list,
                                 runtime::terminal::UI& ui);

}  // namespace utils
