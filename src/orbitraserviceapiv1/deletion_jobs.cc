// The workspace deletion-job models, and the operations that submit a job and read its status.
#include "orbitraserviceapiv1/deletion_jobs.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/memory/no_destructor.h"
#include "orbitraserviceapiv1/orbitra_service_api_v1.h"

namespace orbitraserviceapiv1 {

// Record tables: one member a line, as the wire format lists them.
// clang-format off

const base::Record<WorkspaceBulkDeleteResponse>& WorkspaceBulkDeleteResponse::Describe() {
  // The table is built on the first call, which the language makes safe between threads, and is
  // kept until the process ends, so the returned reference stays valid even during exit. The
  // compiler checks the member but not the key text beside it.
  static const base::NoDestructor<base::Record<WorkspaceBulkDeleteResponse>> record("WorkspaceBulkDeleteResponse", {
      Field("job", &WorkspaceBulkDeleteResponse::Job),
      Field("job_id", &WorkspaceBulkDeleteResponse::JobID),
  });
  return *record;
}

const base::Record<JobStatusType>& JobStatusType::Describe() {
  static const base::NoDestructor<base::Record<JobStatusType>> record("JobStatusType", {
      Field("failed", &JobStatusType::Failed),
      Field("in_progress", &JobStatusType::InProgress),
      Field("success", &JobStatusType::Success),
      Field("last_updated_on", &JobStatusType::LastUpdatedOn),
  });
  return *record;
}

// The reply wraps the status in one member, so a caller reaches the lists through JobStatus, which
// is unset when the reply lacks job_status.
const base::Record<WorkspaceJobResponse>& WorkspaceJobResponse::Describe() {
  static const base::NoDestructor<base::Record<WorkspaceJobResponse>> record("WorkspaceJobResponse", {
      Field("job_status", &WorkspaceJobResponse::JobStatus),
  });
  return *record;
}
// clang-format on

namespace {

// clang-format off
constexpr std::string_view kCreateWorkspaceDeletionJobPath[] = {"v1/workspace_jobs"};
// The path parameter goes between the two parts: with the identifier j the target is
// /v1/workspace_jobs/j/status.
constexpr std::string_view kGetWorkspaceDeletionJobStatusPath[] = {"v1/workspace_jobs", "status"};
// The first text is the name of the options record with a small first letter, the form in which
// the client's errors cite a record.
constexpr Operation kCreateWorkspaceDeletionJob{"createWorkspaceDeletionJobOptions", "POST", kCreateWorkspaceDeletionJobPath, true, ResultKind::kModel};
constexpr Operation kGetWorkspaceDeletionJobStatus{"getWorkspaceDeletionJobStatusOptions", "GET", kGetWorkspaceDeletionJobStatusPath, true, ResultKind::kModel};
// clang-format on

}  // namespace

// The token travels as a header, DestroyResources in the query and the New fields in the body.
// With the token alone the body is still {}.
Outcome<WorkspaceBulkDeleteResponse> OrbitraServiceApiV1::CreateWorkspaceDeletionJob(
    const CreateWorkspaceDeletionJobOptions* options) const {
  return Execute<WorkspaceBulkDeleteResponse>(*Service, kCreateWorkspaceDeletionJob, options);
}

Outcome<WorkspaceJobResponse> OrbitraServiceApiV1::GetWorkspaceDeletionJobStatus(
    const GetWorkspaceDeletionJobStatusOptions* options) const {
  return Execute<WorkspaceJobResponse>(*Service, kGetWorkspaceDeletionJobStatus, options);
}

// Takes the required token only; the optional fields are set on the returned record before the
// call.
std::shared_ptr<CreateWorkspaceDeletionJobOptions>
OrbitraServiceApiV1::NewCreateWorkspaceDeletionJobOptions(std::string refresh_token) const {
  auto options = std::make_shared<CreateWorkspaceDeletionJobOptions>();
  options->SetRefreshToken(std::move(refresh_token));
  return options;
}

// The identifier is stored without a check here. An empty one is refused later, when the operation
// is called, with "path parameter '[0]' is empty".
std::shared_ptr<GetWorkspaceDeletionJobStatusOptions>
OrbitraServiceApiV1::NewGetWorkspaceDeletionJobStatusOptions(std::string wj_id) const {
  auto options = std::make_shared<GetWorkspaceDeletionJobStatusOptions>();
  options->SetWjID(std::move(wj_id));
  return options;
}

}  // namespace orbitraserviceapiv1
