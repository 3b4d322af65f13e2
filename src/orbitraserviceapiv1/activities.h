#pragma once
// Workspace activities (the service's record of each command run on a workspace) and the four
// Terraform commands that start one: the models they decode, the options of an apply or destroy
// run, and the options records of the seven operations. Every model field is optional, and an
// unset field or empty list is left out of the JSON form.
#include <cstdint>
#include <optional>
#include <string>

#include "base/records/record.h"
#include "core/datetime.h"
#include "orbitraserviceapiv1/model.h"
#include "orbitraserviceapiv1/options.h"

namespace orbitraserviceapiv1 {

// The summary of one template's run log (the typed client's own record).
struct LogSummary {
  std::optional<std::string> ActivityStatus;
  std::optional<std::string> DetectedTemplateType;
  std::optional<std::int64_t> DiscardedFiles;
  std::optional<std::string> Error;
  std::optional<std::int64_t> ResourcesAdded;
  std::optional<std::int64_t> ResourcesDestroyed;
  std::optional<std::int64_t> ResourcesModified;
  std::optional<std::int64_t> ScannedFiles;
  std::optional<std::int64_t> TemplateVariableCount;
  std::optional<double> TimeTaken;  // seconds
  static const base::Record<LogSummary>& Describe();
};

// The run record of one template within an activity.
struct WorkspaceActivityTemplate {
  std::optional<core::DateTime> EndTime;
  std::optional<orbitraserviceapiv1::LogSummary> LogSummary;
  std::optional<std::string> LogURL;
  std::optional<std::string> Message;
  std::optional<core::DateTime> StartTime;
  std::optional<std::string> Status;
  std::optional<std::string> TemplateID;
  std::optional<std::string> TemplateType;
  static const base::Record<WorkspaceActivityTemplate>& Describe();
};

// One activity: a command run on a workspace.
struct WorkspaceActivity {
  std::optional<std::string> ActionID;
  base::List<std::string> Message;  // a list, unlike the text of a template's run record
  std::optional<std::string> Name;
  std::optional<core::DateTime> PerformedAt;
  std::optional<std::string> PerformedBy;
  std::optional<std::string> Status;
  base::List<WorkspaceActivityTemplate> Templates;
  static const base::Record<WorkspaceActivity>& Describe();
};

// The activities of one workspace.
struct WorkspaceActivities {
  base::List<WorkspaceActivity> Actions;
  std::optional<std::string> WorkspaceID;
  std::optional<std::string> WorkspaceName;
  static const base::Record<WorkspaceActivities>& Describe();
};

// What a command answers: the identifier of the activity that the run became (the key in one
// word, in lower case). Four models of their own with one and the same member.
struct WorkspaceActivityApplyResult {
  std::optional<std::string> Activityid;
  static const base::Record<WorkspaceActivityApplyResult>& Describe();
};
struct WorkspaceActivityDestroyResult {
  std::optional<std::string> Activityid;
  static const base::Record<WorkspaceActivityDestroyResult>& Describe();
};
struct WorkspaceActivityPlanResult {
  std::optional<std::string> Activityid;
  static const base::Record<WorkspaceActivityPlanResult>& Describe();
};
struct WorkspaceActivityRefreshResult {
  std::optional<std::string> Activityid;
  static const base::Record<WorkspaceActivityRefreshResult>& Describe();
};

// The options of an apply or destroy run (request only: written, never read).
struct WorkspaceActivityOptionsTemplate {
  base::List<std::string> Target;
  base::List<std::string> TfVars;
  static const base::Record<WorkspaceActivityOptionsTemplate>& Describe();
};

// The decoders: the one model decoder over each declaration (orbitraserviceapiv1/model.h).
inline constexpr auto& UnmarshalLogSummary = UnmarshalModelOf<LogSummary>;
inline constexpr auto& UnmarshalWorkspaceActivityTemplate =
    UnmarshalModelOf<WorkspaceActivityTemplate>;
inline constexpr auto& UnmarshalWorkspaceActivity = UnmarshalModelOf<WorkspaceActivity>;
inline constexpr auto& UnmarshalWorkspaceActivities = UnmarshalModelOf<WorkspaceActivities>;
inline constexpr auto& UnmarshalWorkspaceActivityApplyResult =
    UnmarshalModelOf<WorkspaceActivityApplyResult>;
inline constexpr auto& UnmarshalWorkspaceActivityDestroyResult =
    UnmarshalModelOf<WorkspaceActivityDestroyResult>;
inline constexpr auto& UnmarshalWorkspaceActivityPlanResult =
    UnmarshalModelOf<WorkspaceActivityPlanResult>;
inline constexpr auto& UnmarshalWorkspaceActivityRefreshResult =
    UnmarshalModelOf<WorkspaceActivityRefreshResult>;

// clang-format off
#define ORBITRA_LIST_WORKSPACE_ACTIVITIES_OPTIONS(FIELD) \
  FIELD(WID, Text, kRequired, kPath, "w_id") \
  FIELD(Offset, Int64, kOptional, kQuery, "offset") \
  FIELD(Limit, Int64, kOptional, kQuery, "limit")
// A workspace's and one of its activities' identifiers only.
#define ORBITRA_WORKSPACE_ACTIVITY_OPTIONS(FIELD) \
  FIELD(WID, Text, kRequired, kPath, "w_id") \
  FIELD(ActivityID, Text, kRequired, kPath, "activity_id")
// Apply and destroy always send a body: {} without options of the run.
#define ORBITRA_COMMAND_WITH_OPTIONS(FIELD) \
  FIELD(WID, Text, kRequired, kPath, "w_id") \
  FIELD(RefreshToken, Text, kRequired, kHeader, "refresh_token") \
  FIELD(ActionOptions, Model<WorkspaceActivityOptionsTemplate>, kOptional, kBody, "action_options")
// Plan and refresh send no body and no Content-Type.
#define ORBITRA_COMMAND_OPTIONS(FIELD) \
  FIELD(WID, Text, kRequired, kPath, "w_id") \
  FIELD(RefreshToken, Text, kRequired, kHeader, "refresh_token")
// clang-format on

ORBITRA_OPTIONS_RECORD(ListWorkspaceActivitiesOptions, ORBITRA_LIST_WORKSPACE_ACTIVITIES_OPTIONS);
ORBITRA_OPTIONS_RECORD(GetWorkspaceActivityOptions, ORBITRA_WORKSPACE_ACTIVITY_OPTIONS);
ORBITRA_OPTIONS_RECORD(DeleteWorkspaceActivityOptions, ORBITRA_WORKSPACE_ACTIVITY_OPTIONS);
ORBITRA_OPTIONS_RECORD(ApplyWorkspaceCommandOptions, ORBITRA_COMMAND_WITH_OPTIONS);
ORBITRA_OPTIONS_RECORD(DestroyWorkspaceCommandOptions, ORBITRA_COMMAND_WITH_OPTIONS);
ORBITRA_OPTIONS_RECORD(PlanWorkspaceCommandOptions, ORBITRA_COMMAND_OPTIONS);
ORBITRA_OPTIONS_RECORD(RefreshWorkspaceCommandOptions, ORBITRA_COMMAND_OPTIONS);

}  // namespace orbitraserviceapiv1
