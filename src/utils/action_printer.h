#pragma once
// The tables of actions: one action in full or in short, its template upload, and the action
// lists.
#include "base/errors/error.h"
#include "orbitra/payloads_action.h"
#include "runtime/terminal/ui.h"

namespace utils {

void PrintOrbitraActionTable(const orbitra::Action& action, runtime::terminal::UI& ui);
void PrintOrbitraActionTarUploadTable(const orbitra::v2::TemplateRepoTarUploadResponse& response,
                                      runtime::terminal::UI& ui);
void PrintOrbitraActionSummaryTable(const orbitra::ActionLite& action, runtime::terminal::UI& ui);
// The list printers return the failure of an item that cannot be read (after its message).
base::Error PrintActionListTable(const orbitra::ActionList& list, runtime::terminal::UI& ui);
base::Error PrintActionIDListTable(const orbitra::ActionList& list, runtime::terminal::UI& ui);

}  // namespace utils
