// The template models, and the operations on the templates, inputs, outputs, resources and state of
// a workspace.
#include "orbitraserviceapiv1/template_operations.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/memory/no_destructor.h"
#include "orbitraserviceapiv1/orbitra_service_api_v1.h"

namespace orbitraserviceapiv1 {

// Record tables: one member a line, as the wire format lists them.
// clang-format off

const base::Record<TemplateRepoTarUploadResponse>& TemplateRepoTarUploadResponse::Describe() {
  // Built once, on the first call, and not destroyed at exit, so references to it stay valid
  // through shutdown. The tables in this file follow the same pattern: a JSON key on the left, a
  // pointer to the member that holds it on the right.
  static const base::NoDestructor<base::Record<TemplateRepoTarUploadResponse>> record("TemplateRepoTarUploadResponse", {
      Field("file_value", &TemplateRepoTarUploadResponse::FileValue),
      Field("has_received_file", &TemplateRepoTarUploadResponse::HasReceivedFile),
      Field("id", &TemplateRepoTarUploadResponse::ID),
  });
  return *record;
}

const base::Record<TemplateReadme>& TemplateReadme::Describe() {
  static const base::NoDestructor<base::Record<TemplateReadme>> record("TemplateReadme", {
      Field("readme", &TemplateReadme::Readme),
  });
  return *record;
}

// The variable store holds WorkspaceVariableResponse entries, while the replace request takes
// WorkspaceVariableRequest ones. A result therefore cannot be handed back unchanged as the next
// request's list.
const base::Record<UserValues>& UserValues::Describe() {
  static const base::NoDestructor<base::Record<UserValues>> record("UserValues", {
      Field("env_values", &UserValues::EnvValues),
      Field("values", &UserValues::Values),
      Field("variablestore", &UserValues::Variablestore),
  });
  return *record;
}

// The shared data is a single nested record, so its absence is an unset optional; the other two
// are lists, where absence is an empty list.
const base::Record<WorkspaceTemplateValuesResponse>& WorkspaceTemplateValuesResponse::Describe() {
  static const base::NoDestructor<base::Record<WorkspaceTemplateValuesResponse>> record("WorkspaceTemplateValuesResponse", {
      Field("runtime_data", &WorkspaceTemplateValuesResponse::RuntimeData),
      Field("shared_data", &WorkspaceTemplateValuesResponse::SharedData),
      Field("template_data", &WorkspaceTemplateValuesResponse::TemplateData),
  });
  return *record;
}

const base::Record<TemplateMetadata>& TemplateMetadata::Describe() {
  static const base::NoDestructor<base::Record<TemplateMetadata>> record("TemplateMetadata", {
      Field("metadata", &TemplateMetadata::Metadata),
  });
  return *record;
}

// C++ allows a data member to bear its class's name only while the class declares no constructor,
// so adding one to OutputValues would stop it compiling.
const base::Record<OutputValues>& OutputValues::Describe() {
  using Self = orbitraserviceapiv1::OutputValues;  // inside, OutputValues names the member
  static const base::NoDestructor<base::Record<Self>> record("OutputValues", {
      Field("folder", &Self::Folder),
      Field("id", &Self::ID),
      Field("output_values", &Self::OutputValues),
      Field("value_type", &Self::ValueType),
  });
  return *record;
}

// The count is a field of its own, and this table does not check it against the length of any of
// the three resource lists.
const base::Record<TemplateResources>& TemplateResources::Describe() {
  static const base::NoDestructor<base::Record<TemplateResources>> record("TemplateResources", {
      Field("folder", &TemplateResources::Folder),
      Field("id", &TemplateResources::ID),
      Field("null_resources", &TemplateResources::NullResources),
      Field("related_resources", &TemplateResources::RelatedResources),
      Field("resources", &TemplateResources::Resources),
      Field("resources_count", &TemplateResources::ResourcesCount),
      Field("template_type", &TemplateResources::TemplateType),
  });
  return *record;
}

// The key "resources" occurs at two levels: here it lists one TemplateResources per element, and
// inside each element it lists that template's own resources as plain JSON values.
const base::Record<TemplateResourcesList>& TemplateResourcesList::Describe() {
  static const base::NoDestructor<base::Record<TemplateResourcesList>> record("TemplateResourcesList", {
      Field("resources", &TemplateResourcesList::Resources),
  });
  return *record;
}

// This describes where a state is kept, not its content; GetWorkspaceTemplateState fetches the
// state of one template as text.
const base::Record<StateStoreResponse>& StateStoreResponse::Describe() {
  static const base::NoDestructor<base::Record<StateStoreResponse>> record("StateStoreResponse", {
      Field("engine_name", &StateStoreResponse::EngineName),
      Field("engine_version", &StateStoreResponse::EngineVersion),
      Field("id", &StateStoreResponse::ID),
      Field("state_store_url", &StateStoreResponse::StateStoreURL),
  });
  return *record;
}

// The key "runtime_data" is also used by WorkspaceTemplateValuesResponse, but with a different
// element type, so the two lists are not interchangeable.
const base::Record<StateStoreResponseList>& StateStoreResponseList::Describe() {
  static const base::NoDestructor<base::Record<StateStoreResponseList>> record("StateStoreResponseList", {
      Field("runtime_data", &StateStoreResponseList::RuntimeData),
  });
  return *record;
}
// clang-format on

namespace {

// clang-format off
constexpr std::string_view kUploadTemplateTarPath[] = {"v1/workspaces", "template_data", "template_repo_upload"};
// The pieces are split where an identifier goes. Only the workspace's identifier is needed here,
// so "templates/readme" stays one piece with its slash; splitting it would call for a second path
// field.
constexpr std::string_view kGetWorkspaceReadmePath[] = {"v1/workspaces", "templates/readme"};
// Two gaps, filled in the order the options record declares its path fields: workspace "w1" and
// template "t1" give v1/workspaces/w1/template_data/t1/values. Both reading and replacing the
// inputs use this path.
constexpr std::string_view kInputsPath[] = {"v1/workspaces", "template_data", "values"};
// The plural "templates" form takes no template identifier and covers the whole workspace.
constexpr std::string_view kGetAllWorkspaceInputsPath[] = {"v1/workspaces", "templates/values"};
constexpr std::string_view kGetWorkspaceInputMetadataPath[] = {"v1/workspaces", "template_data", "values_metadata"};
// For this path and the next two, the workspace identifier falls between the two pieces, and the
// last piece selects what is read.
constexpr std::string_view kGetWorkspaceOutputsPath[] = {"v1/workspaces", "output_values"};
constexpr std::string_view kGetWorkspaceResourcesPath[] = {"v1/workspaces", "resources"};
constexpr std::string_view kGetWorkspaceStatePath[] = {"v1/workspaces", "state_stores"};
// The singular "state_store" after a template identifier addresses one template, unlike the
// workspace-wide "state_stores" above.
constexpr std::string_view kGetWorkspaceTemplateStatePath[] = {"v1/workspaces", "runtime_data", "state_store"};
// The upload's options hold form fields rather than body fields, so the archive is sent as a form
// part and not as JSON. The reply is still decoded as a model.
constexpr Operation kUploadTemplateTar{"uploadTemplateTarOptions", "PUT", kUploadTemplateTarPath, true, ResultKind::kModel};
constexpr Operation kGetWorkspaceReadme{"getWorkspaceReadmeOptions", "GET", kGetWorkspaceReadmePath, true, ResultKind::kModel};
// Reading the inputs yields plain text, although replacing them on the same path yields a model.
// The result kind has to match the type given to Execute, so a change here needs the same change
// in GetWorkspaceInputs.
constexpr Operation kGetWorkspaceInputs{"getWorkspaceInputsOptions", "GET", kInputsPath, true, ResultKind::kText};
constexpr Operation kReplaceWorkspaceInputs{"replaceWorkspaceInputsOptions", "PUT", kInputsPath, true, ResultKind::kModel};
constexpr Operation kGetAllWorkspaceInputs{"getAllWorkspaceInputsOptions", "GET", kGetAllWorkspaceInputsPath, true, ResultKind::kModel};
constexpr Operation kGetWorkspaceInputMetadata{"getWorkspaceInputMetadataOptions", "GET", kGetWorkspaceInputMetadataPath, true, ResultKind::kModel};
constexpr Operation kGetWorkspaceOutputs{"getWorkspaceOutputsOptions", "GET", kGetWorkspaceOutputsPath, true, ResultKind::kModel};
constexpr Operation kGetWorkspaceResources{"getWorkspaceResourcesOptions", "GET", kGetWorkspaceResourcesPath, true, ResultKind::kModel};
constexpr Operation kGetWorkspaceState{"getWorkspaceStateOptions", "GET", kGetWorkspaceStatePath, true, ResultKind::kModel};
// The state is handed over as text, as with the inputs, so GetWorkspaceTemplateState must keep
// std::string as its result type.
constexpr Operation kGetWorkspaceTemplateState{"getWorkspaceTemplateStateOptions", "GET", kGetWorkspaceTemplateStatePath, true, ResultKind::kText};
// clang-format on

}  // namespace

// The null check, path, form and decoding all follow from the operation constant and the field
// list of the options record; the method itself only pairs them with a result type. The other
// operations below work the same way.
Outcome<TemplateRepoTarUploadResponse> OrbitraServiceApiV1::UploadTemplateTar(
    const UploadTemplateTarOptions* options) const {
  return Execute<TemplateRepoTarUploadResponse>(*Service, kUploadTemplateTar, options);
}

// The optional ref and formatted settings go into the query string and are left to the caller,
// since the factory sets only the workspace.
Outcome<TemplateReadme> OrbitraServiceApiV1::GetWorkspaceReadme(
    const GetWorkspaceReadmeOptions* options) const {
  return Execute<TemplateReadme>(*Service, kGetWorkspaceReadme, options);
}

// The text comes back without being decoded into a model, so a caller who wants structured values
// must parse it. GetAllWorkspaceInputs returns records instead.
Outcome<std::string> OrbitraServiceApiV1::GetWorkspaceInputs(
    const GetWorkspaceInputsOptions* options) const {
  return Execute<std::string>(*Service, kGetWorkspaceInputs, options);
}

// Only the fields that were set are sent, and the current inputs are not fetched or merged first.
// The result is what the service's reply says, not a copy of the request.
Outcome<UserValues> OrbitraServiceApiV1::ReplaceWorkspaceInputs(
    const ReplaceWorkspaceInputsOptions* options) const {
  return Execute<UserValues>(*Service, kReplaceWorkspaceInputs, options);
}

Outcome<WorkspaceTemplateValuesResponse> OrbitraServiceApiV1::GetAllWorkspaceInputs(
    const GetAllWorkspaceInputsOptions* options) const {
  return Execute<WorkspaceTemplateValuesResponse>(*Service, kGetAllWorkspaceInputs, options);
}

Outcome<TemplateMetadata> OrbitraServiceApiV1::GetWorkspaceInputMetadata(
    const GetWorkspaceInputMetadataOptions* options) const {
  return Execute<TemplateMetadata>(*Service, kGetWorkspaceInputMetadata, options);
}

// In this class's scope OutputValues means the record type; only inside the record itself does the
// name refer to the member.
Outcome<OutputValues> OrbitraServiceApiV1::GetWorkspaceOutputs(
    const GetWorkspaceOutputsOptions* options) const {
  return Execute<OutputValues>(*Service, kGetWorkspaceOutputs, options);
}

Outcome<TemplateResourcesList> OrbitraServiceApiV1::GetWorkspaceResources(
    const GetWorkspaceResourcesOptions* options) const {
  return Execute<TemplateResourcesList>(*Service, kGetWorkspaceResources, options);
}

// Lists store locations for the workspace's templates. To read one template's state, call
// GetWorkspaceTemplateState with that template's identifier.
Outcome<StateStoreResponseList> OrbitraServiceApiV1::GetWorkspaceState(
    const GetWorkspaceStateOptions* options) const {
  return Execute<StateStoreResponseList>(*Service, kGetWorkspaceState, options);
}

// The reply's text is passed on whole in the outcome; no field of the state is interpreted here.
Outcome<std::string> OrbitraServiceApiV1::GetWorkspaceTemplateState(
    const GetWorkspaceTemplateStateOptions* options) const {
  return Execute<std::string>(*Service, kGetWorkspaceTemplateState, options);
}

// Both identifiers are plain strings, so swapping them compiles and simply addresses the wrong
// path. The archive is not set here: add it with SetTarFileName before calling UploadTemplateTar,
// or the upload fails.
std::shared_ptr<UploadTemplateTarOptions> OrbitraServiceApiV1::NewUploadTemplateTarOptions(
    std::string wid, std::string tid) const {
  auto options = std::make_shared<UploadTemplateTarOptions>();
  // The setters return the record itself, which allows the chain, and the by-value parameters are
  // moved because they are not used again.
  options->SetWID(std::move(wid)).SetTID(std::move(tid));
  return options;
}

std::shared_ptr<GetWorkspaceReadmeOptions> OrbitraServiceApiV1::NewGetWorkspaceReadmeOptions(
    std::string wid) const {
  auto options = std::make_shared<GetWorkspaceReadmeOptions>();
  options->SetWID(std::move(wid));
  return options;
}

// Neither identifier is checked here; required path values are examined when the operation runs.
std::shared_ptr<GetWorkspaceInputsOptions> OrbitraServiceApiV1::NewGetWorkspaceInputsOptions(
    std::string wid, std::string tid) const {
  auto options = std::make_shared<GetWorkspaceInputsOptions>();
  options->SetWID(std::move(wid)).SetTID(std::move(tid));
  return options;
}

// The record starts with no values to send; env_values, values and variablestore are added through
// its setters.
std::shared_ptr<ReplaceWorkspaceInputsOptions>
OrbitraServiceApiV1::NewReplaceWorkspaceInputsOptions(std::string wid, std::string tid) const {
  auto options = std::make_shared<ReplaceWorkspaceInputsOptions>();
  options->SetWID(std::move(wid)).SetTID(std::move(tid));
  return options;
}

// Takes no template identifier, because the call covers every template of the workspace.
std::shared_ptr<GetAllWorkspaceInputsOptions> OrbitraServiceApiV1::NewGetAllWorkspaceInputsOptions(
    std::string wid) const {
  auto options = std::make_shared<GetAllWorkspaceInputsOptions>();
  options->SetWID(std::move(wid));
  return options;
}

std::shared_ptr<GetWorkspaceInputMetadataOptions>
OrbitraServiceApiV1::NewGetWorkspaceInputMetadataOptions(std::string wid, std::string tid) const {
  auto options = std::make_shared<GetWorkspaceInputMetadataOptions>();
  options->SetWID(std::move(wid)).SetTID(std::move(tid));
  return options;
}

// Outputs, resources and state stores use option records with the same field list but distinct
// types, so a record made for one cannot be passed to another by mistake.
std::shared_ptr<GetWorkspaceOutputsOptions> OrbitraServiceApiV1::NewGetWorkspaceOutputsOptions(
    std::string wid) const {
  auto options = std::make_shared<GetWorkspaceOutputsOptions>();
  options->SetWID(std::move(wid));
  return options;
}

std::shared_ptr<GetWorkspaceResourcesOptions> OrbitraServiceApiV1::NewGetWorkspaceResourcesOptions(
    std::string wid) const {
  auto options = std::make_shared<GetWorkspaceResourcesOptions>();
  options->SetWID(std::move(wid));
  return options;
}

std::shared_ptr<GetWorkspaceStateOptions> OrbitraServiceApiV1::NewGetWorkspaceStateOptions(
    std::string wid) const {
  auto options = std::make_shared<GetWorkspaceStateOptions>();
  options->SetWID(std::move(wid));
  return options;
}

// Needs the template's identifier as well, unlike NewGetWorkspaceStateOptions. The caller keeps
// the returned pointer alive for as long as the operation uses the raw one.
std::shared_ptr<GetWorkspaceTemplateStateOptions>
OrbitraServiceApiV1::NewGetWorkspaceTemplateStateOptions(std::string wid, std::string tid) const {
  auto options = std::make_shared<GetWorkspaceTemplateStateOptions>();
  options->SetWID(std::move(wid)).SetTID(std::move(tid));
  return options;
}

}  // namespace orbitraserviceapiv1
