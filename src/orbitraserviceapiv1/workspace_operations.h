#pragma once
// The options records of the workspace operations (list, create, get, replace, update, delete).
// The records they send and return are the workspace models. Header names are sent exactly as
// written here: `X-Github-token` with its lower-case t, `refresh_token` in lower case.
#include <string>

#include "orbitraserviceapiv1/options.h"
#include "orbitraserviceapiv1/workspace_models.h"

namespace orbitraserviceapiv1 {

// clang-format off
#define ORBITRA_LIST_WORKSPACES_OPTIONS(FIELD) \
  FIELD(Offset, Int64, kOptional, kQuery, "offset") \
  FIELD(Limit, Int64, kOptional, kQuery, "limit")
#define ORBITRA_CREATE_WORKSPACE_OPTIONS(FIELD) \
  FIELD(AppliedShareddataIds, ListOf<std::string>, kOptional, kBody, "applied_shareddata_ids") \
  FIELD(CatalogRef, Model<orbitraserviceapiv1::CatalogRef>, kOptional, kBody, "catalog_ref") \
  FIELD(Description, Text, kOptional, kBody, "description") \
  FIELD(Location, Text, kOptional, kBody, "location") \
  FIELD(Name, Text, kOptional, kBody, "name") \
  FIELD(ResourceGroup, Text, kOptional, kBody, "resource_group") \
  FIELD(SharedData, Model<SharedTargetData>, kOptional, kBody, "shared_data") \
  FIELD(Tags, ListOf<std::string>, kOptional, kBody, "tags") \
  FIELD(TemplateData, ListOf<TemplateSourceDataRequest>, kOptional, kBody, "template_data") \
  FIELD(TemplateRef, Text, kOptional, kBody, "template_ref") \
  FIELD(TemplateRepo, Model<TemplateRepoRequest>, kOptional, kBody, "template_repo") \
  FIELD(Type, ListOf<std::string>, kOptional, kBody, "type") \
  FIELD(WorkspaceStatus, Model<WorkspaceStatusRequest>, kOptional, kBody, "workspace_status") \
  FIELD(XGithubToken, Text, kOptional, kHeader, "X-Github-token")
// A workspace's identifier only; also the records of the template operations on a whole workspace.
#define ORBITRA_WORKSPACE_OPTIONS(FIELD) \
  FIELD(WID, Text, kRequired, kPath, "w_id")
// Replace and update: two records of their own with the same fields.
#define ORBITRA_REPLACE_WORKSPACE_OPTIONS(FIELD) \
  FIELD(WID, Text, kRequired, kPath, "w_id") \
  FIELD(CatalogRef, Model<orbitraserviceapiv1::CatalogRef>, kOptional, kBody, "catalog_ref") \
  FIELD(Description, Text, kOptional, kBody, "description") \
  FIELD(Name, Text, kOptional, kBody, "name") \
  FIELD(SharedData, Model<SharedTargetData>, kOptional, kBody, "shared_data") \
  FIELD(Tags, ListOf<std::string>, kOptional, kBody, "tags") \
  FIELD(TemplateData, ListOf<TemplateSourceDataRequest>, kOptional, kBody, "template_data") \
  FIELD(TemplateRepo, Model<TemplateRepoUpdateRequest>, kOptional, kBody, "template_repo") \
  FIELD(Type, ListOf<std::string>, kOptional, kBody, "type") \
  FIELD(WorkspaceStatus, Model<WorkspaceStatusUpdateRequest>, kOptional, kBody, "workspace_status") \
  FIELD(WorkspaceStatusMsg, Model<WorkspaceStatusMessage>, kOptional, kBody, "workspace_status_msg")
#define ORBITRA_DELETE_WORKSPACE_OPTIONS(FIELD) \
  FIELD(WID, Text, kRequired, kPath, "w_id") \
  FIELD(RefreshToken, Text, kRequired, kHeader, "refresh_token") \
  FIELD(DestroyResources, Text, kOptional, kQuery, "destroy_resources")
// clang-format on

ORBITRA_OPTIONS_RECORD(ListWorkspacesOptions, ORBITRA_LIST_WORKSPACES_OPTIONS);
ORBITRA_OPTIONS_RECORD(CreateWorkspaceOptions, ORBITRA_CREATE_WORKSPACE_OPTIONS);
ORBITRA_OPTIONS_RECORD(GetWorkspaceOptions, ORBITRA_WORKSPACE_OPTIONS);
ORBITRA_OPTIONS_RECORD(ReplaceWorkspaceOptions, ORBITRA_REPLACE_WORKSPACE_OPTIONS);
ORBITRA_OPTIONS_RECORD(UpdateWorkspaceOptions, ORBITRA_REPLACE_WORKSPACE_OPTIONS);
ORBITRA_OPTIONS_RECORD(DeleteWorkspaceOptions, ORBITRA_DELETE_WORKSPACE_OPTIONS);

}  // namespace orbitraserviceapiv1
