/*
 * Defines the "shareddataset" subcommands, their options and their handlers. Create and Update
 * check their options, read a JSON file into a request and send it; ListAllSharedDatas and Get
 * send only option values; Delete leaves the whole sequence to DeleteRecord. The other four pass
 * the service result to Show with a failure text and a table printer. They do not read "json" or
 * "output" themselves but hand the context on to Show.
 */
#include "commands/shareddataset_commands.h"

#include <string>

#include "i18n/i18n.h"
#include "orbitra/api.h"
#include "runtime/terminal/ui.h"
#include "utils/flags.h"
#include "utils/shared_dataset_printer.h"

namespace commands {
namespace {

// The family's options are records of its own, not the shared option table's.
cli::Flag JSON() {
  // The flag is made afresh on each call, so its usage text is looked up when the command record
  // is built, not at program start.
  return cli::BoolFlag(std::string(utils::JSONFlagName), i18n::T("json_flag_usage"));
}
cli::Flag Output() {
  return cli::StringFlag(std::string(utils::OutputFlagName), i18n::T("output_flag_usage"));
}
// Takes the text key as an argument because one option name has a different usage text in each
// subcommand: "id" has one for "update", one for "get" and one for "delete".
cli::Flag Text(std::string_view name, std::string_view usage_key) {
  return cli::StringFlag(std::string(name), i18n::T(usage_key));
}

}  // namespace

cli::Command SharedDataSetCommands::GetMetadata() const {
  using utils::FileFlagName;
  using utils::IDFlagName;
  cli::Command record = NewGroup(*this, TopLevelCommandNamed("shareddataset"));
  // "list" is the exception to the family's own options: it also takes RegionFlag from utils, for
  // the region its handler reads.
  record.Subcommands = {
      NewLeaf(*this, "new",
              UsageLine({" shareddataset ", "new ", "--file FILE_NAME ", "[--output OUTPUT]",
                         "[--json]"}),
              i18n::T("shared_dataset_create_command_description"), &SharedDataSetCommands::Create,
              {Text(FileFlagName, "shared_dataset_create_file_flag_usage"), JSON(), Output()}),
      NewLeaf(*this, "update",
              UsageLine({" shareddataset ", "update ", "--id SHAREDDATASET_ID ",
                         "--file FILE_NAME ", "[--output OUTPUT]", "[--json]"}),
              i18n::T("shared_dataset_update_command_description"), &SharedDataSetCommands::Update,
              {Text(IDFlagName, "shared_dataset_update_id_flag_usage"),
               Text(FileFlagName, "shared_dataset_update_file_flag_usage"), JSON(), Output()}),
      NewLeaf(
          *this, "list",
          UsageLine({" shareddataset ", "list ", "[--region] ", "[--output OUTPUT]", "[--json]"}),
          i18n::T("shared_dataset_list_command_description"),
          &SharedDataSetCommands::ListAllSharedDatas, {JSON(), Output(), utils::RegionFlag}),
      NewLeaf(*this, "get",
              UsageLine({" shareddataset ", "get ", "--id SHAREDDATASET_ID ", "[--output OUTPUT]",
                         "[--json]"}),
              i18n::T("shared_dataset_get_command_description"), &SharedDataSetCommands::Get,
              {Text(IDFlagName, "shared_dataset_get_id_flag_usage"), JSON(), Output()}),
      NewLeaf(*this, "delete",
              UsageLine({" shareddataset ", "delete ", "--id SHAREDDATASET_ID ", "[--force]"}),
              i18n::T("shared_dataset_delete_command_description"), &SharedDataSetCommands::Delete,
              {Text(IDFlagName, "shared_dataset_delete_id_flag_usage"),
               cli::BoolFlag(std::string(utils::ForceFlagName),
                             i18n::T("shared_dataset_delete_force_flag_usage"))}),
  };
  return record;
}

base::Error SharedDataSetCommands::Create(cli::Context& context) const {
  // Without "--file" the usage is shown, and nothing is read or sent.
  if (!HasOptions(context, {"file"})) return ShowUsage(context);
  orbitra::SharedDataCreateRequest request;
  // A failed read returns here, so a partly filled request does not reach the service.
  if (base::Error err = ReadRequestFile(context.String("file"), request)) return err;
  return Show(context, api->CreateSharedData(request), "failed_creating_shared_dataset",
              utils::PrintSharedDataTable);
}

base::Error SharedDataSetCommands::Update(cli::Context& context) const {
  if (!HasOptions(context, {"id", "file"})) return ShowUsage(context);
  // The same request type as in Create, so a file shaped for "new" is also shaped for "update";
  // the id comes from the option.
  orbitra::SharedDataCreateRequest request;
  if (base::Error err = ReadRequestFile(context.String("file"), request)) return err;
  return Show(context, api->UpdateSharedData(context.String("id"), request),
              "failed_updating_shared_dataset", utils::PrintSharedDataTable);
}

base::Error SharedDataSetCommands::ListAllSharedDatas(cli::Context& context) const {
  // There is no option check because the region is optional. It is read without asking whether it
  // was set, and what comes back for an absent one is passed on as it is.
  return Show(context, api->ListAllSharedDatas(context.String("region")),
              "failed_getting_all_shared_dataset", utils::PrintSharedDataListTable);
}

base::Error SharedDataSetCommands::Get(cli::Context& context) const {
  if (!HasOptions(context, {"id"})) return ShowUsage(context);
  // ListSharedData is called with one id, and its result goes to the same printer as a created or
  // updated record, not to the list printer. The failure text is written out in full where the
  // neighbouring handlers pass a key.
  return Show(context, api->ListSharedData(context.String("id")),
              "Could not get the shared dataset information. Please verify that your request is "
              "correct. If the problem persists, contact Torvane Cloud support",
              utils::PrintSharedDataTable);
}

base::Error SharedDataSetCommands::Delete(cli::Context& context) const {
  // No option is checked here: the id arrives as the lambda's argument from DeleteRecord. The
  // texts are, in order, the question, the failure and the success.
  return DeleteRecord(
      context,
      {"confirm_delete_shared_dataset", "failed_deleting_shared_dataset", "shared_dataset_deleted"},
      [this](const std::string& id) { return api->DeleteSharedData(id); });
}

}  // namespace commands
