// The operations on the service's jobs.
#include "orbitraserviceapiv1/job_operations.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "orbitraserviceapiv1/orbitra_service_api_v1.h"

namespace orbitraserviceapiv1 {
namespace {

// clang-format off
constexpr std::string_view kJobsPath[] = {"v2/jobs"};
// The job's identifier goes between the two segments: "j" gives /v2/jobs/j/logs. With a single
// segment it is appended, giving /v2/jobs/j.
constexpr std::string_view kJobLogsPath[] = {"v2/jobs", "logs"};
constexpr std::string_view kJobStatesPath[] = {"v2/jobs", "states"};
// The first text is the name that errors give the options record, as in "createJobOptions cannot
// be nil". The last value must agree with the result type passed to Execute below: kModel for a
// decoded record, kNone for Nothing.
constexpr Operation kCreateJob{"createJobOptions", "POST", kJobsPath, true, ResultKind::kModel};
constexpr Operation kListJobs{"listJobsOptions", "GET", kJobsPath, true, ResultKind::kModel};
constexpr Operation kReplaceJob{"replaceJobOptions", "PUT", kJobsPath, true, ResultKind::kModel};
// No Accept, and the reply's body is not read.
constexpr Operation kDeleteJob{"deleteJobOptions", "DELETE", kJobsPath, false, ResultKind::kNone};
// Same method and path as the listing; only the `job_id` path field of the options record tells
// the two requests apart.
constexpr Operation kGetJob{"getJobOptions", "GET", kJobsPath, true, ResultKind::kModel};
constexpr Operation kListJobLogs{"listJobLogsOptions", "GET", kJobLogsPath, true, ResultKind::kModel};
constexpr Operation kListJobStates{"listJobStatesOptions", "GET", kJobStatesPath, true, ResultKind::kModel};
// clang-format on

}  // namespace

// Execute checks the options before sending, so a null pointer or a missing required field comes
// back as an error in the outcome.
Outcome<Job> OrbitraServiceApiV1::CreateJob(const CreateJobOptions* options) const {
  return Execute<Job>(*Service, kCreateJob, options);
}

Outcome<JobList> OrbitraServiceApiV1::ListJobs(const ListJobsOptions* options) const {
  return Execute<JobList>(*Service, kListJobs, options);
}

// The identifier goes into the path and the token into a header; only the remaining fields that
// are set form the body.
Outcome<Job> OrbitraServiceApiV1::ReplaceJob(const ReplaceJobOptions* options) const {
  return Execute<Job>(*Service, kReplaceJob, options);
}

// With no body to decode, even a reply holding malformed JSON counts as success.
Outcome<Nothing> OrbitraServiceApiV1::DeleteJob(const DeleteJobOptions* options) const {
  return Execute<Nothing>(*Service, kDeleteJob, options);
}

Outcome<Job> OrbitraServiceApiV1::GetJob(const GetJobOptions* options) const {
  return Execute<Job>(*Service, kGetJob, options);
}

Outcome<JobLog> OrbitraServiceApiV1::ListJobLogs(const ListJobLogsOptions* options) const {
  return Execute<JobLog>(*Service, kListJobLogs, options);
}

Outcome<JobStateData> OrbitraServiceApiV1::ListJobStates(
    const ListJobStatesOptions* options) const {
  return Execute<JobStateData>(*Service, kListJobStates, options);
}

// The New... builders fill in the required fields and leave the optional ones unset. They check
// nothing: an empty text is stored as given and judged when the operation runs.
std::shared_ptr<CreateJobOptions> OrbitraServiceApiV1::NewCreateJobOptions(
    std::string refresh_token) const {
  auto options = std::make_shared<CreateJobOptions>();
  options->SetRefreshToken(std::move(refresh_token));
  return options;
}

// The listing has no required field; sent as it is, the record adds no query.
std::shared_ptr<ListJobsOptions> OrbitraServiceApiV1::NewListJobsOptions() const {
  return std::make_shared<ListJobsOptions>();
}

std::shared_ptr<ReplaceJobOptions> OrbitraServiceApiV1::NewReplaceJobOptions(
    std::string job_id, std::string refresh_token) const {
  auto options = std::make_shared<ReplaceJobOptions>();
  // Setters return the record, which allows the chain; the texts are moved as they were taken by
  // value.
  options->SetJobID(std::move(job_id)).SetRefreshToken(std::move(refresh_token));
  return options;
}

std::shared_ptr<DeleteJobOptions> OrbitraServiceApiV1::NewDeleteJobOptions(
    std::string job_id, std::string refresh_token) const {
  auto options = std::make_shared<DeleteJobOptions>();
  // An empty identifier is refused when the path is built, but an empty token is sent as an empty
  // header.
  options->SetJobID(std::move(job_id)).SetRefreshToken(std::move(refresh_token));
  return options;
}

std::shared_ptr<GetJobOptions> OrbitraServiceApiV1::NewGetJobOptions(std::string job_id) const {
  auto options = std::make_shared<GetJobOptions>();
  // `Profile` stays unset, so no query is sent unless the caller sets it.
  options->SetJobID(std::move(job_id));
  return options;
}

std::shared_ptr<ListJobLogsOptions> OrbitraServiceApiV1::NewListJobLogsOptions(
    std::string job_id) const {
  auto options = std::make_shared<ListJobLogsOptions>();
  options->SetJobID(std::move(job_id));
  return options;
}

std::shared_ptr<ListJobStatesOptions> OrbitraServiceApiV1::NewListJobStatesOptions(
    std::string job_id) const {
  auto options = std::make_shared<ListJobStatesOptions>();
  // The record has the same single field as that of the logs, but is a type of its own, so the two
  // cannot be swapped by mistake.
  options->SetJobID(std::move(job_id));
  return options;
}

}  // namespace orbitraserviceapiv1
