#pragma once
// The typed client of the service's REST API: one service object over a base service of the
// request core, its operations, their options records and the builders of those records.
// Construction sends nothing; each operation sends exactly one request.
#include <memory>
#include <string>

#include "base/result.h"
#include "core/authenticator.h"
#include "core/base_service.h"
#include "orbitraserviceapiv1/deletion_jobs.h"
#include "orbitraserviceapiv1/kms_models.h"
#include "orbitraserviceapiv1/operation.h"
#include "orbitraserviceapiv1/options.h"
#include "orbitraserviceapiv1/service_info.h"
#include "orbitraserviceapiv1/template_operations.h"
#include "orbitraserviceapiv1/workspace_operations.h"

namespace orbitraserviceapiv1 {

// Deployment value: the address of a development deployment of the service, used when the
// options give no URL.
inline constexpr char kDefaultServiceURL[] = "https://orbitra.dev.cloud.example";

struct OrbitraServiceApiV1Options {
  std::string ServiceName;  // never read
  std::string URL;          // "" keeps the default service URL
  std::shared_ptr<core::Authenticator> Authenticator;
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
};

// The default URL, then NewBaseService, then the options' URL; no service on any failure.
base::Result<std::shared_ptr<OrbitraServiceApiV1>> NewOrbitraServiceApiV1(
    const OrbitraServiceApiV1Options* options);

}  // namespace orbitraserviceapiv1
