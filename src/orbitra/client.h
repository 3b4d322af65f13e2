#pragma once
// The one implementation of `API`: every operation is one request to the Orbitra service (the logs
// operations two) through the runtime's REST client. It is also the listing's page source, whose
// pages are the requests of `ListAllWorkspaces`; `workspace list` finds that side of it through
// the `API` it is handed.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "orbitra/api.h"
#include "orbitra/client_settings.h"
#include "orbitra/workspace_page_source.h"
#include "runtime/common/rest/rest.h"

namespace orbitra {

// The time limit of one whole exchange of the client's REST client.
inline constexpr std::chrono::milliseconds kRequestTimeLimit{30000};

class Client final : public API, public WorkspacePageSource {
 public:
  // `timeLimit` is the REST client's limit for one exchange; tests shorten it.
  Client(std::string url, std::string token, std::string refreshToken,
         std::chrono::milliseconds timeLimit = kRequestTimeLimit, ClientSettings settings = {});

  const std::string& ServerURL() const { return serverURL_; }
  const std::string& ReqID() const { return reqID_; }

  base::Result<ActionResult> Apply(const std::string& id, const Strings& target,
                                   const Strings& varfiles) override;
  base::Result<InventoryResourceRecord> CreateInventory(
      const InventoryResourceDefinition& payload) override;
  base::Result<ResourceQueryRecord> CreateResourceQuery(
      const ResourceQueryDefinition& payload) override;
  base::Result<Action> CreateOrbitraAction(const Action& payload,
                                           const std::string& githubToken) override;
  base::Result<Job> CreateOrbitraJob(const Job& payload) override;
  base::Result<SharedDataSetResponse> CreateSharedData(
      const SharedDataCreateRequest& payload) override;
  base::Result<WorkspaceResponse> CreateWorkspace(const WorkspaceCreateRequest& payload,
                                                  const std::string& githubToken) override;
  base::Error DeleteInventory(const std::string& id) override;
  base::Error DeleteResourceQuery(const std::string& id) override;
  base::Error DeleteOrbitraAction(const std::string& id) override;
  base::Error DeleteOrbitraJob(const std::string& id) override;
  base::Error DeleteSharedData(const std::string& id) override;
  base::Error DeleteWorkspace(const std::string& id) override;
  base::Result<ActionResult> Destroy(const std::string& id, const Strings& target) override;
  base::Result<std::shared_ptr<orbitraserviceapiv1::KMSSettings>> EnableKMS(
      const KMSSettingsMap& settings) override;
  base::Result<WorkspaceAction> GetAction(const std::string& workspaceID,
                                          const std::string& actionID) override;
  base::Result<std::string> GetActionLogs(const std::string& workspaceID,
                                          const std::string& actionID) override;
  base::Result<InventoryResourceRecord> GetInventory(const std::string& id,
                                                     const std::string& profile) override;
  base::Result<std::shared_ptr<orbitraserviceapiv1::KMSSettings>> GetKMSInfo(
      const std::string& location) override;
  base::Result<std::string> GetLogStore(const std::string& workspaceID) override;
  base::Result<ResourceQueryRecord> GetResourceQuery(const std::string& id,
                                                     const std::string& profile) override;
  base::Result<Action> GetOrbitraActionDetailed(const std::string& id) override;
  base::Result<ActionLite> GetOrbitraActionSummary(const std::string& id) override;
  base::Result<Job> GetOrbitraJobDetailed(const std::string& id) override;
  base::Result<std::string> GetOrbitraJobLogs(const std::string& jobID, bool logPrefix,
                                              bool logHeader) override;
  base::Result<JobLite> GetOrbitraJobSummary(const std::string& id) override;
  base::Result<WorkspaceActions> ListActions(const std::string& workspaceID) override;
  base::Result<SharedDataSetResponseList> ListAllSharedDatas(const std::string& region) override;
  base::Result<WorkspaceResponseList> ListAllWorkspaces(int64_t limit, int64_t offset,
                                                        const std::string& region) override;
  base::Result<std::shared_ptr<orbitraserviceapiv1::KMSDiscovery>> ListInstances(
      const std::string& location, const std::string& encryptionScheme) override;
  base::Result<InventoryResourceRecordList> ListInventories(int64_t limit, int64_t offset,
                                                            const std::string& profile) override;
  base::Result<ResourceQueryRecordList> ListResourceQuery(int64_t limit, int64_t offset,
                                                          const std::string& profile) override;
  base::Result<ActionList> ListOrbitraActions(int64_t limit, int64_t offset,
                                              const std::string& profile) override;
  base::Result<JobList> ListOrbitraJobs(const ListJobReqPayload& listReq) override;
  base::Result<SharedDataSetResponse> ListSharedData(const std::string& id) override;
  base::Result<std::string> ListStateFile(const std::string& id) override;
  base::Result<std::vector<TemplateResources>> ListStateResources(
      const std::string& workspaceID) override;
  base::Result<WorkspaceResponse> ListWorkspace(const std::string& id) override;
  base::Result<std::vector<orbitra::OutputValues>> OutputValues(const std::string& id) override;
  base::Result<Action> PatchOrbitraAction(const std::string& id, const Action& payload,
                                          const std::string& githubToken) override;
  base::Result<ActionResult> Plan(const std::string& id, const Strings& varfiles) override;
  base::Result<base::Json> PullStateResources(const std::string& workspaceID,
                                              const std::string& templateID) override;
  base::Result<ActionResult> Refresh(const std::string& id) override;
  base::Result<ResourceQueryResponseRecord> RunResourceQuery(const std::string& id) override;
  base::Result<TerraformCommandsResponse> RunTerraformCommands(
      const std::string& id, const TerraformCommands& payload) override;
  void SetReqID(const std::string& id) override { reqID_ = id; }
  void SetServerURL(const std::string& url) override { serverURL_ = url; }
  base::Result<InventoryResourceRecord> UpdateInventory(
      const std::string& id, const InventoryResourceDefinition& payload) override;
  base::Result<ResourceQueryRecord> UpdateResourceQuery(
      const std::string& id, const ResourceQueryDefinition& payload) override;
  base::Result<Job> UpdateOrbitraJob(const std::string& id) override;
  base::Result<SharedDataSetResponse> UpdateSharedData(
      const std::string& id, const SharedDataCreateRequest& payload) override;
  base::Result<WorkspaceResponse> UpdateWorkspace(const std::string& id,
                                                  const WorkspaceUpdateRequest& payload,
                                                  const std::string& githubToken) override;
  base::Result<v2::TemplateRepoTarUploadResponse> UploadTarToAction(
      const std::string& id, const std::string& uploadfilepath) override;
  base::Result<payloads::TemplateRepoTarUploadResponse> UploadTarToWorkspace(
      const std::string& workspaceID, const std::string& templateID,
      const std::string& uploadfilepath) override;
  base::Result<VersionResponse> Version() override;

  base::Error ReadPage(int64_t limit, int64_t offset, const std::string& region,
                       WorkspaceResponseList& page, const PageRead& read) override;

 private:
  // A request on serverURL + path with the headers every operation sends.
  runtime::common::rest::Request NewRequest(const std::string& method, const std::string& path,
                                            bool authorized = true) const;
  // Sends `r` and maps the outcome by the error rule; `result` receives a 2xx body.
  // `while_waiting` as the REST client's.
  base::Error Send(const runtime::common::rest::Request& r,
                   const runtime::common::rest::Destination& result,
                   std::function<void()> while_waiting = {}) const;
  // A delete: any 2xx is success, every other status an `ErrorResponse` with the body text.
  base::Error SendDelete(const std::string& path) const;
  template <class T>
  base::Result<T> SendFor(const runtime::common::rest::Request& r) const;
  // The request of ListAllWorkspaces and ReadPage.
  runtime::common::rest::Request ListRequest(int64_t limit, int64_t offset,
                                             const std::string& region) const;
  base::Result<ActionResult> Run(const std::string& id, const std::string& runName,
                                 const ActionPayload& payload);
  base::Result<std::string> LogsOf(const std::string& workspaceID, const std::string& suffix);

  runtime::common::rest::Client client_;
  ClientSettings settings_;
  std::string token_;
  std::string refreshToken_;
  std::string serverURL_;
  std::string reqID_;
  std::string origin_;
};

// A random version-4 UUID in its canonical form: 36 lower-case characters, 8-4-4-4-12.
std::string NewRequestID();

// A caller's identifier as one path segment: "/", "?", "#", "%", blanks and control bytes
// percent-encoded, and the dot segments "." and ".." written as %2E and %2E%2E.
std::string PathSegment(const std::string& id);

// A client over the service endpoint `url` (scheme and host, no trailing "/"), the bare access
// token (no "Bearer " prefix) and the refresh token. Every request of the client carries one
// request id, a version-4 UUID made here. Cannot fail.
std::shared_ptr<Client> NewClient(const std::string& url, const std::string& token,
                                  const std::string& iamRefreshToken, ClientSettings settings);

}  // namespace orbitra
