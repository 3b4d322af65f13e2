#pragma once
// The fifteen top-level commands as constant data: what the host is told at the metadata
// handshake (name, usage line, description, options) and what the command tree's top-level
// records are made from. The handshake reads this table alone, so it builds no command record,
// handler or option record of the framework.
#include <array>
#include <cstddef>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "utils/flags.h"

namespace commands {

struct TopLevelCommand {
  // Which usage-line form the command's line takes: `UsageLine` or `AutomationUsageLine`.
  enum class Form { kPlain, kAutomation };

  std::string_view name;
  std::string_view alias;  // empty for none
  Form form;
  std::string_view usage;  // the line after "tc " and the plug-in name, as one piece
  std::string_view description_key;
  // In help order; the unused places are null.
  std::array<const utils::OptionRecord*, 6> options{};

  // The options, without the unused places.
  std::span<const utils::OptionRecord* const> Options() const {
    std::size_t count = 0;
    while (count < options.size() && options[count] != nullptr) ++count;
    return {options.data(), count};
  }
};

// The usage line of the record.
std::string TopLevelUsage(const TopLevelCommand& command);

// In the command tree's order. A plain line's pieces carry their own blanks and are joined with
// nothing between them; the missing blanks are the lines as they have always been shown.
inline constexpr TopLevelCommand kTopLevelCommands[] = {
    {"workspace", "ws", TopLevelCommand::Form::kPlain, " workspace",
     "workspace_command_description"},
    {"action", "ac", TopLevelCommand::Form::kAutomation, "action",
     "orbitra_action_command_description"},
    // Unlike its subcommands' lines, the group's own line has one blank after "tc".
    {"job", "j", TopLevelCommand::Form::kPlain, " job", "orbitra_job_command_description"},
    {"plan",
     "",
     TopLevelCommand::Form::kPlain,
     " plan "
     "--id WORKSPACE_ID"
     "[--output OUTPUT]"
     "[--json]",
     "action_plan_command_description",
     {&utils::WorkspaceIDFlagForAction, &utils::JSONFlag, &utils::OutputFormatFlag}},
    {"apply",
     "",
     TopLevelCommand::Form::kPlain,
     " apply "
     "--id WORKSPACE_ID"
     "[--target RESOURCE1] "
     "[--target RESOURCE2] "
     "[--var-file PATH_TO_VARIABLES_FILE] "
     "[--var-file PATH_TO_VARIABLES_FILE] "
     "[--force] "
     "[--output OUTPUT]"
     "[--json] ",
     "action_apply_command_description",
     {&utils::WorkspaceIDFlagForAction, &utils::TargetFlag, &utils::JSONFlag, &utils::ForceFlag,
      &utils::VarfileFlag, &utils::OutputFormatFlag}},
    {"refresh",
     "",
     TopLevelCommand::Form::kPlain,
     " refresh "
     "--id WORKSPACE_ID "
     "[--output OUTPUT] "
     "[--json]",
     "action_refresh_command_description",
     {&utils::WorkspaceIDFlagForAction, &utils::OutputFormatFlag, &utils::JSONFlag}},
    {"destroy",
     "",
     TopLevelCommand::Form::kPlain,
     " destroy "
     "--id WORKSPACE_ID"
     "[--target RESOURCE1] "
     "[--target RESOURCE2] "
     "[--force] "
     "[--output OUTPUT]"
     "[--json]",
     "action_destroy_command_description",
     {&utils::WorkspaceIDFlagForAction, &utils::TargetFlag, &utils::JSONFlag, &utils::ForceFlag,
      &utils::OutputFormatFlag}},
    // The key is its own English text: a no-break space follows the semicolon and the
    // parenthesis stays open.
    {"output",
     "",
     TopLevelCommand::Form::kPlain,
     " output "
     "--id WORKSPACE_ID"
     "[--output OUTPUT]"
     "[--json]",
     "Get all the output values from your workspace;\u00a0(ex. result of terraform output "
     "command",
     {&utils::WorkspaceIDFlagForGet, &utils::JSONFlag, &utils::OutputFormatFlag}},
    {"version",
     "",
     TopLevelCommand::Form::kPlain,
     " version "
     "[--output OUTPUT]"
     "[--json]",
     "version_command_description",
     {&utils::JSONFlag, &utils::OutputFormatFlag}},
    {"logs",
     "",
     TopLevelCommand::Form::kPlain,
     " logs "
     "--id WORKSPACE_ID "
     "[--act-id ACTION_ID] ",
     "activity_command_description",
     {&utils::WorkspaceIDFlagForLogs, &utils::ActionIDFlagForLogs}},
    {"state", "", TopLevelCommand::Form::kPlain, " state ", "resource_state_command_description"},
    {"shareddataset", "pre", TopLevelCommand::Form::kPlain, " shareddataset",
     "shared_dataset_command_description"},
    {"kms", "", TopLevelCommand::Form::kPlain, " kms", "kms_command_description"},
    {"inventory", "iv", TopLevelCommand::Form::kAutomation, "inventory",
     "Create and manage Orbitra Inventories. Inventory let you define host group that can "
     "contain INI or Resource Query id's"},
    {"resource-query", "rq", TopLevelCommand::Form::kAutomation, "resource-query",
     "Create and manage Orbitra Resource Query. Resource query let you define conditions to "
     "fetch host group that can be used to perform actions"},
};

// The record named `name`; a name the table lacks does not compile.
consteval const TopLevelCommand& TopLevelCommandNamed(std::string_view name) {
  for (const TopLevelCommand& command : kTopLevelCommands) {
    if (command.name == name) return command;
  }
  throw "no top-level command of that name";  // not a constant expression: a compile error
}

}  // namespace commands
