// The member declarations of the workspace models, in the order the service lists them.
#include "orbitraserviceapiv1/workspace_models.h"

#include "base/memory/no_destructor.h"

namespace orbitraserviceapiv1 {
namespace {

// The tables of the request-only pairs, shared by both models of a pair.
template <class R>
const base::Record<R>& DescribeTemplateRepo(const char* name) {
  // Each R gets a static table of its own, built on the first call and never destroyed. The name
  // is used in that first call alone, so a given R must be passed the same name each time.
  static const base::NoDestructor<base::Record<R>> record(
      name, {
                base::WhenSet<R>("branch", &R::Branch),
                base::WhenSet<R>("release", &R::Release),
                base::WhenSet<R>("repo_sha_value", &R::RepoShaValue),
                base::WhenSet<R>("repo_url", &R::RepoURL),
                base::WhenSet<R>("url", &R::URL),
            });
  return *record;
}

// Works like the repository table above: two request models with the same six members share one
// list of keys. A key added here is written for both, and both must then have the member.
template <class R>
const base::Record<R>& DescribeWorkspaceStatus(const char* name) {
  // R is spelled out so that each entry belongs to the record of R. If a member came from a base
  // class, the type of &R::Frozen would name that base instead of R.
  static const base::NoDestructor<base::Record<R>> record(
      name, {
                base::WhenSet<R>("frozen", &R::Frozen),
                base::WhenSet<R>("frozen_at", &R::FrozenAt),
                base::WhenSet<R>("frozen_by", &R::FrozenBy),
                base::WhenSet<R>("locked", &R::Locked),
                base::WhenSet<R>("locked_by", &R::LockedBy),
                base::WhenSet<R>("locked_time", &R::LockedTime),
            });
  return *record;
}

}  // namespace

// Record tables: one member a line, as the wire format lists them. Models that are only sent
// declare their members with base::WhenSet: written by the same rules, never decoded.
// clang-format off

const base::Record<CatalogRef>& CatalogRef::Describe() {
  // Each entry ties a JSON key to a member, and the same entry serves reading and writing. A
  // misspelt key still compiles, and the member then no longer matches what the service sends.
  static const base::NoDestructor<base::Record<CatalogRef>> record("CatalogRef", {
      Field("dry_run", &CatalogRef::DryRun),
      Field("item_icon_url", &CatalogRef::ItemIconURL),
      Field("item_id", &CatalogRef::ItemID),
      Field("item_name", &CatalogRef::ItemName),
      Field("item_readme_url", &CatalogRef::ItemReadmeURL),
      Field("item_url", &CatalogRef::ItemURL),
      Field("launch_url", &CatalogRef::LaunchURL),
      Field("offering_version", &CatalogRef::OfferingVersion),
  });
  return *record;
}

const base::Record<TemplateRunTimeDataResponse>& TemplateRunTimeDataResponse::Describe() {
  // The elements of resources must themselves be lists, whose contents are free JSON:
  // [[1,{"b":1}],[]] is read, while [1] fails with an error that names 'resources'.
  static const base::NoDestructor<base::Record<TemplateRunTimeDataResponse>> record("TemplateRunTimeDataResponse", {
      Field("engine_cmd", &TemplateRunTimeDataResponse::EngineCmd),
      Field("engine_name", &TemplateRunTimeDataResponse::EngineName),
      Field("engine_version", &TemplateRunTimeDataResponse::EngineVersion),
      Field("id", &TemplateRunTimeDataResponse::ID),
      Field("log_store_url", &TemplateRunTimeDataResponse::LogStoreURL),
      Field("output_values", &TemplateRunTimeDataResponse::OutputValues),
      Field("resources", &TemplateRunTimeDataResponse::Resources),
      Field("state_store_url", &TemplateRunTimeDataResponse::StateStoreURL),
  });
  return *record;
}

// Its six keys also occur in SharedTargetData below, which has four more. The two tables are
// independent, so a change to a shared key has to be made in both.
const base::Record<SharedTargetDataResponse>& SharedTargetDataResponse::Describe() {
  // The key "namespace" is a reserved word in C++, which a member could not be called. The capital
  // in Namespace is what makes the member legal.
  static const base::NoDestructor<base::Record<SharedTargetDataResponse>> record("SharedTargetDataResponse", {
      Field("cluster_id", &SharedTargetDataResponse::ClusterID),
      Field("cluster_name", &SharedTargetDataResponse::ClusterName),
      Field("entitlement_keys", &SharedTargetDataResponse::EntitlementKeys),
      Field("namespace", &SharedTargetDataResponse::Namespace),
      Field("region", &SharedTargetDataResponse::Region),
      Field("resource_group_id", &SharedTargetDataResponse::ResourceGroupID),
  });
  return *record;
}

const base::Record<SharedTargetData>& SharedTargetData::Describe() {
  // The types of the members decide what is accepted: a worker_count of "3" is an error, not
  // converted to 3. The record's name appears in that message as
  // orbitraserviceapiv1.SharedTargetData.
  static const base::NoDestructor<base::Record<SharedTargetData>> record("SharedTargetData", {
      Field("cluster_created_on", &SharedTargetData::ClusterCreatedOn),
      Field("cluster_id", &SharedTargetData::ClusterID),
      Field("cluster_name", &SharedTargetData::ClusterName),
      Field("cluster_type", &SharedTargetData::ClusterType),
      Field("entitlement_keys", &SharedTargetData::EntitlementKeys),
      Field("namespace", &SharedTargetData::Namespace),
      Field("region", &SharedTargetData::Region),
      Field("resource_group_id", &SharedTargetData::ResourceGroupID),
      Field("worker_count", &SharedTargetData::WorkerCount),
      Field("worker_machine_type", &SharedTargetData::WorkerMachineType),
  });
  return *record;
}

const base::Record<EnvVariableResponse>& EnvVariableResponse::Describe() {
  // Close to the table of WorkspaceVariableResponse but not the same: this one has hidden, that
  // one has description and type instead. An entry copied from one to the other may have no member
  // to point at.
  static const base::NoDestructor<base::Record<EnvVariableResponse>> record("EnvVariableResponse", {
      Field("hidden", &EnvVariableResponse::Hidden),
      Field("name", &EnvVariableResponse::Name),
      Field("secure", &EnvVariableResponse::Secure),
      Field("value", &EnvVariableResponse::Value),
  });
  return *record;
}

const base::Record<WorkspaceVariableResponse>& WorkspaceVariableResponse::Describe() {
  // The request counterpart further down has these five keys and use_default as well. Nothing
  // links the two tables, so a new key that goes both ways must be added to each.
  static const base::NoDestructor<base::Record<WorkspaceVariableResponse>> record("WorkspaceVariableResponse", {
      Field("description", &WorkspaceVariableResponse::Description),
      Field("name", &WorkspaceVariableResponse::Name),
      Field("secure", &WorkspaceVariableResponse::Secure),
      Field("type", &WorkspaceVariableResponse::Type),
      Field("value", &WorkspaceVariableResponse::Value),
  });
  return *record;
}

const base::Record<TemplateSourceDataResponse>& TemplateSourceDataResponse::Describe() {
  // Not a mirror of TemplateSourceDataRequest: has_githubtoken, id and values_url are read here
  // but never sent, while init_state_file is sent but not read back.
  static const base::NoDestructor<base::Record<TemplateSourceDataResponse>> record("TemplateSourceDataResponse", {
      Field("env_values", &TemplateSourceDataResponse::EnvValues),
      Field("folder", &TemplateSourceDataResponse::Folder),
      Field("has_githubtoken", &TemplateSourceDataResponse::HasGithubtoken),
      Field("id", &TemplateSourceDataResponse::ID),
      Field("template_type", &TemplateSourceDataResponse::TemplateType),
      Field("uninstall_script_name", &TemplateSourceDataResponse::UninstallScriptName),
      Field("values", &TemplateSourceDataResponse::Values),
      Field("values_metadata", &TemplateSourceDataResponse::ValuesMetadata),
      Field("values_url", &TemplateSourceDataResponse::ValuesURL),
      Field("variablestore", &TemplateSourceDataResponse::Variablestore),
  });
  return *record;
}

const base::Record<TemplateRepoResponse>& TemplateRepoResponse::Describe() {
  // Holds the five keys of DescribeTemplateRepo plus full_url and has_uploadedgitrepotar. It
  // cannot share that helper, because entries made with WhenSet are not decoded and this model is
  // read from replies.
  static const base::NoDestructor<base::Record<TemplateRepoResponse>> record("TemplateRepoResponse", {
      Field("branch", &TemplateRepoResponse::Branch),
      Field("full_url", &TemplateRepoResponse::FullURL),
      Field("has_uploadedgitrepotar", &TemplateRepoResponse::HasUploadedgitrepotar),
      Field("release", &TemplateRepoResponse::Release),
      Field("repo_sha_value", &TemplateRepoResponse::RepoShaValue),
      Field("repo_url", &TemplateRepoResponse::RepoURL),
      Field("url", &TemplateRepoResponse::URL),
  });
  return *record;
}

const base::Record<WorkspaceStatusResponse>& WorkspaceStatusResponse::Describe() {
  // The same six keys as DescribeWorkspaceStatus, declared with Field so that they are decoded. A
  // change to one of these keys must be repeated in the helper, or requests and replies will
  // disagree.
  static const base::NoDestructor<base::Record<WorkspaceStatusResponse>> record("WorkspaceStatusResponse", {
      Field("frozen", &WorkspaceStatusResponse::Frozen),
      Field("frozen_at", &WorkspaceStatusResponse::FrozenAt),
      Field("frozen_by", &WorkspaceStatusResponse::FrozenBy),
      Field("locked", &WorkspaceStatusResponse::Locked),
      Field("locked_by", &WorkspaceStatusResponse::LockedBy),
      Field("locked_time", &WorkspaceStatusResponse::LockedTime),
  });
  return *record;
}

const base::Record<WorkspaceStatusMessage>& WorkspaceStatusMessage::Describe() {
  // Reached from a workspace under workspace_status_msg. The similar keys status and
  // workspace_status belong to other members of WorkspaceResponse.
  static const base::NoDestructor<base::Record<WorkspaceStatusMessage>> record("WorkspaceStatusMessage", {
      Field("status_code", &WorkspaceStatusMessage::StatusCode),
      Field("status_msg", &WorkspaceStatusMessage::StatusMsg),
  });
  return *record;
}

// Brings the smaller models together into one workspace. Members that are models are decoded
// through their own tables, so a bad value deep inside one fails the workspace as a whole.
const base::Record<WorkspaceResponse>& WorkspaceResponse::Describe() {
  // Members are written with their class in front. Inside this function a bare CatalogRef would
  // mean the member of that name, which hides the struct CatalogRef declared at namespace level.
  static const base::NoDestructor<base::Record<WorkspaceResponse>> record("WorkspaceResponse", {
      Field("applied_shareddata_ids", &WorkspaceResponse::AppliedShareddataIds),
      Field("catalog_ref", &WorkspaceResponse::CatalogRef),
      Field("created_at", &WorkspaceResponse::CreatedAt),
      Field("created_by", &WorkspaceResponse::CreatedBy),
      Field("crn", &WorkspaceResponse::Crn),
      Field("description", &WorkspaceResponse::Description),
      Field("id", &WorkspaceResponse::ID),
      Field("last_health_check_at", &WorkspaceResponse::LastHealthCheckAt),
      Field("location", &WorkspaceResponse::Location),
      Field("name", &WorkspaceResponse::Name),
      Field("resource_group", &WorkspaceResponse::ResourceGroup),
      Field("runtime_data", &WorkspaceResponse::RuntimeData),
      Field("shared_data", &WorkspaceResponse::SharedData),
      Field("status", &WorkspaceResponse::Status),
      Field("tags", &WorkspaceResponse::Tags),
      Field("template_data", &WorkspaceResponse::TemplateData),
      Field("template_ref", &WorkspaceResponse::TemplateRef),
      Field("template_repo", &WorkspaceResponse::TemplateRepo),
      Field("type", &WorkspaceResponse::Type),
      Field("updated_at", &WorkspaceResponse::UpdatedAt),
      Field("updated_by", &WorkspaceResponse::UpdatedBy),
      Field("workspace_status", &WorkspaceResponse::WorkspaceStatus),
      Field("workspace_status_msg", &WorkspaceResponse::WorkspaceStatusMsg),
  });
  return *record;
}

const base::Record<WorkspaceResponseList>& WorkspaceResponseList::Describe() {
  // limit and offset are declared with AlwaysField and the other two with Field, the one place in
  // these tables where the kinds are mixed. Keep the kind when editing an entry, since it decides
  // how the member is treated.
  static const base::NoDestructor<base::Record<WorkspaceResponseList>> record("WorkspaceResponseList", {
      Field("count", &WorkspaceResponseList::Count),
      AlwaysField("limit", &WorkspaceResponseList::Limit),
      AlwaysField("offset", &WorkspaceResponseList::Offset),
      Field("workspaces", &WorkspaceResponseList::Workspaces),
  });
  return *record;
}

const base::Record<WorkspaceVariableRequest>& WorkspaceVariableRequest::Describe() {
  // What counts is whether a member is set, not its value: Name "a" and UseDefault false are
  // written as {"name":"a","use_default":false}, and the four unset members leave no key behind.
  static const base::NoDestructor<base::Record<WorkspaceVariableRequest>> record("WorkspaceVariableRequest", {
      base::WhenSet("description", &WorkspaceVariableRequest::Description),
      base::WhenSet("name", &WorkspaceVariableRequest::Name),
      base::WhenSet("secure", &WorkspaceVariableRequest::Secure),
      base::WhenSet("type", &WorkspaceVariableRequest::Type),
      base::WhenSet("use_default", &WorkspaceVariableRequest::UseDefault),
      base::WhenSet("value", &WorkspaceVariableRequest::Value),
  });
  return *record;
}

const base::Record<TemplateSourceDataRequest>& TemplateSourceDataRequest::Describe() {
  // Being declared with WhenSet, these members are written but never filled from JSON. Decoding a
  // reply into this model would not bring them back, so replies use TemplateSourceDataResponse.
  static const base::NoDestructor<base::Record<TemplateSourceDataRequest>> record("TemplateSourceDataRequest", {
      base::WhenSet("env_values", &TemplateSourceDataRequest::EnvValues),
      base::WhenSet("folder", &TemplateSourceDataRequest::Folder),
      base::WhenSet("init_state_file", &TemplateSourceDataRequest::InitStateFile),
      base::WhenSet("template_type", &TemplateSourceDataRequest::TemplateType),
      base::WhenSet("uninstall_script_name", &TemplateSourceDataRequest::UninstallScriptName),
      base::WhenSet("values", &TemplateSourceDataRequest::Values),
      base::WhenSet("values_metadata", &TemplateSourceDataRequest::ValuesMetadata),
      base::WhenSet("variablestore", &TemplateSourceDataRequest::Variablestore),
  });
  return *record;
}
// The type and the name must match, as the compiler does not check the string against the type. A
// wrong name would mislabel the record without failing the build.
const base::Record<TemplateRepoRequest>& TemplateRepoRequest::Describe() {
  return DescribeTemplateRepo<TemplateRepoRequest>("TemplateRepoRequest");
}

// Uses the same keys as TemplateRepoRequest but a separate table, since the helper is instantiated
// once per type. A key meant for updates alone cannot go into the helper and would need a table
// written out here.
const base::Record<TemplateRepoUpdateRequest>& TemplateRepoUpdateRequest::Describe() {
  return DescribeTemplateRepo<TemplateRepoUpdateRequest>("TemplateRepoUpdateRequest");
}

// A status member left unset is missing from the request, whereas a Locked of false is written as
// "locked":false. The two therefore send different things, and callers should set only what they
// mean to send.
const base::Record<WorkspaceStatusRequest>& WorkspaceStatusRequest::Describe() {
  return DescribeWorkspaceStatus<WorkspaceStatusRequest>("WorkspaceStatusRequest");
}

// Changes to the keys in DescribeWorkspaceStatus reach this model and WorkspaceStatusRequest
// together, so check both uses before editing that list.
const base::Record<WorkspaceStatusUpdateRequest>& WorkspaceStatusUpdateRequest::Describe() {
  return DescribeWorkspaceStatus<WorkspaceStatusUpdateRequest>("WorkspaceStatusUpdateRequest");
}

// clang-format on

}  // namespace orbitraserviceapiv1
