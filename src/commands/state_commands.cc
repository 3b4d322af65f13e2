/*
 * Builds the "state" group with its "list" and "pull" leaves and carries them out. StateList
 * fetches a workspace's resources by template and writes each element through ResourceNameLine,
 * then OK; StatePull fetches the state for one workspace and template and prints it as JSON. Both
 * check their options before calling the service and return a failed call as an error, whereas a
 * list element that is not an object is thrown.
 */
#include "commands/state_commands.h"

#include <string>
#include <vector>

#include "base/json/json.h"
#include "base/json/json_writer.h"
#include "i18n/i18n.h"
#include "orbitra/api.h"
#include "runtime/terminal/color.h"
#include "runtime/terminal/control_characters.h"
#include "runtime/terminal/ui.h"
#include "utils/flags.h"
#include "utils/json_printer.h"

namespace commands {
namespace {

// The line of one resource element: its "resource_name" text, "<nil>" when absent or null, any
// other value in its compact JSON form (which keeps DEL and C1 characters as they are). Either
// way the line is for a person: its control characters other than tab and line feed are shown
// as U+FFFD.
std::string ResourceNameLine(const base::Json& element) {
  // Checked before the lookup, since only an object has named members. StateList writes as it
  // goes, so the lines of earlier elements are already out when this throws.
  if (!element.is_object()) {
    throw base::Raised("malformed resource in the state: expected an object, got " +
                       std::string(base::JsonKindName(element)));
  }
  // A name "web" gives the line web without quotes, a missing or null name gives <nil>, and a list
  // of 1 and 2 gives [1,2].
  auto name = element.find("resource_name");
  if (name == element.end() || name->is_null()) return "<nil>\n";
  if (name->is_string()) {
    return runtime::terminal::ReplaceControlCharacters(name->get_ref<const std::string&>()) + "\n";
  }
  // A value that cannot be written as JSON leaves an empty line and does not stop the listing.
  base::Result<std::string> text = base::WriteJson(*name);
  return (text.ok() ? runtime::terminal::ReplaceControlCharacters(*text) : std::string()) + "\n";
}

}  // namespace

cli::Command ResourceCommand::GetMetadata() const {
  if (commandType != "state") return {};
  cli::Command record = NewGroup(*this, TopLevelCommandNamed("state"));
  record.Subcommands.push_back(
      NewLeaf(*this, "list", UsageLine({" state list ", "--id WORKSPACE_ID "}),
              i18n::T("resource_state_list_command_description"), &ResourceCommand::StateList,
              {utils::WorkspaceIDFlagForAction}));
  record.Subcommands.push_back(NewLeaf(
      *this, "pull", UsageLine({" state pull ", "--id WORKSPACE_ID ", "--template TEMPLATE_ID "}),
      i18n::T("resource_state_pull_command_description"), &ResourceCommand::StatePull,
      {utils::WorkspaceIDFlagForAction, utils::TemplateIDFlag}));
  return record;
}

base::Error ResourceCommand::StateList(cli::Context& context) const {
  if (!HasOptions(context, {"id"})) return ShowUsage(context);
  base::Result<std::vector<orbitra::TemplateResources>> templates =
      api->ListStateResources(context.String("id"));
  if (!templates.ok()) return Fail("failed_list_resources", templates.error());
  for (const orbitra::TemplateResources& resources : *templates) {
    // Within each template the null resources come first, then the others. Looping over pointers
    // serves both lists with one body and copies neither.
    for (const base::List<base::Json>* list : {&resources.NullResources, &resources.Resources}) {
      for (const base::Json& element : *list) {
        runtime::terminal::WriteAll(runtime::terminal::Output(), ResourceNameLine(element));
      }
    }
  }
  // Also reached when there are no templates or their lists are empty; OK is then the only output.
  ui->Ok();
  return {};
}

base::Error ResourceCommand::StatePull(cli::Context& context) const {
  if (!HasOptions(context, {"id", "template"})) return ShowUsage(context);
  base::Result<base::Json> state =
      api->PullStateResources(context.String("id"), context.String("template"));
  if (!state.ok()) return Fail("failed_pull_state", state.error());
  // A true result brings a warning, yet the command still returns no error.
  if (utils::PrintPrettyJSON(*state, *ui)) WarnUnreadableResponse();
  return {};
}

}  // namespace commands
