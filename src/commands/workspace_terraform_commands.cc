// The Terraform pass-through subcommands of `workspace`: each hands one Terraform command (or a
// file of them) to the service, which runs it for the workspace as an activity.
#include <array>
#include <cctype>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/workspace_commands.h"
#include "i18n/i18n.h"
#include "orbitra/api.h"
#include "runtime/terminal/ui.h"
#include "utils/flags.h"
#include "utils/readers.h"
#include "utils/text.h"
#include "utils/workspace_printer.h"

namespace commands {
namespace {

// The options these subcommands make for themselves; the usage keys are their English texts.
struct PassThroughOption {
  const char* name;  // long name, as read from the context
  const char* names;
  const char* usage_key;
  bool trimmed;  // surrounding white space is dropped before use
  bool may_be_empty;
};

constexpr PassThroughOption kOptions[] = {
    {"file", "file, f", "Path to the JSON file containing the list of terraform commands", true,
     false},
    {"address", "address, adr",
     "The address argument is the address of the resource to mark as tainted", true, false},
    {"options", "options, o", "Optional command-line flags", false, false},
    {"source", "source, s", "Source address of an item", false, false},
    {"destination", "destination, d", "Destination address of an item", true, false},
    {"name", "name, n",
     "Optional output name to be specified for printing that value. If no output name is "
     "specified, it will print all the outputs for the root module",
     true, true},
    {"resourceID", "resourceID, rid",
     "ID of the resource. ID is dependent on the resource type being imported", true, false},
};

const PassThroughOption& Option(std::string_view name) {
  for (const PassThroughOption& option : kOptions) {
    if (option.name == name) return option;
  }
  return kOptions[0];  // every name below is one of the table's
}

// Up to three option names of the table above, in order; the unused places are null.
using OptionNames = std::array<const char*, 3>;

// The names in use: those before the first null.
std::span<const char* const> Used(const OptionNames& names) {
  std::size_t count = 0;
  while (count < names.size() && names[count] != nullptr) ++count;
  return std::span<const char* const>(names.data(), count);
}

// One option-driven subcommand, constant data. `options` are in help order after `--id`;
// `required` in checking order after `--id`; `subjects` are the values that follow the option
// list in the parameter text, in their order.
struct PassThrough {
  const char* word;  // the Terraform command word
  const char* name;  // the subcommand's own word
  const char* usage;
  const char* description_key;
  OptionNames options;
  OptionNames required;
  OptionNames subjects;
  // `state list` leaves an empty option list out instead of sending a lone comma.
  bool drop_empty_option_list = false;
};

constexpr PassThrough kTaint = {
    "taint",
    "taint",
    " workspace taint --id WORKSPACE_ID  --address ADDRESS [--options OPTIONS]",
    "Marks a Terraform-managed resource as tainted, forcing it to be destroyed and recreated on "
    "the next apply",
    {"address", "options"},
    {"address"},
    {"address"}};
constexpr PassThrough kUntaint = {
    "untaint",
    "untaint",
    " workspace untaint --id WORKSPACE_ID --options OPTIONS --address ADDRESS",
    "Unmarks a Terraform-managed resource as tainted, restoring it as the primary instance in the "
    "state",
    {"options", "address"},
    {"address"},
    {"address"}};
constexpr PassThrough kStateShow = {
    "state show",
    "show",
    " workspace state show --id WORKSPACE_ID  --address ADDRESS [--options OPTIONS]",
    "Shows the attributes of a single resource",
    {"address", "options"},
    {"address"},
    {"address"}};
constexpr PassThrough kStateRm = {
    "state rm",
    "rm",
    " workspace state rm --id WORKSPACE_ID  --address ADDRESS [--options OPTIONS]",
    "Remove items from Terraform state",
    {"address", "options"},
    {"address"},
    {"address"}};
constexpr PassThrough kStateMv = {
    "state mv",
    "mv",
    " workspace state mv --id WORKSPACE_ID  --source SOURCE --destination DESTINATION",
    "Move items in Terraform state",
    {"source", "destination"},
    {"source", "destination"},
    {"source", "destination"}};
constexpr PassThrough kStateList = {
    "state list",
    "list",
    " workspace state list --id WORKSPACE_ID --options OPTIONS --address ADDRESS",
    "resource_state_list_command_description",
    {"options", "address"},
    {},
    {"address"},
    true};
constexpr PassThrough kOutput = {
    "output",
    "output",
    " workspace output --id WORKSPACE_ID [--options OPTIONS] [--name OUTPUT_NAME]",
    "Extract the value of an output variable from the state file",
    {"options", "name"},
    {},
    {"name"}};
constexpr PassThrough kImport = {
    "import",
    "import",
    " workspace import --id WORKSPACE_ID --options OPTIONS --address ADDRESS --resourceID "
    "RESOURCE_ID",
    "Import existing resources into Terraform",
    {"options", "address", "resourceID"},
    {"address", "resourceID"},
    {"address", "resourceID"}};

std::vector<cli::Flag> Flags(const OptionNames& names) {
  std::vector<cli::Flag> flags = {utils::WorkspaceIDFlagForUpdate};
  for (const char* name : Used(names)) {
    const PassThroughOption& option = Option(name);
    flags.push_back(cli::StringFlag(option.names, i18n::T(option.usage_key)));
  }
  return flags;
}

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The words of `text` (split at every run of white space) joined with ",".
std::string OptionList(std::string_view text) {
  std::string list;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    std::size_t end = i;
    while (end < text.size() && !IsSpace(text[end])) ++end;
    if (end > i) {
      if (!list.empty()) list += ',';
      list.append(text.substr(i, end - i));
    }
    i = end;
  }
  return list;
}

// The value of a pass-through option, trimmed where it is; false for a value that is a usage
// error (empty where emptiness is not allowed).
bool ReadValue(cli::Context& context, const PassThroughOption& option, std::string* value) {
  *value = context.String(option.name);
  if (option.trimmed) *value = std::string(utils::TrimSpace(*value));
  return option.may_be_empty || !value->empty();
}

base::Error SendTerraformCommands(const WorkspaceCommands& family, const std::string& id,
                                  const orbitra::TerraformCommands& request) {
  base::Result<orbitra::TerraformCommandsResponse> response =
      family.api->RunTerraformCommands(id, request);
  if (!response.ok()) return family.Fail("failed_executing_action", response.error());
  utils::PrintTerraformCommandResultTable(*response, *family.ui);
  family.ui->Ok();
  return {};
}

base::Error RunPassThrough(const WorkspaceCommands& family, cli::Context& context,
                           const PassThrough& command) {
  if (!family.HasOptions(context, {"id"})) return family.ShowUsage(context);
  if (!family.HasOptions(context, Used(command.required))) return family.ShowUsage(context);

  const std::string id(utils::TrimSpace(context.String("id")));
  if (id.empty()) return family.ShowUsage(context);

  std::vector<std::string> pieces;
  if (context.IsSet("options")) {
    const std::string raw = context.String("options");
    if (raw.empty()) return family.ShowUsage(context);
    std::string list = OptionList(raw);
    if (!list.empty() || !command.drop_empty_option_list) pieces.push_back(std::move(list));
  }
  for (const char* name : Used(command.subjects)) {
    if (!context.IsSet(name)) continue;
    std::string value;
    if (!ReadValue(context, Option(name), &value)) return family.ShowUsage(context);
    if (value.empty()) continue;  // an empty name counts as no name
    pieces.push_back(std::move(value));
  }
  std::string params;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) params += ',';
    params += pieces[i];
  }

  orbitra::TerraformCommand terraform;
  terraform.Command = command.word;
  terraform.CommandName = command.word;
  terraform.CommandParams = std::move(params);
  orbitra::TerraformCommands request;
  request.Name = std::string(command.word) + " operation";
  request.Commands = std::vector<orbitra::TerraformCommand>{std::move(terraform)};
  return SendTerraformCommands(family, id, request);
}

// The record of one pass-through subcommand, its handler running `command`.
cli::Command PassThroughRecord(const WorkspaceCommands& family, const PassThrough& command) {
  return NewLeaf(
      family, command.name, UsageLine({command.usage}), i18n::T(command.description_key),
      [&command](const WorkspaceCommands& self, cli::Context& context) {
        return RunPassThrough(self, context, command);
      },
      Flags(command.options));
}

}  // namespace

cli::Command WorkspaceCommands::GetTFCommandMetadata() const {
  return NewLeaf(*this, "commands",
                 UsageLine({" workspace commands --id WORKSPACE_ID --file FILE_NAME "}),
                 i18n::T("Run one or more terraform commands"), &WorkspaceCommands::TFCommandAction,
                 Flags({"file"}));
}

cli::Command WorkspaceCommands::GetTaintMetadata() const {
  return PassThroughRecord(*this, kTaint);
}

cli::Command WorkspaceCommands::GetUntaintMetadata() const {
  return PassThroughRecord(*this, kUntaint);
}

cli::Command WorkspaceCommands::GetStateMetadata() const {
  cli::Command group = NewGroup(*this, "state", UsageLine({" workspace state"}),
                                i18n::T("resource_state_command_description"));
  group.Subcommands = {
      PassThroughRecord(*this, kStateShow),
      PassThroughRecord(*this, kStateRm),
      PassThroughRecord(*this, kStateMv),
      PassThroughRecord(*this, kStateList),
  };
  return group;
}

cli::Command WorkspaceCommands::GetOutputMetadata() const {
  return PassThroughRecord(*this, kOutput);
}

cli::Command WorkspaceCommands::GetImportMetadata() const {
  return PassThroughRecord(*this, kImport);
}

base::Error WorkspaceCommands::TFCommandAction(cli::Context& context) const {
  if (!HasOptions(context, {"id", "file"})) return ShowUsage(context);
  const std::string id(utils::TrimSpace(context.String("id")));
  const std::string path(utils::TrimSpace(context.String("file")));
  if (id.empty() || path.empty()) return ShowUsage(context);

  base::Result<std::string> file = ReadInputFile(path);
  if (!file.ok()) return file.error();
  orbitra::TerraformCommands request;
  if (base::Error err = DecodeInput(*file, request)) return err;
  return SendTerraformCommands(*this, id, request);
}

}  // namespace commands
