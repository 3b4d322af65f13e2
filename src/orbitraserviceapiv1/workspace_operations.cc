// The workspace operations: list, create, get, replace, update and delete.
#include "orbitraserviceapiv1/workspace_operations.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "orbitraserviceapiv1/orbitra_service_api_v1.h"

namespace orbitraserviceapiv1 {

namespace {

// clang-format off
constexpr std::string_view kWorkspacesPath[] = {"v1/workspaces"};
// The first text is the name the caller sees in errors, as in "listWorkspacesOptions cannot be
// nil". All six rows share one path; a workspace identifier is not part of it but comes from the
// `w_id` path field of the options record, giving for example /v1/workspaces/w.
constexpr Operation kListWorkspaces{"listWorkspacesOptions", "GET", kWorkspacesPath, true, ResultKind::kModel};
constexpr Operation kCreateWorkspace{"createWorkspaceOptions", "POST", kWorkspacesPath, true, ResultKind::kModel};
constexpr Operation kGetWorkspace{"getWorkspaceOptions", "GET", kWorkspacesPath, true, ResultKind::kModel};
constexpr Operation kReplaceWorkspace{"replaceWorkspaceOptions", "PUT", kWorkspacesPath, true, ResultKind::kModel};
constexpr Operation kUpdateWorkspace{"updateWorkspaceOptions", "PATCH", kWorkspacesPath, true, ResultKind::kModel};
// The result kind has to agree with the type given to Execute below: kText goes with std::string,
// kModel with a model.
constexpr Operation kDeleteWorkspace{"deleteWorkspaceOptions", "DELETE", kWorkspacesPath, true, ResultKind::kText};
// clang-format on

}  // namespace

// A null `options` is passed on as it is and comes back as an error in the outcome, so callers
// need no check of their own.
Outcome<WorkspaceResponseList> OrbitraServiceApiV1::ListWorkspaces(
    const ListWorkspacesOptions* options) const {
  return Execute<WorkspaceResponseList>(*Service, kListWorkspaces, options);
}

Outcome<WorkspaceResponse> OrbitraServiceApiV1::CreateWorkspace(
    const CreateWorkspaceOptions* options) const {
  return Execute<WorkspaceResponse>(*Service, kCreateWorkspace, options);
}

Outcome<WorkspaceResponse> OrbitraServiceApiV1::GetWorkspace(
    const GetWorkspaceOptions* options) const {
  return Execute<WorkspaceResponse>(*Service, kGetWorkspace, options);
}

// Replace and update take the same fields and differ on the wire only in the verb, PUT here and
// PATCH for update.
Outcome<WorkspaceResponse> OrbitraServiceApiV1::ReplaceWorkspace(
    const ReplaceWorkspaceOptions* options) const {
  return Execute<WorkspaceResponse>(*Service, kReplaceWorkspace, options);
}

Outcome<WorkspaceResponse> OrbitraServiceApiV1::UpdateWorkspace(
    const UpdateWorkspaceOptions* options) const {
  return Execute<WorkspaceResponse>(*Service, kUpdateWorkspace, options);
}

// The reply may be a JSON string or plain text: "deleted" in quotes yields the text without them,
// while a text/plain body is returned unchanged, line ending included. A JSON list is an error.
Outcome<std::string> OrbitraServiceApiV1::DeleteWorkspace(
    const DeleteWorkspaceOptions* options) const {
  return Execute<std::string>(*Service, kDeleteWorkspace, options);
}

std::shared_ptr<ListWorkspacesOptions> OrbitraServiceApiV1::NewListWorkspacesOptions() const {
  return std::make_shared<ListWorkspacesOptions>();
}

std::shared_ptr<CreateWorkspaceOptions> OrbitraServiceApiV1::NewCreateWorkspaceOptions() const {
  return std::make_shared<CreateWorkspaceOptions>();
}

// An empty `wid` is accepted here and refused only when the operation runs, with "path parameter
// '[0]' is empty".
std::shared_ptr<GetWorkspaceOptions> OrbitraServiceApiV1::NewGetWorkspaceOptions(
    std::string wid) const {
  auto options = std::make_shared<GetWorkspaceOptions>();
  options->SetWID(std::move(wid));
  return options;
}

std::shared_ptr<ReplaceWorkspaceOptions> OrbitraServiceApiV1::NewReplaceWorkspaceOptions(
    std::string wid) const {
  auto options = std::make_shared<ReplaceWorkspaceOptions>();
  options->SetWID(std::move(wid));
  return options;
}

std::shared_ptr<UpdateWorkspaceOptions> OrbitraServiceApiV1::NewUpdateWorkspaceOptions(
    std::string wid) const {
  auto options = std::make_shared<UpdateWorkspaceOptions>();
  options->SetWID(std::move(wid));
  return options;
}

// Both required fields are set even when the arguments are empty. An empty `refresh_token`
// therefore passes the required check and is sent as a header without a value, unlike a record on
// which SetRefreshToken was not called.
std::shared_ptr<DeleteWorkspaceOptions> OrbitraServiceApiV1::NewDeleteWorkspaceOptions(
    std::string wid, std::string refresh_token) const {
  auto options = std::make_shared<DeleteWorkspaceOptions>();
  options->SetWID(std::move(wid)).SetRefreshToken(std::move(refresh_token));
  return options;
}

}  // namespace orbitraserviceapiv1
