/*
 * Plain structs carry the data of actions, inventories and resource queries, with no behaviour
 * beyond a static `Describe`, which hands out the table by which a struct is turned into JSON and
 * back. Small records are nested by value in larger ones, so a nested type has to stand above its
 * user: `VariableMetadata` goes into `VariableData`, and that into `Action`. The listings come as
 * pages, with a total, a limit and an offset beside the items. A new member has no effect on the
 * JSON until it is also entered in the table of its struct.
 */
#pragma once
// Records of the service's v2 API for actions, inventories and resource queries, and the small
// records the job records share with them. The text types of the service (the state of an action,
// a location, the kind of a source ...) are plain texts here: their values are the service's.
#include <cstdint>
#include <string>
#include <vector>

#include "orbitra/payloads_common.h"

namespace orbitra {

// ---- shared records ----

struct UserState {
  std::string State;
  std::string SetBy;
  Time SetAt;
  static const base::Record<UserState>& Describe();
};

// `SysLockedAt` cannot be absent: when never set it holds the year 1 time. Code that asks whether
// the lock is held should therefore look at `SysLocked`, not at the time.
struct SystemLock {
  bool SysLocked = false;
  std::string SysLockedBy;
  Time SysLockedAt;
  static const base::Record<SystemLock>& Describe();
};

struct BastionResourceDefinition {
  std::string Name;
  std::string Host;
  static const base::Record<BastionResourceDefinition>& Describe();
};

struct ExternalSourceGit {
  std::string GitRepoUrl;
  std::string GitToken;
  std::string GitRepoFolder;
  std::string GitRelease;
  std::string GitBranch;
  static const base::Record<ExternalSourceGit>& Describe();
};

struct ExternalSource {
  std::string SourceType;  // written even when empty
  ExternalSourceGit Git;
  static const base::Record<ExternalSource>& Describe();
};

struct VariableMetadata {
  std::string Type;
  std::vector<std::string> Aliases;
  std::string Description;
  std::string DefaultValue;
  bool Secure = false;
  bool Immutable = false;
  bool Hidden = false;
  std::vector<std::string> Options;
  // These four limits are plain integers with no unset state, so a limit of 0 and no limit at all
  // look the same to code that reads this record.
  int32_t MinValue = 0;
  int32_t MaxValue = 0;
  int32_t MinLength = 0;
  int32_t MaxLength = 0;
  std::string Matches;
  int32_t Position = 0;
  std::string GroupBy;
  std::string Source;
  static const base::Record<VariableMetadata>& Describe();
};

struct VariableData {
  std::string Name;
  // The value is text whatever `Metadata.Type` says; code that needs a number or a list has to
  // convert it.
  std::string Value;
  VariableMetadata Metadata;
  std::string Link;
  static const base::Record<VariableData>& Describe();
};

struct ActionState {
  std::string StatusCode;
  std::string StatusJobId;
  std::string StatusMessage;
  static const base::Record<ActionState>& Describe();
};

// Unlike `ActionState`, this form has no `StatusJobId`, so the job behind the status cannot be
// found from an `ActionLite`.
struct ActionLiteState {
  std::string StatusCode;
  std::string StatusMessage;
  static const base::Record<ActionLiteState>& Describe();
};

// ---- actions ----

struct Action {
  std::string Name;
  std::string Description;
  std::string Location;
  std::string ResourceGroup;
  std::vector<std::string> Tags;
  // The type is qualified because the member has the same name; a bare `UserState UserState` would
  // change the meaning of the name inside the struct, which the language does not allow.
  orbitra::UserState UserState;
  std::string SourceReadmeUrl;
  ExternalSource Source;
  // Separate from `Source.SourceType`. Nothing in the record keeps the two in step, so code that
  // sets one must decide about the other.
  std::string SourceType;
  std::string CommandParameter;
  BastionResourceDefinition Bastion;
  std::string Inventory;
  VariableData BastionCredential;
  std::vector<VariableData> Credentials;
  std::vector<VariableData> Inputs;
  std::vector<VariableData> Outputs;
  std::vector<VariableData> Settings;
  std::string Id;
  std::string Crn;
  std::string Account;
  Time SourceCreatedAt;
  std::string SourceCreatedBy;
  Time SourceUpdatedAt;
  std::string SourceUpdatedBy;
  Time CreatedAt;
  std::string CreatedBy;
  Time UpdatedAt;
  std::string UpdatedBy;
  ActionState State;
  std::vector<std::string> PlaybookNames;
  SystemLock SysLock;
  static const base::Record<Action>& Describe();
};

// Not a strict subset of `Action`: `Namespace` exists only here, and a single `PlaybookName`
// stands in place of the `PlaybookNames` list.
struct ActionLite {
  std::string Name;
  std::string Description;
  std::string Id;
  std::string Crn;
  std::string Location;
  std::string ResourceGroup;
  std::string Namespace;
  std::vector<std::string> Tags;
  std::string PlaybookName;
  orbitra::UserState UserState;
  ActionLiteState State;
  SystemLock SysLock;
  Time CreatedAt;
  std::string CreatedBy;
  Time UpdatedAt;
  std::string UpdatedBy;
  static const base::Record<ActionLite>& Describe();
};

// The items stay generic JSON: the printers turn each into `ActionLite` or `ActionIdsResponse`.
struct ActionList {
  int64_t TotalCount = 0;
  int64_t Limit = 0;
  int64_t Offset = 0;
  std::vector<base::Json> Actions;
  static const base::Record<ActionList>& Describe();
};

struct ActionIdsResponse {
  // Spelled `ID` here but `Id` in `Action` and `ActionLite`, so generic code over these types
  // cannot use one member name.
  std::string ID;
  static const base::Record<ActionIdsResponse>& Describe();
};

namespace v2 {
// The answer to the action template upload; not the workspace upload's record of the same name.
struct TemplateRepoTarUploadResponse {
  std::string FileValue;
  bool HasReceivedFile = false;
  std::string Id;
  static const base::Record<TemplateRepoTarUploadResponse>& Describe();
};
}  // namespace v2

// ---- inventories ----

struct InventoryResourceDefinition {
  std::string Name;
  std::string Description;
  std::string Location;
  std::string ResourceGroup;
  std::string InventoriesIni;
  // Plain texts, unlike the member of the same name in `ResourceQueryRecordList`, which holds
  // whole records.
  std::vector<std::string> ResourceQueries;
  static const base::Record<InventoryResourceDefinition>& Describe();
};

// Repeats the members of `InventoryResourceDefinition` and adds the id and the creation and update
// details. The two structs are not related by inheritance, so a shared member has to be changed in
// both.
struct InventoryResourceRecord {
  std::string Name;
  std::string Id;
  std::string Description;
  std::string Location;
  std::string ResourceGroup;
  Time CreatedAt;
  std::string CreatedBy;
  Time UpdatedAt;
  std::string UpdatedBy;
  std::string InventoriesIni;
  std::vector<std::string> ResourceQueries;
  static const base::Record<InventoryResourceRecord>& Describe();
};

struct InventoryResourceRecordList {
  int64_t TotalCount = 0;
  int64_t Limit = 0;
  int64_t Offset = 0;
  std::vector<InventoryResourceRecord> Inventories;
  static const base::Record<InventoryResourceRecordList>& Describe();
};

// ---- resource queries ----

struct ResourceQueryParam {
  std::string Name;
  std::string Value;
  std::string Description;
  static const base::Record<ResourceQueryParam>& Describe();
};

struct ResourceQuery {
  std::string QueryType;
  std::vector<ResourceQueryParam> QueryCondition;
  std::vector<std::string> QuerySelect;
  static const base::Record<ResourceQuery>& Describe();
};

struct ResourceQueryDefinition {
  std::string Type;
  std::string Name;
  std::vector<ResourceQuery> Queries;
  static const base::Record<ResourceQueryDefinition>& Describe();
};

struct ResourceQueryRecord {
  std::string Type;
  std::string Name;
  std::string Id;
  Time CreatedAt;
  std::string CreatedBy;
  Time UpdatedAt;
  std::string UpdatedBy;
  std::vector<ResourceQuery> Queries;
  static const base::Record<ResourceQueryRecord>& Describe();
};

struct ResourceQueryRecordList {
  int64_t TotalCount = 0;
  int64_t Limit = 0;
  int64_t Offset = 0;
  // The capital letters of this key belong to the wire format, so it must not be brought into line
  // with lower-case keys elsewhere.
  std::vector<ResourceQueryRecord> ResourceQueries;  // under the key "ResourceQueries"
  static const base::Record<ResourceQueryRecordList>& Describe();
};

struct ResourceQueryResponseRecordQueryOutput {
  std::string Name;
  std::string Value;
  static const base::Record<ResourceQueryResponseRecordQueryOutput>& Describe();
};

// Has the three members of `ResourceQuery` plus the output, so a result can be read together with
// the query it belongs to.
struct ResourceQueryResponseRecordResponse {
  std::string QueryType;
  std::vector<ResourceQueryParam> QueryCondition;
  std::vector<std::string> QuerySelect;
  std::vector<ResourceQueryResponseRecordQueryOutput> QueryOutput;
  static const base::Record<ResourceQueryResponseRecordResponse>& Describe();
};

struct ResourceQueryResponseRecord {
  std::vector<ResourceQueryResponseRecordResponse> Response;
  static const base::Record<ResourceQueryResponseRecord>& Describe();
};

}  // namespace orbitra
