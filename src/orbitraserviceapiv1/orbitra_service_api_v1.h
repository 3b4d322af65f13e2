#pragma once
// The typed client of the service's REST API: one service object over a base service of the
// request core, its operations, their options records and the builders of those records.
// Construction sends nothing; each operation sends exactly one request.
#include <memory>
#include <string>

#include "base/errors/result.h"
#include "core/authenticator.h"
#include "core/base_service.h"
#include "orbitraserviceapiv1/action_models.h"
#include "orbitraserviceapiv1/action_operations.h"
#include "orbitraserviceapiv1/activities.h"
#include "orbitraserviceapiv1/deletion_jobs.h"
#include "orbitraserviceapiv1/job_models.h"
#include "orbitraserviceapiv1/job_operations.h"
#include "orbitraserviceapiv1/kms_models.h"
#include "orbitraserviceapiv1/operation.h"
#include "orbitraserviceapiv1/options.h"
#include "orbitraserviceapiv1/service_info.h"
#include "orbitraserviceapiv1/shared_datasets.h"
#include "orbitraserviceapiv1/template_operations.h"
#include "orbitraserviceapiv1/workspace_logs.h"
#include "orbitraserviceapiv1/workspace_operations.h"

namespace orbitraserviceapiv1 {

// Deployment value: the address of a development deployment of the service, used when the
// options give no URL.
inline constexpr char kDefaultServiceURL[] = "https://orbitra.dev.cloud.example";

struct OrbitraServiceApiV1Options {
  std::string ServiceName;  // never read
  std::string URL;          // "" keeps the default service URL
  std::shared_ptr<core::Authenticator> Authenticator;
  // The run's proxies and the limits on a peer.
  platform::TransportSettings Transport;
};

// clang-format off
#define ORBITRA_GET_KMS_SETTINGS_OPTIONS(FIELD) \
  FIELD(Location, Text, kRequired, kQuery, "location")
#define ORBITRA_REPLACE_KMS_SETTINGS_OPTIONS(FIELD)                   \
  FIELD(Location, Text, kOptional, kBody, "location")                  \
  FIELD(EncryptionScheme, Text, kOptional, kBody, "encryption_scheme") \
  FIELD(ResourceGroup, Text, kOptional, kBody, "resource_group")       \
  FIELD(PrimaryCrk, Model<KMSSettingsPrimaryCrk>, kOptional, kBody, "primary_crk") \
  FIELD(SecondaryCrk, Model<KMSSettingsSecondaryCrk>, kOptional, kBody, "secondary_crk")
#define ORBITRA_GET_DISCOVERED_KMS_INSTANCES_OPTIONS(FIELD)             \
  FIELD(EncryptionScheme, Text, kRequired, kQuery, "encryption_scheme") \
  FIELD(Location, Text, kRequired, kQuery, "location")                  \
  FIELD(ResourceGroup, Text, kOptional, kQuery, "resource_group")       \
  FIELD(Limit, Int64, kOptional, kQuery, "limit")                       \
  FIELD(Sort, Text, kOptional, kQuery, "sort")
// clang-format on

ORBITRA_OPTIONS_RECORD(GetKmsSettingsOptions, ORBITRA_GET_KMS_SETTINGS_OPTIONS);
ORBITRA_OPTIONS_RECORD(ReplaceKmsSettingsOptions, ORBITRA_REPLACE_KMS_SETTINGS_OPTIONS);
ORBITRA_OPTIONS_RECORD(GetDiscoveredKmsInstancesOptions,
                       ORBITRA_GET_DISCOVERED_KMS_INSTANCES_OPTIONS);

class OrbitraServiceApiV1 {
 public:
  std::shared_ptr<core::BaseService> Service;

  // Hands the URL to the base service; its error unchanged.
  base::Error SetServiceURL(std::string url) { return Service->SetServiceURL(std::move(url)); }

  // GET /v2/settings/kms
  Outcome<KMSSettings> GetKmsSettings(const GetKmsSettingsOptions* options) const;
  // PUT /v2/settings/kms
  Outcome<KMSSettings> ReplaceKmsSettings(const ReplaceKmsSettingsOptions* options) const;
  // GET /v2/settings/kms_instances
  Outcome<KMSDiscovery> GetDiscoveredKmsInstances(
      const GetDiscoveredKmsInstancesOptions* options) const;

  // The builders take the required fields, in field order.
  std::shared_ptr<GetKmsSettingsOptions> NewGetKmsSettingsOptions(std::string location) const;
  std::shared_ptr<ReplaceKmsSettingsOptions> NewReplaceKmsSettingsOptions() const;
  std::shared_ptr<GetDiscoveredKmsInstancesOptions> NewGetDiscoveredKmsInstancesOptions(
      std::string encryption_scheme, std::string location) const;

  // Service information.
  // GET /v1/locations
  Outcome<OrbitraLocations> ListOrbitraLocation(const ListOrbitraLocationOptions* options) const;
  // GET /v1/resource_groups
  Outcome<ResourceGroupResponse> ListEsourceGroup(const ListEsourceGroupOptions* options) const;
  // GET /v1/version
  Outcome<VersionResponse> GetOrbitraVersion(const GetOrbitraVersionOptions* options) const;

  std::shared_ptr<ListOrbitraLocationOptions> NewListOrbitraLocationOptions() const;
  std::shared_ptr<ListEsourceGroupOptions> NewListEsourceGroupOptions() const;
  std::shared_ptr<GetOrbitraVersionOptions> NewGetOrbitraVersionOptions() const;

  // Workspaces.
  // GET /v1/workspaces
  Outcome<WorkspaceResponseList> ListWorkspaces(const ListWorkspacesOptions* options) const;
  // POST /v1/workspaces
  Outcome<WorkspaceResponse> CreateWorkspace(const CreateWorkspaceOptions* options) const;
  // GET /v1/workspaces/{w_id}
  Outcome<WorkspaceResponse> GetWorkspace(const GetWorkspaceOptions* options) const;
  // PUT /v1/workspaces/{w_id}
  Outcome<WorkspaceResponse> ReplaceWorkspace(const ReplaceWorkspaceOptions* options) const;
  // PATCH /v1/workspaces/{w_id}
  Outcome<WorkspaceResponse> UpdateWorkspace(const UpdateWorkspaceOptions* options) const;
  // DELETE /v1/workspaces/{w_id}
  Outcome<std::string> DeleteWorkspace(const DeleteWorkspaceOptions* options) const;

  std::shared_ptr<ListWorkspacesOptions> NewListWorkspacesOptions() const;
  std::shared_ptr<CreateWorkspaceOptions> NewCreateWorkspaceOptions() const;
  std::shared_ptr<GetWorkspaceOptions> NewGetWorkspaceOptions(std::string wid) const;
  std::shared_ptr<ReplaceWorkspaceOptions> NewReplaceWorkspaceOptions(std::string wid) const;
  std::shared_ptr<UpdateWorkspaceOptions> NewUpdateWorkspaceOptions(std::string wid) const;
  std::shared_ptr<DeleteWorkspaceOptions> NewDeleteWorkspaceOptions(
      std::string wid, std::string refresh_token) const;

  // Templates, inputs, outputs, resources and state of a workspace.
  // PUT /v1/workspaces/{w_id}/template_data/{t_id}/template_repo_upload
  Outcome<TemplateRepoTarUploadResponse> UploadTemplateTar(
      const UploadTemplateTarOptions* options) const;
  // GET /v1/workspaces/{w_id}/templates/readme
  Outcome<TemplateReadme> GetWorkspaceReadme(const GetWorkspaceReadmeOptions* options) const;
  // GET /v1/workspaces/{w_id}/template_data/{t_id}/values
  Outcome<std::string> GetWorkspaceInputs(const GetWorkspaceInputsOptions* options) const;
  // PUT /v1/workspaces/{w_id}/template_data/{t_id}/values
  Outcome<UserValues> ReplaceWorkspaceInputs(const ReplaceWorkspaceInputsOptions* options) const;
  // GET /v1/workspaces/{w_id}/templates/values
  Outcome<WorkspaceTemplateValuesResponse> GetAllWorkspaceInputs(
      const GetAllWorkspaceInputsOptions* options) const;
  // GET /v1/workspaces/{w_id}/template_data/{t_id}/values_metadata
  Outcome<TemplateMetadata> GetWorkspaceInputMetadata(
      const GetWorkspaceInputMetadataOptions* options) const;
  // GET /v1/workspaces/{w_id}/output_values
  Outcome<OutputValues> GetWorkspaceOutputs(const GetWorkspaceOutputsOptions* options) const;
  // GET /v1/workspaces/{w_id}/resources
  Outcome<TemplateResourcesList> GetWorkspaceResources(
      const GetWorkspaceResourcesOptions* options) const;
  // GET /v1/workspaces/{w_id}/state_stores
  Outcome<StateStoreResponseList> GetWorkspaceState(const GetWorkspaceStateOptions* options) const;
  // GET /v1/workspaces/{w_id}/runtime_data/{t_id}/state_store
  Outcome<std::string> GetWorkspaceTemplateState(
      const GetWorkspaceTemplateStateOptions* options) const;

  std::shared_ptr<UploadTemplateTarOptions> NewUploadTemplateTarOptions(std::string wid,
                                                                        std::string tid) const;
  std::shared_ptr<GetWorkspaceReadmeOptions> NewGetWorkspaceReadmeOptions(std::string wid) const;
  std::shared_ptr<GetWorkspaceInputsOptions> NewGetWorkspaceInputsOptions(std::string wid,
                                                                          std::string tid) const;
  std::shared_ptr<ReplaceWorkspaceInputsOptions> NewReplaceWorkspaceInputsOptions(
      std::string wid, std::string tid) const;
  std::shared_ptr<GetAllWorkspaceInputsOptions> NewGetAllWorkspaceInputsOptions(
      std::string wid) const;
  std::shared_ptr<GetWorkspaceInputMetadataOptions> NewGetWorkspaceInputMetadataOptions(
      std::string wid, std::string tid) const;
  std::shared_ptr<GetWorkspaceOutputsOptions> NewGetWorkspaceOutputsOptions(std::string wid) const;
  std::shared_ptr<GetWorkspaceResourcesOptions> NewGetWorkspaceResourcesOptions(
      std::string wid) const;
  std::shared_ptr<GetWorkspaceStateOptions> NewGetWorkspaceStateOptions(std::string wid) const;
  std::shared_ptr<GetWorkspaceTemplateStateOptions> NewGetWorkspaceTemplateStateOptions(
      std::string wid, std::string tid) const;

  // Workspace deletion jobs.
  // POST /v1/workspace_jobs
  Outcome<WorkspaceBulkDeleteResponse> CreateWorkspaceDeletionJob(
      const CreateWorkspaceDeletionJobOptions* options) const;
  // GET /v1/workspace_jobs/{wj_id}/status
  Outcome<WorkspaceJobResponse> GetWorkspaceDeletionJobStatus(
      const GetWorkspaceDeletionJobStatusOptions* options) const;

  std::shared_ptr<CreateWorkspaceDeletionJobOptions> NewCreateWorkspaceDeletionJobOptions(
      std::string refresh_token) const;
  std::shared_ptr<GetWorkspaceDeletionJobStatusOptions> NewGetWorkspaceDeletionJobStatusOptions(
      std::string wj_id) const;

  // Workspace activities and the Terraform commands.
  // GET /v1/workspaces/{w_id}/actions
  Outcome<WorkspaceActivities> ListWorkspaceActivities(
      const ListWorkspaceActivitiesOptions* options) const;
  // GET /v1/workspaces/{w_id}/actions/{activity_id}
  Outcome<WorkspaceActivity> GetWorkspaceActivity(const GetWorkspaceActivityOptions* options) const;
  // DELETE /v1/workspaces/{w_id}/actions/{activity_id}
  Outcome<WorkspaceActivityApplyResult> DeleteWorkspaceActivity(
      const DeleteWorkspaceActivityOptions* options) const;
  // PUT /v1/workspaces/{w_id}/apply
  Outcome<WorkspaceActivityApplyResult> ApplyWorkspaceCommand(
      const ApplyWorkspaceCommandOptions* options) const;
  // PUT /v1/workspaces/{w_id}/destroy
  Outcome<WorkspaceActivityDestroyResult> DestroyWorkspaceCommand(
      const DestroyWorkspaceCommandOptions* options) const;
  // POST /v1/workspaces/{w_id}/plan
  Outcome<WorkspaceActivityPlanResult> PlanWorkspaceCommand(
      const PlanWorkspaceCommandOptions* options) const;
  // PUT /v1/workspaces/{w_id}/refresh
  Outcome<WorkspaceActivityRefreshResult> RefreshWorkspaceCommand(
      const RefreshWorkspaceCommandOptions* options) const;

  std::shared_ptr<ListWorkspaceActivitiesOptions> NewListWorkspaceActivitiesOptions(
      std::string wid) const;
  std::shared_ptr<GetWorkspaceActivityOptions> NewGetWorkspaceActivityOptions(
      std::string wid, std::string activity_id) const;
  std::shared_ptr<DeleteWorkspaceActivityOptions> NewDeleteWorkspaceActivityOptions(
      std::string wid, std::string activity_id) const;
  std::shared_ptr<ApplyWorkspaceCommandOptions> NewApplyWorkspaceCommandOptions(
      std::string wid, std::string refresh_token) const;
  std::shared_ptr<DestroyWorkspaceCommandOptions> NewDestroyWorkspaceCommandOptions(
      std::string wid, std::string refresh_token) const;
  std::shared_ptr<PlanWorkspaceCommandOptions> NewPlanWorkspaceCommandOptions(
      std::string wid, std::string refresh_token) const;
  std::shared_ptr<RefreshWorkspaceCommandOptions> NewRefreshWorkspaceCommandOptions(
      std::string wid, std::string refresh_token) const;

  // Workspace logs.
  // GET /v1/workspaces/{w_id}/actions/{activity_id}/logs
  Outcome<WorkspaceActivityLogs> GetWorkspaceActivityLogs(
      const GetWorkspaceActivityLogsOptions* options) const;
  // GET /v1/workspaces/{w_id}/log_stores
  Outcome<LogStoreResponseList> GetWorkspaceLogUrls(
      const GetWorkspaceLogUrlsOptions* options) const;
  // GET /v1/workspaces/{w_id}/runtime_data/{t_id}/log_store
  Outcome<std::string> GetTemplateLogs(const GetTemplateLogsOptions* options) const;
  // GET /v1/workspaces/{w_id}/runtime_data/{t_id}/log_store/actions/{activity_id}
  Outcome<std::string> GetTemplateActivityLog(const GetTemplateActivityLogOptions* options) const;

  std::shared_ptr<GetWorkspaceActivityLogsOptions> NewGetWorkspaceActivityLogsOptions(
      std::string wid, std::string activity_id) const;
  std::shared_ptr<GetWorkspaceLogUrlsOptions> NewGetWorkspaceLogUrlsOptions(std::string wid) const;
  std::shared_ptr<GetTemplateLogsOptions> NewGetTemplateLogsOptions(std::string wid,
                                                                    std::string tid) const;
  std::shared_ptr<GetTemplateActivityLogOptions> NewGetTemplateActivityLogOptions(
      std::string wid, std::string tid, std::string activity_id) const;

  // Actions.
  // POST /v2/actions
  Outcome<Action> CreateAction(const CreateActionOptions* options) const;
  // GET /v2/actions
  Outcome<ActionList> ListActions(const ListActionsOptions* options) const;
  // GET /v2/actions/{action_id}
  Outcome<Action> GetAction(const GetActionOptions* options) const;
  // PATCH /v2/actions/{action_id}
  Outcome<Action> UpdateAction(const UpdateActionOptions* options) const;
  // DELETE /v2/actions/{action_id}: no Accept, no result; the reply's body is not read.
  Outcome<Nothing> DeleteAction(const DeleteActionOptions* options) const;

  std::shared_ptr<CreateActionOptions> NewCreateActionOptions() const;
  std::shared_ptr<ListActionsOptions> NewListActionsOptions() const;
  std::shared_ptr<GetActionOptions> NewGetActionOptions(std::string action_id) const;
  std::shared_ptr<UpdateActionOptions> NewUpdateActionOptions(std::string action_id) const;
  std::shared_ptr<DeleteActionOptions> NewDeleteActionOptions(std::string action_id) const;
  // A source of the given type with no Git part, and the result of validating it under
  // "required parameters" (always no error: the type is set, also when empty).
  Built<ExternalSource> NewExternalSource(std::string source_type) const;

  // Jobs.
  // POST /v2/jobs
  Outcome<Job> CreateJob(const CreateJobOptions* options) const;
  // GET /v2/jobs
  Outcome<JobList> ListJobs(const ListJobsOptions* options) const;
  // PUT /v2/jobs/{job_id}
  Outcome<Job> ReplaceJob(const ReplaceJobOptions* options) const;
  // DELETE /v2/jobs/{job_id}: no Accept, no result; the reply's body is not read.
  Outcome<Nothing> DeleteJob(const DeleteJobOptions* options) const;
  // GET /v2/jobs/{job_id}
  Outcome<Job> GetJob(const GetJobOptions* options) const;
  // GET /v2/jobs/{job_id}/logs
  Outcome<JobLog> ListJobLogs(const ListJobLogsOptions* options) const;
  // GET /v2/jobs/{job_id}/states
  Outcome<JobStateData> ListJobStates(const ListJobStatesOptions* options) const;

  std::shared_ptr<CreateJobOptions> NewCreateJobOptions(std::string refresh_token) const;
  std::shared_ptr<ListJobsOptions> NewListJobsOptions() const;
  std::shared_ptr<ReplaceJobOptions> NewReplaceJobOptions(std::string job_id,
                                                          std::string refresh_token) const;
  std::shared_ptr<DeleteJobOptions> NewDeleteJobOptions(std::string job_id,
                                                        std::string refresh_token) const;
  std::shared_ptr<GetJobOptions> NewGetJobOptions(std::string job_id) const;
  std::shared_ptr<ListJobLogsOptions> NewListJobLogsOptions(std::string job_id) const;
  std::shared_ptr<ListJobStatesOptions> NewListJobStatesOptions(std::string job_id) const;
  // Data of the given job type with no action part, and the result of validating it under
  // "required parameters" (always no error: the type is set, also when empty).
  Built<JobData> NewJobData(std::string job_type) const;

  // Shared datasets.
  // GET /v2/shared_datasets
  Outcome<SharedDatasetResponseList> ListSharedDatasets(
      const ListSharedDatasetsOptions* options) const;
  // POST /v2/shared_datasets
  Outcome<SharedDatasetResponse> CreateSharedDataset(
      const CreateSharedDatasetOptions* options) const;
  // GET /v2/shared_datasets/{sd_id}
  Outcome<SharedDatasetResponse> GetSharedDataset(const GetSharedDatasetOptions* options) const;
  // PUT /v2/shared_datasets/{sd_id}
  Outcome<SharedDatasetResponse> ReplaceSharedDataset(
      const ReplaceSharedDatasetOptions* options) const;
  // DELETE /v2/shared_datasets/{sd_id}
  Outcome<SharedDatasetResponse> DeleteSharedDataset(
      const DeleteSharedDatasetOptions* options) const;

  std::shared_ptr<ListSharedDatasetsOptions> NewListSharedDatasetsOptions() const;
  std::shared_ptr<CreateSharedDatasetOptions> NewCreateSharedDatasetOptions() const;
  std::shared_ptr<GetSharedDatasetOptions> NewGetSharedDatasetOptions(std::string sd_id) const;
  std::shared_ptr<ReplaceSharedDatasetOptions> NewReplaceSharedDatasetOptions(
      std::string sd_id) const;
  std::shared_ptr<DeleteSharedDatasetOptions> NewDeleteSharedDatasetOptions(
      std::string sd_id) const;
};

// The default URL, then NewBaseService, then the options' URL; no service on any failure.
base::Result<std::shared_ptr<OrbitraServiceApiV1>> NewOrbitraServiceApiV1(
    const OrbitraServiceApiV1Options* options);

}  // namespace orbitraserviceapiv1
