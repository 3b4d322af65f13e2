#pragma once
// Request and response records of the service's workspace API, its shared datasets and its version,
// with the run-request records of the client itself.
namespace orbitra {
struct ActionPayload;
struct TargetPayload;
struct ActionResult;
struct WorkspaceCreateRequest;
struct WorkspaceUpdateRequest;
struct WorkspaceResponse;
struct WorkspaceResponseList;
struct WorkspaceAction;
struct WorkspaceActions;
struct TemplateResources;
struct OutputValues;
struct TerraformCommands;
struct TerraformCommand;
struct TerraformCommandsResponse;
struct VersionResponse;
struct SharedDataCreateRequest;
struct SharedDataSetResponse;
struct SharedDataSetResponseList;
namespace payloads {
struct TemplateRepoTarUploadResponse;
}
}  // namespace orbitra
