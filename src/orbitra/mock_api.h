/*
 * Lets command tests run without a real service: each call goes to gMock, which compares the
 * arguments with the test's expectations and runs the action set for them. The double keeps no
 * state of its own, so a workspace passed to a create call does not turn up in a later get or list
 * call unless the test sets that answer as well. The deletes answer with a bare `base::Error`, the
 * two setters with nothing, and the other operations with a `base::Result`. Expectations have to
 * be in place before the code under test makes its calls.
 */
#pragma once
// A gMock double of `API` for the tests of the commands: every operation a mock method.
//
//   orbitra::MockAPI api;
//   EXPECT_CALL(api, ListWorkspace("ws1")).WillOnce(Return(base::Result<WorkspaceResponse>(ws)));
#include <gmock/gmock.h>

#include <cstdint>
#include <string>

#include "orbitra/api.h"

namespace orbitra {

// `override` makes the compiler reject a signature that differs from the one in `API`, so a change
// there must be repeated here. A call to a method with no expectation at all only draws a gMock
// warning and gets the default answer; once a method has an expectation, a call that matches none
// fails the test. `testing::StrictMock` turns the first case into a failure too.
class MockAPI : public API {
 public:
  // Both lists have the type `Strings`, so swapping them still compiles; only matchers set by
  // position, target before varfiles, catch it. `Destroy` takes just the targets and `Plan` just
  // the varfiles.
  MOCK_METHOD(base::Result<ActionResult>, Apply,
              (const std::string& id, const Strings& target, const Strings& varfiles), (override));
  MOCK_METHOD(base::Result<InventoryResourceRecord>, CreateInventory,
              (const InventoryResourceDefinition& payload), (override));
  MOCK_METHOD(base::Result<ResourceQueryRecord>, CreateResourceQuery,
              (const ResourceQueryDefinition& payload), (override));
  // The token travels beside the payload, so an expectation matches it as a separate second
  // argument.
  MOCK_METHOD(base::Result<Action>, CreateOrbitraAction,
              (const Action& payload, const std::string& githubToken), (override));
  MOCK_METHOD(base::Result<Job>, CreateOrbitraJob, (const Job& payload), (override));
  MOCK_METHOD(base::Result<SharedDataSetResponse>, CreateSharedData,
              (const SharedDataCreateRequest& payload), (override));
  MOCK_METHOD(base::Result<WorkspaceResponse>, CreateWorkspace,
              (const WorkspaceCreateRequest& payload, const std::string& githubToken), (override));
  // Without an action a delete returns a default-constructed `base::Error`, which means success,
  // so a failing delete has to be set up explicitly.
  MOCK_METHOD(base::Error, DeleteInventory, (const std::string& id), (override));
  MOCK_METHOD(base::Error, DeleteResourceQuery, (const std::string& id), (override));
  MOCK_METHOD(base::Error, DeleteOrbitraAction, (const std::string& id), (override));
  MOCK_METHOD(base::Error, DeleteOrbitraJob, (const std::string& id), (override));
  MOCK_METHOD(base::Error, DeleteSharedData, (const std::string& id), (override));
  MOCK_METHOD(base::Error, DeleteWorkspace, (const std::string& id), (override));
  MOCK_METHOD(base::Result<ActionResult>, Destroy, (const std::string& id, const Strings& target),
              (override));
  // The settings come back behind a shared pointer: a repeated `Return` of one result hands out
  // the same object each time, and a change made by one caller is visible to the next.
  MOCK_METHOD(base::Result<std::shared_ptr<orbitraserviceapiv1::KMSSettings>>, EnableKMS,
              (const KMSSettingsMap& settings), (override));
  MOCK_METHOD(base::Result<WorkspaceAction>, GetAction,
              (const std::string& workspaceID, const std::string& actionID), (override));
  MOCK_METHOD(base::Result<std::string>, GetActionLogs,
              (const std::string& workspaceID, const std::string& actionID), (override));
  MOCK_METHOD(base::Result<InventoryResourceRecord>, GetInventory,
              (const std::string& id, const std::string& profile), (override));
  MOCK_METHOD(base::Result<std::shared_ptr<orbitraserviceapiv1::KMSSettings>>, GetKMSInfo,
              (const std::string& location), (override));
  MOCK_METHOD(base::Result<std::string>, GetLogStore, (const std::string& workspaceID), (override));
  MOCK_METHOD(base::Result<ResourceQueryRecord>, GetResourceQuery,
              (const std::string& id, const std::string& profile), (override));
  // Takes the same id as the summary call but answers the full `Action` rather than `ActionLite`;
  // stubbing one leaves the other without an answer.
  MOCK_METHOD(base::Result<Action>, GetOrbitraActionDetailed, (const std::string& id), (override));
  MOCK_METHOD(base::Result<ActionLite>, GetOrbitraActionSummary, (const std::string& id),
              (override));
  MOCK_METHOD(base::Result<Job>, GetOrbitraJobDetailed, (const std::string& id), (override));
  // The two flags are adjacent bools, so a test should match them with different values to notice
  // a swap.
  MOCK_METHOD(base::Result<std::string>, GetOrbitraJobLogs,
              (const std::string& jobID, bool logPrefix, bool logHeader), (override));
  MOCK_METHOD(base::Result<JobLite>, GetOrbitraJobSummary, (const std::string& id), (override));
  MOCK_METHOD(base::Result<WorkspaceActions>, ListActions, (const std::string& workspaceID),
              (override));
  MOCK_METHOD(base::Result<SharedDataSetResponseList>, ListAllSharedDatas,
              (const std::string& region), (override));
  // Limit comes before offset, as in the other paged calls, and the compiler cannot tell the two
  // integers apart.
  MOCK_METHOD(base::Result<WorkspaceResponseList>, ListAllWorkspaces,
              (int64_t limit, int64_t offset, const std::string& region), (override));
  MOCK_METHOD(base::Result<std::shared_ptr<orbitraserviceapiv1::KMSDiscovery>>, ListInstances,
              (const std::string& location, const std::string& encryptionScheme), (override));
  MOCK_METHOD(base::Result<InventoryResourceRecordList>, ListInventories,
              (int64_t limit, int64_t offset, const std::string& profile), (override));
  MOCK_METHOD(base::Result<ResourceQueryRecordList>, ListResourceQuery,
              (int64_t limit, int64_t offset, const std::string& profile), (override));
  MOCK_METHOD(base::Result<ActionList>, ListOrbitraActions,
              (int64_t limit, int64_t offset, const std::string& profile), (override));
  // Paging arguments arrive inside one struct here, so matching a single one takes
  // `testing::Field` rather than a positional matcher.
  MOCK_METHOD(base::Result<JobList>, ListOrbitraJobs, (const ListJobReqPayload& listReq),
              (override));
  MOCK_METHOD(base::Result<SharedDataSetResponse>, ListSharedData, (const std::string& id),
              (override));
  MOCK_METHOD(base::Result<std::string>, ListStateFile, (const std::string& id), (override));
  MOCK_METHOD(base::Result<std::vector<TemplateResources>>, ListStateResources,
              (const std::string& workspaceID), (override));
  // Answers one workspace chosen by id; `ListAllWorkspaces` is the call that answers a list.
  MOCK_METHOD(base::Result<WorkspaceResponse>, ListWorkspace, (const std::string& id), (override));
  // The element type needs its `orbitra::` prefix because inside the class the plain name
  // `OutputValues` finds this method and not the type.
  MOCK_METHOD(base::Result<std::vector<orbitra::OutputValues>>, OutputValues,
              (const std::string& id), (override));
  MOCK_METHOD(base::Result<Action>, PatchOrbitraAction,
              (const std::string& id, const Action& payload, const std::string& githubToken),
              (override));
  MOCK_METHOD(base::Result<ActionResult>, Plan, (const std::string& id, const Strings& varfiles),
              (override));
  MOCK_METHOD(base::Result<base::Json>, PullStateResources,
              (const std::string& workspaceID, const std::string& templateID), (override));
  MOCK_METHOD(base::Result<ActionResult>, Refresh, (const std::string& id), (override));
  MOCK_METHOD(base::Result<ResourceQueryResponseRecord>, RunResourceQuery, (const std::string& id),
              (override));
  MOCK_METHOD(base::Result<TerraformCommandsResponse>, RunTerraformCommands,
              (const std::string& id, const TerraformCommands& payload), (override));
  // A void method needs no action; an expectation on it serves only to check the call and its
  // argument.
  MOCK_METHOD(void, SetReqID, (const std::string& id), (override));
  MOCK_METHOD(void, SetServerURL, (const std::string& url), (override));
  MOCK_METHOD(base::Result<InventoryResourceRecord>, UpdateInventory,
              (const std::string& id, const InventoryResourceDefinition& payload), (override));
  MOCK_METHOD(base::Result<ResourceQueryRecord>, UpdateResourceQuery,
              (const std::string& id, const ResourceQueryDefinition& payload), (override));
  // Takes an id and no payload, unlike the other updates.
  MOCK_METHOD(base::Result<Job>, UpdateOrbitraJob, (const std::string& id), (override));
  MOCK_METHOD(base::Result<SharedDataSetResponse>, UpdateSharedData,
              (const std::string& id, const SharedDataCreateRequest& payload), (override));
  MOCK_METHOD(base::Result<WorkspaceResponse>, UpdateWorkspace,
              (const std::string& id, const WorkspaceUpdateRequest& payload,
               const std::string& githubToken),
              (override));
  // The result type shares its unqualified name with that of `UploadTarToWorkspace` but lives in
  // `v2`, not `payloads`, so the answers of the two uploads are not interchangeable.
  MOCK_METHOD(base::Result<v2::TemplateRepoTarUploadResponse>, UploadTarToAction,
              (const std::string& id, const std::string& uploadfilepath), (override));
  MOCK_METHOD(base::Result<payloads::TemplateRepoTarUploadResponse>, UploadTarToWorkspace,
              (const std::string& workspaceID, const std::string& templateID,
               const std::string& uploadfilepath),
              (override));
  MOCK_METHOD(base::Result<VersionResponse>, Version, (), (override));
};

}  // namespace orbitra
