#pragma once
// Shared datasets: the models of one dataset variable, one dataset and a listing, and the options
// records of the five dataset operations. Every model field is optional, and an unset field or
// empty list is left out of the JSON form. The key "effected_workspace_ids" is the service's own
// spelling; a dataset's type is a list of texts.
#include <cstdint>
#include <optional>
#include <string>

#include "base/records/record.h"
#include "core/datetime.h"
#include "orbitraserviceapiv1/model.h"
#include "orbitraserviceapiv1/options.h"
#include "orbitraserviceapiv1/service_info.h"

namespace orbitraserviceapiv1 {

// One variable of a shared dataset. Its bounds are texts, not numbers.
struct SharedDatasetData {
  std::optional<std::string> DefaultValue;
  std::optional<std::string> Description;
  std::optional<bool> Hidden;
  std::optional<bool> Immutable;
  std::optional<std::string> Matches;
  std::optional<std::string> MaxValue;
  std::optional<std::string> MaxValueLen;
  std::optional<std::string> MinValue;
  std::optional<std::string> MinValueLen;
  base::List<std::string> Options;
  std::optional<std::string> OverrideValue;
  std::optional<bool> Secure;
  base::List<std::string> VarAliases;
  std::optional<std::string> VarName;
  std::optional<std::string> VarRef;
  std::optional<std::string> VarType;
  static const base::Record<SharedDatasetData>& Describe();
};

// One shared dataset as the service returns it. A reply's "auto_propagate_change" and
// "shared_dataset_source_name" have no member and are ignored.
struct SharedDatasetResponse {
  std::optional<std::string> Account;
  std::optional<core::DateTime> CreatedAt;
  std::optional<std::string> CreatedBy;
  std::optional<std::string> Description;
  base::List<std::string> EffectedWorkspaceIds;
  std::optional<std::string> ResourceGroup;
  base::List<orbitraserviceapiv1::SharedDatasetData> SharedDatasetData;
  std::optional<std::string> SharedDatasetID;
  std::optional<std::string> SharedDatasetName;
  base::List<std::string> SharedDatasetType;
  std::optional<std::string> State;
  base::List<std::string> Tags;
  std::optional<core::DateTime> UpdatedAt;
  std::optional<std::string> UpdatedBy;
  std::optional<std::string> Version;
  static const base::Record<SharedDatasetResponse>& Describe();
};

// A listing of shared datasets.
struct SharedDatasetResponseList {
  std::optional<std::int64_t> Count;
  base::List<SharedDatasetResponse> SharedDatasets;
  static const base::Record<SharedDatasetResponseList>& Describe();
};

// The decoders: the one model decoder over each declaration (orbitraserviceapiv1/model.h).
inline constexpr auto& UnmarshalSharedDatasetData = UnmarshalModelOf<SharedDatasetData>;
inline constexpr auto& UnmarshalSharedDatasetResponse = UnmarshalModelOf<SharedDatasetResponse>;
inline constexpr auto& UnmarshalSharedDatasetResponseList =
    UnmarshalModelOf<SharedDatasetResponseList>;

// clang-format off
// The body of create and replace.
#define ORBITRA_SHARED_DATASET_BODY(FIELD) \
  FIELD(AutoPropagateChange, Bool, kOptional, kBody, "auto_propagate_change") \
  FIELD(Description, Text, kOptional, kBody, "description") \
  FIELD(EffectedWorkspaceIds, ListOf<std::string>, kOptional, kBody, "effected_workspace_ids") \
  FIELD(ResourceGroup, Text, kOptional, kBody, "resource_group") \
  FIELD(SharedDatasetData, ListOf<orbitraserviceapiv1::SharedDatasetData>, kOptional, kBody, "shared_dataset_data") \
  FIELD(SharedDatasetName, Text, kOptional, kBody, "shared_dataset_name") \
  FIELD(SharedDatasetSourceName, Text, kOptional, kBody, "shared_dataset_source_name") \
  FIELD(SharedDatasetType, ListOf<std::string>, kOptional, kBody, "shared_dataset_type") \
  FIELD(Tags, ListOf<std::string>, kOptional, kBody, "tags") \
  FIELD(Version, Text, kOptional, kBody, "version")
#define ORBITRA_REPLACE_SHARED_DATASET_OPTIONS(FIELD) \
  FIELD(SdID, Text, kRequired, kPath, "sd_id") \
  ORBITRA_SHARED_DATASET_BODY(FIELD)
// A dataset's identifier only.
#define ORBITRA_SHARED_DATASET_OPTIONS(FIELD) \
  FIELD(SdID, Text, kRequired, kPath, "sd_id")
// clang-format on

ORBITRA_OPTIONS_RECORD(ListSharedDatasetsOptions, ORBITRA_HEADERS_ONLY_OPTIONS);
ORBITRA_OPTIONS_RECORD(CreateSharedDatasetOptions, ORBITRA_SHARED_DATASET_BODY);
ORBITRA_OPTIONS_RECORD(GetSharedDatasetOptions, ORBITRA_SHARED_DATASET_OPTIONS);
ORBITRA_OPTIONS_RECORD(ReplaceSharedDatasetOptions, ORBITRA_REPLACE_SHARED_DATASET_OPTIONS);
ORBITRA_OPTIONS_RECORD(DeleteSharedDatasetOptions, ORBITRA_SHARED_DATASET_OPTIONS);

}  // namespace orbitraserviceapiv1
