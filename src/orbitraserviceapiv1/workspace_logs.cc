// The workspace log models, and the operations that read where a workspace's logs lie and the
// logs of its templates.
#include "orbitraserviceapiv1/workspace_logs.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/memory/no_destructor.h"
#include "orbitraserviceapiv1/orbitra_service_api_v1.h"

namespace orbitraserviceapiv1 {

// Record tables: one member a line, as the wire format lists them.
// clang-format off

const base::Record<WorkspaceActivityTemplateLogs>& WorkspaceActivityTemplateLogs::Describe() {
  // Built on the first call and never destroyed, so the returned reference stays valid until the
  // process ends, even while other statics are being torn down. Concurrent first calls are fine,
  // as the language runs the initializer of a local static once.
  static const base::NoDestructor<base::Record<WorkspaceActivityTemplateLogs>> record("WorkspaceActivityTemplateLogs", {
      Field("log_url", &WorkspaceActivityTemplateLogs::LogURL),
      Field("template_id", &WorkspaceActivityTemplateLogs::TemplateID),
      Field("template_type", &WorkspaceActivityTemplateLogs::TemplateType),
  });
  return *record;
}

const base::Record<WorkspaceActivityLogs>& WorkspaceActivityLogs::Describe() {
  // The elements of templates are models with a table of their own. A null element is read as an
  // empty model: [{"template_id":"t"},null] is written back as [{"template_id":"t"},{}].
  static const base::NoDestructor<base::Record<WorkspaceActivityLogs>> record("WorkspaceActivityLogs", {
      Field("action_id", &WorkspaceActivityLogs::ActionID),
      Field("name", &WorkspaceActivityLogs::Name),
      Field("templates", &WorkspaceActivityLogs::Templates),
  });
  return *record;
}

const base::Record<LogStoreResponse>& LogStoreResponse::Describe() {
  // The name given here shows up in decoding errors, as in
  // "[]orbitraserviceapiv1.LogStoreResponse", so changing it changes messages that the tests
  // compare.
  static const base::NoDestructor<base::Record<LogStoreResponse>> record("LogStoreResponse", {
      Field("engine_name", &LogStoreResponse::EngineName),
      Field("engine_version", &LogStoreResponse::EngineVersion),
      Field("id", &LogStoreResponse::ID),
      Field("log_store_url", &LogStoreResponse::LogStoreURL),
  });
  return *record;
}

const base::Record<LogStoreResponseList>& LogStoreResponseList::Describe() {
  // One element that is no object, such as "u" in {"runtime_data":["u"]}, fails the whole list,
  // not just that element.
  static const base::NoDestructor<base::Record<LogStoreResponseList>> record("LogStoreResponseList", {
      Field("runtime_data", &LogStoreResponseList::RuntimeData),
  });
  return *record;
}
// clang-format on

namespace {

// clang-format off
constexpr std::string_view kActivityLogsPath[] = {"v1/workspaces", "actions", "logs"};
// The fixed pieces of the path, with the path values placed between them: workspace "w" gives
// /v1/workspaces/w/log_stores.
constexpr std::string_view kLogUrlsPath[] = {"v1/workspaces", "log_stores"};
// Three pieces take two values in between: "w" and "t" give
// /v1/workspaces/w/runtime_data/t/log_store, with nothing after the last piece.
constexpr std::string_view kTemplateLogsPath[] = {"v1/workspaces", "runtime_data", "log_store"};
// "log_store/actions" is one segment, between the template and the activity.
constexpr std::string_view kTemplateActivityLogPath[] = {"v1/workspaces", "runtime_data", "log_store/actions"};
// The result kind has to agree with the type given to Execute in the method that uses the
// operation: kModel goes with a model type, kText with std::string.
constexpr Operation kGetWorkspaceActivityLogs{"getWorkspaceActivityLogsOptions", "GET", kActivityLogsPath, true, ResultKind::kModel};
constexpr Operation kGetWorkspaceLogUrls{"getWorkspaceLogUrlsOptions", "GET", kLogUrlsPath, true, ResultKind::kModel};
// As text, a plain reply is returned unchanged and a JSON string loses its quotes, while a JSON
// object is an error.
constexpr Operation kGetTemplateLogs{"getTemplateLogsOptions", "GET", kTemplateLogsPath, true, ResultKind::kText};
constexpr Operation kGetTemplateActivityLog{"getTemplateActivityLogOptions", "GET", kTemplateActivityLogPath, true, ResultKind::kText};
// clang-format on

}  // namespace

Outcome<WorkspaceActivityLogs> OrbitraServiceApiV1::GetWorkspaceActivityLogs(
    const GetWorkspaceActivityLogsOptions* options) const {
  // An empty workspace or activity is refused with an error instead of producing a path with a gap
  // in it. Service is dereferenced here, so it must be set before any operation is called.
  return Execute<WorkspaceActivityLogs>(*Service, kGetWorkspaceActivityLogs, options);
}

Outcome<LogStoreResponseList> OrbitraServiceApiV1::GetWorkspaceLogUrls(
    const GetWorkspaceLogUrlsOptions* options) const {
  return Execute<LogStoreResponseList>(*Service, kGetWorkspaceLogUrls, options);
}

Outcome<std::string> OrbitraServiceApiV1::GetTemplateLogs(
    const GetTemplateLogsOptions* options) const {
  return Execute<std::string>(*Service, kGetTemplateLogs, options);
}

Outcome<std::string> OrbitraServiceApiV1::GetTemplateActivityLog(
    const GetTemplateActivityLogOptions* options) const {
  return Execute<std::string>(*Service, kGetTemplateActivityLog, options);
}

// Fills the required fields without checking them. An empty activity is accepted here and reported
// when the operation runs, as "path parameter '[1]' is empty", counting from zero.
std::shared_ptr<GetWorkspaceActivityLogsOptions>
OrbitraServiceApiV1::NewGetWorkspaceActivityLogsOptions(std::string wid,
                                                        std::string activity_id) const {
  auto options = std::make_shared<GetWorkspaceActivityLogsOptions>();
  options->SetWID(std::move(wid)).SetActivityID(std::move(activity_id));
  return options;
}

std::shared_ptr<GetWorkspaceLogUrlsOptions> OrbitraServiceApiV1::NewGetWorkspaceLogUrlsOptions(
    std::string wid) const {
  auto options = std::make_shared<GetWorkspaceLogUrlsOptions>();
  options->SetWID(std::move(wid));
  return options;
}

// The four log switches stay unset, so the request has no query unless the caller sets some on the
// returned record.
std::shared_ptr<GetTemplateLogsOptions> OrbitraServiceApiV1::NewGetTemplateLogsOptions(
    std::string wid, std::string tid) const {
  auto options = std::make_shared<GetTemplateLogsOptions>();
  options->SetWID(std::move(wid)).SetTID(std::move(tid));
  return options;
}

std::shared_ptr<GetTemplateActivityLogOptions>
OrbitraServiceApiV1::NewGetTemplateActivityLogOptions(std::string wid, std::string tid,
                                                      std::string activity_id) const {
  auto options = std::make_shared<GetTemplateActivityLogOptions>();
  // The strings are taken by value and moved on, so a caller passing temporaries pays for no extra
  // copy in this function.
  options->SetWID(std::move(wid)).SetTID(std::move(tid)).SetActivityID(std::move(activity_id));
  return options;
}

}  // namespace orbitraserviceapiv1
