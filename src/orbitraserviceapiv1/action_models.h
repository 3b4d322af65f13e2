#pragma once
// The action models of the typed client, and the records that actions share with jobs: target
// resource sets, variables with their metadata and system locks. Every field is optional (a list
// is unset, set and empty, or filled); an unset field and an empty list are left out of the JSON
// form, a set "", 0 or false is written. Three members are always written, as null when unset:
// `Limit` and `Offset` of an `ActionList` and `SourceType` of an `ExternalSource`. The client
// checks no text against a list of allowed values and applies none of a variable's rules.
//
// These are the typed client's own records, distinct from the plug-in core's payload records of
// the same names.
#include <cstdint>
#include <optional>
#include <string>

#include "base/records/record.h"
#include "core/datetime.h"
#include "core/utils.h"
#include "orbitraserviceapiv1/model.h"

namespace orbitraserviceapiv1 {

// Whether the service has locked a record, by whom and since when.
struct SystemLock {
  std::optional<bool> SysLocked;
  std::optional<std::string> SysLockedBy;
  std::optional<core::DateTime> SysLockedAt;
  static const base::Record<SystemLock>& Describe();
};

// The state a user set on an action.
struct UserState {
  std::optional<std::string> State;
  std::optional<std::string> SetBy;
  std::optional<core::DateTime> SetAt;
  static const base::Record<UserState>& Describe();
};

// The state of an action in the full record (ActionState) and in the summary (ActionLiteState):
// two models of their own with the same members.
struct ActionState {
  std::optional<std::string> StatusCode;
  std::optional<std::string> StatusMessage;
  static const base::Record<ActionState>& Describe();
};
struct ActionLiteState {
  std::optional<std::string> StatusCode;
  std::optional<std::string> StatusMessage;
  static const base::Record<ActionLiteState>& Describe();
};

// The Git repository of an external source. `GitToken` is a credential, carried like any text.
struct ExternalSourceGit {
  std::optional<std::string> GitRepoURL;
  std::optional<std::string> GitToken;
  std::optional<std::string> GitRepoFolder;
  std::optional<std::string> GitRelease;
  std::optional<std::string> GitBranch;
  static const base::Record<ExternalSourceGit>& Describe();
};

// Where an action's source comes from. `SourceType` is required wherever the record is validated.
struct ExternalSource {
  std::optional<std::string> SourceType;
  std::optional<ExternalSourceGit> Git;
  static const base::Record<ExternalSource>& Describe();
  static const core::Rules<ExternalSource>& ValidationRules();
};

// What the service records about a variable; the client applies none of it.
struct VariableMetadata {
  std::optional<std::string> Type;
  base::List<std::string> Aliases;
  std::optional<std::string> Description;
  std::optional<std::string> DefaultValue;
  std::optional<bool> Secure;
  std::optional<bool> Immutable;
  std::optional<bool> Hidden;
  base::List<std::string> Options;
  std::optional<std::int64_t> MinValue;
  std::optional<std::int64_t> MaxValue;
  std::optional<std::int64_t> MinLength;
  std::optional<std::int64_t> MaxLength;
  std::optional<std::string> Matches;
  std::optional<std::int64_t> Position;
  std::optional<std::string> GroupBy;
  std::optional<std::string> Source;
  static const base::Record<VariableMetadata>& Describe();
};

// One variable: an input, output or setting of an action or a job. The value is always a text.
struct VariableData {
  std::optional<std::string> Name;
  std::optional<std::string> Value;
  std::optional<VariableMetadata> Metadata;
  std::optional<std::string> Link;
  static const base::Record<VariableData>& Describe();
};

// A named set of target resources: a bastion host or one target of an action or a job.
struct TargetResourceset {
  std::optional<std::string> Name;
  std::optional<std::string> Type;
  std::optional<std::string> Description;
  std::optional<std::string> ResourceQuery;
  std::optional<std::string> Credential;
  std::optional<std::string> ID;
  std::optional<core::DateTime> CreatedAt;
  std::optional<std::string> CreatedBy;
  std::optional<core::DateTime> UpdatedAt;
  std::optional<std::string> UpdatedBy;
  std::optional<SystemLock> SysLock;
  base::List<std::string> ResourceIds;
  static const base::Record<TargetResourceset>& Describe();
};

// The full record of one action.
struct Action {
  std::optional<std::string> Name;
  std::optional<std::string> Description;
  std::optional<std::string> Location;
  std::optional<std::string> ResourceGroup;
  base::List<std::string> Tags;
  std::optional<orbitraserviceapiv1::UserState> UserState;
  std::optional<std::string> SourceReadmeURL;
  std::optional<ExternalSource> Source;
  std::optional<std::string> SourceType;
  std::optional<std::string> CommandParameter;
  std::optional<TargetResourceset> Bastion;
  base::List<TargetResourceset> Targets;
  base::List<VariableData> Inputs;
  base::List<VariableData> Outputs;
  base::List<VariableData> Settings;
  std::optional<std::string> TriggerRecordID;
  std::optional<std::string> ID;
  std::optional<std::string> Crn;
  std::optional<std::string> Account;
  std::optional<core::DateTime> SourceCreatedAt;
  std::optional<std::string> SourceCreatedBy;
  std::optional<core::DateTime> SourceUpdatedAt;
  std::optional<std::string> SourceUpdatedBy;
  std::optional<core::DateTime> CreatedAt;
  std::optional<std::string> CreatedBy;
  std::optional<core::DateTime> UpdatedAt;
  std::optional<std::string> UpdatedBy;
  std::optional<ActionState> State;
  base::List<std::string> PlaybookNames;
  std::optional<SystemLock> SysLock;
  static const base::Record<Action>& Describe();
};

// The summary of one action, as a listing returns it.
struct ActionLite {
  std::optional<std::string> Name;
  std::optional<std::string> Description;
  std::optional<std::string> ID;
  std::optional<std::string> Crn;
  std::optional<std::string> Location;
  std::optional<std::string> ResourceGroup;
  base::List<std::string> Tags;
  std::optional<std::string> PlaybookName;
  std::optional<orbitraserviceapiv1::UserState> UserState;
  std::optional<ActionLiteState> State;
  std::optional<SystemLock> SysLock;
  std::optional<core::DateTime> CreatedAt;
  std::optional<std::string> CreatedBy;
  std::optional<core::DateTime> UpdatedAt;
  std::optional<std::string> UpdatedBy;
  static const base::Record<ActionLite>& Describe();
};

// One page of an action listing. `Limit` and `Offset` are required wherever the page is validated
// (decoding does not validate).
struct ActionList {
  std::optional<std::int64_t> TotalCount;
  std::optional<std::int64_t> Limit;
  std::optional<std::int64_t> Offset;
  base::List<ActionLite> Actions;
  static const base::Record<ActionList>& Describe();
  static const core::Rules<ActionList>& ValidationRules();
};

// The decoders: the one model decoder over each declaration (orbitraserviceapiv1/model.h).
inline constexpr auto& UnmarshalSystemLock = UnmarshalModelOf<SystemLock>;
inline constexpr auto& UnmarshalUserState = UnmarshalModelOf<UserState>;
inline constexpr auto& UnmarshalActionState = UnmarshalModelOf<ActionState>;
inline constexpr auto& UnmarshalActionLiteState = UnmarshalModelOf<ActionLiteState>;
inline constexpr auto& UnmarshalExternalSourceGit = UnmarshalModelOf<ExternalSourceGit>;
inline constexpr auto& UnmarshalExternalSource = UnmarshalModelOf<ExternalSource>;
inline constexpr auto& UnmarshalVariableMetadata = UnmarshalModelOf<VariableMetadata>;
inline constexpr auto& UnmarshalVariableData = UnmarshalModelOf<VariableData>;
inline constexpr auto& UnmarshalTargetResourceset = UnmarshalModelOf<TargetResourceset>;
inline constexpr auto& UnmarshalAction = UnmarshalModelOf<Action>;
inline constexpr auto& UnmarshalActionLite = UnmarshalModelOf<ActionLite>;
inline constexpr auto& UnmarshalActionList = UnmarshalModelOf<ActionList>;

}  // namespace orbitraserviceapiv1
