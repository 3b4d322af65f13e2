#pragma once
// The service client as the commands see it: one operation per request of the Orbitra service.
// `Client` (client.h) is the one implementation; tests hand the commands a fake of this interface.
//
// Every operation returns its result beside an error; the result is meaningful only when the error
// is empty. On a failed call the error is one of (errors.h): a `GenericError` (a non-2xx JSON
// object body), an `ErrorResponse` (any other non-2xx answer), or the transport, building or
// decoding failure unchanged (for example "empty response body").
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/errors/error.h"
#include "base/errors/result.h"
#include "base/json/json.h"
#include "orbitra/payloads_action.h"
#include "orbitra/payloads_job.h"
#include "orbitra/payloads_workspace.h"

// Key-management models belong to the typed service client.
namespace orbitraserviceapiv1 {
struct KMSSettings;
struct KMSDiscovery;
}  // namespace orbitraserviceapiv1

namespace orbitra {

using Strings = std::vector<std::string>;
// The settings of `EnableKMS`: one entry per option the user set, keyed by the option's long name.
using KMSSettingsMap = std::map<std::string, std::optional<std::string>>;

class API {
 public:
  virtual ~API() = default;

  virtual base::Result<ActionResult> Apply(const std::string& id, const Strings& target,
                                           const Strings& varfiles) = 0;
  virtual base::Result<InventoryResourceRecord> CreateInventory(
      const InventoryResourceDefinition& payload) = 0;
  virtual base::Result<ResourceQueryRecord> CreateResourceQuery(
      const ResourceQueryDefinition& payload) = 0;
  virtual base::Result<Action> CreateOrbitraAction(const Action& payload,
                                                   const std::string& githubToken) = 0;
  virtual base::Result<Job> CreateOrbitraJob(const Job& payload) = 0;
  virtual base::Result<SharedDataSetResponse> CreateSharedData(
      const SharedDataCreateRequest& payload) = 0;
  virtual base::Result<WorkspaceResponse> CreateWorkspace(const WorkspaceCreateRequest& payload,
                                                          const std::string& githubToken) = 0;
  virtual base::Error DeleteInventory(const std::string& id) = 0;
  virtual base::Error DeleteResourceQuery(const std::string& id) = 0;
  virtual base::Error DeleteOrbitraAction(const std::string& id) = 0;
  virtual base::Error DeleteOrbitraJob(const std::string& id) = 0;
  virtual base::Error DeleteSharedData(const std::string& id) = 0;
  virtual base::Error DeleteWorkspace(const std::string& id) = 0;
  virtual base::Result<ActionResult> Destroy(const std::string& id, const Strings& target) = 0;
  // The key-management operations go through the typed service client; their errors are its
  // plain errors. A 2xx reply without a model fails with "empty response body": on success the
  // model is always there.
  virtual base::Result<std::shared_ptr<orbitraserviceapiv1::KMSSettings>> EnableKMS(
      const KMSSettingsMap& settings) = 0;
  virtual base::Result<WorkspaceAction> GetAction(const std::string& workspaceID,
                                                  const std::string& actionID) = 0;
  virtual base::Result<std::string> GetActionLogs(const std::string& workspaceID,
                                                  const std::string& actionID) = 0;
  virtual base::Result<InventoryResourceRecord> GetInventory(const std::string& id,
                                                             const std::string& profile) = 0;
  virtual base::Result<std::shared_ptr<orbitraserviceapiv1::KMSSettings>> GetKMSInfo(
      const std::string& location) = 0;
  virtual base::Result<std::string> GetLogStore(const std::string& workspaceID) = 0;
  virtual base::Result<ResourceQueryRecord> GetResourceQuery(const std::string& id,
                                                             const std::string& profile) = 0;
  virtual base::Result<Action> GetOrbitraActionDetailed(const std::string& id) = 0;
  virtual base::Result<ActionLite> GetOrbitraActionSummary(const std::string& id) = 0;
  virtual base::Result<Job> GetOrbitraJobDetailed(const std::string& id) = 0;
  // The log body byte for byte.
  virtual base::Result<std::string> GetOrbitraJobLogs(const std::string& jobID, bool logPrefix,
                                                      bool logHeader) = 0;
  virtual base::Result<JobLite> GetOrbitraJobSummary(const std::string& id) = 0;
  virtual base::Result<WorkspaceActions> ListActions(const std::string& workspaceID) = 0;
  virtual base::Result<SharedDataSetResponseList> ListAllSharedDatas(const std::string& region) = 0;
  // limit and offset are sent only when 0 or more (-1: not given).
  virtual base::Result<WorkspaceResponseList> ListAllWorkspaces(int64_t limit, int64_t offset,
                                                                const std::string& region) = 0;
  virtual base::Result<std::shared_ptr<orbitraserviceapiv1::KMSDiscovery>> ListInstances(
      const std::string& location, const std::string& encryptionScheme) = 0;
  virtual base::Result<InventoryResourceRecordList> ListInventories(int64_t limit, int64_t offset,
                                                                    const std::string& profile) = 0;
  virtual base::Result<ResourceQueryRecordList> ListResourceQuery(int64_t limit, int64_t offset,
                                                                  const std::string& profile) = 0;
  virtual base::Result<ActionList> ListOrbitraActions(int64_t limit, int64_t offset,
                                                      const std::string& profile) = 0;
  virtual base::Result<JobList> ListOrbitraJobs(const ListJobReqPayload& listReq) = 0;
  // Reads one shared dataset, despite its name.
  virtual base::Result<SharedDataSetResponse> ListSharedData(const std::string& id) = 0;
  virtual base::Result<std::string> ListStateFile(const std::string& id) = 0;
  virtual base::Result<std::vector<TemplateResources>> ListStateResources(
      const std::string& workspaceID) = 0;
  virtual base::Result<WorkspaceResponse> ListWorkspace(const std::string& id) = 0;
  virtual base::Result<std::vector<orbitra::OutputValues>> OutputValues(const std::string& id) = 0;
  virtual base::Result<Action> PatchOrbitraAction(const std::string& id, const Action& payload,
                                                  const std::string& githubToken) = 0;
  virtual base::Result<ActionResult> Plan(const std::string& id, const Strings& varfiles) = 0;
  // The state as one JSON object, numbers with their exact digits.
  virtual base::Result<base::Json> PullStateResources(const std::string& workspaceID,
                                                      const std::string& templateID) = 0;
  virtual base::Result<ActionResult> Refresh(const std::string& id) = 0;
  virtual base::Result<ResourceQueryResponseRecord> RunResourceQuery(const std::string& id) = 0;
  virtual base::Result<TerraformCommandsResponse> RunTerraformCommands(
      const std::string& id, const TerraformCommands& payload) = 0;
  virtual void SetReqID(const std::string& id) = 0;
  virtual void SetServerURL(const std::string& url) = 0;
  virtual base::Result<InventoryResourceRecord> UpdateInventory(
      const std::string& id, const InventoryResourceDefinition& payload) = 0;
  virtual base::Result<ResourceQueryRecord> UpdateResourceQuery(
      const std::string& id, const ResourceQueryDefinition& payload) = 0;
  virtual base::Result<Job> UpdateOrbitraJob(const std::string& id) = 0;
  virtual base::Result<SharedDataSetResponse> UpdateSharedData(
      const std::string& id, const SharedDataCreateRequest& payload) = 0;
  virtual base::Result<WorkspaceResponse> UpdateWorkspace(const std::string& id,
                                                          const WorkspaceUpdateRequest& payload,
                                                          const std::string& githubToken) = 0;
  virtual base::Result<v2::TemplateRepoTarUploadResponse> UploadTarToAction(
      const std::string& id, const std::string& uploadfilepath) = 0;
  virtual base::Result<payloads::TemplateRepoTarUploadResponse> UploadTarToWorkspace(
      const std::string& workspaceID, const std::string& templateID,
      const std::string& uploadfilepath) = 0;
  virtual base::Result<VersionResponse> Version() = 0;
};

}  // namespace orbitra
