/*
 * Job data is held in three parallel groups, for status, data and log summary, each with separate
 * members for workspace, action and system jobs. `Job` gathers all three by value, and `JobLite`
 * takes just the status and the log summary. A listing starts from `ListJobReqPayload` and comes
 * back as a `JobList`, whose items are decoded later into one of two shapes. Variables,
 * inventories and the bastion reuse records from payloads_action.h, so a change there reaches jobs
 * as well.
 */
#pragma once
// Records of the service's v2 API for jobs, and the client's argument record of job listings.
// The log-summary counts are 32-bit floating-point numbers on the wire.
#include <cstdint>
#include <string>
#include <vector>

#include "orbitra/payloads_action.h"
#include "orbitra/payloads_common.h"

namespace orbitra {

// The argument of `ListOrbitraJobs`; it has no JSON form.
struct ListJobReqPayload {
  // The default is -1 because 0 is itself a value that is sent: an `Offset` of 0 goes into the
  // request, an `Offset` of -1 stays out of it.
  int64_t Limit = -1;        // sent only when 0 or more
  int64_t Offset = -1;       // sent only when 0 or more
  std::string ResourceType;  // "resource", always sent
  std::string ResourceID;    // "action_id", always sent
  // This choice decides the shape of the items that come back, so the code that decodes
  // `JobList::Jobs` has to go by the same value: `JobID` for "ids", `JobLite` otherwise.
  std::string Profile;       // "ids" asks for id-only items
  bool IsAll = false;        // "list=all"
};

// ---- status ----

struct JobStatusFlow {
  std::string FlowId;
  std::string FlowName;
  std::string StatusCode;
  std::string StatusMessage;
  Time UpdatedAt;
  static const base::Record<JobStatusFlow>& Describe();
};

struct JobStatusTemplate {
  std::string TemplateId;
  std::string TemplateName;
  int32_t FlowIndex = 0;
  std::string StatusCode;
  std::string StatusMessage;
  Time UpdatedAt;
  static const base::Record<JobStatusTemplate>& Describe();
};

struct JobStatusWorkspace {
  std::string WorkspaceName;
  std::string StatusCode;
  std::string StatusMessage;
  // Held by value, so it exists even for a workspace that is in no flow; its texts are then empty.
  JobStatusFlow FlowStatus;
  std::vector<JobStatusTemplate> TemplateStatus;
  Time UpdatedAt;
  static const base::Record<JobStatusWorkspace>& Describe();
};

struct JobStatusAction {
  std::string ActionName;
  std::string StatusCode;
  std::string StatusMessage;
  std::string BastionStatusCode;
  std::string BastionStatusMessage;
  std::string TargetsStatusCode;
  std::string TargetsStatusMessage;
  Time UpdatedAt;
  static const base::Record<JobStatusAction>& Describe();
};

struct JobStatusOrbitraResources {
  std::string StatusCode;
  std::string StatusMessage;
  // One id for one status entry, while the member of the same name in `JobDataSystem` is a list.
  std::string OrbitraResourceId;
  Time UpdatedAt;
  static const base::Record<JobStatusOrbitraResources>& Describe();
};

struct JobStatusSystem {
  std::string SystemStatusMessage;
  std::string SystemStatusCode;
  std::vector<JobStatusOrbitraResources> OrbitraResourceStatus;
  Time UpdatedAt;
  static const base::Record<JobStatusSystem>& Describe();
};

// No member says which of the three parts applies; the job type is kept in `JobData` and
// `JobLogSummary`, not here.
struct JobStatus {
  JobStatusWorkspace WorkspaceJobStatus;
  JobStatusAction ActionJobStatus;
  JobStatusSystem SystemJobStatus;
  static const base::Record<JobStatus>& Describe();
};

// ---- data ----

struct JobDataTemplate {
  std::string TemplateId;
  std::string TemplateName;
  int32_t FlowIndex = 0;
  std::vector<VariableData> Inputs;
  std::vector<VariableData> Outputs;
  std::vector<VariableData> Settings;
  Time UpdatedAt;
  static const base::Record<JobDataTemplate>& Describe();
};

struct JobDataWorkspace {
  std::string WorkspaceName;
  std::string FlowId;
  std::string FlowName;
  std::vector<VariableData> Inputs;
  std::vector<VariableData> Outputs;
  std::vector<VariableData> Settings;
  // One entry for each template, with variable lists of its own beside those of the workspace
  // above.
  std::vector<JobDataTemplate> TemplateData;
  Time UpdatedAt;
  static const base::Record<JobDataWorkspace>& Describe();
};

struct JobDataAction {
  std::string ActionName;
  std::vector<VariableData> Inputs;
  std::vector<VariableData> Outputs;
  std::vector<VariableData> Settings;
  Time UpdatedAt;
  InventoryResourceRecord InventoryRecord;
  std::string MaterializedInventory;
  static const base::Record<JobDataAction>& Describe();
};

struct JobDataSystem {
  std::string KeyId;
  // A list in spite of the singular name, which follows the JSON key.
  std::vector<std::string> OrbitraResourceId;
  Time UpdatedAt;
  static const base::Record<JobDataSystem>& Describe();
};

struct JobData {
  std::string JobType;  // written even when empty
  JobDataWorkspace WorkspaceJobData;
  JobDataAction ActionJobData;
  JobDataSystem SystemJobData;
  static const base::Record<JobData>& Describe();
};

// ---- log summary ----

struct JobLogSummaryLogErrors {
  std::string ErrorCode;
  std::string ErrorMsg;
  // A float holds whole numbers exactly only up to 16777216; a count of 16777217 would be stored
  // as 16777216. The same limit holds for the other float counts below, so they should not be
  // compared or added up as if they were integers.
  float ErrorCount = 0;
  static const base::Record<JobLogSummaryLogErrors>& Describe();
};

struct JobLogSummaryRepoDownloadJob {
  float ScannedFileCount = 0;
  float QuarantinedFileCount = 0;
  std::string DetectedFiletype;
  // This and `OutputsCount` are texts, unlike the file counts above, and need converting before
  // any arithmetic.
  std::string InputsCount;
  std::string OutputsCount;
  static const base::Record<JobLogSummaryRepoDownloadJob>& Describe();
};

struct JobLogSummaryWorkspaceJob {
  float ResourcesAdd = 0;
  float ResourcesModify = 0;
  float ResourcesDestroy = 0;
  static const base::Record<JobLogSummaryWorkspaceJob>& Describe();
};

struct JobLogSummaryFlowJob {
  float ResourcesAdd = 0;
  float ResourcesModify = 0;
  float ResourcesDestroy = 0;
  static const base::Record<JobLogSummaryFlowJob>& Describe();
};

struct JobLogSummaryActionJobRecap {
  // May name several targets, while the counts below are one set for the whole record.
  std::vector<std::string> Target;
  float Ok = 0;
  float Changed = 0;
  float Failed = 0;
  float Skipped = 0;
  float Unreachable = 0;
  static const base::Record<JobLogSummaryActionJobRecap>& Describe();
};

struct JobLogSummaryActionJob {
  float TargetCount = 0;
  float TaskCount = 0;
  float PlayCount = 0;
  JobLogSummaryActionJobRecap Recap;
  static const base::Record<JobLogSummaryActionJob>& Describe();
};

struct JobLogSummaryControlsJob {
  float TargetCount = 0;
  float CapsulePassCount = 0;
  float CapsuleFailedCount = 0;
  static const base::Record<JobLogSummaryControlsJob>& Describe();
};

struct JobLogSummaryCapsuleJob {
  float TargetCount = 0;
  static const base::Record<JobLogSummaryCapsuleJob>& Describe();
};

struct JobLogSummarySystemJob {
  float TargetCount = 0;
  float Success = 0;
  float Failed = 0;
  static const base::Record<JobLogSummarySystemJob>& Describe();
};

// The parts are plain members, not optional ones, so C++ code cannot ask whether a part was
// present in the JSON; it can only see that its counts are 0.
struct JobLogSummary {
  std::string JobId;
  std::string JobType;
  Time LogStartAt;
  Time LogAnalyzedTill;
  float ElapsedTime = 0;
  std::vector<JobLogSummaryLogErrors> LogErrors;
  JobLogSummaryRepoDownloadJob RepoDownloadJob;
  JobLogSummaryWorkspaceJob WorkspaceJob;
  JobLogSummaryFlowJob FlowJob;
  JobLogSummaryActionJob ActionJob;
  JobLogSummaryControlsJob ControlsJob;
  JobLogSummaryCapsuleJob CapsuleJob;
  JobLogSummarySystemJob SystemJob;
  static const base::Record<JobLogSummary>& Describe();
};

// ---- jobs ----

struct Job {
  std::string CommandObject;
  std::string CommandObjectId;
  std::string CommandName;
  std::string CommandParameter;
  // A list of separate options, while `CommandParameter` is a single text.
  std::vector<std::string> CommandOptions;
  std::vector<VariableData> Inputs;
  std::vector<VariableData> Settings;
  std::vector<std::string> Tags;
  std::string Id;
  std::string Name;
  std::string Description;
  std::string Location;
  std::string ResourceGroup;
  Time SubmittedAt;
  std::string SubmittedBy;
  Time StartAt;
  Time EndAt;
  // Text and not a number, so it cannot be compared with `JobLogSummary::ElapsedTime` without
  // parsing it.
  std::string Duration;
  JobStatus Status;
  JobData Data;
  BastionResourceDefinition Bastion;
  orbitra::JobLogSummary LogSummary;
  std::string LogStoreUrl;
  std::string StateStoreUrl;
  std::string ResultsUrl;
  Time UpdatedAt;
  static const base::Record<Job>& Describe();
};

// Has no `Data`, so the job type is available only through `LogSummary.JobType`, which may be
// empty. Code that needs variables or inventory details has to work from a full `Job`.
struct JobLite {
  std::string Id;
  std::string Name;
  std::string Description;
  std::string CommandObject;
  std::string CommandObjectId;
  std::string CommandName;
  std::vector<std::string> Tags;
  std::string Location;
  std::string ResourceGroup;
  Time SubmittedAt;
  std::string SubmittedBy;
  std::string Duration;
  Time StartAt;
  Time EndAt;
  JobStatus Status;
  orbitra::JobLogSummary LogSummary;
  Time UpdatedAt;
  static const base::Record<JobLite>& Describe();
};

// The items stay generic JSON: the printers turn each into `JobLite` or `JobID`.
struct JobList {
  // These three start at 0, not at the -1 of `ListJobReqPayload`, because here they describe a
  // page that was received and are not optional request arguments.
  int64_t TotalCount = 0;
  int64_t Limit = 0;
  int64_t Offset = 0;
  std::vector<base::Json> Jobs;
  static const base::Record<JobList>& Describe();
};

struct JobID {
  std::string Version;
  std::string Id;
  static const base::Record<JobID>& Describe();
};

}  // namespace orbitra
