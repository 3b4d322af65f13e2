// The member declarations of the workspace payload records: key, member, and whether it is
// written always or only when set, in the order the service writes them.
#include "orbitra/payloads_workspace.h"

namespace orbitra {

const base::Record<TargetPayload>& TargetPayload::Describe() {
  static const base::Record<TargetPayload> record("TargetPayload", {
      base::WhenSet("target", &TargetPayload::Target),
      base::WhenSet("tf_vars", &TargetPayload::VarFiles),
  });
  return record;
}

const base::Record<ActionPayload>& ActionPayload::Describe() {
  static const base::Record<ActionPayload> record("ActionPayload", {
      base::WhenSet("sourcesha", &ActionPayload::SourceSHA),
      base::Always("action_options", &ActionPayload::ActionOptions),
  });
  return record;
}

const base::Record<ActionResult>& ActionResult::Describe() {
  static const base::Record<ActionResult> record("ActionResult", {
      base::Always("activityid", &ActionResult::ActivityID),
  });
  return record;
}

const base::Record<WorkspaceVariableRequest>& WorkspaceVariableRequest::Describe() {
  static const base::Record<WorkspaceVariableRequest> record("WorkspaceVariableRequest", {
      base::Always("name", &WorkspaceVariableRequest::Name),
      base::WhenSet("secure", &WorkspaceVariableRequest::Secure),
      base::Always("value", &WorkspaceVariableRequest::Value),
      base::WhenSet("type", &WorkspaceVariableRequest::Type),
      base::WhenSet("use_default", &WorkspaceVariableRequest::UseDefault),
      base::WhenSet("description", &WorkspaceVariableRequest::Description),
  });
  return record;
}

const base::Record<WorkspaceVariableResponse>& WorkspaceVariableResponse::Describe() {
  static const base::Record<WorkspaceVariableResponse> record("WorkspaceVariableResponse", {
      base::Always("name", &WorkspaceVariableResponse::Name),
      base::Always("secure", &WorkspaceVariableResponse::Secure),
      base::Always("value", &WorkspaceVariableResponse::Value),
      base::Always("type", &WorkspaceVariableResponse::Type),
      base::Always("description", &WorkspaceVariableResponse::Description),
  });
  return record;
}

const base::Record<VariableMetadataValue>& VariableMetadataValue::Describe() {
  static const base::Record<VariableMetadataValue> record("VariableMetadataValue", {
      base::Always("var_name", &VariableMetadataValue::VarName),
      base::Always("var_type", &VariableMetadataValue::VarType),
      base::Always("source", &VariableMetadataValue::Source),
      base::WhenSet("default_value", &VariableMetadataValue::DefaultValue),
      base::WhenSet("override_value", &VariableMetadataValue::OverrideValue),
      base::WhenSet("var_aliases", &VariableMetadataValue::VarAliases),
      base::WhenSet("var_ref", &VariableMetadataValue::VarRef),
      base::WhenSet("options", &VariableMetadataValue::StringList),
      base::WhenSet("matches", &VariableMetadataValue::Matches),
      base::Always("secure", &VariableMetadataValue::Secure),
      base::Always("hidden", &VariableMetadataValue::Hidden),
      base::Always("immutable", &VariableMetadataValue::Immutable),
      base::WhenSet("min_value", &VariableMetadataValue::MinValue),
      base::WhenSet("max_value", &VariableMetadataValue::MaxValue),
      base::WhenSet("min_value_len", &VariableMetadataValue::MinValueLen),
      base::WhenSet("max_value_len", &VariableMetadataValue::MaxValueLen),
      base::WhenSet("description", &VariableMetadataValue::Description),
      base::WhenSet("sort_order", &VariableMetadataValue::SortOrder),
      base::WhenSet("group_by", &VariableMetadataValue::GroupBy),
      base::WhenSet("force_new", &VariableMetadataValue::ForceNew),
  });
  return record;
}

const base::Record<TemplateSourceDataRequest>& TemplateSourceDataRequest::Describe() {
  static const base::Record<TemplateSourceDataRequest> record("TemplateSourceDataRequest", {
      base::Always("folder", &TemplateSourceDataRequest::Folder),
      base::WhenSet("uninstall_script_name", &TemplateSourceDataRequest::UninstallScriptName),
      base::Always("type", &TemplateSourceDataRequest::Type),
      base::WhenSet("values", &TemplateSourceDataRequest::Values),
      base::WhenSet("variablestore", &TemplateSourceDataRequest::VariableStore),
      base::WhenSet("variable_metadata_store", &TemplateSourceDataRequest::VariableMetaDataStore),
      base::WhenSet("env_values", &TemplateSourceDataRequest::EnvValues),
      base::WhenSet("values_metadata", &TemplateSourceDataRequest::ValuesMetadata),
      base::WhenSet("init_state_file", &TemplateSourceDataRequest::InitStateFile),
  });
  return record;
}

const base::Record<EnvVariableResponse>& EnvVariableResponse::Describe() {
  static const base::Record<EnvVariableResponse> record("EnvVariableResponse", {
      base::Always("name", &EnvVariableResponse::Name),
      base::Always("value", &EnvVariableResponse::Value),
      base::Always("secure", &EnvVariableResponse::Secure),
      base::Always("hidden", &EnvVariableResponse::Hidden),
  });
  return record;
}

const base::Record<TemplateSourceDataResponse>& TemplateSourceDataResponse::Describe() {
  static const base::Record<TemplateSourceDataResponse> record("TemplateSourceDataResponse", {
      base::Always("id", &TemplateSourceDataResponse::ID),
      base::Always("folder", &TemplateSourceDataResponse::Folder),
      base::WhenSet("uninstall_script_name", &TemplateSourceDataResponse::UninstallScriptName),
      base::Always("type", &TemplateSourceDataResponse::Type),
      base::Always("values_url", &TemplateSourceDataResponse::FileValueURL),
      base::Always("values", &TemplateSourceDataResponse::Values),
      base::WhenSet("values_metadata", &TemplateSourceDataResponse::ValuesMetadata),
      base::WhenSet("variablestore", &TemplateSourceDataResponse::VariableStore),
      base::WhenSet("env_values", &TemplateSourceDataResponse::EnvValues),
      base::Always("has_githubtoken", &TemplateSourceDataResponse::HasGithubtoken),
  });
  return record;
}

const base::Record<TemplateRunTimeDataResponse>& TemplateRunTimeDataResponse::Describe() {
  static const base::Record<TemplateRunTimeDataResponse> record("TemplateRunTimeDataResponse", {
      base::Always("id", &TemplateRunTimeDataResponse::ID),
      base::Always("engine_name", &TemplateRunTimeDataResponse::EngineName),
      base::Always("engine_version", &TemplateRunTimeDataResponse::EngineVersion),
      base::WhenSet("engine_cmd", &TemplateRunTimeDataResponse::EngineCmd),
      base::Always("state_store_url", &TemplateRunTimeDataResponse::StateStore),
      base::WhenSet("resources", &TemplateRunTimeDataResponse::Resources),
      base::Always("log_store_url", &TemplateRunTimeDataResponse::LogStore),
      base::WhenSet("output_values", &TemplateRunTimeDataResponse::OutputValues),
  });
  return record;
}

const base::Record<TemplateRepoRequest>& TemplateRepoRequest::Describe() {
  static const base::Record<TemplateRepoRequest> record("TemplateRepoRequest", {
      base::WhenSet("repo_url", &TemplateRepoRequest::RepoURL),
      base::WhenSet("url", &TemplateRepoRequest::SourceURL),
      base::WhenSet("release", &TemplateRepoRequest::RepoRelease),
      base::WhenSet("branch", &TemplateRepoRequest::RepoBranch),
      base::WhenSet("repo_sha_value", &TemplateRepoRequest::RepoSHAValue),
  });
  return record;
}

const base::Record<TemplateRepoUpdateRequest>& TemplateRepoUpdateRequest::Describe() {
  static const base::Record<TemplateRepoUpdateRequest> record("TemplateRepoUpdateRequest", {
      base::WhenSet("repo_url", &TemplateRepoUpdateRequest::RepoURL),
      base::WhenSet("url", &TemplateRepoUpdateRequest::SourceURL),
      base::WhenSet("release", &TemplateRepoUpdateRequest::RepoRelease),
      base::WhenSet("branch", &TemplateRepoUpdateRequest::RepoBranch),
      base::WhenSet("repo_sha_value", &TemplateRepoUpdateRequest::RepoSHAValue),
  });
  return record;
}

const base::Record<TemplateRepoResponse>& TemplateRepoResponse::Describe() {
  static const base::Record<TemplateRepoResponse> record("TemplateRepoResponse", {
      base::WhenSet("repo_url", &TemplateRepoResponse::RepoURL),
      base::WhenSet("url", &TemplateRepoResponse::SourceURL),
      base::WhenSet("release", &TemplateRepoResponse::RepoRelease),
      base::WhenSet("branch", &TemplateRepoResponse::RepoBranch),
      base::WhenSet("repo_sha_value", &TemplateRepoResponse::RepoSHAValue),
      base::WhenSet("full_url", &TemplateRepoResponse::FullSourceURL),
      base::Always("has_uploadedgitrepotar", &TemplateRepoResponse::HasUploadedGitRepoTar),
  });
  return record;
}

const base::Record<CatalogRef>& CatalogRef::Describe() {
  static const base::Record<CatalogRef> record("CatalogRef", {
      base::WhenSet("item_id", &CatalogRef::ItemID),
      base::WhenSet("kind_id", &CatalogRef::KindID),
      base::WhenSet("offering_kind", &CatalogRef::OfferingKind),
      base::WhenSet("offering_id", &CatalogRef::OfferingID),
      base::WhenSet("catalog_id", &CatalogRef::CatalogID),
      base::WhenSet("item_name", &CatalogRef::ItemName),
      base::WhenSet("item_url", &CatalogRef::ItemURL),
      base::WhenSet("item_readme_url", &CatalogRef::ItemReadmeURL),
      base::WhenSet("launch_url", &CatalogRef::LaunchURL),
      base::WhenSet("item_icon_url", &CatalogRef::ItemIconURL),
      base::Always("dry_run", &CatalogRef::DryRun),
      base::WhenSet("offering_version", &CatalogRef::OfferingVersion),
      base::WhenSet("offering_version_id", &CatalogRef::OfferingVersionID),
      base::WhenSet("previous_offering_version", &CatalogRef::PreviousOfferingVersion),
  });
  return record;
}

const base::Record<TargetVCenter>& TargetVCenter::Describe() {
  static const base::Record<TargetVCenter> record("TargetVCenter", {
      base::WhenSet("vcenter_id", &TargetVCenter::VCenterID),
      base::WhenSet("vcenter_name", &TargetVCenter::VCenterName),
      base::WhenSet("location", &TargetVCenter::Location),
      base::WhenSet("vcenter_ip", &TargetVCenter::VCenterIP),
      base::WhenSet("vcenter_host", &TargetVCenter::VCenterHost),
      base::WhenSet("vcenter_user", &TargetVCenter::VCenterUser),
      base::WhenSet("vcenter_password", &TargetVCenter::VCenterPassword),
      base::WhenSet("datastore", &TargetVCenter::Datastore),
  });
  return record;
}

const base::Record<TargetVCenterResponse>& TargetVCenterResponse::Describe() {
  static const base::Record<TargetVCenterResponse> record("TargetVCenterResponse", {
      base::WhenSet("vcenter_id", &TargetVCenterResponse::VCenterID),
      base::WhenSet("vcenter_name", &TargetVCenterResponse::VCenterName),
      base::WhenSet("vcenter_user", &TargetVCenterResponse::VCenterUser),
      base::WhenSet("location", &TargetVCenterResponse::Location),
      base::WhenSet("vcenter_ip", &TargetVCenterResponse::VCenterIP),
      base::WhenSet("datastore", &TargetVCenterResponse::Datastore),
  });
  return record;
}

const base::Record<SharedData>& SharedData::Describe() {
  static const base::Record<SharedData> record("SharedData", {
      base::Always("cluster_id", &SharedData::ClusterID),
      base::WhenSet("cluster_name", &SharedData::ClusterName),
      base::Always("namespace", &SharedData::Namespace),
      base::Always("region", &SharedData::Region),
      base::Always("resource_group_id", &SharedData::ResourceGroupID),
      base::WhenSet("entitlement_keys", &SharedData::EntitlementKeys),
      base::Always("cluster_type", &SharedData::Type),
      base::Always("worker_count", &SharedData::WorkerCount),
      base::Always("worker_machine_type", &SharedData::WorkerMachineType),
      base::Always("cluster_created_on", &SharedData::ClusterCreatedOn),
      base::WhenSet("target_vcenter", &SharedData::TargetVCenter),
  });
  return record;
}

const base::Record<SharedDataResponse>& SharedDataResponse::Describe() {
  static const base::Record<SharedDataResponse> record("SharedDataResponse", {
      base::WhenSet("cluster_id", &SharedDataResponse::ClusterID),
      base::WhenSet("cluster_name", &SharedDataResponse::ClusterName),
      base::WhenSet("namespace", &SharedDataResponse::Namespace),
      base::WhenSet("region", &SharedDataResponse::Region),
      base::Always("resource_group_id", &SharedDataResponse::ResourceGroupID),
      base::WhenSet("entitlement_keys", &SharedDataResponse::EntitlementKeys),
      base::WhenSet("target_vcenter", &SharedDataResponse::TargetVCenter),
  });
  return record;
}

namespace {

// One layout, three records: the requests write `locked` only when set, the response always.
template <class R>
base::Record<R> WorkspaceStatusRecord(const char* name, base::Written locked) {
  using F = WorkspaceStatusFields;
  return base::Record<R>(name, {
      base::Always<R>("frozen", &F::Frozen),
      base::WhenSet<R>("frozen_by", &F::FrozenBy),
      base::WhenSet<R>("frozen_at", &F::FrozenAt),
      base::Declare<R>("locked", &F::Locked, locked),
      base::WhenSet<R>("locked_by", &F::LockedBy),
      base::WhenSet<R>("locked_time", &F::LockedTime),
  });
}

}  // namespace

const base::Record<WorkspaceStatusRequest>& WorkspaceStatusRequest::Describe() {
  static const auto record =
      WorkspaceStatusRecord<WorkspaceStatusRequest>("WorkspaceStatusRequest", base::Written::kWhenSet);
  return record;
}

const base::Record<WorkspaceStatusUpdateRequest>& WorkspaceStatusUpdateRequest::Describe() {
  static const auto record = WorkspaceStatusRecord<WorkspaceStatusUpdateRequest>(
      "WorkspaceStatusUpdateRequest", base::Written::kWhenSet);
  return record;
}

const base::Record<WorkspaceStatusResponse>& WorkspaceStatusResponse::Describe() {
  static const auto record = WorkspaceStatusRecord<WorkspaceStatusResponse>(
      "WorkspaceStatusResponse", base::Written::kAlways);
  return record;
}

const base::Record<WorkspaceStatusMessage>& WorkspaceStatusMessage::Describe() {
  static const base::Record<WorkspaceStatusMessage> record("WorkspaceStatusMessage", {
      base::Always("status_code", &WorkspaceStatusMessage::StatusCode),
      base::Always("status_msg", &WorkspaceStatusMessage::StatusMsg),
  });
  return record;
}

const base::Record<LogSummary>& LogSummary::Describe() {
  static const base::Record<LogSummary> record("LogSummary", {
      base::WhenSet("activity_status", &LogSummary::ActivityStatus),
      base::WhenSet("detected_template_type", &LogSummary::DetectedTemplateType),
      base::WhenSet("scanned_files", &LogSummary::ScannedFiles),
      base::WhenSet("discarded_files", &LogSummary::DiscardedFiles),
      base::WhenSet("template_variable_count", &LogSummary::TemplateVariablesCount),
      base::WhenSet("error", &LogSummary::Error),
      base::Always("time_taken", &LogSummary::TimeTaken),
      base::WhenSet("resources_added", &LogSummary::ResourceAdded),
      base::WhenSet("resources_modified", &LogSummary::ResourceModified),
      base::WhenSet("resources_destroyed", &LogSummary::ResourceDestroyed),
  });
  return record;
}

const base::Record<WorkspaceActionTemplate>& WorkspaceActionTemplate::Describe() {
  static const base::Record<WorkspaceActionTemplate> record("WorkspaceActionTemplate", {
      base::Always("template_id", &WorkspaceActionTemplate::TemplateID),
      base::Always("template_type", &WorkspaceActionTemplate::TemplateType),
      base::Always("start_time", &WorkspaceActionTemplate::StartTime),
      base::Always("end_time", &WorkspaceActionTemplate::EndTime),
      base::Always("status", &WorkspaceActionTemplate::Status),
      base::Always("message", &WorkspaceActionTemplate::Message),
      base::Always("log_url", &WorkspaceActionTemplate::Log),
      base::Always("log_summary", &WorkspaceActionTemplate::LogSummary),
  });
  return record;
}

const base::Record<TerraformCommand>& TerraformCommand::Describe() {
  static const base::Record<TerraformCommand> record("TerraformCommand", {
      base::Always("command", &TerraformCommand::Command),
      base::WhenSet("command_params", &TerraformCommand::CommandParams),
      base::WhenSet("command_name", &TerraformCommand::CommandName),
      base::WhenSet("command_desc", &TerraformCommand::Description),
      base::WhenSet("command_onError", &TerraformCommand::OnError),
      base::WhenSet("command_dependsOn", &TerraformCommand::DependsOn),
      base::WhenSet("command_status", &TerraformCommand::Status),
  });
  return record;
}

const base::Record<TerraformCommands>& TerraformCommands::Describe() {
  static const base::Record<TerraformCommands> record("TerraformCommands", {
      base::WhenSet("operation_name", &TerraformCommands::Name),
      base::Always("commands", &TerraformCommands::Commands),
      base::WhenSet("description", &TerraformCommands::Description),
  });
  return record;
}

const base::Record<TerraformCommandsResponse>& TerraformCommandsResponse::Describe() {
  static const base::Record<TerraformCommandsResponse> record("TerraformCommandsResponse", {
      base::Always("activityid", &TerraformCommandsResponse::ActivityID),
  });
  return record;
}

const base::Record<WorkspaceCreateRequest>& WorkspaceCreateRequest::Describe() {
  static const base::Record<WorkspaceCreateRequest> record("WorkspaceCreateRequest", {
      base::Always("name", &WorkspaceCreateRequest::Name),
      base::Always("type", &WorkspaceCreateRequest::Type),
      base::WhenSet("description", &WorkspaceCreateRequest::Description),
      base::WhenSet("tags", &WorkspaceCreateRequest::Tags),
      base::Always("resource_group", &WorkspaceCreateRequest::ResourceGroup),
      base::Always("location", &WorkspaceCreateRequest::Location),
      base::WhenSet("template_repo", &WorkspaceCreateRequest::TemplateRepo),
      base::Always("template_data", &WorkspaceCreateRequest::TemplateData),
      base::WhenSet("shared_data", &WorkspaceCreateRequest::SharedData),
      base::WhenSet("template_ref", &WorkspaceCreateRequest::TemplateRef),
      base::WhenSet("catalog_ref", &WorkspaceCreateRequest::CatalogRef),
      base::Always("workspace_status", &WorkspaceCreateRequest::WorkspaceStatus),
      base::Always("applied_shareddata_ids", &WorkspaceCreateRequest::AppliedSharedDataIDs),
  });
  return record;
}

const base::Record<WorkspaceUpdateRequest>& WorkspaceUpdateRequest::Describe() {
  static const base::Record<WorkspaceUpdateRequest> record("WorkspaceUpdateRequest", {
      base::WhenSet("name", &WorkspaceUpdateRequest::Name),
      base::WhenSet("description", &WorkspaceUpdateRequest::Description),
      base::WhenSet("type", &WorkspaceUpdateRequest::Type),
      base::WhenSet("tags", &WorkspaceUpdateRequest::Tags),
      base::WhenSet("template_repo", &WorkspaceUpdateRequest::TemplateRepo),
      base::WhenSet("template_data", &WorkspaceUpdateRequest::TemplateData),
      base::WhenSet("catalog_ref", &WorkspaceUpdateRequest::CatalogRef),
      base::WhenSet("shared_data", &WorkspaceUpdateRequest::SharedData),
      base::WhenSet("workspace_status", &WorkspaceUpdateRequest::WorkspaceStatus),
      base::WhenSet("workspace_status_msg", &WorkspaceUpdateRequest::WorkspaceStatusMsg),
  });
  return record;
}

const base::Record<WorkspaceResponse>& WorkspaceResponse::Describe() {
  static const base::Record<WorkspaceResponse> record("WorkspaceResponse", {
      base::Always("id", &WorkspaceResponse::ID),
      base::Always("name", &WorkspaceResponse::Name),
      base::WhenSet("crn", &WorkspaceResponse::CRN),
      base::WhenSet("type", &WorkspaceResponse::Type),
      base::Always("description", &WorkspaceResponse::Description),
      base::Always("resource_group", &WorkspaceResponse::ResourceGroup),
      base::WhenSet("location", &WorkspaceResponse::Location),
      base::Always("tags", &WorkspaceResponse::Tags),
      base::Always("created_at", &WorkspaceResponse::CreationTime),
      base::Always("created_by", &WorkspaceResponse::CreatedBy),
      base::Always("status", &WorkspaceResponse::Status),
      base::Always("failure_reason", &WorkspaceResponse::FailureReason),
      base::WhenSet("workspace_status_msg", &WorkspaceResponse::WorkspaceStatusMsg),
      base::Always("workspace_status", &WorkspaceResponse::WorkspaceStatus),
      base::WhenSet("template_ref", &WorkspaceResponse::TemplateRef),
      base::WhenSet("catalog_ref", &WorkspaceResponse::CatalogRef),
      base::Always("template_repo", &WorkspaceResponse::TemplateRepo),
      base::Always("template_data", &WorkspaceResponse::TemplateData),
      base::Always("runtime_data", &WorkspaceResponse::RuntimeData),
      base::WhenSet("shared_data", &WorkspaceResponse::SharedData),
      base::Always("applied_shareddata_ids", &WorkspaceResponse::AppliedSharedDataIDs),
      base::WhenSet("updated_by", &WorkspaceResponse::UpdatedBy),
      base::Always("updated_at", &WorkspaceResponse::UpdateTime),
      base::Always("last_health_check_at", &WorkspaceResponse::LastHealthCheckAt),
      base::Always("cart_id", &WorkspaceResponse::CartID),
  });
  return record;
}

const base::Record<WorkspaceResponseList>& WorkspaceResponseList::Describe() {
  static const base::Record<WorkspaceResponseList> record("WorkspaceResponseList", {
      base::Always("offset", &WorkspaceResponseList::Offset),
      base::Always("limit", &WorkspaceResponseList::Limit),
      base::Always("count", &WorkspaceResponseList::Count),
      base::Always("workspaces", &WorkspaceResponseList::Resources),
  });
  return record;
}

const base::Record<WorkspaceAction>& WorkspaceAction::Describe() {
  static const base::Record<WorkspaceAction> record("WorkspaceAction", {
      base::Always("action_id", &WorkspaceAction::ActionID),
      base::Always("name", &WorkspaceAction::Name),
      base::Always("status", &WorkspaceAction::Status),
      base::Always("message", &WorkspaceAction::StatusMessages),
      base::Always("performed_by", &WorkspaceAction::PerformedBy),
      base::Always("performed_at", &WorkspaceAction::PerformedAt),
      base::Always("templates", &WorkspaceAction::Templates),
      base::Always("terraform_commands", &WorkspaceAction::TerraformCommands),
  });
  return record;
}

const base::Record<WorkspaceActions>& WorkspaceActions::Describe() {
  static const base::Record<WorkspaceActions> record("WorkspaceActions", {
      base::Always("workspace_name", &WorkspaceActions::WorkspaceName),
      base::Always("workspace_id", &WorkspaceActions::WorkspaceID),
      base::Always("actions", &WorkspaceActions::Actions),
  });
  return record;
}

const base::Record<TemplateResources>& TemplateResources::Describe() {
  static const base::Record<TemplateResources> record("TemplateResources", {
      base::Always("id", &TemplateResources::ID),
      base::Always("folder", &TemplateResources::Folder),
      base::Always("type", &TemplateResources::Type),
      base::Always("resources", &TemplateResources::Resources),
      base::Always("related_resources", &TemplateResources::RelatedResources),
      base::Always("null_resources", &TemplateResources::NullResources),
      base::Always("resources_count", &TemplateResources::ResourcesCount),
  });
  return record;
}

const base::Record<OutputValues>& OutputValues::Describe() {
  static const base::Record<OutputValues> record("OutputValues", {
      base::Always("id", &OutputValues::ID),
      base::Always("folder", &OutputValues::Folder),
      base::Always("type", &OutputValues::Type),
      base::Always("output_values", &OutputValues::Values),
  });
  return record;
}

const base::Record<SharedDataSetResponseList>& SharedDataSetResponseList::Describe() {
  static const base::Record<SharedDataSetResponseList> record("SharedDataSetResponseList", {
      base::Always("count", &SharedDataSetResponseList::Count),
      base::Always("shared_datasets", &SharedDataSetResponseList::Resources),
  });
  return record;
}

const base::Record<payloads::TemplateRepoTarUploadResponse>& payloads::TemplateRepoTarUploadResponse::Describe() {
  static const base::Record<payloads::TemplateRepoTarUploadResponse> record("TemplateRepoTarUploadResponse", {
      base::Always("id", &payloads::TemplateRepoTarUploadResponse::ID),
      base::Always("file_value", &payloads::TemplateRepoTarUploadResponse::FileValue),
      base::Always("has_received_file", &payloads::TemplateRepoTarUploadResponse::HasReceivedFile),
  });
  return record;
}

const base::Record<VersionResponse>& VersionResponse::Describe() {
  static const base::Record<VersionResponse> record("VersionResponse", {
      base::Always("commitsha", &VersionResponse::CommitSHA),
      base::Always("builddate", &VersionResponse::BuildDate),
      base::Always("buildno", &VersionResponse::BuildNo),
      base::Always("terraform_version", &VersionResponse::TerraformVersion),
      base::Always("terraform_provider_version", &VersionResponse::TerraformProviderVersion),
      base::Always("helm_version", &VersionResponse::HelmVersion),
      base::Always("helm_provider_version", &VersionResponse::HelmProviderVersion),
      base::Always("supported_template_types", &VersionResponse::SupportedTemplateTypes),
  });
  return record;
}

const base::Record<SharedDataSetData>& SharedDataSetData::Describe() {
  static const base::Record<SharedDataSetData> record("SharedDataSetData", {
      base::Always("var_name", &SharedDataSetData::VarName),
      base::Always("var_type", &SharedDataSetData::VarType),
      base::Always("update_flag", &SharedDataSetData::UpdateFlag),
      base::WhenSet("default_value", &SharedDataSetData::DefaultValue),
      base::WhenSet("pre_override_value", &SharedDataSetData::PrevOverrideValue),
      base::WhenSet("override_value", &SharedDataSetData::OverrideValue),
      base::WhenSet("var_aliases", &SharedDataSetData::VarAliases),
      base::WhenSet("var_ref", &SharedDataSetData::VarRef),
      base::WhenSet("options", &SharedDataSetData::Options),
      base::WhenSet("matches", &SharedDataSetData::Matches),
      base::Always("secure", &SharedDataSetData::Secure),
      base::Always("hidden", &SharedDataSetData::Hidden),
      base::Always("immutable", &SharedDataSetData::Immutable),
      base::Always("min_value", &SharedDataSetData::MinValue),
      base::Always("max_value", &SharedDataSetData::MaxValue),
      base::Always("min_value_len", &SharedDataSetData::MinValueLen),
      base::Always("max_value_len", &SharedDataSetData::MaxValueLen),
      base::WhenSet("description", &SharedDataSetData::Description),
  });
  return record;
}

const base::Record<SharedDataCreateRequest>& SharedDataCreateRequest::Describe() {
  static const base::Record<SharedDataCreateRequest> record("SharedDataCreateRequest", {
      base::Always("shared_dataset_name", &SharedDataCreateRequest::SharedDataName),
      base::Always("version", &SharedDataCreateRequest::Version),
      base::Always("shared_dataset_type", &SharedDataCreateRequest::SharedDataType),
      base::Always("description", &SharedDataCreateRequest::Description),
      base::Always("tags", &SharedDataCreateRequest::Tags),
      base::Always("location", &SharedDataCreateRequest::Location),
      base::Always("resource_group", &SharedDataCreateRequest::ResourceGroup),
      base::WhenSet("effected_workspace_ids", &SharedDataCreateRequest::EffectedWorkspaceIDs),
      base::WhenSet("shared_dataset_data", &SharedDataCreateRequest::VariableData),
      base::WhenSet("shared_dataset_source_name", &SharedDataCreateRequest::SharedDataSourceName),
      base::WhenSet("auto_propagate_change", &SharedDataCreateRequest::AutoPropagatechange),
  });
  return record;
}

const base::Record<SharedDataSetResponse>& SharedDataSetResponse::Describe() {
  static const base::Record<SharedDataSetResponse> record("SharedDataSetResponse", {
      base::Always("shared_dataset_id", &SharedDataSetResponse::SharedDataID),
      base::Always("version", &SharedDataSetResponse::Version),
      base::Always("update_flag", &SharedDataSetResponse::UpdateFlag),
      base::Always("shared_dataset_name", &SharedDataSetResponse::SharedDataName),
      base::Always("shared_dataset_type", &SharedDataSetResponse::SharedDataType),
      base::Always("description", &SharedDataSetResponse::Description),
      base::Always("tags", &SharedDataSetResponse::Tags),
      base::Always("resource_group", &SharedDataSetResponse::ResourceGroup),
      base::Always("created_by", &SharedDataSetResponse::CreatedBy),
      base::Always("created_at", &SharedDataSetResponse::CreationAt),
      base::WhenSet("updated_by", &SharedDataSetResponse::UpdatedBy),
      base::Always("updated_at", &SharedDataSetResponse::UpdatedAt),
      base::Always("state", &SharedDataSetResponse::State),
      base::WhenSet("effected_workspace_ids", &SharedDataSetResponse::EffectedWorkspaceIDs),
      base::WhenSet("shared_dataset_data", &SharedDataSetResponse::VariableData),
      base::WhenSet("account", &SharedDataSetResponse::Account),
  });
  return record;
}

}  // namespace orbitra
