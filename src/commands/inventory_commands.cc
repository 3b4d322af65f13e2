/*
 * Carries out the `inventory` subcommands: it declares their options and usage lines, gathers a
 * request from a file or from options and questions, sends it to the service and prints the
 * answer. Create and Update share one path, ReadRecord and then FillFromOptions, which fills a
 * local record that is sent only when they succeed. Get, List and Delete hand a small callback to
 * a shared helper, which settles the id or the page before calling it. The handlers are const and
 * reach the service through the inherited `api`.
 */
#include "commands/inventory_commands.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "i18n/i18n.h"
#include "orbitra/api.h"
#include "utils/flags.h"
#include "utils/inventory_printer.h"
#include "utils/readers.h"

namespace commands {
namespace {

using Definition = orbitra::InventoryResourceDefinition;

// Fail gets both of these texts when the two host sources are given together: this one as the
// message, the next as the error behind it.
constexpr char kBothSources[] =
    "Passing inventories-ini and resource-query together cause failure. Please pass any one of "
    "these options";
constexpr char kBothSourcesError[] = "Cannot set inventories-ini and resource-query flags together";

// Create needs a name only when no `--file` is given, so the text also names the complete payload
// as a way out.
constexpr char kCreateMissing[] = "Missing required field(name) or pass complete payload in file";
constexpr char kUpdateMissing[] = "Missing required field 'id' to update the inventory";
constexpr char kGetMissing[] = "Missing required field 'id' to get the inventory";
constexpr char kDeleteMissing[] = "Missing required field 'id' to delete the inventory";

constexpr char kCreateFailed[] =
    "Could not create the inventory. Please verify that your request is correct. If the problem "
    "persists, contact Torvane Cloud support";
constexpr char kUpdateFailed[] =
    "Could not update the inventory. Please verify that your request is correct. If the problem "
    "persists, contact Torvane Cloud support";
constexpr char kGetFailed[] =
    "Could not get the inventory information. Please verify that your request is correct. If the "
    "problem persists, contact Torvane Cloud support";
constexpr char kListFailed[] =
    "Could not get the list of inventories. Please verify that your request is correct. If the "
    "problem persists, contact Torvane Cloud support";
constexpr char kDeleteFailed[] =
    "Could not delete the inventory. Please verify that your request is correct. If the problem "
    "persists, contact Cloud support.";

// The values asked for when their option is missing, in the order of the questions. The name is
// one of them for update only: create settles it first as a required value.
struct AskedField {
  std::string_view option;
  // A pointer to member lets one loop fill different fields: for "location", `record.*asked.field`
  // is `record.Location`.
  std::string Definition::*field;
};
// `name` has to stay first, because FillFromOptions drops exactly one leading entry when the name
// is required. With another entry ahead of it, create would skip that question and ask for the
// name a second time.
constexpr AskedField kAsked[] = {
    {"name", &Definition::Name},
    {"location", &Definition::Location},
    {"resource-group", &Definition::ResourceGroup},
};

}  // namespace

cli::Command OrbitraInventoryCommands::GetMetadata() const {
  using namespace utils;
  // The handlers look options up by name, so a leaf has to declare each option its handler reads.
  // Update's list is create's with the id in front, since both go through FillFromOptions.
  cli::Command record = NewGroup(*this, TopLevelCommandNamed("inventory"));
  // Update's word and the file piece carry a blank of their own, as the lines have always shown.
  record.Subcommands = {
      NewLeaf(*this, "create",
              AutomationUsageLine(
                  {"inventory", "create", "--name INVENTORY_NAME", "[--description DESCRIPTION]",
                   "[--location GEOGRAPHY]", "[--resource-group RESOURCE_GROUP]",
                   "[--inventories-ini INVENTORY_INI_FILE]", "[--resource-query RESOURCE_QUERY_ID]",
                   "[--file FILE_NAME ]", "[--output OUTPUT]", "[--no-prompt]"}),
              i18n::T("Create an Inventory in Torvane Cloud Orbitra to pass to Orbitra action for "
                      "target host groups"),
              &OrbitraInventoryCommands::Create,
              {InventoryNameFlag, DescriptionFlag, LocationFlag, ResourceGroupFlag,
               InventoryINIFlag, ResourceQueryFlag, FileFlag, OutputFormatFlag, NoPromptFlag}),
      NewLeaf(*this, "update",
              AutomationUsageLine({"inventory", "update ", "--id ID", "--name INVENTORY_NAME",
                                   "[--description DESCRIPTION]", "[--location GEOGRAPHY]",
                                   "[--resource-group RESOURCE_GROUP]",
                                   "[--inventories-ini INVENTORY_INI_FILE]",
                                   "[--resource-query RESOURCE_QUERY_ID]", "[--file FILE_NAME ]",
                                   "[--output OUTPUT]", "[--no-prompt]"}),
              i18n::T("Update an Inventory in Torvane Cloud Orbitra with all new detail"),
              &OrbitraInventoryCommands::Update,
              {IDFlag, InventoryNameFlag, DescriptionFlag, LocationFlag, ResourceGroupFlag,
               InventoryINIFlag, ResourceQueryFlag, FileFlag, OutputFormatFlag, NoPromptFlag}),
      NewLeaf(*this, "get",
              AutomationUsageLine({"inventory", "get", "--id ID", "[--profile PROFILE]",
                                   "[--output OUTPUT]", "[--no-prompt]"}),
              i18n::T("Get information about an inventory"), &OrbitraInventoryCommands::Get,
              {IDFlag, ProfileFlag, OutputFormatFlag, NoPromptFlag}),
      NewLeaf(*this, "list",
              AutomationUsageLine({"inventory", "list", "[--limit LIMIT]", "[--offset OFFSET]",
                                   "[--output OUTPUT]"}),
              i18n::T("List all existing inventories in targeted account"),
              &OrbitraInventoryCommands::List, {LimitFlag, OffsetFlag, OutputFormatFlag}),
      NewLeaf(*this, "delete",
              AutomationUsageLine({"inventory", "delete", "--id ID", "[--force]", "[--no-prompt]"}),
              i18n::T("Delete an inventory from the Torvane Cloud Orbitra service"),
              &OrbitraInventoryCommands::Delete, {IDFlag, ForceFlagForDelete, NoPromptFlag}),
  };
  return record;
}

// The first error ends the method, and `record` may then be partly filled, so callers must drop
// it. For `inventory create --name web --location us-south`, Name becomes "web", the loop handles
// location and resource group, and the description, INI text and query ids stay as Definition
// initialises them.
base::Error OrbitraInventoryCommands::FillFromOptions(cli::Context& context, bool name_required,
                                                      Definition& record) const {
  if (context.IsSet("inventories-ini") && context.IsSet("resource-query")) {
    return Fail(kBothSources, base::Error::New(kBothSourcesError));
  }
  // Create takes this branch. For update a missing name is no error here; the loop below treats it
  // like the location.
  if (name_required) {
    base::Result<std::string> name = RequiredValue(context, "name", kCreateMissing);
    if (!name.ok()) return name.error();
    record.Name = std::move(*name);
  }
  // With the name already settled the span starts at index 1 and covers location and resource
  // group; otherwise it starts at 0 and covers all three.
  for (const AskedField& asked : std::span(kAsked).subspan(name_required ? 1 : 0)) {
    base::Result<std::optional<std::string>> answer = OptionalValue(context, asked.option);
    if (!answer.ok()) return answer.error();
    // The Result wraps an optional, hence the two stars. An optional that holds a value is stored
    // even if the string is empty; without one, the option's own value is read.
    record.*asked.field = *answer ? std::move(**answer) : context.String(asked.option);
  }
  if (context.IsSet("description")) record.Description = context.String("description");
  if (context.IsSet("inventories-ini")) {
    // The option names a file but the record carries its text, so the file is read here, and a
    // failed read ends the command before the service is called.
    base::Result<std::string> text = utils::ReadStringFromFile(context.String("inventories-ini"));
    if (!text.ok()) return Fail("Could not read the file", text.error());
    record.InventoriesIni = std::move(*text);
  }
  if (context.IsSet("resource-query"))
    record.ResourceQueries = context.StringSlice("resource-query");
  // A default Error means success, which is what lets callers write `if (base::Error err = ...)
  // return err;`.
  return {};
}

// `name_required` matters only without `--file`; a request file lacking a name is not stopped
// here.
base::Error OrbitraInventoryCommands::ReadRecord(cli::Context& context, bool name_required,
                                                 Definition& record) const {
  // The file is the whole request: no check, no question, no other option.
  if (context.IsSet("file")) return ReadRequestFile(context.String("file"), record);
  return FillFromOptions(context, name_required, record);
}

base::Error OrbitraInventoryCommands::Create(cli::Context& context) const {
  Definition record;
  // The service call is an argument of Show and so runs before Show does. The error check has to
  // come first, or a partly filled record would be sent.
  if (base::Error err = ReadRecord(context, /*name_required=*/true, record)) return err;
  return Show(context, api->CreateInventory(record), kCreateFailed, utils::PrintInventoryTable);
}

base::Error OrbitraInventoryCommands::Update(cli::Context& context) const {
  // The id comes first, also before a file is read.
  base::Result<std::string> id = RequiredValue(context, "id", kUpdateMissing);
  // Returning here keeps `*id` below valid, and no file is read or question about the record asked
  // without an id.
  if (!id.ok()) return id.error();
  Definition record;
  if (base::Error err = ReadRecord(context, /*name_required=*/false, record)) return err;
  // The id travels beside the record, not inside it, so the one from the command line names the
  // inventory to change even when the record comes from a file.
  return Show(context, api->UpdateInventory(*id, record), kUpdateFailed,
              utils::PrintInventoryTable);
}

base::Error OrbitraInventoryCommands::Get(cli::Context& context) const {
  // The profile only changes the request; the same table printer is used whatever its value. The
  // callback captures by reference because it needs both `context` and `api`.
  return ShowRecord(
      context, kGetMissing,
      [&](const std::string& id) { return api->GetInventory(id, context.String("profile")); },
      kGetFailed, utils::PrintInventoryTable);
}

base::Error OrbitraInventoryCommands::List(cli::Context& context) const {
  // No --profile here: the compact form is never asked for.
  return ShowListPage(
      context,
      [this](const ListPage& page) { return api->ListInventories(page.limit, page.offset, ""); },
      kListFailed, utils::PrintInventoryListTable);
}

base::Error OrbitraInventoryCommands::Delete(cli::Context& context) const {
  // The three texts are, in order, the question, the failure message and the success message. The
  // question keeps its `%s` place.
  return DeleteByID(context, kDeleteMissing,
                    {"Do you really want to delete the inventory %s?", kDeleteFailed,
                     "Successfully deleted the inventory"},
                    [this](const std::string& id) { return api->DeleteInventory(id); });
}

}  // namespace commands
