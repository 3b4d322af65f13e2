#pragma once
// The template models and the options records of the operations on one workspace's templates:
// the template upload, the readme, the inputs of one template and of all, the input metadata, the
// outputs, the resources and the state stores. Every model field is optional, and an unset field
// or empty list is left out of the JSON form.
//
// `OutputValues` and `TemplateResources` are the typed client's own records, distinct from the
// plug-in core's payload records of the same names.
#include <cstdint>
#include <optional>
#include <string>

#include "base/records/record.h"
#include "orbitraserviceapiv1/model.h"
#include "orbitraserviceapiv1/options.h"
#include "orbitraserviceapiv1/workspace_models.h"
#include "orbitraserviceapiv1/workspace_operations.h"

namespace orbitraserviceapiv1 {

// The service's answer to a template upload.
struct TemplateRepoTarUploadResponse {
  std::optional<std::string> FileValue;
  std::optional<bool> HasReceivedFile;
  std::optional<std::string> ID;
  static const base::Record<TemplateRepoTarUploadResponse>& Describe();
};

// The readme of a workspace's template.
struct TemplateReadme {
  std::optional<std::string> Readme;
  static const base::Record<TemplateReadme>& Describe();
};

// The input values of one template, as the service returns them after a replacement.
struct UserValues {
  JsonList EnvValues;
  std::optional<std::string> Values;
  base::List<WorkspaceVariableResponse> Variablestore;
  static const base::Record<UserValues>& Describe();
};

// The input values of all templates of a workspace.
struct WorkspaceTemplateValuesResponse {
  base::List<TemplateRunTimeDataResponse> RuntimeData;
  std::optional<SharedTargetData> SharedData;
  base::List<TemplateSourceDataResponse> TemplateData;
  static const base::Record<WorkspaceTemplateValuesResponse>& Describe();
};

// The input metadata of one template.
struct TemplateMetadata {
  JsonList Metadata;
  static const base::Record<TemplateMetadata>& Describe();
};

// The output values of a workspace (the typed client's own record).
struct OutputValues {
  std::optional<std::string> Folder;
  std::optional<std::string> ID;
  JsonList OutputValues;  // the record's own name: inside it, name the type with its namespace
  std::optional<std::string> ValueType;
  static const base::Record<orbitraserviceapiv1::OutputValues>& Describe();
};

// The resources of one template (the typed client's own record).
struct TemplateResources {
  std::optional<std::string> Folder;
  std::optional<std::string> ID;
  JsonList NullResources;
  JsonList RelatedResources;
  JsonList Resources;
  std::optional<std::int64_t> ResourcesCount;
  std::optional<std::string> TemplateType;
  static const base::Record<TemplateResources>& Describe();
};

// The resources of every template of a workspace.
struct TemplateResourcesList {
  base::List<TemplateResources> Resources;
  static const base::Record<TemplateResourcesList>& Describe();
};

// Where the state of one template is stored.
struct StateStoreResponse {
  std::optional<std::string> EngineName;
  std::optional<std::string> EngineVersion;
  std::optional<std::string> ID;
  std::optional<std::string> StateStoreURL;
  static const base::Record<StateStoreResponse>& Describe();
};

// The state stores of every template of a workspace.
struct StateStoreResponseList {
  base::List<StateStoreResponse> RuntimeData;
  static const base::Record<StateStoreResponseList>& Describe();
};

// The decoders: the one model decoder over each declaration (orbitraserviceapiv1/model.h).
inline constexpr auto& UnmarshalTemplateRepoTarUploadResponse =
    UnmarshalModelOf<TemplateRepoTarUploadResponse>;
inline constexpr auto& UnmarshalTemplateReadme = UnmarshalModelOf<TemplateReadme>;
inline constexpr auto& UnmarshalUserValues = UnmarshalModelOf<UserValues>;
inline constexpr auto& UnmarshalWorkspaceTemplateValuesResponse =
    UnmarshalModelOf<WorkspaceTemplateValuesResponse>;
inline constexpr auto& UnmarshalTemplateMetadata = UnmarshalModelOf<TemplateMetadata>;
inline constexpr auto& UnmarshalOutputValues = UnmarshalModelOf<OutputValues>;
inline constexpr auto& UnmarshalTemplateResources = UnmarshalModelOf<TemplateResources>;
inline constexpr auto& UnmarshalTemplateResourcesList = UnmarshalModelOf<TemplateResourcesList>;
inline constexpr auto& UnmarshalStateStoreResponse = UnmarshalModelOf<StateStoreResponse>;
inline constexpr auto& UnmarshalStateStoreResponseList = UnmarshalModelOf<StateStoreResponseList>;

// clang-format off
// The archive is the one form part `tar_file_name` (file name "filename"); without it the upload
// fails after validation. Its type is the part's Content-Type, none when unset or empty.
#define ORBITRA_UPLOAD_TEMPLATE_TAR_OPTIONS(FIELD) \
  FIELD(WID, Text, kRequired, kPath, "w_id") \
  FIELD(TID, Text, kRequired, kPath, "t_id") \
  FIELD(TarFileName, Stream, kOptional, kForm, "tar_file_name") \
  FIELD(TarFileNameContentType, Text, kOptional, kFormType, "")
#define ORBITRA_GET_WORKSPACE_README_OPTIONS(FIELD) \
  FIELD(WID, Text, kRequired, kPath, "w_id") \
  FIELD(Ref, Text, kOptional, kQuery, "ref") \
  FIELD(Formatted, Text, kOptional, kQuery, "formatted")
// A workspace's and one of its templates' identifiers only.
#define ORBITRA_TEMPLATE_OPTIONS(FIELD) \
  FIELD(WID, Text, kRequired, kPath, "w_id") \
  FIELD(TID, Text, kRequired, kPath, "t_id")
#define ORBITRA_REPLACE_WORKSPACE_INPUTS_OPTIONS(FIELD) \
  FIELD(WID, Text, kRequired, kPath, "w_id") \
  FIELD(TID, Text, kRequired, kPath, "t_id") \
  FIELD(EnvValues, ListOf<JsonValue>, kOptional, kBody, "env_values") \
  FIELD(Values, Text, kOptional, kBody, "values") \
  FIELD(Variablestore, ListOf<WorkspaceVariableRequest>, kOptional, kBody, "variablestore")
// clang-format on

ORBITRA_OPTIONS_RECORD(UploadTemplateTarOptions, ORBITRA_UPLOAD_TEMPLATE_TAR_OPTIONS);
ORBITRA_OPTIONS_RECORD(GetWorkspaceReadmeOptions, ORBITRA_GET_WORKSPACE_README_OPTIONS);
ORBITRA_OPTIONS_RECORD(GetWorkspaceInputsOptions, ORBITRA_TEMPLATE_OPTIONS);
ORBITRA_OPTIONS_RECORD(ReplaceWorkspaceInputsOptions, ORBITRA_REPLACE_WORKSPACE_INPUTS_OPTIONS);
ORBITRA_OPTIONS_RECORD(GetAllWorkspaceInputsOptions, ORBITRA_WORKSPACE_OPTIONS);
ORBITRA_OPTIONS_RECORD(GetWorkspaceInputMetadataOptions, ORBITRA_TEMPLATE_OPTIONS);
ORBITRA_OPTIONS_RECORD(GetWorkspaceOutputsOptions, ORBITRA_WORKSPACE_OPTIONS);
ORBITRA_OPTIONS_RECORD(GetWorkspaceResourcesOptions, ORBITRA_WORKSPACE_OPTIONS);
ORBITRA_OPTIONS_RECORD(GetWorkspaceStateOptions, ORBITRA_WORKSPACE_OPTIONS);
ORBITRA_OPTIONS_RECORD(GetWorkspaceTemplateStateOptions, ORBITRA_TEMPLATE_OPTIONS);

}  // namespace orbitraserviceapiv1
