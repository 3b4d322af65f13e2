// The member declarations of the action, inventory and resource-query payload records: key, member, and whether it is
// written always or only when set, in the order the service writes them.
#include "orbitra/payloads_action.h"

namespace orbitra {

const base::Record<UserState>& UserState::Describe() {
  static const base::Record<UserState> record("UserState", {
      base::WhenSet("state", &UserState::State),
      base::WhenSet("set_by", &UserState::SetBy),
      base::Always("set_at", &UserState::SetAt),
  });
  return record;
}

const base::Record<SystemLock>& SystemLock::Describe() {
  static const base::Record<SystemLock> record("SystemLock", {
      base::WhenSet("sys_locked", &SystemLock::SysLocked),
      base::WhenSet("sys_locked_by", &SystemLock::SysLockedBy),
      base::Always("sys_locked_at", &SystemLock::SysLockedAt),
  });
  return record;
}

const base::Record<BastionResourceDefinition>& BastionResourceDefinition::Describe() {
  static const base::Record<BastionResourceDefinition> record("BastionResourceDefinition", {
      base::WhenSet("name", &BastionResourceDefinition::Name),
      base::WhenSet("host", &BastionResourceDefinition::Host),
  });
  return record;
}

const base::Record<ExternalSourceGit>& ExternalSourceGit::Describe() {
  static const base::Record<ExternalSourceGit> record("ExternalSourceGit", {
      base::WhenSet("git_repo_url", &ExternalSourceGit::GitRepoUrl),
      base::WhenSet("git_token", &ExternalSourceGit::GitToken),
      base::WhenSet("git_repo_folder", &ExternalSourceGit::GitRepoFolder),
      base::WhenSet("git_release", &ExternalSourceGit::GitRelease),
      base::WhenSet("git_branch", &ExternalSourceGit::GitBranch),
  });
  return record;
}

const base::Record<ExternalSource>& ExternalSource::Describe() {
  static const base::Record<ExternalSource> record("ExternalSource", {
      base::Always("source_type", &ExternalSource::SourceType),
      base::Always("git", &ExternalSource::Git),
  });
  return record;
}

const base::Record<VariableMetadata>& VariableMetadata::Describe() {
  static const base::Record<VariableMetadata> record("VariableMetadata", {
      base::WhenSet("type", &VariableMetadata::Type),
      base::WhenSet("aliases", &VariableMetadata::Aliases),
      base::WhenSet("description", &VariableMetadata::Description),
      base::WhenSet("default_value", &VariableMetadata::DefaultValue),
      base::WhenSet("secure", &VariableMetadata::Secure),
      base::WhenSet("immutable", &VariableMetadata::Immutable),
      base::WhenSet("hidden", &VariableMetadata::Hidden),
      base::WhenSet("options", &VariableMetadata::Options),
      base::WhenSet("min_value", &VariableMetadata::MinValue),
      base::WhenSet("max_value", &VariableMetadata::MaxValue),
      base::WhenSet("min_length", &VariableMetadata::MinLength),
      base::WhenSet("max_length", &VariableMetadata::MaxLength),
      base::WhenSet("matches", &VariableMetadata::Matches),
      base::WhenSet("position", &VariableMetadata::Position),
      base::WhenSet("group_by", &VariableMetadata::GroupBy),
      base::WhenSet("source", &VariableMetadata::Source),
  });
  return record;
}

const base::Record<VariableData>& VariableData::Describe() {
  static const base::Record<VariableData> record("VariableData", {
      base::WhenSet("name", &VariableData::Name),
      base::WhenSet("value", &VariableData::Value),
      base::Always("metadata", &VariableData::Metadata),
      base::WhenSet("link", &VariableData::Link),
  });
  return record;
}

const base::Record<ActionState>& ActionState::Describe() {
  static const base::Record<ActionState> record("ActionState", {
      base::WhenSet("status_code", &ActionState::StatusCode),
      base::WhenSet("status_job_id", &ActionState::StatusJobId),
      base::WhenSet("status_message", &ActionState::StatusMessage),
  });
  return record;
}

const base::Record<ActionLiteState>& ActionLiteState::Describe() {
  static const base::Record<ActionLiteState> record("ActionLiteState", {
      base::WhenSet("status_code", &ActionLiteState::StatusCode),
      base::WhenSet("status_message", &ActionLiteState::StatusMessage),
  });
  return record;
}

const base::Record<Action>& Action::Describe() {
  static const base::Record<Action> record("Action", {
      base::WhenSet("name", &Action::Name),
      base::WhenSet("description", &Action::Description),
      base::WhenSet("location", &Action::Location),
      base::WhenSet("resource_group", &Action::ResourceGroup),
      base::WhenSet("tags", &Action::Tags),
      base::Always("user_state", &Action::UserState),
      base::WhenSet("source_readme_url", &Action::SourceReadmeUrl),
      base::Always("source", &Action::Source),
      base::WhenSet("source_type", &Action::SourceType),
      base::WhenSet("command_parameter", &Action::CommandParameter),
      base::Always("bastion", &Action::Bastion),
      base::WhenSet("inventory", &Action::Inventory),
      base::Always("bastion_credential", &Action::BastionCredential),
      base::WhenSet("credentials", &Action::Credentials),
      base::WhenSet("inputs", &Action::Inputs),
      base::WhenSet("outputs", &Action::Outputs),
      base::WhenSet("settings", &Action::Settings),
      base::WhenSet("id", &Action::Id),
      base::WhenSet("crn", &Action::Crn),
      base::WhenSet("account", &Action::Account),
      base::Always("source_created_at", &Action::SourceCreatedAt),
      base::WhenSet("source_created_by", &Action::SourceCreatedBy),
      base::Always("source_updated_at", &Action::SourceUpdatedAt),
      base::WhenSet("source_updated_by", &Action::SourceUpdatedBy),
      base::Always("created_at", &Action::CreatedAt),
      base::WhenSet("created_by", &Action::CreatedBy),
      base::Always("updated_at", &Action::UpdatedAt),
      base::WhenSet("updated_by", &Action::UpdatedBy),
      base::Always("state", &Action::State),
      base::WhenSet("playbook_names", &Action::PlaybookNames),
      base::Always("sys_lock", &Action::SysLock),
  });
  return record;
}

const base::Record<ActionLite>& ActionLite::Describe() {
  static const base::Record<ActionLite> record("ActionLite", {
      base::WhenSet("name", &ActionLite::Name),
      base::WhenSet("description", &ActionLite::Description),
      base::WhenSet("id", &ActionLite::Id),
      base::WhenSet("crn", &ActionLite::Crn),
      base::WhenSet("location", &ActionLite::Location),
      base::WhenSet("resource_group", &ActionLite::ResourceGroup),
      base::WhenSet("namespace", &ActionLite::Namespace),
      base::WhenSet("tags", &ActionLite::Tags),
      base::WhenSet("playbook_name", &ActionLite::PlaybookName),
      base::Always("user_state", &ActionLite::UserState),
      base::Always("state", &ActionLite::State),
      base::Always("sys_lock", &ActionLite::SysLock),
      base::Always("created_at", &ActionLite::CreatedAt),
      base::WhenSet("created_by", &ActionLite::CreatedBy),
      base::Always("updated_at", &ActionLite::UpdatedAt),
      base::WhenSet("updated_by", &ActionLite::UpdatedBy),
  });
  return record;
}

const base::Record<ActionList>& ActionList::Describe() {
  static const base::Record<ActionList> record("ActionList", {
      base::WhenSet("total_count", &ActionList::TotalCount),
      base::Always("limit", &ActionList::Limit),
      base::Always("offset", &ActionList::Offset),
      base::WhenSet("actions", &ActionList::Actions),
  });
  return record;
}

const base::Record<ActionIdsResponse>& ActionIdsResponse::Describe() {
  static const base::Record<ActionIdsResponse> record("ActionIdsResponse", {
      base::WhenSet("id", &ActionIdsResponse::ID),
  });
  return record;
}

const base::Record<ResourceQueryResponseRecord>& ResourceQueryResponseRecord::Describe() {
  static const base::Record<ResourceQueryResponseRecord> record("ResourceQueryResponseRecord", {
      base::WhenSet("response", &ResourceQueryResponseRecord::Response),
  });
  return record;
}

const base::Record<v2::TemplateRepoTarUploadResponse>& v2::TemplateRepoTarUploadResponse::Describe() {
  static const base::Record<v2::TemplateRepoTarUploadResponse> record("TemplateRepoTarUploadResponse", {
      base::WhenSet("file_value", &v2::TemplateRepoTarUploadResponse::FileValue),
      base::WhenSet("has_received_file", &v2::TemplateRepoTarUploadResponse::HasReceivedFile),
      base::WhenSet("id", &v2::TemplateRepoTarUploadResponse::Id),
  });
  return record;
}

const base::Record<InventoryResourceDefinition>& InventoryResourceDefinition::Describe() {
  static const base::Record<InventoryResourceDefinition> record("InventoryResourceDefinition", {
      base::WhenSet("name", &InventoryResourceDefinition::Name),
      base::WhenSet("description", &InventoryResourceDefinition::Description),
      base::WhenSet("location", &InventoryResourceDefinition::Location),
      base::WhenSet("resource_group", &InventoryResourceDefinition::ResourceGroup),
      base::WhenSet("inventories_ini", &InventoryResourceDefinition::InventoriesIni),
      base::WhenSet("resource_queries", &InventoryResourceDefinition::ResourceQueries),
  });
  return record;
}

const base::Record<InventoryResourceRecord>& InventoryResourceRecord::Describe() {
  static const base::Record<InventoryResourceRecord> record("InventoryResourceRecord", {
      base::WhenSet("name", &InventoryResourceRecord::Name),
      base::WhenSet("id", &InventoryResourceRecord::Id),
      base::WhenSet("description", &InventoryResourceRecord::Description),
      base::WhenSet("location", &InventoryResourceRecord::Location),
      base::WhenSet("resource_group", &InventoryResourceRecord::ResourceGroup),
      base::Always("created_at", &InventoryResourceRecord::CreatedAt),
      base::WhenSet("created_by", &InventoryResourceRecord::CreatedBy),
      base::Always("updated_at", &InventoryResourceRecord::UpdatedAt),
      base::WhenSet("updated_by", &InventoryResourceRecord::UpdatedBy),
      base::WhenSet("inventories_ini", &InventoryResourceRecord::InventoriesIni),
      base::WhenSet("resource_queries", &InventoryResourceRecord::ResourceQueries),
  });
  return record;
}

const base::Record<InventoryResourceRecordList>& InventoryResourceRecordList::Describe() {
  static const base::Record<InventoryResourceRecordList> record("InventoryResourceRecordList", {
      base::WhenSet("total_count", &InventoryResourceRecordList::TotalCount),
      base::Always("limit", &InventoryResourceRecordList::Limit),
      base::Always("offset", &InventoryResourceRecordList::Offset),
      base::WhenSet("inventories", &InventoryResourceRecordList::Inventories),
  });
  return record;
}

const base::Record<ResourceQueryParam>& ResourceQueryParam::Describe() {
  static const base::Record<ResourceQueryParam> record("ResourceQueryParam", {
      base::WhenSet("name", &ResourceQueryParam::Name),
      base::WhenSet("value", &ResourceQueryParam::Value),
      base::WhenSet("description", &ResourceQueryParam::Description),
  });
  return record;
}

const base::Record<ResourceQuery>& ResourceQuery::Describe() {
  static const base::Record<ResourceQuery> record("ResourceQuery", {
      base::WhenSet("query_type", &ResourceQuery::QueryType),
      base::WhenSet("query_condition", &ResourceQuery::QueryCondition),
      base::WhenSet("query_select", &ResourceQuery::QuerySelect),
  });
  return record;
}

const base::Record<ResourceQueryDefinition>& ResourceQueryDefinition::Describe() {
  static const base::Record<ResourceQueryDefinition> record("ResourceQueryDefinition", {
      base::WhenSet("type", &ResourceQueryDefinition::Type),
      base::WhenSet("name", &ResourceQueryDefinition::Name),
      base::WhenSet("queries", &ResourceQueryDefinition::Queries),
  });
  return record;
}

const base::Record<ResourceQueryRecord>& ResourceQueryRecord::Describe() {
  static const base::Record<ResourceQueryRecord> record("ResourceQueryRecord", {
      base::WhenSet("type", &ResourceQueryRecord::Type),
      base::WhenSet("name", &ResourceQueryRecord::Name),
      base::WhenSet("id", &ResourceQueryRecord::Id),
      base::Always("created_at", &ResourceQueryRecord::CreatedAt),
      base::WhenSet("created_by", &ResourceQueryRecord::CreatedBy),
      base::Always("updated_at", &ResourceQueryRecord::UpdatedAt),
      base::WhenSet("updated_by", &ResourceQueryRecord::UpdatedBy),
      base::WhenSet("queries", &ResourceQueryRecord::Queries),
  });
  return record;
}

const base::Record<ResourceQueryRecordList>& ResourceQueryRecordList::Describe() {
  static const base::Record<ResourceQueryRecordList> record("ResourceQueryRecordList", {
      base::WhenSet("total_count", &ResourceQueryRecordList::TotalCount),
      base::Always("limit", &ResourceQueryRecordList::Limit),
      base::Always("offset", &ResourceQueryRecordList::Offset),
      base::WhenSet("ResourceQueries", &ResourceQueryRecordList::ResourceQueries),
  });
  return record;
}

const base::Record<ResourceQueryResponseRecordQueryOutput>& ResourceQueryResponseRecordQueryOutput::Describe() {
  static const base::Record<ResourceQueryResponseRecordQueryOutput> record("ResourceQueryResponseRecordQueryOutput", {
      base::WhenSet("name", &ResourceQueryResponseRecordQueryOutput::Name),
      base::WhenSet("value", &ResourceQueryResponseRecordQueryOutput::Value),
  });
  return record;
}

const base::Record<ResourceQueryResponseRecordResponse>& ResourceQueryResponseRecordResponse::Describe() {
  static const base::Record<ResourceQueryResponseRecordResponse> record("ResourceQueryResponseRecordResponse", {
      base::WhenSet("query_type", &ResourceQueryResponseRecordResponse::QueryType),
      base::WhenSet("query_condition", &ResourceQueryResponseRecordResponse::QueryCondition),
      base::WhenSet("query_select", &ResourceQueryResponseRecordResponse::QuerySelect),
      base::WhenSet("query_output", &ResourceQueryResponseRecordResponse::QueryOutput),
  });
  return record;
}

}  // namespace orbitra
