#pragma once
// The workspace models of the typed client: the workspace record the service returns, with its
// parts, the page of workspaces, and the records that create, replace, update and the input
// replacement send. Every field is optional (a list is unset, set and empty, or filled); an unset
// field and an empty list are left out of the JSON form, a set "", 0 or false is written.
// `Limit` and `Offset` of a page are always written, as null when unset.
//
// These are the typed client's own records, distinct from the plug-in core's payload records of
// the same names.
#include <cstdint>
#include <optional>
#include <string>

#include "base/records/record.h"
#include "core/datetime.h"
#include "orbitraserviceapiv1/model.h"

namespace orbitraserviceapiv1 {

// The catalogue item a workspace was made from; also sent in create, replace and update bodies.
struct CatalogRef {
  std::optional<bool> DryRun;
  std::optional<std::string> ItemIconURL;
  std::optional<std::string> ItemID;
  std::optional<std::string> ItemName;
  std::optional<std::string> ItemReadmeURL;
  std::optional<std::string> ItemURL;
  std::optional<std::string> LaunchURL;
  std::optional<std::string> OfferingVersion;
  static const base::Record<CatalogRef>& Describe();
};

// The run-time data of one template.
struct TemplateRunTimeDataResponse {
  std::optional<std::string> EngineCmd;
  std::optional<std::string> EngineName;
  std::optional<std::string> EngineVersion;
  std::optional<std::string> ID;
  std::optional<std::string> LogStoreURL;
  JsonList OutputValues;
  JsonLists Resources;  // every element a JSON array
  std::optional<std::string> StateStoreURL;
  static const base::Record<TemplateRunTimeDataResponse>& Describe();
};

// The target a workspace's templates share, as the service returns it.
struct SharedTargetDataResponse {
  std::optional<std::string> ClusterID;
  std::optional<std::string> ClusterName;
  JsonList EntitlementKeys;
  std::optional<std::string> Namespace;
  std::optional<std::string> Region;
  std::optional<std::string> ResourceGroupID;
  static const base::Record<SharedTargetDataResponse>& Describe();
};

// The shared target as sent in bodies and read in the template-values reply.
struct SharedTargetData {
  std::optional<std::string> ClusterCreatedOn;  // a text, not a date-time
  std::optional<std::string> ClusterID;
  std::optional<std::string> ClusterName;
  std::optional<std::string> ClusterType;
  JsonList EntitlementKeys;
  std::optional<std::string> Namespace;
  std::optional<std::string> Region;
  std::optional<std::string> ResourceGroupID;
  std::optional<std::int64_t> WorkerCount;
  std::optional<std::string> WorkerMachineType;
  static const base::Record<SharedTargetData>& Describe();
};

// One environment variable of a template.
struct EnvVariableResponse {
  std::optional<bool> Hidden;
  std::optional<std::string> Name;
  std::optional<bool> Secure;
  std::optional<std::string> Value;
  static const base::Record<EnvVariableResponse>& Describe();
};

// One input variable of a template, as the service returns it.
struct WorkspaceVariableResponse {
  std::optional<std::string> Description;
  std::optional<std::string> Name;
  std::optional<bool> Secure;
  std::optional<std::string> Type;
  std::optional<std::string> Value;
  static const base::Record<WorkspaceVariableResponse>& Describe();
};

// One template of a workspace, as the service returns it.
struct TemplateSourceDataResponse {
  base::List<EnvVariableResponse> EnvValues;
  std::optional<std::string> Folder;
  std::optional<bool> HasGithubtoken;
  std::optional<std::string> ID;
  std::optional<std::string> TemplateType;
  std::optional<std::string> UninstallScriptName;
  std::optional<std::string> Values;
  JsonList ValuesMetadata;
  std::optional<std::string> ValuesURL;
  base::List<WorkspaceVariableResponse> Variablestore;
  static const base::Record<TemplateSourceDataResponse>& Describe();
};

// The repository a workspace's template comes from.
struct TemplateRepoResponse {
  std::optional<std::string> Branch;
  std::optional<std::string> FullURL;
  std::optional<bool> HasUploadedgitrepotar;
  std::optional<std::string> Release;
  std::optional<std::string> RepoShaValue;
  std::optional<std::string> RepoURL;
  std::optional<std::string> URL;
  static const base::Record<TemplateRepoResponse>& Describe();
};

// Whether a workspace is frozen or locked, and by whom since when.
struct WorkspaceStatusResponse {
  std::optional<bool> Frozen;
  std::optional<core::DateTime> FrozenAt;
  std::optional<std::string> FrozenBy;
  std::optional<bool> Locked;
  std::optional<std::string> LockedBy;
  std::optional<core::DateTime> LockedTime;
  static const base::Record<WorkspaceStatusResponse>& Describe();
};

// A status code (a text) and message; also sent in replace and update bodies.
struct WorkspaceStatusMessage {
  std::optional<std::string> StatusCode;  // a text, not a number
  std::optional<std::string> StatusMsg;
  static const base::Record<WorkspaceStatusMessage>& Describe();
};

// One workspace as the service returns it.
struct WorkspaceResponse {
  base::List<std::string> AppliedShareddataIds;
  std::optional<orbitraserviceapiv1::CatalogRef> CatalogRef;
  std::optional<core::DateTime> CreatedAt;
  std::optional<std::string> CreatedBy;
  std::optional<std::string> Crn;
  std::optional<std::string> Description;
  std::optional<std::string> ID;
  std::optional<core::DateTime> LastHealthCheckAt;
  std::optional<std::string> Location;
  std::optional<std::string> Name;
  std::optional<std::string> ResourceGroup;
  base::List<TemplateRunTimeDataResponse> RuntimeData;
  std::optional<SharedTargetDataResponse> SharedData;
  std::optional<std::string> Status;
  base::List<std::string> Tags;
  base::List<TemplateSourceDataResponse> TemplateData;
  std::optional<std::string> TemplateRef;
  std::optional<TemplateRepoResponse> TemplateRepo;
  base::List<std::string> Type;
  std::optional<core::DateTime> UpdatedAt;
  std::optional<std::string> UpdatedBy;
  std::optional<WorkspaceStatusResponse> WorkspaceStatus;
  std::optional<WorkspaceStatusMessage> WorkspaceStatusMsg;
  static const base::Record<WorkspaceResponse>& Describe();
};

// A page of workspaces.
struct WorkspaceResponseList {
  std::optional<std::int64_t> Count;
  std::optional<std::int64_t> Limit;   // written as null when unset
  std::optional<std::int64_t> Offset;  // written as null when unset
  base::List<WorkspaceResponse> Workspaces;
  static const base::Record<WorkspaceResponseList>& Describe();
};

// Request-only models: written, never read.

// One input variable as sent (an element of `variablestore`).
struct WorkspaceVariableRequest {
  std::optional<std::string> Description;
  std::optional<std::string> Name;
  std::optional<bool> Secure;
  std::optional<std::string> Type;
  std::optional<bool> UseDefault;
  std::optional<std::string> Value;
  static const base::Record<WorkspaceVariableRequest>& Describe();
};

// One template as create, replace and update send it (an element of `template_data`).
struct TemplateSourceDataRequest {
  JsonList EnvValues;  // not typed, unlike the reply's list
  std::optional<std::string> Folder;
  std::optional<std::string> InitStateFile;
  std::optional<std::string> TemplateType;
  std::optional<std::string> UninstallScriptName;
  std::optional<std::string> Values;
  JsonList ValuesMetadata;
  base::List<WorkspaceVariableRequest> Variablestore;
  static const base::Record<TemplateSourceDataRequest>& Describe();
};
// The repository of a template as create (TemplateRepoRequest) and replace or update
// (TemplateRepoUpdateRequest) send it: two models of their own with the same fields.
struct TemplateRepoFields {
  std::optional<std::string> Branch;
  std::optional<std::string> Release;
  std::optional<std::string> RepoShaValue;
  std::optional<std::string> RepoURL;
  std::optional<std::string> URL;
};
struct TemplateRepoRequest : TemplateRepoFields {
  static const base::Record<TemplateRepoRequest>& Describe();
};
struct TemplateRepoUpdateRequest : TemplateRepoFields {
  static const base::Record<TemplateRepoUpdateRequest>& Describe();
};

// The status of a workspace as create (WorkspaceStatusRequest) and replace or update
// (WorkspaceStatusUpdateRequest) send it: two models of their own with the same fields.
struct WorkspaceStatusFields {
  std::optional<bool> Frozen;
  std::optional<core::DateTime> FrozenAt;
  std::optional<std::string> FrozenBy;
  std::optional<bool> Locked;
  std::optional<std::string> LockedBy;
  std::optional<core::DateTime> LockedTime;
};
struct WorkspaceStatusRequest : WorkspaceStatusFields {
  static const base::Record<WorkspaceStatusRequest>& Describe();
};
struct WorkspaceStatusUpdateRequest : WorkspaceStatusFields {
  static const base::Record<WorkspaceStatusUpdateRequest>& Describe();
};

// The decoders: the one model decoder over each declaration (orbitraserviceapiv1/model.h).
inline constexpr auto& UnmarshalCatalogRef = UnmarshalModelOf<CatalogRef>;
inline constexpr auto& UnmarshalTemplateRunTimeDataResponse =
    UnmarshalModelOf<TemplateRunTimeDataResponse>;
inline constexpr auto& UnmarshalSharedTargetDataResponse =
    UnmarshalModelOf<SharedTargetDataResponse>;
inline constexpr auto& UnmarshalSharedTargetData = UnmarshalModelOf<SharedTargetData>;
inline constexpr auto& UnmarshalEnvVariableResponse = UnmarshalModelOf<EnvVariableResponse>;
inline constexpr auto& UnmarshalWorkspaceVariableResponse =
    UnmarshalModelOf<WorkspaceVariableResponse>;
inline constexpr auto& UnmarshalTemplateSourceDataResponse =
    UnmarshalModelOf<TemplateSourceDataResponse>;
inline constexpr auto& UnmarshalTemplateRepoResponse = UnmarshalModelOf<TemplateRepoResponse>;
inline constexpr auto& UnmarshalWorkspaceStatusResponse = UnmarshalModelOf<WorkspaceStatusResponse>;
inline constexpr auto& UnmarshalWorkspaceStatusMessage = UnmarshalModelOf<WorkspaceStatusMessage>;
inline constexpr auto& UnmarshalWorkspaceResponse = UnmarshalModelOf<WorkspaceResponse>;
inline constexpr auto& UnmarshalWorkspaceResponseList = UnmarshalModelOf<WorkspaceResponseList>;
}  // namespace orbitraserviceapiv1
