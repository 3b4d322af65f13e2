#pragma once
// The tables of workspace results: workspaces, their upload and run results and their
// activities.
#include <cstddef>
#include <vector>

#include "orbitra/payloads_workspace.h"
#include "runtime/terminal/ui.h"
#include "utils/table_printing.h"

namespace utils {

void PrintWorkspaceListTable(const orbitra::WorkspaceResponseList& list, runtime::terminal::UI& ui);
// The same table from rows already made, one per workspace by AddWorkspaceListRow (a listing of
// every page keeps only these).
inline constexpr std::size_t kWorkspaceListColumns = 5;
void AddWorkspaceListRow(runtime::terminal::TableLines& rows,
                         const orbitra::WorkspaceResponse& workspace);
void PrintWorkspaceListRows(runtime::terminal::TableLines rows, runtime::terminal::UI& ui);
// The workspace, then one table of variables per template that has any.
void PrintWorkspaceTable(const orbitra::WorkspaceResponse& workspace, runtime::terminal::UI& ui);
void PrintUploadTarWorkspaceTable(const orbitra::payloads::TemplateRepoTarUploadResponse& response,
                                  runtime::terminal::UI& ui);
void PrintActionResultTable(const orbitra::ActionResult& result, runtime::terminal::UI& ui);
// The submitted-job line, then the activity table.
void PrintTerraformCommandResultTable(const orbitra::TerraformCommandsResponse& response,
                                      runtime::terminal::UI& ui);
// Nothing at all for a workspace without activities.
void PrintAllActions(const orbitra::WorkspaceActions& actions, runtime::terminal::UI& ui);
// The activity, then "Templates:" and its templates when it has any.
void PrintAction(const orbitra::WorkspaceAction& action, runtime::terminal::UI& ui);

}  // namespace utils
