// The member declarations of the job payload records: key, member, and whether it is
// written always or only when set, in the order the service writes them.
#include "orbitra/payloads_job.h"

#include "base/memory/no_destructor.h"

namespace orbitra {
// Record tables: one member a line, as the wire format lists them.
// clang-format off

const base::Record<JobStatusFlow>& JobStatusFlow::Describe() {
  using R = JobStatusFlow;
  // A local static is built on the first call, and the language lets one thread build it while
  // others wait, so callers on several threads get the same finished table. `NoDestructor` keeps
  // it from being destroyed at exit, so code that runs during shutdown can still use it. The other
  // `Describe` methods below follow the same pattern. `R` only shortens the member pointers, which
  // the compiler checks against the struct.
  static const base::NoDestructor<base::Record<R>> record("JobStatusFlow", {
      base::WhenSet("flow_id", &R::FlowId),
      base::WhenSet("flow_name", &R::FlowName),
      base::WhenSet("status_code", &R::StatusCode),
      base::WhenSet("status_message", &R::StatusMessage),
      base::Always("updated_at", &R::UpdatedAt),
  });
  // The reference stays valid for the rest of the program, so callers may keep it and must not
  // delete it.
  return *record;
}

// `FlowIndex` starts at 0 and has no separate mark for having been set, so index 0 and no index
// are the same to this table. Readers of the JSON have to take a missing flow_index as 0.
const base::Record<JobStatusTemplate>& JobStatusTemplate::Describe() {
  using R = JobStatusTemplate;
  static const base::NoDestructor<base::Record<R>> record("JobStatusTemplate", {
      base::WhenSet("template_id", &R::TemplateId),
      base::WhenSet("template_name", &R::TemplateName),
      base::WhenSet("flow_index", &R::FlowIndex),
      base::WhenSet("status_code", &R::StatusCode),
      base::WhenSet("status_message", &R::StatusMessage),
      base::Always("updated_at", &R::UpdatedAt),
  });
  return *record;
}

// flow_status is a single nested record and is written always, while template_status is a list and
// appears only when set. A status that was never filled therefore still goes out as
// {"flow_status":{"updated_at":"0001-01-01T00:00:00Z"},"updated_at":"0001-01-01T00:00:00Z"}, the
// inner object coming from `JobStatusFlow::Describe`.
const base::Record<JobStatusWorkspace>& JobStatusWorkspace::Describe() {
  using R = JobStatusWorkspace;
  static const base::NoDestructor<base::Record<R>> record("JobStatusWorkspace", {
      base::WhenSet("workspace_name", &R::WorkspaceName),
      base::WhenSet("status_code", &R::StatusCode),
      base::WhenSet("status_message", &R::StatusMessage),
      base::Always("flow_status", &R::FlowStatus),
      base::WhenSet("template_status", &R::TemplateStatus),
      base::Always("updated_at", &R::UpdatedAt),
  });
  return *record;
}

// Three pairs of code and message share one updated_at: the action's own, the bastion's and the
// targets'. The members of a pair are written independently, so a code can go out without its
// message.
const base::Record<JobStatusAction>& JobStatusAction::Describe() {
  using R = JobStatusAction;
  static const base::NoDestructor<base::Record<R>> record("JobStatusAction", {
      base::WhenSet("action_name", &R::ActionName),
      base::WhenSet("status_code", &R::StatusCode),
      base::WhenSet("status_message", &R::StatusMessage),
      base::WhenSet("bastion_status_code", &R::BastionStatusCode),
      base::WhenSet("bastion_status_message", &R::BastionStatusMessage),
      base::WhenSet("targets_status_code", &R::TargetsStatusCode),
      base::WhenSet("targets_status_message", &R::TargetsStatusMessage),
      base::Always("updated_at", &R::UpdatedAt),
  });
  return *record;
}

// Describes one item of the orbitra_resource_status list in `JobStatusSystem`. Its updated_at is
// written always, so an item with nothing else filled is still a non-empty object.
const base::Record<JobStatusOrbitraResources>& JobStatusOrbitraResources::Describe() {
  using R = JobStatusOrbitraResources;
  static const base::NoDestructor<base::Record<R>> record("JobStatusOrbitraResources", {
      base::WhenSet("status_code", &R::StatusCode),
      base::WhenSet("status_message", &R::StatusMessage),
      base::WhenSet("orbitra_resource_id", &R::OrbitraResourceId),
      base::Always("updated_at", &R::UpdatedAt),
  });
  return *record;
}

// The message stands before the code here, the other way round from the other status tables.
// Swapping the lines would change the encoded text, even though a JSON reader would see the same
// object.
const base::Record<JobStatusSystem>& JobStatusSystem::Describe() {
  using R = JobStatusSystem;
  static const base::NoDestructor<base::Record<R>> record("JobStatusSystem", {
      base::WhenSet("system_status_message", &R::SystemStatusMessage),
      base::WhenSet("system_status_code", &R::SystemStatusCode),
      base::WhenSet("orbitra_resource_status", &R::OrbitraResourceStatus),
      base::Always("updated_at", &R::UpdatedAt),
  });
  return *record;
}

// All three parts are written whatever the kind of job. A job that fills just `ActionJobStatus`
// still sends workspace_job_status and system_job_status, each with the year 1 updated_at, so the
// presence of a key says nothing about the kind of job.
const base::Record<JobStatus>& JobStatus::Describe() {
  using R = JobStatus;
  static const base::NoDestructor<base::Record<R>> record("JobStatus", {
      base::Always("workspace_job_status", &R::WorkspaceJobStatus),
      base::Always("action_job_status", &R::ActionJobStatus),
      base::Always("system_job_status", &R::SystemJobStatus),
  });
  return *record;
}

// The three variable lists are plain vectors, so an empty one leaves no key rather than [].
// Writing one of them always would also call for changing its member to `base::List`, which can
// tell null from empty.
const base::Record<JobDataTemplate>& JobDataTemplate::Describe() {
  using R = JobDataTemplate;
  static const base::NoDestructor<base::Record<R>> record("JobDataTemplate", {
      base::WhenSet("template_id", &R::TemplateId),
      base::WhenSet("template_name", &R::TemplateName),
      base::WhenSet("flow_index", &R::FlowIndex),
      base::WhenSet("inputs", &R::Inputs),
      base::WhenSet("outputs", &R::Outputs),
      base::WhenSet("settings", &R::Settings),
      base::Always("updated_at", &R::UpdatedAt),
  });
  return *record;
}

// flow_id and flow_name lie flat here, whereas `JobStatusWorkspace` nests them in flow_status.
// Each item of template_data brings its own inputs, outputs and settings; these are separate from
// the workspace's lists and nothing here merges them.
const base::Record<JobDataWorkspace>& JobDataWorkspace::Describe() {
  using R = JobDataWorkspace;
  static const base::NoDestructor<base::Record<R>> record("JobDataWorkspace", {
      base::WhenSet("workspace_name", &R::WorkspaceName),
      base::WhenSet("flow_id", &R::FlowId),
      base::WhenSet("flow_name", &R::FlowName),
      base::WhenSet("inputs", &R::Inputs),
      base::WhenSet("outputs", &R::Outputs),
      base::WhenSet("settings", &R::Settings),
      base::WhenSet("template_data", &R::TemplateData),
      base::Always("updated_at", &R::UpdatedAt),
  });
  return *record;
}

// inventory_record is written always, even when no inventory was filled in, and its content is
// laid down by `InventoryResourceRecord::Describe`. A change to that table therefore changes the
// JSON of jobs too.
const base::Record<JobDataAction>& JobDataAction::Describe() {
  using R = JobDataAction;
  static const base::NoDestructor<base::Record<R>> record("JobDataAction", {
      base::WhenSet("action_name", &R::ActionName),
      base::WhenSet("inputs", &R::Inputs),
      base::WhenSet("outputs", &R::Outputs),
      base::WhenSet("settings", &R::Settings),
      base::Always("updated_at", &R::UpdatedAt),
      base::Always("inventory_record", &R::InventoryRecord),
      base::WhenSet("materialized_inventory", &R::MaterializedInventory),
  });
  return *record;
}

// orbitra_resource_id is a list of texts here although the key is singular; the same key in
// `JobStatusOrbitraResources` holds one text. A reader that goes by the key alone would mistake
// one for the other.
const base::Record<JobDataSystem>& JobDataSystem::Describe() {
  using R = JobDataSystem;
  static const base::NoDestructor<base::Record<R>> record("JobDataSystem", {
      base::WhenSet("key_id", &R::KeyId),
      base::WhenSet("orbitra_resource_id", &R::OrbitraResourceId),
      base::Always("updated_at", &R::UpdatedAt),
  });
  return *record;
}

// An empty type is still written, as "job_type":"", while the job_type of `JobLogSummary` is left
// out when empty. As in `JobStatus`, the three parts all go out, so a key being there does not
// mean that its part was filled.
const base::Record<JobData>& JobData::Describe() {
  using R = JobData;
  static const base::NoDestructor<base::Record<R>> record("JobData", {
      base::Always("job_type", &R::JobType),
      base::Always("workspace_job_data", &R::WorkspaceJobData),
      base::Always("action_job_data", &R::ActionJobData),
      base::Always("system_job_data", &R::SystemJobData),
  });
  return *record;
}

// Nothing here is written always, so an error with no member set goes out as {} and still takes a
// place in log_errors.
const base::Record<JobLogSummaryLogErrors>& JobLogSummaryLogErrors::Describe() {
  using R = JobLogSummaryLogErrors;
  static const base::NoDestructor<base::Record<R>> record("JobLogSummaryLogErrors", {
      base::WhenSet("error_code", &R::ErrorCode),
      base::WhenSet("error_msg", &R::ErrorMsg),
      base::WhenSet("error_count", &R::ErrorCount),
  });
  return *record;
}

// inputs_count and outputs_count are texts beside two numeric file counts, which changes what
// counts as set: the text "0" is written, while a `ScannedFileCount` of 0 is the same as never set
// and is left out.
const base::Record<JobLogSummaryRepoDownloadJob>& JobLogSummaryRepoDownloadJob::Describe() {
  using R = JobLogSummaryRepoDownloadJob;
  static const base::NoDestructor<base::Record<R>> record("JobLogSummaryRepoDownloadJob", {
      base::WhenSet("scanned_file_count", &R::ScannedFileCount),
      base::WhenSet("quarantined_file_count", &R::QuarantinedFileCount),
      base::WhenSet("detected_filetype", &R::DetectedFiletype),
      base::WhenSet("inputs_count", &R::InputsCount),
      base::WhenSet("outputs_count", &R::OutputsCount),
  });
  return *record;
}

// Zero counts leave no key: with 2 added, 0 modified and 1 destroyed the object is
// {"resources_add":2,"resources_destroy":1}. Readers have to take a missing count as 0.
const base::Record<JobLogSummaryWorkspaceJob>& JobLogSummaryWorkspaceJob::Describe() {
  using R = JobLogSummaryWorkspaceJob;
  static const base::NoDestructor<base::Record<R>> record("JobLogSummaryWorkspaceJob", {
      base::WhenSet("resources_add", &R::ResourcesAdd),
      base::WhenSet("resources_modify", &R::ResourcesModify),
      base::WhenSet("resources_destroy", &R::ResourcesDestroy),
  });
  return *record;
}

// Has the same keys as the workspace table but is a type of its own, because `JobLogSummary` holds
// the two side by side. A key added to one does not appear in the other.
const base::Record<JobLogSummaryFlowJob>& JobLogSummaryFlowJob::Describe() {
  using R = JobLogSummaryFlowJob;
  static const base::NoDestructor<base::Record<R>> record("JobLogSummaryFlowJob", {
      base::WhenSet("resources_add", &R::ResourcesAdd),
      base::WhenSet("resources_modify", &R::ResourcesModify),
      base::WhenSet("resources_destroy", &R::ResourcesDestroy),
  });
  return *record;
}

// target is a list, while the five counts beside it are single numbers, so the counts cannot be
// split by target when the list has more than one entry.
const base::Record<JobLogSummaryActionJobRecap>& JobLogSummaryActionJobRecap::Describe() {
  using R = JobLogSummaryActionJobRecap;
  static const base::NoDestructor<base::Record<R>> record("JobLogSummaryActionJobRecap", {
      base::WhenSet("target", &R::Target),
      base::WhenSet("ok", &R::Ok),
      base::WhenSet("changed", &R::Changed),
      base::WhenSet("failed", &R::Failed),
      base::WhenSet("skipped", &R::Skipped),
      base::WhenSet("unreachable", &R::Unreachable),
  });
  return *record;
}

// recap is a record and is written always, so a job with nothing counted still gives {"recap":{}}
// and not {}.
const base::Record<JobLogSummaryActionJob>& JobLogSummaryActionJob::Describe() {
  using R = JobLogSummaryActionJob;
  static const base::NoDestructor<base::Record<R>> record("JobLogSummaryActionJob", {
      base::WhenSet("target_count", &R::TargetCount),
      base::WhenSet("task_count", &R::TaskCount),
      base::WhenSet("play_count", &R::PlayCount),
      base::Always("recap", &R::Recap),
  });
  return *record;
}

// The three counts are carried as received; nothing here checks that the passed and failed
// capsules agree with target_count.
const base::Record<JobLogSummaryControlsJob>& JobLogSummaryControlsJob::Describe() {
  using R = JobLogSummaryControlsJob;
  static const base::NoDestructor<base::Record<R>> record("JobLogSummaryControlsJob", {
      base::WhenSet("target_count", &R::TargetCount),
      base::WhenSet("capsule_pass_count", &R::CapsulePassCount),
      base::WhenSet("capsule_failed_count", &R::CapsuleFailedCount),
  });
  return *record;
}

const base::Record<JobLogSummaryCapsuleJob>& JobLogSummaryCapsuleJob::Describe() {
  using R = JobLogSummaryCapsuleJob;
  static const base::NoDestructor<base::Record<R>> record("JobLogSummaryCapsuleJob", {
      base::WhenSet("target_count", &R::TargetCount),
  });
  return *record;
}

// success and failed are counts, not flags: both members are floats, and a job with no failures
// simply lacks the failed key.
const base::Record<JobLogSummarySystemJob>& JobLogSummarySystemJob::Describe() {
  using R = JobLogSummarySystemJob;
  static const base::NoDestructor<base::Record<R>> record("JobLogSummarySystemJob", {
      base::WhenSet("target_count", &R::TargetCount),
      base::WhenSet("success", &R::Success),
      base::WhenSet("failed", &R::Failed),
  });
  return *record;
}

// The seven parts from repo_download_job to system_job are written always, so a part the job did
// not use appears as an empty object, or as {"recap":{}} for action_job. The two log times are
// also always there and show the year 1 when never set. A reader has to look inside a part to
// learn whether it was used.
const base::Record<JobLogSummary>& JobLogSummary::Describe() {
  using R = JobLogSummary;
  static const base::NoDestructor<base::Record<R>> record("JobLogSummary", {
      base::WhenSet("job_id", &R::JobId),
      base::WhenSet("job_type", &R::JobType),
      base::Always("log_start_at", &R::LogStartAt),
      base::Always("log_analyzed_till", &R::LogAnalyzedTill),
      base::WhenSet("elapsed_time", &R::ElapsedTime),
      base::WhenSet("log_errors", &R::LogErrors),
      base::Always("repo_download_job", &R::RepoDownloadJob),
      base::Always("workspace_job", &R::WorkspaceJob),
      base::Always("flow_job", &R::FlowJob),
      base::Always("action_job", &R::ActionJob),
      base::Always("controls_job", &R::ControlsJob),
      base::Always("capsule_job", &R::CapsuleJob),
      base::Always("system_job", &R::SystemJob),
  });
  return *record;
}

// The four times are written always, so a job that has not ended still carries end_at, with the
// year 1 value; test for that value and not for the key. status, data, bastion and log_summary are
// written always too, and each brings in the table of its own record, so a change to one of those
// tables shows up in the JSON of a whole job.
const base::Record<Job>& Job::Describe() {
  using R = Job;
  static const base::NoDestructor<base::Record<R>> record("Job", {
      base::WhenSet("command_object", &R::CommandObject),
      base::WhenSet("command_object_id", &R::CommandObjectId),
      base::WhenSet("command_name", &R::CommandName),
      base::WhenSet("command_parameter", &R::CommandParameter),
      base::WhenSet("command_options", &R::CommandOptions),
      base::WhenSet("inputs", &R::Inputs),
      base::WhenSet("settings", &R::Settings),
      base::WhenSet("tags", &R::Tags),
      base::WhenSet("id", &R::Id),
      base::WhenSet("name", &R::Name),
      base::WhenSet("description", &R::Description),
      base::WhenSet("location", &R::Location),
      base::WhenSet("resource_group", &R::ResourceGroup),
      base::Always("submitted_at", &R::SubmittedAt),
      base::WhenSet("submitted_by", &R::SubmittedBy),
      base::Always("start_at", &R::StartAt),
      base::Always("end_at", &R::EndAt),
      base::WhenSet("duration", &R::Duration),
      base::Always("status", &R::Status),
      base::Always("data", &R::Data),
      base::Always("bastion", &R::Bastion),
      base::Always("log_summary", &R::LogSummary),
      base::WhenSet("log_store_url", &R::LogStoreUrl),
      base::WhenSet("state_store_url", &R::StateStoreUrl),
      base::WhenSet("results_url", &R::ResultsUrl),
      base::Always("updated_at", &R::UpdatedAt),
  });
  return *record;
}

// Leaves out the parameter, options, variables, data, bastion and store addresses of `Job`. The
// order differs as well: id comes first, and duration precedes start_at instead of following
// end_at. The shared keys are declared in both tables, so a renamed key has to be changed twice.
const base::Record<JobLite>& JobLite::Describe() {
  using R = JobLite;
  static const base::NoDestructor<base::Record<R>> record("JobLite", {
      base::WhenSet("id", &R::Id),
      base::WhenSet("name", &R::Name),
      base::WhenSet("description", &R::Description),
      base::WhenSet("command_object", &R::CommandObject),
      base::WhenSet("command_object_id", &R::CommandObjectId),
      base::WhenSet("command_name", &R::CommandName),
      base::WhenSet("tags", &R::Tags),
      base::WhenSet("location", &R::Location),
      base::WhenSet("resource_group", &R::ResourceGroup),
      base::Always("submitted_at", &R::SubmittedAt),
      base::WhenSet("submitted_by", &R::SubmittedBy),
      base::WhenSet("duration", &R::Duration),
      base::Always("start_at", &R::StartAt),
      base::Always("end_at", &R::EndAt),
      base::Always("status", &R::Status),
      base::Always("log_summary", &R::LogSummary),
      base::Always("updated_at", &R::UpdatedAt),
  });
  return *record;
}

// limit and offset are written even at 0, so a first page shows "offset":0, while total_count and
// jobs appear only when set. A list left at its defaults is {"limit":0,"offset":0}. The items pass
// through as they are, so nothing here checks that they fit `JobLite` or `JobID`.
const base::Record<JobList>& JobList::Describe() {
  using R = JobList;
  static const base::NoDestructor<base::Record<R>> record("JobList", {
      base::WhenSet("total_count", &R::TotalCount),
      base::Always("limit", &R::Limit),
      base::Always("offset", &R::Offset),
      base::WhenSet("jobs", &R::Jobs),
  });
  return *record;
}

// Shares the id key with `JobLite`, so both forms of a list item give their id under the same
// name; version exists only in this one.
const base::Record<JobID>& JobID::Describe() {
  using R = JobID;
  static const base::NoDestructor<base::Record<R>> record("JobID", {
      base::WhenSet("version", &R::Version),
      base::WhenSet("id", &R::Id),
  });
  return *record;
}

// clang-format on
}  // namespace orbitra
