// The member declarations of the workspace payload records: key, member, and whether it is
// written always or only when set, in the order the service writes them.
#include "orbitra/payloads_workspace.h"

#include "base/memory/no_destructor.h"

namespace orbitra {
// Record tables: one member a line, as the wire format lists them.
// clang-format off

const base::Record<TargetPayload>& TargetPayload::Describe() {
  using R = TargetPayload;
  // Built by the first call; initialisation of a function-local static is thread-safe, so
  // concurrent first calls yield one table. NoDestructor keeps it from being torn down at exit,
  // when other code may still encode. The quoted name is what decode errors print before the key,
  // as in "WorkspaceResponseList.count".
  static const base::NoDestructor<base::Record<R>> record("TargetPayload", {
      base::WhenSet("target", &R::Target),
      base::WhenSet("tf_vars", &R::VarFiles),
  });
  // The reference stays valid for the rest of the process, so a caller may keep it.
  return *record;
}

// An empty payload encodes as {"action_options":{}}: the unset sourcesha disappears, while the
// options object is always written and TargetPayload's own table then leaves out both of its
// members.
const base::Record<ActionPayload>& ActionPayload::Describe() {
  using R = ActionPayload;
  static const base::NoDestructor<base::Record<R>> record("ActionPayload", {
      base::WhenSet("sourcesha", &R::SourceSHA),
      base::Always("action_options", &R::ActionOptions),
  });
  return *record;
}

// The key is one word with no underscore. Key matching overlooks letter case but not underscores,
// so activity_id would be treated as an unknown key and dropped.
const base::Record<ActionResult>& ActionResult::Describe() {
  using R = ActionResult;
  static const base::NoDestructor<base::Record<R>> record("ActionResult", {
      base::Always("activityid", &R::ActivityID),
  });
  return *record;
}

// The value is written even when absent, the type only when given: a variable with name a and type
// string but no value gives {"name":"a","value":null,"type":"string"}. Making value WhenSet would
// remove that null from requests.
const base::Record<WorkspaceVariableRequest>& WorkspaceVariableRequest::Describe() {
  using R = WorkspaceVariableRequest;
  static const base::NoDestructor<base::Record<R>> record("WorkspaceVariableRequest", {
      base::Always("name", &R::Name),
      base::WhenSet("secure", &R::Secure),
      base::Always("value", &R::Value),
      base::WhenSet("type", &R::Type),
      base::WhenSet("use_default", &R::UseDefault),
      base::WhenSet("description", &R::Description),
  });
  return *record;
}

// Unlike the request, secure, type and description are written here whether or not they are set.
// There is no use_default key, so that setting cannot be carried in a response.
const base::Record<WorkspaceVariableResponse>& WorkspaceVariableResponse::Describe() {
  using R = WorkspaceVariableResponse;
  static const base::NoDestructor<base::Record<R>> record("WorkspaceVariableResponse", {
      base::Always("name", &R::Name),
      base::Always("secure", &R::Secure),
      base::Always("value", &R::Value),
      base::Always("type", &R::Type),
      base::Always("description", &R::Description),
  });
  return *record;
}

// The options key fills the member StringList, so a search for a member called Options finds
// nothing here. The three flags are always written but the bounds and lengths only when set:
// {"options":["x"],"secure":true} comes back with hidden and immutable as false and no min_value.
const base::Record<VariableMetadataValue>& VariableMetadataValue::Describe() {
  using R = VariableMetadataValue;
  static const base::NoDestructor<base::Record<R>> record("VariableMetadataValue", {
      base::Always("var_name", &R::VarName),
      base::Always("var_type", &R::VarType),
      base::Always("source", &R::Source),
      base::WhenSet("default_value", &R::DefaultValue),
      base::WhenSet("override_value", &R::OverrideValue),
      base::WhenSet("var_aliases", &R::VarAliases),
      base::WhenSet("var_ref", &R::VarRef),
      base::WhenSet("options", &R::StringList),
      base::WhenSet("matches", &R::Matches),
      base::Always("secure", &R::Secure),
      base::Always("hidden", &R::Hidden),
      base::Always("immutable", &R::Immutable),
      base::WhenSet("min_value", &R::MinValue),
      base::WhenSet("max_value", &R::MaxValue),
      base::WhenSet("min_value_len", &R::MinValueLen),
      base::WhenSet("max_value_len", &R::MaxValueLen),
      base::WhenSet("description", &R::Description),
      base::WhenSet("sort_order", &R::SortOrder),
      base::WhenSet("group_by", &R::GroupBy),
      base::WhenSet("force_new", &R::ForceNew),
  });
  return *record;
}

// Folder and type appear even as empty text, while the rest depends on being set. Spelling differs
// between neighbours: variablestore is one word, variable_metadata_store is not, and a key with
// the wrong underscores is silently ignored on decoding.
const base::Record<TemplateSourceDataRequest>& TemplateSourceDataRequest::Describe() {
  using R = TemplateSourceDataRequest;
  static const base::NoDestructor<base::Record<R>> record("TemplateSourceDataRequest", {
      base::Always("folder", &R::Folder),
      base::WhenSet("uninstall_script_name", &R::UninstallScriptName),
      base::Always("type", &R::Type),
      base::WhenSet("values", &R::Values),
      base::WhenSet("variablestore", &R::VariableStore),
      base::WhenSet("variable_metadata_store", &R::VariableMetaDataStore),
      base::WhenSet("env_values", &R::EnvValues),
      base::WhenSet("values_metadata", &R::ValuesMetadata),
      base::WhenSet("init_state_file", &R::InitStateFile),
  });
  return *record;
}

// Neither flag is ever left out, so a reader sees secure and hidden as explicit values and need
// not assume a default for a missing key.
const base::Record<EnvVariableResponse>& EnvVariableResponse::Describe() {
  using R = EnvVariableResponse;
  static const base::NoDestructor<base::Record<R>> record("EnvVariableResponse", {
      base::Always("name", &R::Name),
      base::Always("value", &R::Value),
      base::Always("secure", &R::Secure),
      base::Always("hidden", &R::Hidden),
  });
  return *record;
}

// Values is always written here but only when set in the request, so an empty response still has
// "values":"". The member FileValueURL travels as values_url. Nothing is declared for
// init_state_file or the variable metadata store, so a response cannot return either.
const base::Record<TemplateSourceDataResponse>& TemplateSourceDataResponse::Describe() {
  using R = TemplateSourceDataResponse;
  static const base::NoDestructor<base::Record<R>> record("TemplateSourceDataResponse", {
      base::Always("id", &R::ID),
      base::Always("folder", &R::Folder),
      base::WhenSet("uninstall_script_name", &R::UninstallScriptName),
      base::Always("type", &R::Type),
      base::Always("values_url", &R::FileValueURL),
      base::Always("values", &R::Values),
      base::WhenSet("values_metadata", &R::ValuesMetadata),
      base::WhenSet("variablestore", &R::VariableStore),
      base::WhenSet("env_values", &R::EnvValues),
      base::Always("has_githubtoken", &R::HasGithubtoken),
  });
  return *record;
}

// StateStore and LogStore go out under keys ending in _url. The engine name and version are always
// present, whereas the command, resources and output values appear only once set.
const base::Record<TemplateRunTimeDataResponse>& TemplateRunTimeDataResponse::Describe() {
  using R = TemplateRunTimeDataResponse;
  static const base::NoDestructor<base::Record<R>> record("TemplateRunTimeDataResponse", {
      base::Always("id", &R::ID),
      base::Always("engine_name", &R::EngineName),
      base::Always("engine_version", &R::EngineVersion),
      base::WhenSet("engine_cmd", &R::EngineCmd),
      base::Always("state_store_url", &R::StateStore),
      base::WhenSet("resources", &R::Resources),
      base::Always("log_store_url", &R::LogStore),
      base::WhenSet("output_values", &R::OutputValues),
  });
  return *record;
}

// With nothing set this encodes as {}. The keys repo_url and url belong to two separate members,
// RepoURL and SourceURL, so take care to keep each pair together when editing.
const base::Record<TemplateRepoRequest>& TemplateRepoRequest::Describe() {
  using R = TemplateRepoRequest;
  static const base::NoDestructor<base::Record<R>> record("TemplateRepoRequest", {
      base::WhenSet("repo_url", &R::RepoURL),
      base::WhenSet("url", &R::SourceURL),
      base::WhenSet("release", &R::RepoRelease),
      base::WhenSet("branch", &R::RepoBranch),
      base::WhenSet("repo_sha_value", &R::RepoSHAValue),
  });
  return *record;
}

// Has the same five keys in the same order as TemplateRepoRequest, but in a table of its own: a
// key added to one does not reach the other.
const base::Record<TemplateRepoUpdateRequest>& TemplateRepoUpdateRequest::Describe() {
  using R = TemplateRepoUpdateRequest;
  static const base::NoDestructor<base::Record<R>> record("TemplateRepoUpdateRequest", {
      base::WhenSet("repo_url", &R::RepoURL),
      base::WhenSet("url", &R::SourceURL),
      base::WhenSet("release", &R::RepoRelease),
      base::WhenSet("branch", &R::RepoBranch),
      base::WhenSet("repo_sha_value", &R::RepoSHAValue),
  });
  return *record;
}

// Extends the five request keys with full_url and a flag that is always written, so even a
// response with nothing else set has one key. That flag's key runs its last words together as
// uploadedgitrepotar.
const base::Record<TemplateRepoResponse>& TemplateRepoResponse::Describe() {
  using R = TemplateRepoResponse;
  static const base::NoDestructor<base::Record<R>> record("TemplateRepoResponse", {
      base::WhenSet("repo_url", &R::RepoURL),
      base::WhenSet("url", &R::SourceURL),
      base::WhenSet("release", &R::RepoRelease),
      base::WhenSet("branch", &R::RepoBranch),
      base::WhenSet("repo_sha_value", &R::RepoSHAValue),
      base::WhenSet("full_url", &R::FullSourceURL),
      base::Always("has_uploadedgitrepotar", &R::HasUploadedGitRepoTar),
  });
  return *record;
}

// Only dry_run is unconditional, so a reference with nothing filled in still encodes as an object
// holding that one key and not as {}.
const base::Record<CatalogRef>& CatalogRef::Describe() {
  using R = CatalogRef;
  static const base::NoDestructor<base::Record<R>> record("CatalogRef", {
      base::WhenSet("item_id", &R::ItemID),
      base::WhenSet("kind_id", &R::KindID),
      base::WhenSet("offering_kind", &R::OfferingKind),
      base::WhenSet("offering_id", &R::OfferingID),
      base::WhenSet("catalog_id", &R::CatalogID),
      base::WhenSet("item_name", &R::ItemName),
      base::WhenSet("item_url", &R::ItemURL),
      base::WhenSet("item_readme_url", &R::ItemReadmeURL),
      base::WhenSet("launch_url", &R::LaunchURL),
      base::WhenSet("item_icon_url", &R::ItemIconURL),
      base::Always("dry_run", &R::DryRun),
      base::WhenSet("offering_version", &R::OfferingVersion),
      base::WhenSet("offering_version_id", &R::OfferingVersionID),
      base::WhenSet("previous_offering_version", &R::PreviousOfferingVersion),
  });
  return *record;
}

// Each member is optional on the wire, so a caller can name a target by whichever details it has.
const base::Record<TargetVCenter>& TargetVCenter::Describe() {
  using R = TargetVCenter;
  static const base::NoDestructor<base::Record<R>> record("TargetVCenter", {
      base::WhenSet("vcenter_id", &R::VCenterID),
      base::WhenSet("vcenter_name", &R::VCenterName),
      base::WhenSet("location", &R::Location),
      base::WhenSet("vcenter_ip", &R::VCenterIP),
      base::WhenSet("vcenter_host", &R::VCenterHost),
      base::WhenSet("vcenter_user", &R::VCenterUser),
      base::WhenSet("vcenter_password", &R::VCenterPassword),
      base::WhenSet("datastore", &R::Datastore),
  });
  return *record;
}

// Declares neither vcenter_host nor vcenter_password, so encoding a response cannot write those
// keys, and decoding one ignores them. The user also comes before the location here, after it in
// TargetVCenter.
const base::Record<TargetVCenterResponse>& TargetVCenterResponse::Describe() {
  using R = TargetVCenterResponse;
  static const base::NoDestructor<base::Record<R>> record("TargetVCenterResponse", {
      base::WhenSet("vcenter_id", &R::VCenterID),
      base::WhenSet("vcenter_name", &R::VCenterName),
      base::WhenSet("vcenter_user", &R::VCenterUser),
      base::WhenSet("location", &R::Location),
      base::WhenSet("vcenter_ip", &R::VCenterIP),
      base::WhenSet("datastore", &R::Datastore),
  });
  return *record;
}

// The member Type travels as cluster_type. In the last entry R:: selects the member called
// TargetVCenter, which shares its name with the record type above. Only the cluster name, the
// entitlement keys and that target may be missing from the output.
const base::Record<SharedData>& SharedData::Describe() {
  using R = SharedData;
  static const base::NoDestructor<base::Record<R>> record("SharedData", {
      base::Always("cluster_id", &R::ClusterID),
      base::WhenSet("cluster_name", &R::ClusterName),
      base::Always("namespace", &R::Namespace),
      base::Always("region", &R::Region),
      base::Always("resource_group_id", &R::ResourceGroupID),
      base::WhenSet("entitlement_keys", &R::EntitlementKeys),
      base::Always("cluster_type", &R::Type),
      base::Always("worker_count", &R::WorkerCount),
      base::Always("worker_machine_type", &R::WorkerMachineType),
      base::Always("cluster_created_on", &R::ClusterCreatedOn),
      base::WhenSet("target_vcenter", &R::TargetVCenter),
  });
  return *record;
}

// More lenient than SharedData: cluster_id, namespace and region are left out when unset, and
// resource_group_id is the sole key always present. The cluster type, worker details and creation
// time have no entry at all.
const base::Record<SharedDataResponse>& SharedDataResponse::Describe() {
  using R = SharedDataResponse;
  static const base::NoDestructor<base::Record<R>> record("SharedDataResponse", {
      base::WhenSet("cluster_id", &R::ClusterID),
      base::WhenSet("cluster_name", &R::ClusterName),
      base::WhenSet("namespace", &R::Namespace),
      base::WhenSet("region", &R::Region),
      base::Always("resource_group_id", &R::ResourceGroupID),
      base::WhenSet("entitlement_keys", &R::EntitlementKeys),
      base::WhenSet("target_vcenter", &R::TargetVCenter),
  });
  return *record;
}

namespace {

// One layout, three records: the requests write `locked` only when set, the response always. Each
// record type gets a table of its own, built by its first call.
template <class R>
const base::Record<R>& WorkspaceStatusRecord(const char* name, base::Written locked) {
  using F = WorkspaceStatusFields;
  // A static in a function template exists once per R. The name and locked arguments count only on
  // the first call for that R, and later calls ignore them, so each record type must always pass
  // the same pair. R is spelled out in every entry because the pointers refer to members of the
  // shared fields struct and do not themselves name R.
  static const base::NoDestructor<base::Record<R>> record(name, {
      base::Always<R>("frozen", &F::Frozen),
      base::WhenSet<R>("frozen_by", &F::FrozenBy),
      base::WhenSet<R>("frozen_at", &F::FrozenAt),
      base::Declare<R>("locked", &F::Locked, locked),
      base::WhenSet<R>("locked_by", &F::LockedBy),
      base::WhenSet<R>("locked_time", &F::LockedTime),
  });
  return *record;
}

}  // namespace

// With kWhenSet a false locked counts as unset, so an empty request is {"frozen":false}: frozen is
// always written and locked is not.
const base::Record<WorkspaceStatusRequest>& WorkspaceStatusRequest::Describe() {
  return WorkspaceStatusRecord<WorkspaceStatusRequest>(
      "WorkspaceStatusRequest", base::Written::kWhenSet);
}

// Uses the request rule for locked too, but passes its own name, so a decode error points at the
// update and not at the create request.
const base::Record<WorkspaceStatusUpdateRequest>& WorkspaceStatusUpdateRequest::Describe() {
  return WorkspaceStatusRecord<WorkspaceStatusUpdateRequest>(
      "WorkspaceStatusUpdateRequest", base::Written::kWhenSet);
}

// With kAlways a false locked is still written. Decoding {"frozen":true,"locked_by":"me"} and
// encoding it again gives {"frozen":true,"locked":false,"locked_by":"me"}, with locked placed by
// the table's order.
const base::Record<WorkspaceStatusResponse>& WorkspaceStatusResponse::Describe() {
  return WorkspaceStatusRecord<WorkspaceStatusResponse>(
      "WorkspaceStatusResponse", base::Written::kAlways);
}

// Both keys are written once the object itself is. Whether the object appears is up to its holder:
// the workspace update and response tables declare workspace_status_msg as WhenSet.
const base::Record<WorkspaceStatusMessage>& WorkspaceStatusMessage::Describe() {
  using R = WorkspaceStatusMessage;
  static const base::NoDestructor<base::Record<R>> record("WorkspaceStatusMessage", {
      base::Always("status_code", &R::StatusCode),
      base::Always("status_msg", &R::StatusMsg),
  });
  return *record;
}

// An empty summary is {"time_taken":0}, because zero counts and empty text are treated as unset
// elsewhere in the table. A reader therefore cannot tell a zero resources_added from one that was
// never filled in.
const base::Record<LogSummary>& LogSummary::Describe() {
  using R = LogSummary;
  static const base::NoDestructor<base::Record<R>> record("LogSummary", {
      base::WhenSet("activity_status", &R::ActivityStatus),
      base::WhenSet("detected_template_type", &R::DetectedTemplateType),
      base::WhenSet("scanned_files", &R::ScannedFiles),
      base::WhenSet("discarded_files", &R::DiscardedFiles),
      base::WhenSet("template_variable_count", &R::TemplateVariablesCount),
      base::WhenSet("error", &R::Error),
      base::Always("time_taken", &R::TimeTaken),
      base::WhenSet("resources_added", &R::ResourceAdded),
      base::WhenSet("resources_modified", &R::ResourceModified),
      base::WhenSet("resources_destroyed", &R::ResourceDestroyed),
  });
  return *record;
}

// Nothing is conditional, so the start and end times are written even if no time was ever stored.
// The log_url key is filled from the member Log.
const base::Record<WorkspaceActionTemplate>& WorkspaceActionTemplate::Describe() {
  using R = WorkspaceActionTemplate;
  static const base::NoDestructor<base::Record<R>> record("WorkspaceActionTemplate", {
      base::Always("template_id", &R::TemplateID),
      base::Always("template_type", &R::TemplateType),
      base::Always("start_time", &R::StartTime),
      base::Always("end_time", &R::EndTime),
      base::Always("status", &R::Status),
      base::Always("message", &R::Message),
      base::Always("log_url", &R::Log),
      base::Always("log_summary", &R::LogSummary),
  });
  return *record;
}

// Two keys mix cases, command_onError and command_dependsOn. Decoding accepts either case, but
// encoding copies the spelling given here, so tidying it to lower case would change the output.
const base::Record<TerraformCommand>& TerraformCommand::Describe() {
  using R = TerraformCommand;
  static const base::NoDestructor<base::Record<R>> record("TerraformCommand", {
      base::Always("command", &R::Command),
      base::WhenSet("command_params", &R::CommandParams),
      base::WhenSet("command_name", &R::CommandName),
      base::WhenSet("command_desc", &R::Description),
      base::WhenSet("command_onError", &R::OnError),
      base::WhenSet("command_dependsOn", &R::DependsOn),
      base::WhenSet("command_status", &R::Status),
  });
  return *record;
}

// The commands list is always written and becomes null when absent, so an empty object encodes as
// {"commands":null}. The member Name is sent as operation_name.
const base::Record<TerraformCommands>& TerraformCommands::Describe() {
  using R = TerraformCommands;
  static const base::NoDestructor<base::Record<R>> record("TerraformCommands", {
      base::WhenSet("operation_name", &R::Name),
      base::Always("commands", &R::Commands),
      base::WhenSet("description", &R::Description),
  });
  return *record;
}

// The single key matches ActionResult's, but the types stay separate, so their decode errors carry
// different names.
const base::Record<TerraformCommandsResponse>& TerraformCommandsResponse::Describe() {
  using R = TerraformCommandsResponse;
  static const base::NoDestructor<base::Record<R>> record("TerraformCommandsResponse", {
      base::Always("activityid", &R::ActivityID),
  });
  return *record;
}

// Keys marked Always go out even if the caller never set them. Decoding
// {"Name":"w","description":null} finds name despite the capital and leaves description unset;
// encoding then gives type, location, template_data and applied_shareddata_ids as null,
// resource_group as "", and workspace_status as {"frozen":false}.
const base::Record<WorkspaceCreateRequest>& WorkspaceCreateRequest::Describe() {
  using R = WorkspaceCreateRequest;
  static const base::NoDestructor<base::Record<R>> record("WorkspaceCreateRequest", {
      base::Always("name", &R::Name),
      base::Always("type", &R::Type),
      base::WhenSet("description", &R::Description),
      base::WhenSet("tags", &R::Tags),
      base::Always("resource_group", &R::ResourceGroup),
      base::Always("location", &R::Location),
      base::WhenSet("template_repo", &R::TemplateRepo),
      base::Always("template_data", &R::TemplateData),
      base::WhenSet("shared_data", &R::SharedData),
      base::WhenSet("template_ref", &R::TemplateRef),
      base::WhenSet("catalog_ref", &R::CatalogRef),
      base::Always("workspace_status", &R::WorkspaceStatus),
      base::Always("applied_shareddata_ids", &R::AppliedSharedDataIDs),
  });
  return *record;
}

// Every entry is WhenSet, so an update carries just the members it was given: {"name":"n"} stays
// that way. A tag list that is present but empty counts as set, so {"tags":[]} survives and
// differs from sending no tags. Switching an entry to Always would put it into updates that never
// mentioned it.
const base::Record<WorkspaceUpdateRequest>& WorkspaceUpdateRequest::Describe() {
  using R = WorkspaceUpdateRequest;
  static const base::NoDestructor<base::Record<R>> record("WorkspaceUpdateRequest", {
      base::WhenSet("name", &R::Name),
      base::WhenSet("description", &R::Description),
      base::WhenSet("type", &R::Type),
      base::WhenSet("tags", &R::Tags),
      base::WhenSet("template_repo", &R::TemplateRepo),
      base::WhenSet("template_data", &R::TemplateData),
      base::WhenSet("catalog_ref", &R::CatalogRef),
      base::WhenSet("shared_data", &R::SharedData),
      base::WhenSet("workspace_status", &R::WorkspaceStatus),
      base::WhenSet("workspace_status_msg", &R::WorkspaceStatusMsg),
  });
  return *record;
}

// Several members differ from their keys: CreationTime is created_at and UpdateTime is updated_at.
// The update time is always written although updated_by is not, so a workspace without an update
// still has an updated_at value. Description and tags, optional in the create request, are
// unconditional here.
const base::Record<WorkspaceResponse>& WorkspaceResponse::Describe() {
  using R = WorkspaceResponse;
  static const base::NoDestructor<base::Record<R>> record("WorkspaceResponse", {
      base::Always("id", &R::ID),
      base::Always("name", &R::Name),
      base::WhenSet("crn", &R::CRN),
      base::WhenSet("type", &R::Type),
      base::Always("description", &R::Description),
      base::Always("resource_group", &R::ResourceGroup),
      base::WhenSet("location", &R::Location),
      base::Always("tags", &R::Tags),
      base::Always("created_at", &R::CreationTime),
      base::Always("created_by", &R::CreatedBy),
      base::Always("status", &R::Status),
      base::Always("failure_reason", &R::FailureReason),
      base::WhenSet("workspace_status_msg", &R::WorkspaceStatusMsg),
      base::Always("workspace_status", &R::WorkspaceStatus),
      base::WhenSet("template_ref", &R::TemplateRef),
      base::WhenSet("catalog_ref", &R::CatalogRef),
      base::Always("template_repo", &R::TemplateRepo),
      base::Always("template_data", &R::TemplateData),
      base::Always("runtime_data", &R::RuntimeData),
      base::WhenSet("shared_data", &R::SharedData),
      base::Always("applied_shareddata_ids", &R::AppliedSharedDataIDs),
      base::WhenSet("updated_by", &R::UpdatedBy),
      base::Always("updated_at", &R::UpdateTime),
      base::Always("last_health_check_at", &R::LastHealthCheckAt),
      base::Always("cart_id", &R::CartID),
  });
  return *record;
}

// The list arrives under workspaces but lives in the member Resources. Count is an ordinary stored
// number, not derived from the list, so code that builds this value must set both. If one member
// cannot be read, the others are still filled.
const base::Record<WorkspaceResponseList>& WorkspaceResponseList::Describe() {
  using R = WorkspaceResponseList;
  static const base::NoDestructor<base::Record<R>> record("WorkspaceResponseList", {
      base::Always("offset", &R::Offset),
      base::Always("limit", &R::Limit),
      base::Always("count", &R::Count),
      base::Always("workspaces", &R::Resources),
  });
  return *record;
}

// StatusMessages is written as message and is null when absent, as is templates. An action decoded
// from {} still encodes in full, with empty text for its names, the zero time for performed_at and
// {"commands":null} for terraform_commands.
const base::Record<WorkspaceAction>& WorkspaceAction::Describe() {
  using R = WorkspaceAction;
  static const base::NoDestructor<base::Record<R>> record("WorkspaceAction", {
      base::Always("action_id", &R::ActionID),
      base::Always("name", &R::Name),
      base::Always("status", &R::Status),
      base::Always("message", &R::StatusMessages),
      base::Always("performed_by", &R::PerformedBy),
      base::Always("performed_at", &R::PerformedAt),
      base::Always("templates", &R::Templates),
      base::Always("terraform_commands", &R::TerraformCommands),
  });
  return *record;
}

// The name precedes the id in the output whatever order the input used:
// {"workspace_id":"w","actions":[{}]} comes back starting with an empty workspace_name. Each
// element is written by WorkspaceAction's table.
const base::Record<WorkspaceActions>& WorkspaceActions::Describe() {
  using R = WorkspaceActions;
  static const base::NoDestructor<base::Record<R>> record("WorkspaceActions", {
      base::Always("workspace_name", &R::WorkspaceName),
      base::Always("workspace_id", &R::WorkspaceID),
      base::Always("actions", &R::Actions),
  });
  return *record;
}

// The resource groups are kept under three separate keys, all written even if unset. The
// resources_count key reports the stored member and is not computed from them.
const base::Record<TemplateResources>& TemplateResources::Describe() {
  using R = TemplateResources;
  static const base::NoDestructor<base::Record<R>> record("TemplateResources", {
      base::Always("id", &R::ID),
      base::Always("folder", &R::Folder),
      base::Always("type", &R::Type),
      base::Always("resources", &R::Resources),
      base::Always("related_resources", &R::RelatedResources),
      base::Always("null_resources", &R::NullResources),
      base::Always("resources_count", &R::ResourcesCount),
  });
  return *record;
}

// Values holds free-form JSON whose numbers keep their digits, so 12345678901234567890 is written
// back unchanged. Giving it a fixed numeric type would lose that.
const base::Record<OutputValues>& OutputValues::Describe() {
  using R = OutputValues;
  static const base::NoDestructor<base::Record<R>> record("OutputValues", {
      base::Always("id", &R::ID),
      base::Always("folder", &R::Folder),
      base::Always("type", &R::Type),
      base::Always("output_values", &R::Values),
  });
  return *record;
}

// As with workspaces, the count is stored and not calculated: decoding {"shared_datasets":[{}]}
// and encoding it again gives a count of 0 beside a list of one element.
const base::Record<SharedDataSetResponseList>& SharedDataSetResponseList::Describe() {
  using R = SharedDataSetResponseList;
  static const base::NoDestructor<base::Record<R>> record("SharedDataSetResponseList", {
      base::Always("count", &R::Count),
      base::Always("shared_datasets", &R::Resources),
  });
  return *record;
}

// The qualifier is needed because a record with this same short name also exists in v2, where id
// comes last. Here id comes first, and all three keys are written even when empty.
const base::Record<payloads::TemplateRepoTarUploadResponse>&
payloads::TemplateRepoTarUploadResponse::Describe() {
  using R = payloads::TemplateRepoTarUploadResponse;
  static const base::NoDestructor<base::Record<R>> record("TemplateRepoTarUploadResponse", {
      base::Always("id", &R::ID),
      base::Always("file_value", &R::FileValue),
      base::Always("has_received_file", &R::HasReceivedFile),
  });
  return *record;
}

// Three keys are single lower-case words: commitsha, builddate and buildno. Input such as
// CommitSHA or BUILDNO still matches, since case is overlooked, but the output uses the spelling
// given here. The list of template types is null when absent.
const base::Record<VersionResponse>& VersionResponse::Describe() {
  using R = VersionResponse;
  static const base::NoDestructor<base::Record<R>> record("VersionResponse", {
      base::Always("commitsha", &R::CommitSHA),
      base::Always("builddate", &R::BuildDate),
      base::Always("buildno", &R::BuildNo),
      base::Always("terraform_version", &R::TerraformVersion),
      base::Always("terraform_provider_version", &R::TerraformProviderVersion),
      base::Always("helm_version", &R::HelmVersion),
      base::Always("helm_provider_version", &R::HelmProviderVersion),
      base::Always("supported_template_types", &R::SupportedTemplateTypes),
  });
  return *record;
}

// Close to VariableMetadataValue but not interchangeable: the four bounds and lengths are always
// written here and only when set there, and options fills a member called Options.
// PrevOverrideValue is sent as pre_override_value, without the v.
const base::Record<SharedDataSetData>& SharedDataSetData::Describe() {
  using R = SharedDataSetData;
  static const base::NoDestructor<base::Record<R>> record("SharedDataSetData", {
      base::Always("var_name", &R::VarName),
      base::Always("var_type", &R::VarType),
      base::Always("update_flag", &R::UpdateFlag),
      base::WhenSet("default_value", &R::DefaultValue),
      base::WhenSet("pre_override_value", &R::PrevOverrideValue),
      base::WhenSet("override_value", &R::OverrideValue),
      base::WhenSet("var_aliases", &R::VarAliases),
      base::WhenSet("var_ref", &R::VarRef),
      base::WhenSet("options", &R::Options),
      base::WhenSet("matches", &R::Matches),
      base::Always("secure", &R::Secure),
      base::Always("hidden", &R::Hidden),
      base::Always("immutable", &R::Immutable),
      base::Always("min_value", &R::MinValue),
      base::Always("max_value", &R::MaxValue),
      base::Always("min_value_len", &R::MinValueLen),
      base::Always("max_value_len", &R::MaxValueLen),
      base::WhenSet("description", &R::Description),
  });
  return *record;
}

// The first seven keys are always sent, so an unset one shows up as an empty or null value and not
// as a gap. The variables themselves travel as shared_dataset_data from the member VariableData,
// and are left out when unset.
const base::Record<SharedDataCreateRequest>& SharedDataCreateRequest::Describe() {
  using R = SharedDataCreateRequest;
  static const base::NoDestructor<base::Record<R>> record("SharedDataCreateRequest", {
      base::Always("shared_dataset_name", &R::SharedDataName),
      base::Always("version", &R::Version),
      base::Always("shared_dataset_type", &R::SharedDataType),
      base::Always("description", &R::Description),
      base::Always("tags", &R::Tags),
      base::Always("location", &R::Location),
      base::Always("resource_group", &R::ResourceGroup),
      base::WhenSet("effected_workspace_ids", &R::EffectedWorkspaceIDs),
      base::WhenSet("shared_dataset_data", &R::VariableData),
      base::WhenSet("shared_dataset_source_name", &R::SharedDataSourceName),
      base::WhenSet("auto_propagate_change", &R::AutoPropagatechange),
  });
  return *record;
}

// State is always written and is null when nothing was sent, as are the dataset type and the tags.
// For a dataset decoded from {}, both created_at and updated_at hold the zero time while
// updated_by is missing, so the presence of updated_at does not prove that an update took place.
const base::Record<SharedDataSetResponse>& SharedDataSetResponse::Describe() {
  using R = SharedDataSetResponse;
  static const base::NoDestructor<base::Record<R>> record("SharedDataSetResponse", {
      base::Always("shared_dataset_id", &R::SharedDataID),
      base::Always("version", &R::Version),
      base::Always("update_flag", &R::UpdateFlag),
      base::Always("shared_dataset_name", &R::SharedDataName),
      base::Always("shared_dataset_type", &R::SharedDataType),
      base::Always("description", &R::Description),
      base::Always("tags", &R::Tags),
      base::Always("resource_group", &R::ResourceGroup),
      base::Always("created_by", &R::CreatedBy),
      base::Always("created_at", &R::CreationAt),
      base::WhenSet("updated_by", &R::UpdatedBy),
      base::Always("updated_at", &R::UpdatedAt),
      base::Always("state", &R::State),
      base::WhenSet("effected_workspace_ids", &R::EffectedWorkspaceIDs),
      base::WhenSet("shared_dataset_data", &R::VariableData),
      base::WhenSet("account", &R::Account),
  });
  return *record;
}

// clang-format on
}  // namespace orbitra
