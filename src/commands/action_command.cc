/*
 * Builds the command record of one run command from a table of names, usage texts, description
 * keys and options. GetMetadata looks up actionType in that table, copies the options the row
 * points to, translates the description and hands the parts to NewLeaf and TopLevel. The
 * operations themselves are not attached here.
 */
#include "commands/action_command.h"

#include <utility>
#include <vector>

#include "i18n/i18n.h"
#include "utils/flags.h"

namespace commands {
namespace {

// One table row. The options are borrowed pointers, so the options must outlive the row.
struct RunRecord {
  const char* name;
  std::string usage;
  const char* description_key;
  std::vector<const cli::Flag*> flags;  // in help order
};

// The five records, declared once; `actionType` picks one.
std::vector<RunRecord> RunRecords() {
  using namespace utils;
  return {
      {"plan", UsageLine({" plan ", "--id WORKSPACE_ID", "[--output OUTPUT]", "[--json]"}),
       "action_plan_command_description",
       {&WorkspaceIDFlagForAction, &JSONFlag, &OutputFormatFlag}},
      {"apply",
       UsageLine({" apply ", "--id WORKSPACE_ID", "[--target RESOURCE1] ", "[--target RESOURCE2] ",
                  "[--var-file PATH_TO_VARIABLES_FILE] ", "[--var-file PATH_TO_VARIABLES_FILE] ",
                  "[--force] ", "[--output OUTPUT]", "[--json] "}),
       "action_apply_command_description",
       {&WorkspaceIDFlagForAction, &TargetFlag, &JSONFlag, &ForceFlag, &VarfileFlag,
        &OutputFormatFlag}},
      {"refresh", UsageLine({" refresh ", "--id WORKSPACE_ID ", "[--output OUTPUT] ", "[--json]"}),
       "action_refresh_command_description",
       {&WorkspaceIDFlagForAction, &OutputFormatFlag, &JSONFlag}},
      {"destroy",
       UsageLine({" destroy ", "--id WORKSPACE_ID", "[--target RESOURCE1] ", "[--target RESOURCE2] ",
                  "[--force] ", "[--output OUTPUT]", "[--json]"}),
       "action_destroy_command_description",
       {&WorkspaceIDFlagForAction, &TargetFlag, &JSONFlag, &ForceFlag, &OutputFormatFlag}},
      // The key is its own English text: a no-break space follows the semicolon and the
      // parenthesis stays open.
      {"output", UsageLine({" output ", "--id WORKSPACE_ID", "[--output OUTPUT]", "[--json]"}),
       "Get all the output values from your workspace;\u00a0(ex. result of terraform output command",
       {&WorkspaceIDFlagForGet, &JSONFlag, &OutputFormatFlag}},
  };
}

}  // namespace

cli::Command ActionCommand::GetMetadata() const {
  // The table is rebuilt on each call; the range-for keeps the temporary alive until the loop
  // ends, so the row and its texts stay valid throughout.
  for (const RunRecord& run : RunRecords()) {
    // The comparison is exact, so "Plan" matches no row.
    if (actionType != run.name) continue;
    std::vector<cli::Flag> flags;
    // The record gets its own copies and does not depend on the shared options afterwards.
    for (const cli::Flag* flag : run.flags) flags.push_back(*flag);
    // Translation happens here, for the matching row alone. The null argument stands where the
    // action group passes the method to run.
    return TopLevel(NewLeaf(*this, run.name, run.usage, i18n::T(run.description_key), nullptr,
                            std::move(flags)));
  }
  return {};
}

}  // namespace commands
