/*
 * Holds the plain data exchanged with the workspace API: structs of public members with no
 * behaviour of their own. The static Describe() of a struct returns the base::Record that ties its
 * members to JSON, so the encoding is kept there and not in the struct. Many things have separate
 * request and response types, because the two differ in which members exist and which can be
 * unset. Smaller records are nested by value in the workspace records, so a type must stay
 * declared above the records that hold it. WorkspaceResponseList is the page record that a
 * WorkspacePageSource fills.
 */
#pragma once
// Request and response records of the service's workspace API, its shared datasets and its version,
// with the run-request records of the client itself (encoding rules in payloads_common.h).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json/raw_json.h"
#include "orbitra/payloads_common.h"

namespace orbitra {

// ---- run requests (the client's own records) ----

struct TargetPayload {
  std::vector<std::string> Target;
  std::vector<std::string> VarFiles;
  static const base::Record<TargetPayload>& Describe();
};

struct ActionPayload {
  std::string SourceSHA;
  // Held by value, so the record has no state for "no options given"; two empty lists are the
  // nearest to it.
  TargetPayload ActionOptions;
  static const base::Record<ActionPayload>& Describe();
};

struct ActionResult {
  std::string ActivityID;
  static const base::Record<ActionResult>& Describe();
};

// ---- nested workspace records ----

struct WorkspaceVariableRequest {
  std::string Name;
  bool Secure = false;
  // Optional keeps an empty value apart from no value: Value = "" counts as set, while a
  // default-built record has it unset.
  std::optional<std::string> Value;
  std::optional<std::string> Type;
  bool UseDefault = false;
  std::optional<std::string> Description;
  static const base::Record<WorkspaceVariableRequest>& Describe();
};
using VariablesRequest = std::vector<WorkspaceVariableRequest>;

// Has no UseDefault, and its strings are plain, so an absent value and an empty one look the same
// once decoded. Code that copies a reply into a WorkspaceVariableRequest has to decide which of
// the two is meant before it sets the optional members.
struct WorkspaceVariableResponse {
  std::string Name;
  bool Secure = false;
  std::string Value;
  std::string Type;
  std::string Description;
  static const base::Record<WorkspaceVariableResponse>& Describe();
};
using VariablesResponse = std::vector<WorkspaceVariableResponse>;

struct VariableMetadataValue {
  std::string VarName;
  std::string VarType;
  std::string Source;
  std::string DefaultValue;
  std::string OverrideValue;
  std::vector<std::string> VarAliases;
  std::string VarRef;
  std::vector<std::string> StringList;
  std::string Matches;
  bool Secure = false;
  bool Hidden = false;
  bool Immutable = false;
  // The bounds are text, not numbers, so a bound of 0 is "0" and differs from a bound never filled
  // in. Convert before comparing: as strings, "10" sorts before "9".
  std::string MinValue;
  std::string MaxValue;
  std::string MinValueLen;
  std::string MaxValueLen;
  std::string Description;
  int64_t SortOrder = 0;
  std::string GroupBy;
  bool ForceNew = false;
  static const base::Record<VariableMetadataValue>& Describe();
};
using VariablesMetaDataPayload = std::vector<VariableMetadataValue>;
using EnvVariableRequest = JSONList;
// A template's resources, only ever printed again: kept as their JSON text (a large workspace
// has thousands).
using TemplateResource = std::vector<base::RawJson>;

struct TemplateSourceDataRequest {
  std::string Folder;
  std::string UninstallScriptName;
  std::string Type;
  std::string Values;
  // Unset and set to an empty list are two states here. Filling the optional just to have
  // something to loop over turns the first into the second.
  std::optional<VariablesRequest> VariableStore;
  std::optional<VariablesMetaDataPayload> VariableMetaDataStore;
  std::optional<EnvVariableRequest> EnvValues;
  JSONList ValuesMetadata;
  std::string InitStateFile;
  static const base::Record<TemplateSourceDataRequest>& Describe();
};
using TemplateData = std::vector<TemplateSourceDataRequest>;

struct EnvVariableResponse {
  std::string Name;
  std::string Value;
  bool Secure = false;
  bool Hidden = false;
  static const base::Record<EnvVariableResponse>& Describe();
};

// The stores are plain lists, so the unset and empty states that TemplateSourceDataRequest tells
// apart both end as an empty list here. Environment values are typed records in this direction,
// while the request carries them as a JSONList.
struct TemplateSourceDataResponse {
  std::string ID;
  std::string Folder;
  std::string UninstallScriptName;
  std::string Type;
  std::string FileValueURL;
  std::string Values;
  JSONList ValuesMetadata;
  VariablesResponse VariableStore;
  std::vector<EnvVariableResponse> EnvValues;
  // Only a flag: the record has no member for a token itself.
  bool HasGithubtoken = false;
  static const base::Record<TemplateSourceDataResponse>& Describe();
};

struct TemplateRunTimeDataResponse {
  std::string ID;
  std::string EngineName;
  std::string EngineVersion;
  std::optional<std::string> EngineCmd;
  std::string StateStore;
  // TemplateResource is itself a vector, so this is a list of lists. For [[a, b], [c]] the outer
  // size is 2 and the inner sizes are 2 and 1; counting resources means adding up the inner sizes.
  std::vector<TemplateResource> Resources;
  std::string LogStore;
  // A std::map iterates in key order, so printed outputs come out sorted by name whatever order
  // the reply had, and each name is held once.
  std::map<std::string, std::string> OutputValues;
  static const base::Record<TemplateRunTimeDataResponse>& Describe();
};

struct TemplateRepoRequest {
  std::string RepoURL;
  std::string SourceURL;
  std::string RepoRelease;
  std::string RepoBranch;
  std::string RepoSHAValue;
  static const base::Record<TemplateRepoRequest>& Describe();
};

struct TemplateRepoUpdateRequest {
  // Optional, unlike the URLs of TemplateRepoRequest, so an update can leave a URL out. The
  // release, branch and SHA below have no unset state apart from the empty string.
  std::optional<std::string> RepoURL;
  std::optional<std::string> SourceURL;
  std::string RepoRelease;
  std::string RepoBranch;
  std::string RepoSHAValue;
  static const base::Record<TemplateRepoUpdateRequest>& Describe();
};

struct TemplateRepoResponse {
  std::string RepoURL;
  std::string SourceURL;
  std::string RepoRelease;
  std::string RepoBranch;
  std::string RepoSHAValue;
  std::string FullSourceURL;
  bool HasUploadedGitRepoTar = false;
  static const base::Record<TemplateRepoResponse>& Describe();
};

// Shared by the create request, the update request and the workspace response, so a member added
// here reaches all three.
struct CatalogRef {
  std::string ItemID;
  std::string KindID;
  std::string OfferingKind;
  std::string OfferingID;
  std::string CatalogID;
  std::string ItemName;
  std::string ItemURL;
  std::string ItemReadmeURL;
  std::string LaunchURL;
  std::string ItemIconURL;
  bool DryRun = false;
  std::string OfferingVersion;
  std::string OfferingVersionID;
  std::string PreviousOfferingVersion;
  static const base::Record<CatalogRef>& Describe();
};

struct TargetVCenter {
  std::string VCenterID;
  std::string VCenterName;
  std::string Location;
  std::string VCenterIP;
  std::string VCenterHost;
  std::string VCenterUser;
  std::string VCenterPassword;
  std::string Datastore;
  static const base::Record<TargetVCenter>& Describe();
};

// Leaves out the host and password members of TargetVCenter, so a decoded reply has no place for
// the password and cannot be turned back into a full request by copying.
struct TargetVCenterResponse {
  std::string VCenterID;
  std::string VCenterName;
  std::string VCenterUser;
  std::string Location;
  std::string VCenterIP;
  std::string Datastore;
  static const base::Record<TargetVCenterResponse>& Describe();
};

struct SharedData {
  std::optional<std::string> ClusterID;
  std::string ClusterName;
  std::optional<std::string> Namespace;
  std::string Region;
  std::string ResourceGroupID;
  JSONList EntitlementKeys;
  std::string Type;
  int64_t WorkerCount = 0;
  std::string WorkerMachineType;
  std::string ClusterCreatedOn;
  // The member has the name of its type, and inside the struct the plain name means the member.
  // The orbitra:: prefix keeps the type reachable; other members below are qualified for the same
  // reason.
  std::optional<orbitra::TargetVCenter> TargetVCenter;
  static const base::Record<SharedData>& Describe();
};

// Narrower than SharedData: the type, the worker members and the cluster creation time have no
// counterpart here, so a round trip through this record loses them.
struct SharedDataResponse {
  std::optional<std::string> ClusterID;
  std::string ClusterName;
  std::optional<std::string> Namespace;
  std::string Region;
  std::string ResourceGroupID;
  JSONList EntitlementKeys;
  std::optional<TargetVCenterResponse> TargetVCenter;
  static const base::Record<SharedDataResponse>& Describe();
};

// One layout for the create request, the update request and the response; they differ in which
// members are written when empty.
struct WorkspaceStatusFields {
  bool Frozen = false;
  std::optional<std::string> FrozenBy;
  // Nothing in the struct ties the flag to the name and the time: Frozen can be true with FrozenAt
  // unset. Test the optional before reading it; the same holds for Locked and LockedTime.
  std::optional<Time> FrozenAt;
  bool Locked = false;
  std::optional<std::string> LockedBy;
  std::optional<Time> LockedTime;
};
// Adds no data to the shared base, only a Describe() of its own, which lets each status type have
// its own encoding. A new member goes into WorkspaceStatusFields once, but has to be considered in
// the records of all three derived types.
struct WorkspaceStatusRequest : WorkspaceStatusFields {
  static const base::Record<WorkspaceStatusRequest>& Describe();
};
struct WorkspaceStatusUpdateRequest : WorkspaceStatusFields {
  static const base::Record<WorkspaceStatusUpdateRequest>& Describe();
};
struct WorkspaceStatusResponse : WorkspaceStatusFields {
  static const base::Record<WorkspaceStatusResponse>& Describe();
};

struct WorkspaceStatusMessage {
  std::string StatusCode;
  std::string StatusMsg;
  static const base::Record<WorkspaceStatusMessage>& Describe();
};

struct LogSummary {
  std::string ActivityStatus;
  std::string DetectedTemplateType;
  int64_t ScannedFiles = 0;
  int64_t DiscardedFiles = 0;
  int64_t TemplateVariablesCount = 0;
  std::string Error;
  double TimeTaken = 0;
  // These counts start at 0, so a 0 does not show whether the summary reported no changes or gave
  // no count.
  int64_t ResourceAdded = 0;
  int64_t ResourceModified = 0;
  int64_t ResourceDestroyed = 0;
  static const base::Record<LogSummary>& Describe();
};

struct WorkspaceActionTemplate {
  std::string TemplateID;
  std::string TemplateType;
  Time StartTime;
  Time EndTime;
  std::string Status;
  std::string Message;
  std::string Log;
  orbitra::LogSummary LogSummary;
  static const base::Record<WorkspaceActionTemplate>& Describe();
};

// ---- Terraform pass-through ----

struct TerraformCommand {
  std::string Command;
  std::string CommandParams;
  std::string CommandName;
  std::string Description;
  std::string OnError;
  std::string DependsOn;
  std::string Status;
  static const base::Record<TerraformCommand>& Describe();
};

// Also the type of WorkspaceAction::TerraformCommands, so a change here affects how an action is
// decoded too.
struct TerraformCommands {
  std::string Name;
  base::List<TerraformCommand> Commands;
  std::string Description;
  static const base::Record<TerraformCommands>& Describe();
};

struct TerraformCommandsResponse {
  std::string ActivityID;
  static const base::Record<TerraformCommandsResponse>& Describe();
};

// ---- workspaces ----

struct WorkspaceCreateRequest {
  std::string Name;
  base::List<std::string> Type;
  std::optional<std::string> Description;
  std::vector<std::string> Tags;
  std::string ResourceGroup;
  std::optional<std::string> Location;
  std::optional<TemplateRepoRequest> TemplateRepo;
  std::optional<orbitra::TemplateData> TemplateData;
  std::optional<orbitra::SharedData> SharedData;
  std::string TemplateRef;
  std::optional<orbitra::CatalogRef> CatalogRef;
  // Held by value where WorkspaceUpdateRequest has an optional: a create request has a status from
  // the start, with both flags false until set.
  WorkspaceStatusRequest WorkspaceStatus;
  base::List<std::string> AppliedSharedDataIDs;
  static const base::Record<WorkspaceCreateRequest>& Describe();
};

// Every member is written only when set, so an update sends only what its file gives.
struct WorkspaceUpdateRequest {
  std::optional<std::string> Name;
  std::optional<std::string> Description;
  // Not optional, so an empty list is its only unset state. An update cannot tell "no types given"
  // from "an empty list of types".
  std::vector<std::string> Type;
  // Three states: unset when the update says nothing of tags, set and empty for a list with no
  // tags, and set with entries. Test has_value(), not emptiness, to learn whether tags were given.
  std::optional<std::vector<std::string>> Tags;
  std::optional<TemplateRepoUpdateRequest> TemplateRepo;
  std::optional<orbitra::TemplateData> TemplateData;
  std::optional<orbitra::CatalogRef> CatalogRef;
  std::optional<orbitra::SharedData> SharedData;
  // Giving this a value starts both flags at false, so a caller that means to change only Locked
  // still holds Frozen = false in the record. Fill in both flags.
  std::optional<WorkspaceStatusUpdateRequest> WorkspaceStatus;
  std::optional<WorkspaceStatusMessage> WorkspaceStatusMsg;
  static const base::Record<WorkspaceUpdateRequest>& Describe();
};

// The elements live inside a page record that may be reused for the next read, so references or
// pointers into a workspace must not be kept past that read. When the record is read in place, a
// member added here also has to be reset between pages, or an old workspace's value would show
// through.
struct WorkspaceResponse {
  std::string ID;
  std::string Name;
  std::string CRN;
  std::vector<std::string> Type;
  std::string Description;
  std::string ResourceGroup;
  std::string Location;
  base::List<std::string> Tags;
  Time CreationTime;
  std::string CreatedBy;
  std::string Status;
  std::string FailureReason;
  std::optional<WorkspaceStatusMessage> WorkspaceStatusMsg;
  WorkspaceStatusResponse WorkspaceStatus;
  std::string TemplateRef;
  std::optional<orbitra::CatalogRef> CatalogRef;
  TemplateRepoResponse TemplateRepo;
  base::List<TemplateSourceDataResponse> TemplateData;
  base::List<TemplateRunTimeDataResponse> RuntimeData;
  std::optional<SharedDataResponse> SharedData;
  base::List<std::string> AppliedSharedDataIDs;
  std::string UpdatedBy;
  Time UpdateTime;
  Time LastHealthCheckAt;
  std::string CartID;
  static const base::Record<WorkspaceResponse>& Describe();
};

// One page of workspaces. ReadPage replaces the whole record on success, and on failure its
// contents mean nothing, so check the error before using Count or Resources.
struct WorkspaceResponseList {
  int64_t Offset = 0;
  int64_t Limit = 0;
  int64_t Count = 0;
  base::List<WorkspaceResponse> Resources;
  static const base::Record<WorkspaceResponseList>& Describe();
};

struct WorkspaceAction {
  std::string ActionID;
  std::string Name;
  std::string Status;
  base::List<std::string> StatusMessages;
  std::string PerformedBy;
  Time PerformedAt;
  base::List<WorkspaceActionTemplate> Templates;
  orbitra::TerraformCommands TerraformCommands;
  static const base::Record<WorkspaceAction>& Describe();
};

struct WorkspaceActions {
  std::string WorkspaceName;
  std::string WorkspaceID;
  base::List<WorkspaceAction> Actions;
  static const base::Record<WorkspaceActions>& Describe();
};

// Resources are held as base::Json values here, unlike the raw JSON text in
// TemplateRunTimeDataResponse, so code written for one form does not fit the other.
struct TemplateResources {
  std::string ID;
  std::string Folder;
  std::string Type;
  base::List<base::Json> Resources;
  base::List<base::Json> RelatedResources;
  base::List<base::Json> NullResources;
  // A number of its own: nothing in the record keeps it equal to the size of any of the lists
  // above.
  int64_t ResourcesCount = 0;
  static const base::Record<TemplateResources>& Describe();
};

// Shares its name with the map member of TemplateRunTimeDataResponse. Inside that struct the plain
// name means the member, so this type would need the orbitra:: prefix there.
struct OutputValues {
  std::string ID;
  std::string Folder;
  std::string Type;
  base::List<base::Json> Values;
  static const base::Record<OutputValues>& Describe();
};

namespace payloads {
// The answer to the workspace template upload.
struct TemplateRepoTarUploadResponse {
  std::string ID;
  std::string FileValue;
  bool HasReceivedFile = false;
  static const base::Record<TemplateRepoTarUploadResponse>& Describe();
};
}  // namespace payloads

struct VersionResponse {
  std::string CommitSHA;
  std::string BuildDate;
  std::string BuildNo;
  std::string TerraformVersion;
  std::string TerraformProviderVersion;
  std::string HelmVersion;
  std::string HelmProviderVersion;
  // Kept as a JSON value rather than a typed member, so code that reads it must check its shape
  // first.
  base::Json SupportedTemplateTypes;
  static const base::Record<VersionResponse>& Describe();
};

// ---- shared datasets ----

struct SharedDataSetData {
  // Close to VariableMetadataValue but not interchangeable: choices are in Options instead of
  // StringList, there is no source, sort order, grouping or ForceNew, and an update flag and a
  // previous override value are added.
  std::string VarName;
  std::string VarType;
  bool UpdateFlag = false;
  std::string DefaultValue;
  std::string PrevOverrideValue;
  std::string OverrideValue;
  std::vector<std::string> VarAliases;
  std::string VarRef;
  std::vector<std::string> Options;
  std::string Matches;
  bool Secure = false;
  bool Hidden = false;
  bool Immutable = false;
  std::string MinValue;
  std::string MaxValue;
  std::string MinValueLen;
  std::string MaxValueLen;
  std::string Description;
  static const base::Record<SharedDataSetData>& Describe();
};

struct SharedDataCreateRequest {
  std::string SharedDataName;
  std::string Version;
  base::List<std::string> SharedDataType;
  std::string Description;
  base::List<std::string> Tags;
  std::string Location;
  std::string ResourceGroup;
  std::vector<std::string> EffectedWorkspaceIDs;
  std::vector<SharedDataSetData> VariableData;
  std::string SharedDataSourceName;
  bool AutoPropagatechange = false;
  static const base::Record<SharedDataCreateRequest>& Describe();
};

struct SharedDataSetResponse {
  std::string SharedDataID;
  std::string Version;
  bool UpdateFlag = false;
  std::string SharedDataName;
  base::List<std::string> SharedDataType;
  std::string Description;
  base::List<std::string> Tags;
  std::string ResourceGroup;
  std::string CreatedBy;
  Time CreationAt;
  std::string UpdatedBy;
  Time UpdatedAt;
  std::optional<std::string> State;
  std::vector<std::string> EffectedWorkspaceIDs;
  std::vector<SharedDataSetData> VariableData;
  std::string Account;
  static const base::Record<SharedDataSetResponse>& Describe();
};

// Unlike WorkspaceResponseList it has no offset or limit, so the record alone does not say which
// part of a longer listing it holds.
struct SharedDataSetResponseList {
  int64_t Count = 0;
  base::List<SharedDataSetResponse> Resources;
  static const base::Record<SharedDataSetResponseList>& Describe();
};

}  // namespace orbitra
