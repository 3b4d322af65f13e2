#pragma once
// The logs of a workspace's runs: where the logs of one activity lie, where each template's log
// store lies, and the options records of the four log operations. The two template logs are read
// as text; their four switches go to the service as query parameters, each only when set. Every
// model field is optional, and an unset field or empty list is left out of the JSON form.
#include <optional>
#include <string>

#include "base/records/record.h"
#include "orbitraserviceapiv1/model.h"
#include "orbitraserviceapiv1/options.h"

namespace orbitraserviceapiv1 {

// Where the log of one template of an activity lies.
struct WorkspaceActivityTemplateLogs {
  std::optional<std::string> LogURL;
  std::optional<std::string> TemplateID;
  std::optional<std::string> TemplateType;
  static const base::Record<WorkspaceActivityTemplateLogs>& Describe();
};

// The log locations of one activity.
struct WorkspaceActivityLogs {
  std::optional<std::string> ActionID;
  std::optional<std::string> Name;
  base::List<WorkspaceActivityTemplateLogs> Templates;
  static const base::Record<WorkspaceActivityLogs>& Describe();
};

// The log store of one template.
struct LogStoreResponse {
  std::optional<std::string> EngineName;
  std::optional<std::string> EngineVersion;
  std::optional<std::string> ID;
  std::optional<std::string> LogStoreURL;
  static const base::Record<LogStoreResponse>& Describe();
};

// The log stores of a workspace's templates.
struct LogStoreResponseList {
  base::List<LogStoreResponse> RuntimeData;
  static const base::Record<LogStoreResponseList>& Describe();
};

// The decoders: the one model decoder over each declaration (orbitraserviceapiv1/model.h).
inline constexpr auto& UnmarshalWorkspaceActivityTemplateLogs =
    UnmarshalModelOf<WorkspaceActivityTemplateLogs>;
inline constexpr auto& UnmarshalWorkspaceActivityLogs = UnmarshalModelOf<WorkspaceActivityLogs>;
inline constexpr auto& UnmarshalLogStoreResponse = UnmarshalModelOf<LogStoreResponse>;
inline constexpr auto& UnmarshalLogStoreResponseList = UnmarshalModelOf<LogStoreResponseList>;

// clang-format off
#define ORBITRA_GET_WORKSPACE_ACTIVITY_LOGS_OPTIONS(FIELD) \
  FIELD(WID, Text, kRequired, kPath, "w_id") \
  FIELD(ActivityID, Text, kRequired, kPath, "activity_id")
#define ORBITRA_GET_WORKSPACE_LOG_URLS_OPTIONS(FIELD) \
  FIELD(WID, Text, kRequired, kPath, "w_id")
#define ORBITRA_LOG_SWITCHES(FIELD) \
  FIELD(LogTfCmd, Bool, kOptional, kQuery, "log_tf_cmd") \
  FIELD(LogTfPrefix, Bool, kOptional, kQuery, "log_tf_prefix") \
  FIELD(LogTfNullResource, Bool, kOptional, kQuery, "log_tf_null_resource") \
  FIELD(LogTfAnsible, Bool, kOptional, kQuery, "log_tf_ansible")
#define ORBITRA_GET_TEMPLATE_LOGS_OPTIONS(FIELD) \
  FIELD(WID, Text, kRequired, kPath, "w_id") \
  FIELD(TID, Text, kRequired, kPath, "t_id") \
  ORBITRA_LOG_SWITCHES(FIELD)
#define ORBITRA_GET_TEMPLATE_ACTIVITY_LOG_OPTIONS(FIELD) \
  FIELD(WID, Text, kRequired, kPath, "w_id") \
  FIELD(TID, Text, kRequired, kPath, "t_id") \
  FIELD(ActivityID, Text, kRequired, kPath, "activity_id") \
  ORBITRA_LOG_SWITCHES(FIELD)
// clang-format on

ORBITRA_OPTIONS_RECORD(GetWorkspaceActivityLogsOptions,
                       ORBITRA_GET_WORKSPACE_ACTIVITY_LOGS_OPTIONS);
ORBITRA_OPTIONS_RECORD(GetWorkspaceLogUrlsOptions, ORBITRA_GET_WORKSPACE_LOG_URLS_OPTIONS);
ORBITRA_OPTIONS_RECORD(GetTemplateLogsOptions, ORBITRA_GET_TEMPLATE_LOGS_OPTIONS);
ORBITRA_OPTIONS_RECORD(GetTemplateActivityLogOptions, ORBITRA_GET_TEMPLATE_ACTIVITY_LOG_OPTIONS);

}  // namespace orbitraserviceapiv1
