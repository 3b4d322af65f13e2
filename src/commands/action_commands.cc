/*
 * Defines the action group with its six subcommands and carries out each one: gather the values,
 * call the service through api and pass the outcome to a shared helper for printing. Create and
 * Update share FillFromOptions, and both can take the record from a file instead. Each works on a
 * local record, and a failure while gathering values returns before the service is called. The
 * option lists in GetMetadata and the names the methods read have to agree, because the parser
 * refuses options that are not listed.
 */
#include "commands/action_commands.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "i18n/i18n.h"
#include "orbitra/api.h"
#include "runtime/terminal/ui.h"
#include "utils/action_printer.h"
#include "utils/flags.h"
#include "utils/readers.h"

namespace commands {
namespace {

// The credential a `--credential` file becomes: the file's whole text as a secure value.
constexpr char kCredentialName[] = "myCred";
// The name every bastion host given with `--bastion` is sent under.
constexpr char kBastionName[] = "bastionhost";

// These two are full sentences, used where the other methods pass short keys such as
// "failed_creating_action".
constexpr char kUploadMissing[] =
    "Missing required field 'id' or 'file' to upload tar to the action";
constexpr char kUploadFailed[] =
    "Could not upload tar to the action. Please verify that your request is correct. If the "
    "problem persists, contact Cloud support";

}  // namespace

// Each leaf ties together a name, a usage text, a description, the method to run and its options.
// The usage text is written apart from the option list, so adding an option means editing both.
// Help shows options and subcommands in the order given here.
cli::Command OrbitraActionCommands::GetMetadata() const {
  using namespace utils;
  cli::Command record = NewGroup(*this, TopLevelCommandNamed("action"));
  record.Subcommands = {
      NewLeaf(*this, "create",
              AutomationUsageLine({"action",
                                   "create",
                                   "--name ACTION_NAME",
                                   "[--description DESCRIPTION]",
                                   "--location GEOGRAPHY",
                                   "--resource-group RESOURCE_GROUP",
                                   "[--template GIT_TEMPLATE_REPO]",
                                   "[--playbook-name PLAYBOOK_NAME]",
                                   "[--credential CREDENTIAL_FILE]",
                                   "[--bastion BASTION_HOST_IP_ADDRESS]",
                                   "[--inventory INVENTORY_ID]",
                                   "[--input INPUT_VARIABLES_LIST]",
                                   "[--input-file INPUT_VARIABLES_FILE_PATH]",
                                   "[--env ENV_VARIABLES_LIST]",
                                   "[--env-file ENV_VARIABLES_FILE_PATH]",
                                   "[--github-token GITHUB_ACCESS_TOKEN]",
                                   "[--output OUTPUT]",
                                   "[--file FILE_NAME]",
                                   "[--json]",
                                   "[--no-prompt]"}),
              i18n::T("env_action_create_command_description"), &OrbitraActionCommands::Create,
              {FileFlagForCreateAction, ActionNameFlag, ActionDescriptionFlag, LocationFlag,
               ResourceGroupFlag, TemplateFlag, PlaybookNameFlag, CredentialFlag, BastionFlag,
               InventoryFlag, InputsFlag, InputFileFlag, EnvVarFlag, EnvVarFileFlag, GitTokenFlag,
               OutputFormatFlag, JSONFlag, NoPromptFlag}),
      NewLeaf(*this, "get",
              AutomationUsageLine({"action", "get", "--id ACTION_ID", "[--profile PROFILE]",
                                   "[--output OUTPUT]", "[--json]", "[--no-prompt]"}),
              i18n::T("env_get_action_command_description"), &OrbitraActionCommands::Get,
              {ActionIDFlagGet, ProfileFlag, OutputFormatFlag, JSONFlag, NoPromptFlag}),
      NewLeaf(*this, "list",
              AutomationUsageLine({"action", "list", "[--limit LIMIT]", "[--offset OFFSET]",
                                   "[--profile PROFILE]", "[--output OUTPUT]", "[--json]"}),
              i18n::T("env_list_action_command_description"), &OrbitraActionCommands::List,
              {LimitFlag, OffsetFlag, ProfileFlag, OutputFormatFlag, JSONFlag}),
      NewLeaf(
          *this, "delete",
          AutomationUsageLine({"action", "delete", "--id ACTION_ID", "[--force]", "[--no-prompt]"}),
          i18n::T("env_delete_action_command_description"), &OrbitraActionCommands::Delete,
          {ActionIDFlagForDelete, ForceFlagForDelete, NoPromptFlag}),
      NewLeaf(*this, "update",
              AutomationUsageLine({"action",
                                   "update",
                                   "--id ACTION_ID",
                                   "--name ACTION_NAME",
                                   "[--description DESCRIPTION]",
                                   "--location GEOGRAPHY",
                                   "--resource-group RESOURCE_GROUP",
                                   "[--template GIT_TEMPLATE_REPO]",
                                   "[--playbook-name PLAYBOOK_NAME]",
                                   "[--github-token GITHUB_ACCESS_TOKEN]",
                                   "[--credential CREDENTIAL_FILE]",
                                   "[--bastion BASTION_HOST_IP_ADDRESS]",
                                   "[--inventory INVENTORY_ID]",
                                   "[--input INPUT_VARIABLES_LIST]",
                                   "[--input-file INPUT_VARIABLES_FILE_PATH]",
                                   "[--env ENV_VARIABLES_LIST]",
                                   "[--env-file ENV_VARIABLES_FILE_PATH]",
                                   "[--file FILE_NAME]",
                                   "[--no-prompt]",
                                   "[--output OUTPUT]",
                                   "[--json]"}),
              i18n::T("env_update_action_command_description"), &OrbitraActionCommands::Update,
              {ActionIDFlagPatch, ActionNameFlag, ActionDescriptionFlag, LocationFlag,
               ResourceGroupFlag, TemplateFlag, PlaybookNameFlag, GitTokenFlag, CredentialFlag,
               BastionFlag, InventoryFlag, InputsFlag, InputFileFlag, EnvVarFlag, EnvVarFileFlag,
               FileFlagForUpdate, NoPromptFlag, OutputFormatFlag, JSONFlag}),
      NewLeaf(*this, "upload",
              AutomationUsageLine({"action", "upload", "--id ACTION_ID", "--file FILE_NAME",
                                   "[--no-prompt]", "[--output OUTPUT]"}),
              i18n::T("Upload TAR file to an action from the Torvane Cloud Orbitra service"),
              &OrbitraActionCommands::Upload,
              {ActionIDFlagForUpload, UploadTarFileFlag, NoPromptFlag, OutputFormatFlag}),
  };
  return record;
}

// Copies the given options into the record and leaves the other fields as they were, which lets
// Create store values first and call this afterwards. On an error the record may be partly filled;
// Create and Update then return without sending it.
base::Error OrbitraActionCommands::FillFromOptions(cli::Context& context,
                                                   orbitra::Action& record) const {
  // Goes by whether the option was given and not by its text, so "--description=" sets an empty
  // description while leaving the option out changes nothing.
  const auto take = [&context](std::string_view name, std::string& field) {
    if (context.IsSet(name)) field = context.String(name);
  };
  take("name", record.Name);
  take("resource-group", record.ResourceGroup);
  take("location", record.Location);
  take("description", record.Description);
  take("template", record.Source.Git.GitRepoUrl);
  take("playbook-name", record.CommandParameter);
  if (context.IsSet("credential")) {
    // The option holds a path, and the file is read here, so an unreadable one ends the command
    // before a request is sent.
    base::Result<std::string> text = utils::ReadStringFromFile(context.String("credential"));
    if (!text.ok()) return Fail("Could not read the file", text.error());
    orbitra::VariableData credential;
    credential.Name = kCredentialName;
    credential.Value = std::move(*text);
    credential.Metadata.Secure = true;
    record.Credentials.push_back(std::move(credential));
  }
  if (context.IsSet("bastion")) {
    // Name and host are set together; without the option both keep their defaults.
    record.Bastion.Name = kBastionName;
    record.Bastion.Host = context.String("bastion");
  }
  take("inventory", record.Inventory);
  // If the inputs fail, the environment options are not read at all.
  if (base::Error err = ReadVariables(context, "input", "input-file", record.Inputs)) return err;
  return ReadVariables(context, "env", "env-file", record.Settings);
}

// There are two ways in: a request file, or options together with the values the helpers return.
// In the second the required values come first, so a missing one ends the command before the
// optional ones are looked at.
base::Error OrbitraActionCommands::Create(cli::Context& context) const {
  orbitra::Action record;
  std::string token;
  if (context.IsSet("file")) {
    // The file is the whole request: no prompt, no other option, no token.
    if (base::Error err = ReadRequestFile(context.String("file"), record)) return err;
  } else {
    base::Result<std::vector<std::string>> required =
        RequiredValues(context, {"name", "resource-group", "location"},
                       "required_flags_for_create_action_not_passed");
    if (!required.ok()) return required.error();
    // The values come back in the order the names were asked for, so these indexes must change
    // together with that list.
    record.Name = (*required)[0];
    record.ResourceGroup = (*required)[1];
    record.Location = (*required)[2];

    base::Result<std::optional<std::string>> repo = OptionalValue(context, "template");
    if (!repo.ok()) return repo.error();
    // The first star opens the result, the second the optional. An empty optional leaves the field
    // alone, and FillFromOptions sets it later if the option was given.
    if (*repo) record.Source.Git.GitRepoUrl = **repo;
    base::Result<std::optional<std::string>> secret =
        OptionalValue(context, "github-token", /*hidden=*/true);
    if (!secret.ok()) return secret.error();
    // The token has no field in the record, so FillFromOptions does not cover it and the option is
    // read here when OptionalValue returns nothing.
    token = *secret ? **secret : context.String("github-token");
    base::Result<std::optional<std::string>> playbook = OptionalValue(context, "playbook-name");
    if (!playbook.ok()) return playbook.error();
    if (*playbook) record.CommandParameter = **playbook;

    // Applied last, so the text of a given option is what ends up in the record, while values
    // stored above without an option stay.
    if (base::Error err = FillFromOptions(context, record)) return err;
  }
  // The service is called while the arguments are evaluated, so Show receives the finished result
  // along with the key for a failure and the printer for the table.
  return Show(context, api->CreateOrbitraAction(record, token), "failed_creating_action",
              utils::PrintOrbitraActionTable);
}

// The id is settled first, even when a file supplies the record, because it is sent beside the
// record and not inside it. Unlike in Create, no helper is asked for the other fields: an option
// left out keeps its default in the patch.
base::Error OrbitraActionCommands::Update(cli::Context& context) const {
  base::Result<std::string> id =
      RequiredValue(context, "id", "required_flags_for_update_action_not_passed");
  if (!id.ok()) return id.error();
  orbitra::Action record;
  if (context.IsSet("file")) {
    if (base::Error err = ReadRequestFile(context.String("file"), record)) return err;
  } else if (base::Error err = FillFromOptions(context, record)) {
    return err;
  }
  // The token travels beside the record, from its option even with a file.
  return Show(context, api->PatchOrbitraAction(*id, record, context.String("github-token")),
              "failed_updating_action", utils::PrintOrbitraActionTable);
}

// Hands over two pairs, each a fetch and the printer for its kind of result, and leaves the choice
// to ShowProfile. The fetches are lambdas, so nothing is requested until one of them is called
// with an id.
base::Error OrbitraActionCommands::Get(cli::Context& context) const {
  return ShowProfile(
      context, "required_flags_for_get_action_not_passed", "failed_getting_action",
      [this](const std::string& id) { return api->GetOrbitraActionDetailed(id); },
      utils::PrintOrbitraActionTable,
      [this](const std::string& id) { return api->GetOrbitraActionSummary(id); },
      utils::PrintOrbitraActionSummaryTable);
}

base::Error OrbitraActionCommands::List(cli::Context& context) const {
  // Read once, since it decides both what is requested and how it is printed: "ids" selects the id
  // table, and other texts, the empty one included, select PrintActionListTable.
  const std::string profile = context.String("profile");
  return ShowListPage(
      context,
      [&](const ListPage& page) {
        return api->ListOrbitraActions(page.limit, page.offset, profile);
      },
      "failed_getting_all_actions",
      profile == "ids" ? utils::PrintActionIDListTable : utils::PrintActionListTable);
}

base::Error OrbitraActionCommands::Delete(cli::Context& context) const {
  // The keys are, in order, for the confirmation, the failure and the success message. The delete
  // is passed as a function and not called here, so DeleteByID decides whether it runs.
  return DeleteByID(context, "required_flags_for_delete_action_not_passed",
                    {"confirm_delete_action", "failed_deleting_action", "action_deleted"},
                    [this](const std::string& id) { return api->DeleteOrbitraAction(id); });
}

base::Error OrbitraActionCommands::Upload(cli::Context& context) const {
  // Index 0 is the id and index 1 the file, as asked for here. The file's text is handed to api as
  // it stands; this method does not open the file, unlike FillFromOptions with the credential.
  base::Result<std::vector<std::string>> required =
      RequiredValues(context, {"id", "file"}, kUploadMissing);
  if (!required.ok()) return required.error();
  // No --json here: the form is chosen by --output alone.
  return Show(context, api->UploadTarToAction((*required)[0], (*required)[1]), kUploadFailed,
              utils::PrintOrbitraActionTarUploadTable);
}

}  // namespace commands
