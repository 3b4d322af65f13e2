#pragma once
// Workspace deletion jobs: one job of the service deletes several workspaces. The models of the
// submitted job and of its status, and the options records of the two operations. Every model
// field is optional, and an unset field or empty list is left out of the JSON form.
#include <optional>
#include <string>

#include "base/records/record.h"
#include "core/datetime.h"
#include "orbitraserviceapiv1/model.h"
#include "orbitraserviceapiv1/options.h"

namespace orbitraserviceapiv1 {

// The service's answer to a submitted deletion job.
struct WorkspaceBulkDeleteResponse {
  std::optional<std::string> Job;
  std::optional<std::string> JobID;
  static const base::Record<WorkspaceBulkDeleteResponse>& Describe();
};

// The status of a deletion job: the workspaces failed, in progress and deleted.
struct JobStatusType {
  base::List<std::string> Failed;
  base::List<std::string> InProgress;
  base::List<std::string> Success;
  std::optional<core::DateTime> LastUpdatedOn;
  static const base::Record<JobStatusType>& Describe();
};

// The status of a deletion job as the service returns it.
struct WorkspaceJobResponse {
  std::optional<JobStatusType> JobStatus;
  static const base::Record<WorkspaceJobResponse>& Describe();
};

// The decoders: the one model decoder over each declaration (orbitraserviceapiv1/model.h).
inline constexpr auto& UnmarshalWorkspaceBulkDeleteResponse =
    UnmarshalModelOf<WorkspaceBulkDeleteResponse>;
inline constexpr auto& UnmarshalJobStatusType = UnmarshalModelOf<JobStatusType>;
inline constexpr auto& UnmarshalWorkspaceJobResponse = UnmarshalModelOf<WorkspaceJobResponse>;

// clang-format off
// The body fields carry the prefix New and lose it on the wire; `DestroyResources` (query, a text)
// and `NewDestroyResources` (body, a flag) are independent and each is sent when set.
#define ORBITRA_CREATE_WORKSPACE_DELETION_JOB_OPTIONS(FIELD) \
  FIELD(RefreshToken, Text, kRequired, kHeader, "refresh_token") \
  FIELD(NewDeleteWorkspaces, Bool, kOptional, kBody, "delete_workspaces") \
  FIELD(NewDestroyResources, Bool, kOptional, kBody, "destroy_resources") \
  FIELD(NewJob, Text, kOptional, kBody, "job") \
  FIELD(NewVersion, Text, kOptional, kBody, "version") \
  FIELD(NewWorkspaces, ListOf<std::string>, kOptional, kBody, "workspaces") \
  FIELD(DestroyResources, Text, kOptional, kQuery, "destroy_resources")
#define ORBITRA_GET_WORKSPACE_DELETION_JOB_STATUS_OPTIONS(FIELD) \
  FIELD(WjID, Text, kRequired, kPath, "wj_id")
// clang-format on

ORBITRA_OPTIONS_RECORD(CreateWorkspaceDeletionJobOptions,
                       ORBITRA_CREATE_WORKSPACE_DELETION_JOB_OPTIONS);
ORBITRA_OPTIONS_RECORD(GetWorkspaceDeletionJobStatusOptions,
                       ORBITRA_GET_WORKSPACE_DELETION_JOB_STATUS_OPTIONS);

}  // namespace orbitraserviceapiv1
