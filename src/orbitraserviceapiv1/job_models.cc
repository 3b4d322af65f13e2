// The job models.
#include "orbitraserviceapiv1/job_models.h"

#include <memory>
#include <string>
#include <utility>

#include "base/memory/no_destructor.h"
#include "orbitraserviceapiv1/orbitra_service_api_v1.h"

namespace orbitraserviceapiv1 {

// Record tables: one member a line, as the wire format lists them.
// clang-format off

const base::Record<JobDataAction>& JobDataAction::Describe() {
  // Each table in these models is built on the first call to its Describe, once even with several
  // threads, and stays alive until the process ends, so references to it may be kept. The key text
  // and the member are paired by hand: the compiler catches a wrong member name, but a mistyped
  // key would only show up as a field that is not matched in the JSON.
  static const base::NoDestructor<base::Record<JobDataAction>> record("JobDataAction", {
      Field("action_name", &JobDataAction::ActionName),
      Field("inputs", &JobDataAction::Inputs),
      Field("outputs", &JobDataAction::Outputs),
      Field("settings", &JobDataAction::Settings),
      Field("updated_at", &JobDataAction::UpdatedAt),
  });
  return *record;
}

// job_type is entered with AlwaysField, and it is also the one member that ValidationRules
// requires. Keep the two in step when a member becomes required or optional.
const base::Record<JobData>& JobData::Describe() {
  static const base::NoDestructor<base::Record<JobData>> record("JobData", {
      AlwaysField("job_type", &JobData::JobType),
      Field("action_job_data", &JobData::ActionJobData),
  });
  return *record;
}

// Three pairs of code and message stand side by side: the action's own, the bastion's and the
// targets'. The keys differ only in their prefix, so take care to match each with its own member.
const base::Record<JobStatusAction>& JobStatusAction::Describe() {
  static const base::NoDestructor<base::Record<JobStatusAction>> record("JobStatusAction", {
      Field("action_name", &JobStatusAction::ActionName),
      Field("status_code", &JobStatusAction::StatusCode),
      Field("status_message", &JobStatusAction::StatusMessage),
      Field("bastion_status_code", &JobStatusAction::BastionStatusCode),
      Field("bastion_status_message", &JobStatusAction::BastionStatusMessage),
      Field("targets_status_code", &JobStatusAction::TargetsStatusCode),
      Field("targets_status_message", &JobStatusAction::TargetsStatusMessage),
      Field("updated_at", &JobStatusAction::UpdatedAt),
  });
  return *record;
}

// A wrapper with a single member: the codes and messages sit one level down, under
// action_job_status.
const base::Record<JobStatus>& JobStatus::Describe() {
  static const base::NoDestructor<base::Record<JobStatus>> record("JobStatus", {
      Field("action_job_status", &JobStatus::ActionJobStatus),
  });
  return *record;
}

// The text of an error has the short key error_msg here, unlike the status_message keys of
// JobStatusAction.
const base::Record<JobLogSummaryLogErrorsItem>& JobLogSummaryLogErrorsItem::Describe() {
  static const base::NoDestructor<base::Record<JobLogSummaryLogErrorsItem>> record("JobLogSummaryLogErrorsItem", {
      Field("error_code", &JobLogSummaryLogErrorsItem::ErrorCode),
      Field("error_msg", &JobLogSummaryLogErrorsItem::ErrorMsg),
      Field("error_count", &JobLogSummaryLogErrorsItem::ErrorCount),
  });
  return *record;
}

// The key detected_filetype writes the last two words as one, and the member DetectedFiletype
// follows it.
const base::Record<JobLogSummaryRepoDownloadJob>& JobLogSummaryRepoDownloadJob::Describe() {
  static const base::NoDestructor<base::Record<JobLogSummaryRepoDownloadJob>> record("JobLogSummaryRepoDownloadJob", {
      Field("scanned_file_count", &JobLogSummaryRepoDownloadJob::ScannedFileCount),
      Field("quarantined_file_count", &JobLogSummaryRepoDownloadJob::QuarantinedFileCount),
      Field("detected_filetype", &JobLogSummaryRepoDownloadJob::DetectedFiletype),
      Field("inputs_count", &JobLogSummaryRepoDownloadJob::InputsCount),
      Field("outputs_count", &JobLogSummaryRepoDownloadJob::OutputsCount),
  });
  return *record;
}

const base::Record<JobLogSummaryActionJobRecap>& JobLogSummaryActionJobRecap::Describe() {
  static const base::NoDestructor<base::Record<JobLogSummaryActionJobRecap>> record("JobLogSummaryActionJobRecap", {
      Field("target", &JobLogSummaryActionJobRecap::Target),
      Field("ok", &JobLogSummaryActionJobRecap::Ok),
      Field("changed", &JobLogSummaryActionJobRecap::Changed),
      Field("failed", &JobLogSummaryActionJobRecap::Failed),
      Field("skipped", &JobLogSummaryActionJobRecap::Skipped),
      Field("unreachable", &JobLogSummaryActionJobRecap::Unreachable),
  });
  return *record;
}

// The counts here describe the run as a whole, while the outcome counts such as ok, changed and
// failed are in the record under recap.
const base::Record<JobLogSummaryActionJob>& JobLogSummaryActionJob::Describe() {
  static const base::NoDestructor<base::Record<JobLogSummaryActionJob>> record("JobLogSummaryActionJob", {
      Field("target_count", &JobLogSummaryActionJob::TargetCount),
      Field("task_count", &JobLogSummaryActionJob::TaskCount),
      Field("play_count", &JobLogSummaryActionJob::PlayCount),
      Field("recap", &JobLogSummaryActionJob::Recap),
  });
  return *record;
}

// The members common to a log come first, and the figures particular to one kind of work sit in
// two nested records, repo_download_job and action_job. Both are plain Fields and no rule here
// ties either of them to the value of job_type.
const base::Record<JobLogSummary>& JobLogSummary::Describe() {
  static const base::NoDestructor<base::Record<JobLogSummary>> record("JobLogSummary", {
      Field("job_id", &JobLogSummary::JobID),
      Field("job_type", &JobLogSummary::JobType),
      Field("log_start_at", &JobLogSummary::LogStartAt),
      Field("log_analyzed_till", &JobLogSummary::LogAnalyzedTill),
      Field("elapsed_time", &JobLogSummary::ElapsedTime),
      Field("log_errors", &JobLogSummary::LogErrors),
      Field("repo_download_job", &JobLogSummary::RepoDownloadJob),
      Field("action_job", &JobLogSummary::ActionJob),
  });
  return *record;
}

// The full job. The status, data and log_summary keys lead to nested records, so a change in one
// of those tables also changes the JSON form of a job.
const base::Record<Job>& Job::Describe() {
  static const base::NoDestructor<base::Record<Job>> record("Job", {
      Field("command_object", &Job::CommandObject),
      Field("command_object_id", &Job::CommandObjectID),
      Field("command_name", &Job::CommandName),
      Field("command_parameter", &Job::CommandParameter),
      Field("command_options", &Job::CommandOptions),
      Field("inputs", &Job::Inputs),
      Field("settings", &Job::Settings),
      Field("tags", &Job::Tags),
      Field("id", &Job::ID),
      Field("name", &Job::Name),
      Field("description", &Job::Description),
      Field("location", &Job::Location),
      Field("resource_group", &Job::ResourceGroup),
      Field("submitted_at", &Job::SubmittedAt),
      Field("submitted_by", &Job::SubmittedBy),
      Field("start_at", &Job::StartAt),
      Field("end_at", &Job::EndAt),
      Field("duration", &Job::Duration),
      Field("status", &Job::Status),
      Field("data", &Job::Data),
      Field("targets", &Job::Targets),
      Field("bastion", &Job::Bastion),
      Field("log_summary", &Job::LogSummary),
      Field("log_store_url", &Job::LogStoreURL),
      Field("state_store_url", &Job::StateStoreURL),
      Field("results_url", &Job::ResultsURL),
      Field("updated_at", &Job::UpdatedAt),
  });
  return *record;
}

// Its 18 keys all occur in Job too. Left out are command_parameter, command_options, inputs,
// settings, data, bastion and the three URLs, so code that needs one of these must have the full
// Job. A key renamed in one table must be renamed in the other.
const base::Record<JobLite>& JobLite::Describe() {
  static const base::NoDestructor<base::Record<JobLite>> record("JobLite", {
      Field("id", &JobLite::ID),
      Field("name", &JobLite::Name),
      Field("description", &JobLite::Description),
      Field("command_object", &JobLite::CommandObject),
      Field("command_object_id", &JobLite::CommandObjectID),
      Field("command_name", &JobLite::CommandName),
      Field("tags", &JobLite::Tags),
      Field("location", &JobLite::Location),
      Field("resource_group", &JobLite::ResourceGroup),
      Field("targets", &JobLite::Targets),
      Field("submitted_at", &JobLite::SubmittedAt),
      Field("submitted_by", &JobLite::SubmittedBy),
      Field("duration", &JobLite::Duration),
      Field("start_at", &JobLite::StartAt),
      Field("end_at", &JobLite::EndAt),
      Field("status", &JobLite::Status),
      Field("log_summary", &JobLite::LogSummary),
      Field("updated_at", &JobLite::UpdatedAt),
  });
  return *record;
}

// limit and offset are entered with AlwaysField and are required by ValidationRules, while
// total_count and jobs are neither.
const base::Record<JobList>& JobList::Describe() {
  static const base::NoDestructor<base::Record<JobList>> record("JobList", {
      Field("total_count", &JobList::TotalCount),
      AlwaysField("limit", &JobList::Limit),
      AlwaysField("offset", &JobList::Offset),
      Field("jobs", &JobList::Jobs),
  });
  return *record;
}

// Nearly the same shape as JobStateData, but the summary key is log_summary here and summary
// there, so the two tables cannot be swapped.
const base::Record<JobLog>& JobLog::Describe() {
  static const base::NoDestructor<base::Record<JobLog>> record("JobLog", {
      Field("job_id", &JobLog::JobID),
      Field("job_name", &JobLog::JobName),
      Field("log_summary", &JobLog::LogSummary),
      Field("format", &JobLog::Format),
      Field("details", &JobLog::Details),
      Field("updated_at", &JobLog::UpdatedAt),
  });
  return *record;
}

// One entry of a state summary: a name, a type and a value, none of them required by this table.
const base::Record<JobStateDataSummaryItem>& JobStateDataSummaryItem::Describe() {
  static const base::NoDestructor<base::Record<JobStateDataSummaryItem>> record("JobStateDataSummaryItem", {
      Field("name", &JobStateDataSummaryItem::Name),
      Field("type", &JobStateDataSummaryItem::Type),
      Field("value", &JobStateDataSummaryItem::Value),
  });
  return *record;
}

const base::Record<JobStateData>& JobStateData::Describe() {
  static const base::NoDestructor<base::Record<JobStateData>> record("JobStateData", {
      Field("job_id", &JobStateData::JobID),
      Field("job_name", &JobStateData::JobName),
      Field("summary", &JobStateData::Summary),
      Field("format", &JobStateData::Format),
      Field("details", &JobStateData::Details),
      Field("updated_at", &JobStateData::UpdatedAt),
  });
  return *record;
}
// clang-format on

const core::Rules<JobData>& JobData::ValidationRules() {
  // The rule carries the member's name, JobType, and not the key job_type, so a message built from
  // it speaks of the C++ record. Like the tables, the rules are built once and kept.
  static const base::NoDestructor<core::Rules<JobData>> rules(
      "JobData", {core::Required("JobType", &JobData::JobType)});
  return *rules;
}

// Covers the two paging members only; a list without total_count or jobs breaks no rule here.
const core::Rules<JobList>& JobList::ValidationRules() {
  static const base::NoDestructor<core::Rules<JobList>> rules(
      "JobList",
      {core::Required("Limit", &JobList::Limit), core::Required("Offset", &JobList::Offset)});
  return *rules;
}

// Builds the record and checks it in one step. The record is handed over together with the outcome
// of the check whether or not the check passes, so a caller has to look at the outcome before
// using the record.
Built<JobData> OrbitraServiceApiV1::NewJobData(std::string job_type) const {
  auto data = std::make_shared<JobData>();
  data->JobType = std::move(job_type);
  // The pointer is copied into the result and not moved: braces are evaluated from left to right,
  // so a move could leave data null before *data is read for the check.
  return {data, core::ValidateStruct(*data, "required parameters")};
}

}  // namespace orbitraserviceapiv1
