// The shared dataset models, and the operations on the service's shared datasets.
#include "orbitraserviceapiv1/shared_datasets.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/memory/no_destructor.h"
#include "orbitraserviceapiv1/orbitra_service_api_v1.h"

namespace orbitraserviceapiv1 {

// Record tables: one member a line, as the wire format lists them.
// clang-format off

const base::Record<SharedDatasetData>& SharedDatasetData::Describe() {
  // The table is built on the first call and shared by later ones; C++ runs that construction once
  // even when several threads arrive together. NoDestructor skips destruction at exit, so the
  // returned reference stays valid during shutdown. Each row ties a JSON key to a member pointer,
  // so a member added to the struct without a row here is neither read nor written.
  static const base::NoDestructor<base::Record<SharedDatasetData>> record("SharedDatasetData", {
      Field("default_value", &SharedDatasetData::DefaultValue),
      Field("description", &SharedDatasetData::Description),
      Field("hidden", &SharedDatasetData::Hidden),
      Field("immutable", &SharedDatasetData::Immutable),
      Field("matches", &SharedDatasetData::Matches),
      Field("max_value", &SharedDatasetData::MaxValue),
      Field("max_value_len", &SharedDatasetData::MaxValueLen),
      Field("min_value", &SharedDatasetData::MinValue),
      Field("min_value_len", &SharedDatasetData::MinValueLen),
      Field("options", &SharedDatasetData::Options),
      Field("override_value", &SharedDatasetData::OverrideValue),
      Field("secure", &SharedDatasetData::Secure),
      Field("var_aliases", &SharedDatasetData::VarAliases),
      Field("var_name", &SharedDatasetData::VarName),
      Field("var_ref", &SharedDatasetData::VarRef),
      Field("var_type", &SharedDatasetData::VarType),
  });
  return *record;
}

// The member SharedDatasetData shares its name with the namespace's type. Qualified with
// SharedDatasetResponse, as in the table, the name means the member: a list whose elements are
// read and written through the table above.
const base::Record<SharedDatasetResponse>& SharedDatasetResponse::Describe() {
  static const base::NoDestructor<base::Record<SharedDatasetResponse>> record("SharedDatasetResponse", {
      Field("account", &SharedDatasetResponse::Account),
      Field("created_at", &SharedDatasetResponse::CreatedAt),
      Field("created_by", &SharedDatasetResponse::CreatedBy),
      Field("description", &SharedDatasetResponse::Description),
      Field("effected_workspace_ids", &SharedDatasetResponse::EffectedWorkspaceIds),
      Field("resource_group", &SharedDatasetResponse::ResourceGroup),
      Field("shared_dataset_data", &SharedDatasetResponse::SharedDatasetData),
      Field("shared_dataset_id", &SharedDatasetResponse::SharedDatasetID),
      Field("shared_dataset_name", &SharedDatasetResponse::SharedDatasetName),
      Field("shared_dataset_type", &SharedDatasetResponse::SharedDatasetType),
      Field("state", &SharedDatasetResponse::State),
      Field("tags", &SharedDatasetResponse::Tags),
      Field("updated_at", &SharedDatasetResponse::UpdatedAt),
      Field("updated_by", &SharedDatasetResponse::UpdatedBy),
      Field("version", &SharedDatasetResponse::Version),
  });
  return *record;
}

// The count is read as its own field and this table does not tie it to the length of the list. A
// null entry still takes a place: [null,{"state":"ok"}] decodes to two datasets, the first with
// nothing set.
const base::Record<SharedDatasetResponseList>& SharedDatasetResponseList::Describe() {
  static const base::NoDestructor<base::Record<SharedDatasetResponseList>> record("SharedDatasetResponseList", {
      Field("count", &SharedDatasetResponseList::Count),
      Field("shared_datasets", &SharedDatasetResponseList::SharedDatasets),
  });
  return *record;
}
// clang-format on

namespace {

// clang-format off
constexpr std::string_view kSharedDatasetsPath[] = {"v2/shared_datasets"};
// The first text is the name used in the error for a null options record, here
// "listSharedDatasetsOptions cannot be nil".
constexpr Operation kListSharedDatasets{"listSharedDatasetsOptions", "GET", kSharedDatasetsPath, true, ResultKind::kModel};
constexpr Operation kCreateSharedDataset{"createSharedDatasetOptions", "POST", kSharedDatasetsPath, true, ResultKind::kModel};
// The same one-piece path serves calls with and without an identifier, because the options
// record's path field supplies the rest: a listing goes to /v2/shared_datasets, and sd_id "s"
// gives /v2/shared_datasets/s.
constexpr Operation kGetSharedDataset{"getSharedDatasetOptions", "GET", kSharedDatasetsPath, true, ResultKind::kModel};
constexpr Operation kReplaceSharedDataset{"replaceSharedDatasetOptions", "PUT", kSharedDatasetsPath, true, ResultKind::kModel};
// Unlike the action and job deletions, it asks for JSON and decodes the reply.
constexpr Operation kDeleteSharedDataset{"deleteSharedDatasetOptions", "DELETE", kSharedDatasetsPath, true, ResultKind::kModel};
// clang-format on

}  // namespace

// The type argument given to Execute must agree with the operation's ResultKind: kModel goes with
// a record type such as this one. A null options pointer comes back as an error in the outcome, so
// callers need no check of their own.
Outcome<SharedDatasetResponseList> OrbitraServiceApiV1::ListSharedDatasets(
    const ListSharedDatasetsOptions* options) const {
  return Execute<SharedDatasetResponseList>(*Service, kListSharedDatasets, options);
}

// No body field is required, so a record with nothing set still sends {}. A list set to empty is
// sent as [], while an unset list is left out.
Outcome<SharedDatasetResponse> OrbitraServiceApiV1::CreateSharedDataset(
    const CreateSharedDatasetOptions* options) const {
  return Execute<SharedDatasetResponse>(*Service, kCreateSharedDataset, options);
}

// An empty sd_id is accepted by the options record and fails here, with "path parameter '[0]' is
// empty".
Outcome<SharedDatasetResponse> OrbitraServiceApiV1::GetSharedDataset(
    const GetSharedDatasetOptions* options) const {
  return Execute<SharedDatasetResponse>(*Service, kGetSharedDataset, options);
}

// The identifier travels in the path and the set fields in the body. Unset fields are omitted, and
// nothing is merged in from the current dataset, so the caller must set whatever the replacement
// should carry.
Outcome<SharedDatasetResponse> OrbitraServiceApiV1::ReplaceSharedDataset(
    const ReplaceSharedDatasetOptions* options) const {
  return Execute<SharedDatasetResponse>(*Service, kReplaceSharedDataset, options);
}

// Fields absent from the reply stay unset in the result, so it may hold little more than an
// identifier and a version.
Outcome<SharedDatasetResponse> OrbitraServiceApiV1::DeleteSharedDataset(
    const DeleteSharedDatasetOptions* options) const {
  return Execute<SharedDatasetResponse>(*Service, kDeleteSharedDataset, options);
}

std::shared_ptr<ListSharedDatasetsOptions> OrbitraServiceApiV1::NewListSharedDatasetsOptions()
    const {
  return std::make_shared<ListSharedDatasetsOptions>();
}

std::shared_ptr<CreateSharedDatasetOptions> OrbitraServiceApiV1::NewCreateSharedDatasetOptions()
    const {
  return std::make_shared<CreateSharedDatasetOptions>();
}

// The identifier is stored unchecked; a bad one shows up only when the operation runs. The caller
// shares ownership of the record and must keep it alive while its raw pointer is passed to
// GetSharedDataset.
std::shared_ptr<GetSharedDatasetOptions> OrbitraServiceApiV1::NewGetSharedDatasetOptions(
    std::string sd_id) const {
  auto options = std::make_shared<GetSharedDatasetOptions>();
  options->SetSdID(std::move(sd_id));
  return options;
}

// Only the identifier is filled in. The body fields start unset and are added through the record's
// setters before the call.
std::shared_ptr<ReplaceSharedDatasetOptions> OrbitraServiceApiV1::NewReplaceSharedDatasetOptions(
    std::string sd_id) const {
  auto options = std::make_shared<ReplaceSharedDatasetOptions>();
  options->SetSdID(std::move(sd_id));
  return options;
}

std::shared_ptr<DeleteSharedDatasetOptions> OrbitraServiceApiV1::NewDeleteSharedDatasetOptions(
    std::string sd_id) const {
  auto options = std::make_shared<DeleteSharedDatasetOptions>();
  options->SetSdID(std::move(sd_id));
  return options;
}

}  // namespace orbitraserviceapiv1
