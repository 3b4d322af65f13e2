#pragma once
// The job models of the typed client: the full job, its summary and a page of summaries, the
// job's data and status with their action parts, the summary drawn from a job's log with its
// parts, a job's log and its state. Every field is optional (a list is unset, set and empty, or
// filled); an unset field and an empty list are left out of the JSON form, a set "" or 0 is
// written. Three members are always written, as null when unset: `Limit` and `Offset` of a
// `JobList` and `JobType` of a `JobData`. The figures of a log summary are 64-bit floats, the
// counters of a page 64-bit integers; the input and output counts of a repository download are
// texts.
//
// These are the typed client's own records, distinct from the plug-in core's payload records of
// the same names (and `JobStatus` is unrelated to a deletion job's `JobStatusType`).
#include <cstdint>
#include <optional>
#include <string>

#include "base/records/record.h"
#include "core/datetime.h"
#include "core/utils.h"
#include "orbitraserviceapiv1/action_models.h"
#include "orbitraserviceapiv1/model.h"

namespace orbitraserviceapiv1 {

// The action part of a job's data.
struct JobDataAction {
  std::optional<std::string> ActionName;
  base::List<VariableData> Inputs;
  base::List<VariableData> Outputs;
  base::List<VariableData> Settings;
  std::optional<core::DateTime> UpdatedAt;
  static const base::Record<JobDataAction>& Describe();
};

// The data of a job. `JobType` is required wherever the record is validated.
struct JobData {
  std::optional<std::string> JobType;
  std::optional<JobDataAction> ActionJobData;
  static const base::Record<JobData>& Describe();
  static const core::Rules<JobData>& ValidationRules();
};

// The status of an action job: for the job, its bastion and its targets.
struct JobStatusAction {
  std::optional<std::string> ActionName;
  std::optional<std::string> StatusCode;
  std::optional<std::string> StatusMessage;
  std::optional<std::string> BastionStatusCode;
  std::optional<std::string> BastionStatusMessage;
  std::optional<std::string> TargetsStatusCode;
  std::optional<std::string> TargetsStatusMessage;
  std::optional<core::DateTime> UpdatedAt;
  static const base::Record<JobStatusAction>& Describe();
};

// The status of a job.
struct JobStatus {
  std::optional<JobStatusAction> ActionJobStatus;
  static const base::Record<JobStatus>& Describe();
};

// One kind of error found in a job's log.
struct JobLogSummaryLogErrorsItem {
  std::optional<std::string> ErrorCode;
  std::optional<std::string> ErrorMsg;
  std::optional<double> ErrorCount;
  static const base::Record<JobLogSummaryLogErrorsItem>& Describe();
};

// The figures of a repository download.
struct JobLogSummaryRepoDownloadJob {
  std::optional<double> ScannedFileCount;
  std::optional<double> QuarantinedFileCount;
  std::optional<std::string> DetectedFiletype;
  std::optional<std::string> InputsCount;   // a text, not a number
  std::optional<std::string> OutputsCount;  // a text, not a number
  static const base::Record<JobLogSummaryRepoDownloadJob>& Describe();
};

// The recap of an action job's run.
struct JobLogSummaryActionJobRecap {
  base::List<std::string> Target;
  std::optional<double> Ok;
  std::optional<double> Changed;
  std::optional<double> Failed;
  std::optional<double> Skipped;
  std::optional<double> Unreachable;
  static const base::Record<JobLogSummaryActionJobRecap>& Describe();
};

// The figures of an action job's run.
struct JobLogSummaryActionJob {
  std::optional<double> TargetCount;
  std::optional<double> TaskCount;
  std::optional<double> PlayCount;
  std::optional<JobLogSummaryActionJobRecap> Recap;
  static const base::Record<JobLogSummaryActionJob>& Describe();
};

// What the service takes from a job's log.
struct JobLogSummary {
  std::optional<std::string> JobID;
  std::optional<std::string> JobType;
  std::optional<core::DateTime> LogStartAt;
  std::optional<core::DateTime> LogAnalyzedTill;
  std::optional<double> ElapsedTime;
  base::List<JobLogSummaryLogErrorsItem> LogErrors;
  std::optional<JobLogSummaryRepoDownloadJob> RepoDownloadJob;
  std::optional<JobLogSummaryActionJob> ActionJob;
  static const base::Record<JobLogSummary>& Describe();
};

// The full record of one job.
struct Job {
  std::optional<std::string> CommandObject;
  std::optional<std::string> CommandObjectID;
  std::optional<std::string> CommandName;
  std::optional<std::string> CommandParameter;
  base::List<std::string> CommandOptions;
  base::List<VariableData> Inputs;
  base::List<VariableData> Settings;
  base::List<std::string> Tags;
  std::optional<std::string> ID;
  std::optional<std::string> Name;
  std::optional<std::string> Description;
  std::optional<std::string> Location;
  std::optional<std::string> ResourceGroup;
  std::optional<core::DateTime> SubmittedAt;
  std::optional<std::string> SubmittedBy;
  std::optional<core::DateTime> StartAt;
  std::optional<core::DateTime> EndAt;
  std::optional<std::string> Duration;  // a text, not a number
  std::optional<JobStatus> Status;
  std::optional<JobData> Data;
  base::List<TargetResourceset> Targets;
  std::optional<TargetResourceset> Bastion;
  std::optional<JobLogSummary> LogSummary;
  std::optional<std::string> LogStoreURL;
  std::optional<std::string> StateStoreURL;
  std::optional<std::string> ResultsURL;
  std::optional<core::DateTime> UpdatedAt;
  static const base::Record<Job>& Describe();
};

// The summary of one job, as a listing returns it.
struct JobLite {
  std::optional<std::string> ID;
  std::optional<std::string> Name;
  std::optional<std::string> Description;
  std::optional<std::string> CommandObject;
  std::optional<std::string> CommandObjectID;
  std::optional<std::string> CommandName;
  base::List<std::string> Tags;
  std::optional<std::string> Location;
  std::optional<std::string> ResourceGroup;
  base::List<TargetResourceset> Targets;
  std::optional<core::DateTime> SubmittedAt;
  std::optional<std::string> SubmittedBy;
  std::optional<std::string> Duration;
  std::optional<core::DateTime> StartAt;
  std::optional<core::DateTime> EndAt;
  std::optional<JobStatus> Status;
  std::optional<JobLogSummary> LogSummary;
  std::optional<core::DateTime> UpdatedAt;
  static const base::Record<JobLite>& Describe();
};

// One page of a job listing. `Limit` and `Offset` are required wherever the page is validated
// (decoding does not validate).
struct JobList {
  std::optional<std::int64_t> TotalCount;
  std::optional<std::int64_t> Limit;
  std::optional<std::int64_t> Offset;
  base::List<JobLite> Jobs;
  static const base::Record<JobList>& Describe();
  static const core::Rules<JobList>& ValidationRules();
};

// The log of one job; `Details` holds the decoded bytes, uninterpreted.
struct JobLog {
  std::optional<std::string> JobID;
  std::optional<std::string> JobName;
  std::optional<JobLogSummary> LogSummary;
  std::optional<std::string> Format;
  std::optional<Bytes> Details;
  std::optional<core::DateTime> UpdatedAt;
  static const base::Record<JobLog>& Describe();
};

// One entry of a state summary; the value is a text, whatever the type says.
struct JobStateDataSummaryItem {
  std::optional<std::string> Name;
  std::optional<std::string> Type;
  std::optional<std::string> Value;
  static const base::Record<JobStateDataSummaryItem>& Describe();
};

// The state of one job; `Details` holds the decoded bytes, uninterpreted.
struct JobStateData {
  std::optional<std::string> JobID;
  std::optional<std::string> JobName;
  base::List<JobStateDataSummaryItem> Summary;
  std::optional<std::string> Format;
  std::optional<Bytes> Details;
  std::optional<core::DateTime> UpdatedAt;
  static const base::Record<JobStateData>& Describe();
};

// The decoders: the one model decoder over each declaration (orbitraserviceapiv1/model.h).
inline constexpr auto& UnmarshalJobDataAction = UnmarshalModelOf<JobDataAction>;
inline constexpr auto& UnmarshalJobData = UnmarshalModelOf<JobData>;
inline constexpr auto& UnmarshalJobStatusAction = UnmarshalModelOf<JobStatusAction>;
inline constexpr auto& UnmarshalJobStatus = UnmarshalModelOf<JobStatus>;
inline constexpr auto& UnmarshalJobLogSummaryLogErrorsItem =
    UnmarshalModelOf<JobLogSummaryLogErrorsItem>;
inline constexpr auto& UnmarshalJobLogSummaryRepoDownloadJob =
    UnmarshalModelOf<JobLogSummaryRepoDownloadJob>;
inline constexpr auto& UnmarshalJobLogSummaryActionJobRecap =
    UnmarshalModelOf<JobLogSummaryActionJobRecap>;
inline constexpr auto& UnmarshalJobLogSummaryActionJob = UnmarshalModelOf<JobLogSummaryActionJob>;
inline constexpr auto& UnmarshalJobLogSummary = UnmarshalModelOf<JobLogSummary>;
inline constexpr auto& UnmarshalJob = UnmarshalModelOf<Job>;
inline constexpr auto& UnmarshalJobLite = UnmarshalModelOf<JobLite>;
inline constexpr auto& UnmarshalJobList = UnmarshalModelOf<JobList>;
inline constexpr auto& UnmarshalJobLog = UnmarshalModelOf<JobLog>;
inline constexpr auto& UnmarshalJobStateDataSummaryItem = UnmarshalModelOf<JobStateDataSummaryItem>;
inline constexpr auto& UnmarshalJobStateData = UnmarshalModelOf<JobStateData>;

}  // namespace orbitraserviceapiv1
