#pragma once
// The plug-in's option table: the name texts and the option records that the command families put
// into their commands' option lists. Several commands share one record; several records share one
// name text but differ in their usage.
//
// The records are constant data: kind, name text, the catalogue id of the usage and the argument
// that fills it. A record becomes the command-line framework's option record where a command lists
// it, its usage then translated in the locale chosen by then; nothing is made at start-up.
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/flag.h"

namespace utils {

// Name texts: the long name, then a comma, a blank and the short name. Three carry a blank before
// the comma; the host is shown the text exactly as written here.
inline constexpr std::string_view WorkspaceIDFlagName = "id, i";
inline constexpr std::string_view TemplateIDFlagName = "template, tid";
inline constexpr std::string_view FileFlagName = "file, f";
inline constexpr std::string_view ActionIDFlagName = "act-id, a";
inline constexpr std::string_view TargetFlagName = "target, t";
inline constexpr std::string_view VarfileFlagName = "var-file, vf";
inline constexpr std::string_view JSONFlagName = "json, j";
inline constexpr std::string_view OutputFlagName = "output, o";
inline constexpr std::string_view RegionFlagName = "region, r";
inline constexpr std::string_view ForceFlagName = "force, f";
inline constexpr std::string_view StateFlagName = "state, s";
inline constexpr std::string_view GitTokenFlagName = "github-token, g";
inline constexpr std::string_view OffsetFlagName = "offset, m";
inline constexpr std::string_view LimitFlagName = "limit, l";
inline constexpr std::string_view ActionNameFlagName = "name, n";
inline constexpr std::string_view ActionDescriptionFlagName = "description, d";
inline constexpr std::string_view LocationFlagName = "location, l";
inline constexpr std::string_view ResourceGroupFlagName = "resource-group, r";
inline constexpr std::string_view TemplateFlagName = "template, tr";
inline constexpr std::string_view CredentialFlagName = "credential, C";
inline constexpr std::string_view BastionFlagName = "bastion, b";
inline constexpr std::string_view TargetFileFlagName = "target-file, tf";
inline constexpr std::string_view IDFlagName = "id, i";
inline constexpr std::string_view InputFlagName = "input, in";
inline constexpr std::string_view InputFileFlagName = "input-file, if";
inline constexpr std::string_view EnvVarFlagName = "env, e";
inline constexpr std::string_view EnvVarFileFlagName = "env-file, E";
inline constexpr std::string_view NoPromptFlagName = "no-prompt";
inline constexpr std::string_view ProfileFlagName = "profile, p";
inline constexpr std::string_view AllFlagName = "all, A";
inline constexpr std::string_view InventoryFlagName = "inventory, y";
inline constexpr std::string_view CommandObjectFlagName = "command-object, c";
inline constexpr std::string_view CommandObjectIDFlagName = "command-object-id, cid";
inline constexpr std::string_view CommandNameFlagName = "command-name, n";
inline constexpr std::string_view CommandOptionsFlagName = "command-options, co";
inline constexpr std::string_view ResourceTypeFlagName = "resource-type, rt";
inline constexpr std::string_view JobActionIDFlagName = "action-id, a";
inline constexpr std::string_view PlaybookNameFlagName = "playbook-name, pn";
inline constexpr std::string_view LogPrefixFlagName = "log-prefix, lp";
inline constexpr std::string_view LogHeaderFlagName = "log-header, lh";
inline constexpr std::string_view SchemeFlagName = "scheme , s";
inline constexpr std::string_view GroupFlagName = "group, g";
inline constexpr std::string_view PrimaryKmsNameFlagName = "primary_name , pn";
inline constexpr std::string_view SecondaryKmsNameFlagName = "secondary_name , sn";
inline constexpr std::string_view PrimaryKeyCrnFlagName = "primary_crn, pc";
inline constexpr std::string_view SecondaryKeyCrnFlagName = "secondary_crn, sc";
inline constexpr std::string_view PrimaryKmsEndPointFlagName = "primary_endpoint, pe";
inline constexpr std::string_view SecondaryKmsEndPointFlagName = "secondary_endpoint, se";
inline constexpr std::string_view NameFlagName = "name, n";
inline constexpr std::string_view DescriptionFlagName = "description, d";
inline constexpr std::string_view InventoryINIFlagName = "inventories-ini, y";
inline constexpr std::string_view ResourceQueryFlagName = "resource-query";
inline constexpr std::string_view IDFlagAliasName = "id, i";
inline constexpr std::string_view TypeFlagName = "type, t";
inline constexpr std::string_view QueryFileFlagName = "query-file, q";

// The value that fills the printf verb of a usage after translation (never translated itself): a
// text, a number, or none.
class UsageArgument {
 public:
  constexpr UsageArgument() = default;
  constexpr UsageArgument(int number) : kind_(Kind::kNumber), number_(number) {}  // implicit
  constexpr UsageArgument(const char* text) : kind_(Kind::kText), text_(text) {}  // implicit

  // `usage` with its verb filled, or unchanged when there is no argument.
  std::string Fill(std::string usage) const;

 private:
  enum class Kind { kNone, kNumber, kText };
  Kind kind_ = Kind::kNone;
  int number_ = 0;
  std::string_view text_;
};

// One option record.
struct OptionRecord {
  cli::FlagKind kind;
  std::string_view name;      // the name text, kept as written
  std::string_view usage_id;  // the catalogue id of the usage
  UsageArgument argument;

  // The framework's record: name text as written, usage translated with the plug-in's `T` and
  // filled; an integer option reads -1 as "not given". Made wherever a command lists the record
  // (`{JSONFlag, OutputFormatFlag}` as a list of `cli::Flag`), from one thread at a time: the
  // usage of a record of the table below is translated once per locale choice and then copied.
  operator cli::Flag() const;  // implicit
  // That record's usage alone, for a reader that needs no framework record (the host's metadata).
  std::string Usage() const;
  // The long name of the name text ("var-file" of "var-file, vf").
  std::string LongName() const;
};

// The records: (record, kind, name text, usage catalogue id, the argument that fills the usage's
// printf verb after translation or {} for none). A usage id that is an English sentence is its
// own en_US text.
// clang-format off
#define ORBITRA_OPTION_RECORDS(X) \
  X(WorkspaceIDFlagForAction, kString, WorkspaceIDFlagName, "action_id_flag_usage", {}) \
  X(WorkspaceIDFlagForLogs, kString, WorkspaceIDFlagName, "env_logs_id_flag_usage", {}) \
  X(WorkspaceIDFlagForUpdate, kString, WorkspaceIDFlagName, "env_update_id_flag_usage", {}) \
  X(WorkspaceIDFlagForGet, kString, WorkspaceIDFlagName, "env_get_id_flag_usage", {}) \
  X(WorkspaceIDFlagForGetAction, kString, WorkspaceIDFlagName, "env_action_workspace_id_flag_usage", {}) \
  X(WorkspaceIDFlagForDelete, kString, WorkspaceIDFlagName, "env_delete_id_flag_usage", {}) \
  X(WorkspaceIDFlagForUpload, kString, WorkspaceIDFlagName, "env_upload_id_flag_usage", {}) \
  X(TemplateIDFlag, kString, TemplateIDFlagName, "template_id_flag_usage", {}) \
  X(UploadFileFlag, kString, FileFlagName, "upload_flag_usage", {}) \
  X(ActionIDFlagForLogs, kString, ActionIDFlagName, "env_logs_action_id_flag_usage", {}) \
  X(ActionIDFlagForGet, kString, ActionIDFlagName, "env_action_id_flag_usage", {}) \
  X(FileFlagForCreate, kString, FileFlagName, "env_create_file_flag_usage", {}) \
  X(FileFlagForUpdate, kString, FileFlagName, "env_update_file_flag_usage", {}) \
  X(TargetFlag, kStringSlice, TargetFlagName, "target_flag_usage", {}) \
  X(VarfileFlag, kStringSlice, VarfileFlagName, "varfile_flag_usage", {}) \
  X(JSONFlag, kBool, JSONFlagName, "json_flag_usage", {}) \
  X(OutputFormatFlag, kString, OutputFlagName, "output_flag_usage", {}) \
  X(RegionFlag, kString, RegionFlagName, "region_flag_usage", {}) \
  X(ForceFlag, kBool, ForceFlagName, "force_flag_usage", {}) \
  X(ForceFlagForDelete, kBool, ForceFlagName, "env_delete_force_flag_usage", {}) \
  X(StateFlagForCreate, kString, StateFlagName, "env_create_state_flag_usage", {}) \
  X(GitTokenFlag, kString, GitTokenFlagName, "env_github_token_flag_usage", {}) \
  X(OffsetFlag, kInt, OffsetFlagName, "env_list_offset_flag_usage", {}) \
  X(LimitFlag, kInt, LimitFlagName, "env_list_limit_flag_usage", 200) \
  X(ActionNameFlag, kString, ActionNameFlagName, "env_action_create_name_flag_usage", {}) \
  X(ActionDescriptionFlag, kString, ActionDescriptionFlagName, "env_action_create_description_flag_usage", {}) \
  X(FileFlagForCreateAction, kString, FileFlagName, "env_action_create_file_flag_usage", {}) \
  X(LocationFlag, kString, LocationFlagName, "env_action_create_location_flag_usage", {}) \
  X(ResourceGroupFlag, kString, ResourceGroupFlagName, "env_action_create_resource_group_flag_usage", {}) \
  X(TemplateFlag, kString, TemplateFlagName, "env_action_create_template_flag_usage", {}) \
  X(CredentialFlag, kString, CredentialFlagName, "Provide path of file that contains credential to access the target host", {}) \
  X(BastionFlag, kString, BastionFlagName, "env_action_create_bastion_flag_usage", {}) \
  X(TargetsFlag, kStringSlice, TargetFlagName, "env_action_create_target_flag_usage", {}) \
  X(TargetsFileFlag, kString, TargetFileFlagName, "Provide file path to host INI file that contains all targets", {}) \
  X(ActionIDFlagForDelete, kString, IDFlagName, "env_generic_action_id_flag_usage", "delete") \
  X(ActionIDFlagGet, kString, IDFlagName, "env_generic_action_id_flag_usage", "get") \
  X(ActionIDFlagPatch, kString, IDFlagName, "env_generic_action_id_flag_usage", "update") \
  X(InputsFlag, kStringSlice, InputFlagName, "env_action_create_input_flag_usage", {}) \
  X(InputFileFlag, kString, InputFileFlagName, "env_action_create_input_file_flag_usage", {}) \
  X(EnvVarFlag, kStringSlice, EnvVarFlagName, "env_action_create_env_flag_usage", {}) \
  X(EnvVarFileFlag, kString, EnvVarFileFlagName, "env_action_create_env_file_flag_usage", {}) \
  X(NoPromptFlag, kBool, NoPromptFlagName, "no_prompt_flag_usage", {}) \
  X(ProfileFlag, kString, ProfileFlagName, "env_action_profile_flag_usage", {}) \
  X(AllFlag, kBool, AllFlagName, "To list all jobs (including internal jobs)", {}) \
  X(InventoryFlag, kString, InventoryFlagName, "Inventory ID to get target host details", {}) \
  X(UploadTarFileFlag, kString, FileFlagName, "Path of the .tar file to upload to an action", {}) \
  X(ActionIDFlagForUpload, kString, IDFlagName, "env_generic_action_id_flag_usage", "upload TAR") \
  X(FileFlagForCreateJob, kString, FileFlagName, "env_job_create_file_flag_usage", {}) \
  X(JobIDFlagGet, kString, IDFlagName, "env_generic_job_id_flag_usage", "get") \
  X(JobIDFlagForDelete, kString, IDFlagName, "env_generic_job_id_flag_usage", "delete") \
  X(JobIDFlagPatch, kString, IDFlagName, "env_generic_job_id_flag_usage", "update/relaunch") \
  X(CommandObjectFlag, kString, CommandObjectFlagName, "env_job_command_object_flag_usage", {}) \
  X(CommandObjectIDFlag, kString, CommandObjectIDFlagName, "env_job_command_object_id_flag_usage", {}) \
  X(CommandNameFlag, kString, CommandNameFlagName, "env_job_command_name_flag_usage", {}) \
  X(CommandOptionsFlag, kStringSlice, CommandOptionsFlagName, "env_job_command_options_flag_usage", {}) \
  X(JobResourceTypeFlag, kString, ResourceTypeFlagName, "env_job_resource_type_flag_usage", {}) \
  X(JobResourceIDFlag, kString, IDFlagName, "env_job_resource_id_flag_usage", {}) \
  X(JobActionIDFlag, kString, JobActionIDFlagName, "env_job_resource_id_flag_usage", {}) \
  X(PlaybookNameFlag, kString, PlaybookNameFlagName, "env_job_playbook_name_flag_usage", {}) \
  X(LogPrefixFlag, kBool, LogPrefixFlagName, "Adds prefix of command executed in job logs", {}) \
  X(LogHeaderFlag, kBool, LogHeaderFlagName, "Used to convert command headers in job logs in Orbitra format", {}) \
  X(JobOffsetFlag, kInt, OffsetFlagName, "env_list_offset_flag_usage", {}) \
  X(JobLimitFlag, kInt, LimitFlagName, "Maximum number of jobs to list. Ignored if a negative number is set. Maximum: %d", 200) \
  X(LocationFlags, kString, LocationFlagName, "location_flag_usage", {}) \
  X(SchemeFlag, kString, SchemeFlagName, "scheme_flag_usage", {}) \
  X(GroupFlag, kString, GroupFlagName, "resource_flag_usage", {}) \
  X(PrimaryKmsNameFlag, kString, PrimaryKmsNameFlagName, "primary_name_Flag_usage", {}) \
  X(SecondaryKmsNameFlag, kString, SecondaryKmsNameFlagName, "secondary_name_Flag_usage", {}) \
  X(PrimaryKeyCrnFlag, kString, PrimaryKeyCrnFlagName, "primary_crn_Flag_usage", {}) \
  X(SecondaryKeyCrnFlag, kString, SecondaryKeyCrnFlagName, "secondary_crn_Flag_usage", {}) \
  X(PrimaryKmsEndPointFlag, kString, PrimaryKmsEndPointFlagName, "primary_endpoint_Flag_usage", {}) \
  X(SecondaryKmsEndPointFlag, kString, SecondaryKmsEndPointFlagName, "secondary_endpoint_Flag_usage", {}) \
  X(InventoryNameFlag, kString, NameFlagName, "Name of the inventory, which should be unique", {}) \
  X(DescriptionFlag, kString, DescriptionFlagName, "Short description of the inventory", {}) \
  X(InventoryINIFlag, kString, InventoryINIFlagName, "File path of INI format file that contains the host details", {}) \
  X(ResourceQueryFlag, kStringSlice, ResourceQueryFlagName, "Pass resource query id. To pass multiple id's use it like: --resource-query id1 --resource-query id2 ...", {}) \
  X(FileFlag, kString, FileFlagName, "Path to the JSON file containing the definition of the inventory", {}) \
  X(IDFlag, kString, IDFlagAliasName, "Pass Inventory ID", {}) \
  X(ResourceQueryNameFlag, kString, NameFlagName, "Name of the resource query", {}) \
  X(ResourceQueryTypeFlag, kString, TypeFlagName, "Type of the resource query. Like: vsi", {}) \
  X(QueryFileFlag, kString, QueryFileFlagName, "Path of the JSON file containing queries", {})
// clang-format on

// The records' places in the table.
enum class OptionIndex {
#define ORBITRA_OPTION_INDEX(record, kind, name, id, arg) record,
  ORBITRA_OPTION_RECORDS(ORBITRA_OPTION_INDEX)
#undef ORBITRA_OPTION_INDEX
};

// The table, constant data; each record is named below.
inline constexpr OptionRecord kOptionRecords[] = {
#define ORBITRA_TABLE_OPTION_RECORD(record, kind, name, id, arg) \
  {cli::FlagKind::kind, name, id, arg},
    ORBITRA_OPTION_RECORDS(ORBITRA_TABLE_OPTION_RECORD)
#undef ORBITRA_TABLE_OPTION_RECORD
};

#define ORBITRA_NAME_OPTION_RECORD(record, kind, name, id, arg) \
  inline constexpr const OptionRecord& record =                 \
      kOptionRecords[static_cast<int>(OptionIndex::record)];
ORBITRA_OPTION_RECORDS(ORBITRA_NAME_OPTION_RECORD)
#undef ORBITRA_NAME_OPTION_RECORD

}  // namespace utils
