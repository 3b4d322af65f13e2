// The member declarations of the job payload records: key, member, and whether it is
// written always or only when set, in the order the service writes them.
#include "orbitra/payloads_job.h"

namespace orbitra {

const base::Record<JobStatusFlow>& JobStatusFlow::Describe() {
  static const base::Record<JobStatusFlow> record("JobStatusFlow", {
      base::WhenSet("flow_id", &JobStatusFlow::FlowId),
      base::WhenSet("flow_name", &JobStatusFlow::FlowName),
      base::WhenSet("status_code", &JobStatusFlow::StatusCode),
      base::WhenSet("status_message", &JobStatusFlow::StatusMessage),
      base::Always("updated_at", &JobStatusFlow::UpdatedAt),
  });
  return record;
}

const base::Record<JobStatusTemplate>& JobStatusTemplate::Describe() {
  static const base::Record<JobStatusTemplate> record("JobStatusTemplate", {
      base::WhenSet("template_id", &JobStatusTemplate::TemplateId),
      base::WhenSet("template_name", &JobStatusTemplate::TemplateName),
      base::WhenSet("flow_index", &JobStatusTemplate::FlowIndex),
      base::WhenSet("status_code", &JobStatusTemplate::StatusCode),
      base::WhenSet("status_message", &JobStatusTemplate::StatusMessage),
      base::Always("updated_at", &JobStatusTemplate::UpdatedAt),
  });
  return record;
}

const base::Record<JobStatusWorkspace>& JobStatusWorkspace::Describe() {
  static const base::Record<JobStatusWorkspace> record("JobStatusWorkspace", {
      base::WhenSet("workspace_name", &JobStatusWorkspace::WorkspaceName),
      base::WhenSet("status_code", &JobStatusWorkspace::StatusCode),
      base::WhenSet("status_message", &JobStatusWorkspace::StatusMessage),
      base::Always("flow_status", &JobStatusWorkspace::FlowStatus),
      base::WhenSet("template_status", &JobStatusWorkspace::TemplateStatus),
      base::Always("updated_at", &JobStatusWorkspace::UpdatedAt),
  });
  return record;
}

const base::Record<JobStatusAction>& JobStatusAction::Describe() {
  static const base::Record<JobStatusAction> record("JobStatusAction", {
      base::WhenSet("action_name", &JobStatusAction::ActionName),
      base::WhenSet("status_code", &JobStatusAction::StatusCode),
      base::WhenSet("status_message", &JobStatusAction::StatusMessage),
      base::WhenSet("bastion_status_code", &JobStatusAction::BastionStatusCode),
      base::WhenSet("bastion_status_message", &JobStatusAction::BastionStatusMessage),
      base::WhenSet("targets_status_code", &JobStatusAction::TargetsStatusCode),
      base::WhenSet("targets_status_message", &JobStatusAction::TargetsStatusMessage),
      base::Always("updated_at", &JobStatusAction::UpdatedAt),
  });
  return record;
}

const base::Record<JobStatusOrbitraResources>& JobStatusOrbitraResources::Describe() {
  static const base::Record<JobStatusOrbitraResources> record("JobStatusOrbitraResources", {
      base::WhenSet("status_code", &JobStatusOrbitraResources::StatusCode),
      base::WhenSet("status_message", &JobStatusOrbitraResources::StatusMessage),
      base::WhenSet("orbitra_resource_id", &JobStatusOrbitraResources::OrbitraResourceId),
      base::Always("updated_at", &JobStatusOrbitraResources::UpdatedAt),
  });
  return record;
}

const base::Record<JobStatusSystem>& JobStatusSystem::Describe() {
  static const base::Record<JobStatusSystem> record("JobStatusSystem", {
      base::WhenSet("system_status_message", &JobStatusSystem::SystemStatusMessage),
      base::WhenSet("system_status_code", &JobStatusSystem::SystemStatusCode),
      base::WhenSet("orbitra_resource_status", &JobStatusSystem::OrbitraResourceStatus),
      base::Always("updated_at", &JobStatusSystem::UpdatedAt),
  });
  return record;
}

const base::Record<JobStatus>& JobStatus::Describe() {
  static const base::Record<JobStatus> record("JobStatus", {
      base::Always("workspace_job_status", &JobStatus::WorkspaceJobStatus),
      base::Always("action_job_status", &JobStatus::ActionJobStatus),
      base::Always("system_job_status", &JobStatus::SystemJobStatus),
  });
  return record;
}

const base::Record<JobDataTemplate>& JobDataTemplate::Describe() {
  static const base::Record<JobDataTemplate> record("JobDataTemplate", {
      base::WhenSet("template_id", &JobDataTemplate::TemplateId),
      base::WhenSet("template_name", &JobDataTemplate::TemplateName),
      base::WhenSet("flow_index", &JobDataTemplate::FlowIndex),
      base::WhenSet("inputs", &JobDataTemplate::Inputs),
      base::WhenSet("outputs", &JobDataTemplate::Outputs),
      base::WhenSet("settings", &JobDataTemplate::Settings),
      base::Always("updated_at", &JobDataTemplate::UpdatedAt),
  });
  return record;
}

const base::Record<JobDataWorkspace>& JobDataWorkspace::Describe() {
  static const base::Record<JobDataWorkspace> record("JobDataWorkspace", {
      base::WhenSet("workspace_name", &JobDataWorkspace::WorkspaceName),
      base::WhenSet("flow_id", &JobDataWorkspace::FlowId),
      base::WhenSet("flow_name", &JobDataWorkspace::FlowName),
      base::WhenSet("inputs", &JobDataWorkspace::Inputs),
      base::WhenSet("outputs", &JobDataWorkspace::Outputs),
      base::WhenSet("settings", &JobDataWorkspace::Settings),
      base::WhenSet("template_data", &JobDataWorkspace::TemplateData),
      base::Always("updated_at", &JobDataWorkspace::UpdatedAt),
  });
  return record;
}

const base::Record<JobDataAction>& JobDataAction::Describe() {
  static const base::Record<JobDataAction> record("JobDataAction", {
      base::WhenSet("action_name", &JobDataAction::ActionName),
      base::WhenSet("inputs", &JobDataAction::Inputs),
      base::WhenSet("outputs", &JobDataAction::Outputs),
      base::WhenSet("settings", &JobDataAction::Settings),
      base::Always("updated_at", &JobDataAction::UpdatedAt),
      base::Always("inventory_record", &JobDataAction::InventoryRecord),
      base::WhenSet("materialized_inventory", &JobDataAction::MaterializedInventory),
  });
  return record;
}

const base::Record<JobDataSystem>& JobDataSystem::Describe() {
  static const base::Record<JobDataSystem> record("JobDataSystem", {
      base::WhenSet("key_id", &JobDataSystem::KeyId),
      base::WhenSet("orbitra_resource_id", &JobDataSystem::OrbitraResourceId),
      base::Always("updated_at", &JobDataSystem::UpdatedAt),
  });
  return record;
}

const base::Record<JobData>& JobData::Describe() {
  static const base::Record<JobData> record("JobData", {
      base::Always("job_type", &JobData::JobType),
      base::Always("workspace_job_data", &JobData::WorkspaceJobData),
      base::Always("action_job_data", &JobData::ActionJobData),
      base::Always("system_job_data", &JobData::SystemJobData),
  });
  return record;
}

const base::Record<JobLogSummaryLogErrors>& JobLogSummaryLogErrors::Describe() {
  static const base::Record<JobLogSummaryLogErrors> record("JobLogSummaryLogErrors", {
      base::WhenSet("error_code", &JobLogSummaryLogErrors::ErrorCode),
      base::WhenSet("error_msg", &JobLogSummaryLogErrors::ErrorMsg),
      base::WhenSet("error_count", &JobLogSummaryLogErrors::ErrorCount),
  });
  return record;
}

const base::Record<JobLogSummaryRepoDownloadJob>& JobLogSummaryRepoDownloadJob::Describe() {
  static const base::Record<JobLogSummaryRepoDownloadJob> record("JobLogSummaryRepoDownloadJob", {
      base::WhenSet("scanned_file_count", &JobLogSummaryRepoDownloadJob::ScannedFileCount),
      base::WhenSet("quarantined_file_count", &JobLogSummaryRepoDownloadJob::QuarantinedFileCount),
      base::WhenSet("detected_filetype", &JobLogSummaryRepoDownloadJob::DetectedFiletype),
      base::WhenSet("inputs_count", &JobLogSummaryRepoDownloadJob::InputsCount),
      base::WhenSet("outputs_count", &JobLogSummaryRepoDownloadJob::OutputsCount),
  });
  return record;
}

const base::Record<JobLogSummaryWorkspaceJob>& JobLogSummaryWorkspaceJob::Describe() {
  static const base::Record<JobLogSummaryWorkspaceJob> record("JobLogSummaryWorkspaceJob", {
      base::WhenSet("resources_add", &JobLogSummaryWorkspaceJob::ResourcesAdd),
      base::WhenSet("resources_modify", &JobLogSummaryWorkspaceJob::ResourcesModify),
      base::WhenSet("resources_destroy", &JobLogSummaryWorkspaceJob::ResourcesDestroy),
  });
  return record;
}

const base::Record<JobLogSummaryFlowJob>& JobLogSummaryFlowJob::Describe() {
  static const base::Record<JobLogSummaryFlowJob> record("JobLogSummaryFlowJob", {
      base::WhenSet("resources_add", &JobLogSummaryFlowJob::ResourcesAdd),
      base::WhenSet("resources_modify", &JobLogSummaryFlowJob::ResourcesModify),
      base::WhenSet("resources_destroy", &JobLogSummaryFlowJob::ResourcesDestroy),
  });
  return record;
}

const base::Record<JobLogSummaryActionJobRecap>& JobLogSummaryActionJobRecap::Describe() {
  static const base::Record<JobLogSummaryActionJobRecap> record("JobLogSummaryActionJobRecap", {
      base::WhenSet("target", &JobLogSummaryActionJobRecap::Target),
      base::WhenSet("ok", &JobLogSummaryActionJobRecap::Ok),
      base::WhenSet("changed", &JobLogSummaryActionJobRecap::Changed),
      base::WhenSet("failed", &JobLogSummaryActionJobRecap::Failed),
      base::WhenSet("skipped", &JobLogSummaryActionJobRecap::Skipped),
      base::WhenSet("unreachable", &JobLogSummaryActionJobRecap::Unreachable),
  });
  return record;
}

const base::Record<JobLogSummaryActionJob>& JobLogSummaryActionJob::Describe() {
  static const base::Record<JobLogSummaryActionJob> record("JobLogSummaryActionJob", {
      base::WhenSet("target_count", &JobLogSummaryActionJob::TargetCount),
      base::WhenSet("task_count", &JobLogSummaryActionJob::TaskCount),
      base::WhenSet("play_count", &JobLogSummaryActionJob::PlayCount),
      base::Always("recap", &JobLogSummaryActionJob::Recap),
  });
  return record;
}

const base::Record<JobLogSummaryControlsJob>& JobLogSummaryControlsJob::Describe() {
  static const base::Record<JobLogSummaryControlsJob> record("JobLogSummaryControlsJob", {
      base::WhenSet("target_count", &JobLogSummaryControlsJob::TargetCount),
      base::WhenSet("capsule_pass_count", &JobLogSummaryControlsJob::CapsulePassCount),
      base::WhenSet("capsule_failed_count", &JobLogSummaryControlsJob::CapsuleFailedCount),
  });
  return record;
}

const base::Record<JobLogSummaryCapsuleJob>& JobLogSummaryCapsuleJob::Describe() {
  static const base::Record<JobLogSummaryCapsuleJob> record("JobLogSummaryCapsuleJob", {
      base::WhenSet("target_count", &JobLogSummaryCapsuleJob::TargetCount),
  });
  return record;
}

const base::Record<JobLogSummarySystemJob>& JobLogSummarySystemJob::Describe() {
  static const base::Record<JobLogSummarySystemJob> record("JobLogSummarySystemJob", {
      base::WhenSet("target_count", &JobLogSummarySystemJob::TargetCount),
      base::WhenSet("success", &JobLogSummarySystemJob::Success),
      base::WhenSet("failed", &JobLogSummarySystemJob::Failed),
  });
  return record;
}

const base::Record<JobLogSummary>& JobLogSummary::Describe() {
  static const base::Record<JobLogSummary> record("JobLogSummary", {
      base::WhenSet("job_id", &JobLogSummary::JobId),
      base::WhenSet("job_type", &JobLogSummary::JobType),
      base::Always("log_start_at", &JobLogSummary::LogStartAt),
      base::Always("log_analyzed_till", &JobLogSummary::LogAnalyzedTill),
      base::WhenSet("elapsed_time", &JobLogSummary::ElapsedTime),
      base::WhenSet("log_errors", &JobLogSummary::LogErrors),
      base::Always("repo_download_job", &JobLogSummary::RepoDownloadJob),
      base::Always("workspace_job", &JobLogSummary::WorkspaceJob),
      base::Always("flow_job", &JobLogSummary::FlowJob),
      base::Always("action_job", &JobLogSummary::ActionJob),
      base::Always("controls_job", &JobLogSummary::ControlsJob),
      base::Always("capsule_job", &JobLogSummary::CapsuleJob),
      base::Always("system_job", &JobLogSummary::SystemJob),
  });
  return record;
}

const base::Record<Job>& Job::Describe() {
  static const base::Record<Job> record("Job", {
      base::WhenSet("command_object", &Job::CommandObject),
      base::WhenSet("command_object_id", &Job::CommandObjectId),
      base::WhenSet("command_name", &Job::CommandName),
      base::WhenSet("command_parameter", &Job::CommandParameter),
      base::WhenSet("command_options", &Job::CommandOptions),
      base::WhenSet("inputs", &Job::Inputs),
      base::WhenSet("settings", &Job::Settings),
      base::WhenSet("tags", &Job::Tags),
      base::WhenSet("id", &Job::Id),
      base::WhenSet("name", &Job::Name),
      base::WhenSet("description", &Job::Description),
      base::WhenSet("location", &Job::Location),
      base::WhenSet("resource_group", &Job::ResourceGroup),
      base::Always("submitted_at", &Job::SubmittedAt),
      base::WhenSet("submitted_by", &Job::SubmittedBy),
      base::Always("start_at", &Job::StartAt),
      base::Always("end_at", &Job::EndAt),
      base::WhenSet("duration", &Job::Duration),
      base::Always("status", &Job::Status),
      base::Always("data", &Job::Data),
      base::Always("bastion", &Job::Bastion),
      base::Always("log_summary", &Job::LogSummary),
      base::WhenSet("log_store_url", &Job::LogStoreUrl),
      base::WhenSet("state_store_url", &Job::StateStoreUrl),
      base::WhenSet("results_url", &Job::ResultsUrl),
      base::Always("updated_at", &Job::UpdatedAt),
  });
  return record;
}

const base::Record<JobLite>& JobLite::Describe() {
  static const base::Record<JobLite> record("JobLite", {
      base::WhenSet("id", &JobLite::Id),
      base::WhenSet("name", &JobLite::Name),
      base::WhenSet("description", &JobLite::Description),
      base::WhenSet("command_object", &JobLite::CommandObject),
      base::WhenSet("command_object_id", &JobLite::CommandObjectId),
      base::WhenSet("command_name", &JobLite::CommandName),
      base::WhenSet("tags", &JobLite::Tags),
      base::WhenSet("location", &JobLite::Location),
      base::WhenSet("resource_group", &JobLite::ResourceGroup),
      base::Always("submitted_at", &JobLite::SubmittedAt),
      base::WhenSet("submitted_by", &JobLite::SubmittedBy),
      base::WhenSet("duration", &JobLite::Duration),
      base::Always("start_at", &JobLite::StartAt),
      base::Always("end_at", &JobLite::EndAt),
      base::Always("status", &JobLite::Status),
      base::Always("log_summary", &JobLite::LogSummary),
      base::Always("updated_at", &JobLite::UpdatedAt),
  });
  return record;
}

const base::Record<JobList>& JobList::Describe() {
  static const base::Record<JobList> record("JobList", {
      base::WhenSet("total_count", &JobList::TotalCount),
      base::Always("limit", &JobList::Limit),
      base::Always("offset", &JobList::Offset),
      base::WhenSet("jobs", &JobList::Jobs),
  });
  return record;
}

const base::Record<JobID>& JobID::Describe() {
  static const base::Record<JobID> record("JobID", {
      base::WhenSet("version", &JobID::Version),
      base::WhenSet("id", &JobID::Id),
  });
  return record;
}


}  // namespace orbitra
