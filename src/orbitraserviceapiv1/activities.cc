// The workspace activity models, and the operations that list, read and delete activities and
// that run the four Terraform commands.
#include "orbitraserviceapiv1/activities.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/memory/no_destructor.h"
#include "orbitraserviceapiv1/orbitra_service_api_v1.h"

namespace orbitraserviceapiv1 {

namespace {

// The table shared by the four command results.
template <class R>
const base::Record<R>& DescribeActivityResult(const char* name) {
  // A static inside a template gives one table per result type, built on the first call for that
  // type and then reused. The name counts on that first call alone, so a type must not be
  // described under two names. NoDestructor keeps the table alive through program exit, so the
  // returned reference stays valid.
  static const base::NoDestructor<base::Record<R>> record(name,
                                                          {Field("activityid", &R::Activityid)});
  return *record;
}

}  // namespace

// Record tables: one member a line, as the wire format lists them.
// clang-format off

const base::Record<LogSummary>& LogSummary::Describe() {
  // A row ties a JSON key to a member, and it is the sole link between the two: a member added to
  // the struct needs a row here to be read and written. The order of the rows is the order in
  // which keys are written. The record's name is the type name that decoding errors show, so it
  // should match the struct.
  static const base::NoDestructor<base::Record<LogSummary>> record("LogSummary", {
      Field("activity_status", &LogSummary::ActivityStatus),
      Field("detected_template_type", &LogSummary::DetectedTemplateType),
      Field("discarded_files", &LogSummary::DiscardedFiles),
      Field("error", &LogSummary::Error),
      Field("resources_added", &LogSummary::ResourcesAdded),
      Field("resources_destroyed", &LogSummary::ResourcesDestroyed),
      Field("resources_modified", &LogSummary::ResourcesModified),
      Field("scanned_files", &LogSummary::ScannedFiles),
      Field("template_variable_count", &LogSummary::TemplateVariableCount),
      Field("time_taken", &LogSummary::TimeTaken),
  });
  return *record;
}

const base::Record<WorkspaceActivityTemplate>& WorkspaceActivityTemplate::Describe() {
  // The log_summary row needs the qualified name: WorkspaceActivityTemplate::LogSummary is the
  // member, while LogSummary alone is the record type described above.
  static const base::NoDestructor<base::Record<WorkspaceActivityTemplate>> record("WorkspaceActivityTemplate", {
      Field("end_time", &WorkspaceActivityTemplate::EndTime),
      Field("log_summary", &WorkspaceActivityTemplate::LogSummary),
      Field("log_url", &WorkspaceActivityTemplate::LogURL),
      Field("message", &WorkspaceActivityTemplate::Message),
      Field("start_time", &WorkspaceActivityTemplate::StartTime),
      Field("status", &WorkspaceActivityTemplate::Status),
      Field("template_id", &WorkspaceActivityTemplate::TemplateID),
      Field("template_type", &WorkspaceActivityTemplate::TemplateType),
  });
  return *record;
}

const base::Record<WorkspaceActivity>& WorkspaceActivity::Describe() {
  // The wire format calls an activity an action, so its identifier is read from action_id here.
  // The command results below use the key activityid instead, and the two spellings must not be
  // unified.
  static const base::NoDestructor<base::Record<WorkspaceActivity>> record("WorkspaceActivity", {
      Field("action_id", &WorkspaceActivity::ActionID),
      Field("message", &WorkspaceActivity::Message),
      Field("name", &WorkspaceActivity::Name),
      Field("performed_at", &WorkspaceActivity::PerformedAt),
      Field("performed_by", &WorkspaceActivity::PerformedBy),
      Field("status", &WorkspaceActivity::Status),
      Field("templates", &WorkspaceActivity::Templates),
  });
  return *record;
}

const base::Record<WorkspaceActivities>& WorkspaceActivities::Describe() {
  // The activities arrive under the key actions, the same word that ends the path of the activity
  // operations. They have nothing to do with the Action model.
  static const base::NoDestructor<base::Record<WorkspaceActivities>> record("WorkspaceActivities", {
      Field("actions", &WorkspaceActivities::Actions),
      Field("workspace_id", &WorkspaceActivities::WorkspaceID),
      Field("workspace_name", &WorkspaceActivities::WorkspaceName),
  });
  return *record;
}

// The type has to be spelled out because the helper has it in its return type alone, where the
// compiler cannot deduce it. The text must repeat the type's name by hand.
const base::Record<WorkspaceActivityApplyResult>& WorkspaceActivityApplyResult::Describe() {
  return DescribeActivityResult<WorkspaceActivityApplyResult>("WorkspaceActivityApplyResult");
}

// This is a type of its own although it has the same single field as the apply result, so the
// helper builds a separate table for it.
const base::Record<WorkspaceActivityDestroyResult>& WorkspaceActivityDestroyResult::Describe() {
  return DescribeActivityResult<WorkspaceActivityDestroyResult>("WorkspaceActivityDestroyResult");
}

const base::Record<WorkspaceActivityPlanResult>& WorkspaceActivityPlanResult::Describe() {
  return DescribeActivityResult<WorkspaceActivityPlanResult>("WorkspaceActivityPlanResult");
}

const base::Record<WorkspaceActivityRefreshResult>& WorkspaceActivityRefreshResult::Describe() {
  return DescribeActivityResult<WorkspaceActivityRefreshResult>("WorkspaceActivityRefreshResult");
}

const base::Record<WorkspaceActivityOptionsTemplate>& WorkspaceActivityOptionsTemplate::Describe() {
  // These rows use base::WhenSet where the other tables in this file use Field. The helpers are
  // not interchangeable by default, so a row copied from another table needs the right one.
  static const base::NoDestructor<base::Record<WorkspaceActivityOptionsTemplate>> record("WorkspaceActivityOptionsTemplate", {
      base::WhenSet("target", &WorkspaceActivityOptionsTemplate::Target),
      base::WhenSet("tf_vars", &WorkspaceActivityOptionsTemplate::TfVars),
  });
  return *record;
}
// clang-format on

namespace {

// clang-format off
constexpr std::string_view kActivitiesPath[] = {"v1/workspaces", "actions"};
// The workspace identifier goes between the two pieces, so a workspace "w" gives
// v1/workspaces/w/apply. The gap is not visible here: the pieces must stay two separate entries
// and not be joined into one text.
constexpr std::string_view kApplyPath[] = {"v1/workspaces", "apply"};
constexpr std::string_view kDestroyPath[] = {"v1/workspaces", "destroy"};
constexpr std::string_view kPlanPath[] = {"v1/workspaces", "plan"};
constexpr std::string_view kRefreshPath[] = {"v1/workspaces", "refresh"};
// List, get and delete share one path. List supplies the workspace identifier and ends at actions;
// get and delete supply an activity identifier too, which follows that last piece.
constexpr Operation kListWorkspaceActivities{"listWorkspaceActivitiesOptions", "GET", kActivitiesPath, true, ResultKind::kModel};
constexpr Operation kGetWorkspaceActivity{"getWorkspaceActivityOptions", "GET", kActivitiesPath, true, ResultKind::kModel};
// Unlike the deletion of an action, this one asks for JSON and has its reply decoded, hence true
// and kModel.
constexpr Operation kDeleteWorkspaceActivity{"deleteWorkspaceActivityOptions", "DELETE", kActivitiesPath, true, ResultKind::kModel};
constexpr Operation kApplyWorkspaceCommand{"applyWorkspaceCommandOptions", "PUT", kApplyPath, true, ResultKind::kModel};
constexpr Operation kDestroyWorkspaceCommand{"destroyWorkspaceCommandOptions", "PUT", kDestroyPath, true, ResultKind::kModel};
// Plan is sent with POST, while apply, destroy and refresh use PUT, so the method must be checked
// when one of these lines is copied.
constexpr Operation kPlanWorkspaceCommand{"planWorkspaceCommandOptions", "POST", kPlanPath, true, ResultKind::kModel};
constexpr Operation kRefreshWorkspaceCommand{"refreshWorkspaceCommandOptions", "PUT", kRefreshPath, true, ResultKind::kModel};
// clang-format on

}  // namespace

// The template argument chooses the model that the reply is decoded into, and nothing in the
// operation constant names that model. The two are matched by hand here and in the methods below.
Outcome<WorkspaceActivities> OrbitraServiceApiV1::ListWorkspaceActivities(
    const ListWorkspaceActivitiesOptions* options) const {
  return Execute<WorkspaceActivities>(*Service, kListWorkspaceActivities, options);
}

// This is where a single activity's status, message and templates can be read; the command results
// carry none of them.
Outcome<WorkspaceActivity> OrbitraServiceApiV1::GetWorkspaceActivity(
    const GetWorkspaceActivityOptions* options) const {
  return Execute<WorkspaceActivity>(*Service, kGetWorkspaceActivity, options);
}

// Answered with the apply command's result model, not an activity.
Outcome<WorkspaceActivityApplyResult> OrbitraServiceApiV1::DeleteWorkspaceActivity(
    const DeleteWorkspaceActivityOptions* options) const {
  // The reply is read through the one-field table, so what the caller gets back is an activityid.
  return Execute<WorkspaceActivityApplyResult>(*Service, kDeleteWorkspaceActivity, options);
}

// The result holds an activityid and no status. A success here therefore says that the service
// accepted the request, not that the Terraform run has finished well.
Outcome<WorkspaceActivityApplyResult> OrbitraServiceApiV1::ApplyWorkspaceCommand(
    const ApplyWorkspaceCommandOptions* options) const {
  return Execute<WorkspaceActivityApplyResult>(*Service, kApplyWorkspaceCommand, options);
}

Outcome<WorkspaceActivityDestroyResult> OrbitraServiceApiV1::DestroyWorkspaceCommand(
    const DestroyWorkspaceCommandOptions* options) const {
  return Execute<WorkspaceActivityDestroyResult>(*Service, kDestroyWorkspaceCommand, options);
}

// Plan has its own result type, so it cannot be assigned to an apply result even though both hold
// the same field.
Outcome<WorkspaceActivityPlanResult> OrbitraServiceApiV1::PlanWorkspaceCommand(
    const PlanWorkspaceCommandOptions* options) const {
  return Execute<WorkspaceActivityPlanResult>(*Service, kPlanWorkspaceCommand, options);
}

Outcome<WorkspaceActivityRefreshResult> OrbitraServiceApiV1::RefreshWorkspaceCommand(
    const RefreshWorkspaceCommandOptions* options) const {
  return Execute<WorkspaceActivityRefreshResult>(*Service, kRefreshWorkspaceCommand, options);
}

// The builder fills in what the operation needs and leaves the rest unset. It sends nothing and
// reports no error; a bad value comes to light when the record is passed to
// ListWorkspaceActivities.
std::shared_ptr<ListWorkspaceActivitiesOptions>
OrbitraServiceApiV1::NewListWorkspaceActivitiesOptions(std::string wid) const {
  auto options = std::make_shared<ListWorkspaceActivitiesOptions>();
  options->SetWID(std::move(wid));
  return options;
}

std::shared_ptr<GetWorkspaceActivityOptions> OrbitraServiceApiV1::NewGetWorkspaceActivityOptions(
    std::string wid, std::string activity_id) const {
  auto options = std::make_shared<GetWorkspaceActivityOptions>();
  // Both arguments are strings, so swapping them compiles: the workspace comes first, then the
  // activity. The setters return the record, which allows the chain, and both texts are moved in.
  options->SetWID(std::move(wid)).SetActivityID(std::move(activity_id));
  return options;
}

// Takes the same pair in the same order as the builder for get, but returns a distinct type, so a
// record meant for reading cannot be passed to the deletion by mistake.
std::shared_ptr<DeleteWorkspaceActivityOptions>
OrbitraServiceApiV1::NewDeleteWorkspaceActivityOptions(std::string wid,
                                                       std::string activity_id) const {
  auto options = std::make_shared<DeleteWorkspaceActivityOptions>();
  options->SetWID(std::move(wid)).SetActivityID(std::move(activity_id));
  return options;
}

std::shared_ptr<ApplyWorkspaceCommandOptions> OrbitraServiceApiV1::NewApplyWorkspaceCommandOptions(
    std::string wid, std::string refresh_token) const {
  auto options = std::make_shared<ApplyWorkspaceCommandOptions>();
  // The refresh token is a credential and a plain string like the workspace identifier. Swapped
  // arguments would compile and use the token as the workspace identifier, so the order matters at
  // the call site.
  options->SetWID(std::move(wid)).SetRefreshToken(std::move(refresh_token));
  return options;
}

std::shared_ptr<DestroyWorkspaceCommandOptions>
OrbitraServiceApiV1::NewDestroyWorkspaceCommandOptions(std::string wid,
                                                       std::string refresh_token) const {
  // The record is held by a shared_ptr, while DestroyWorkspaceCommand takes a raw pointer; the
  // caller passes get() and keeps the shared_ptr alive during the call.
  auto options = std::make_shared<DestroyWorkspaceCommandOptions>();
  options->SetWID(std::move(wid)).SetRefreshToken(std::move(refresh_token));
  return options;
}

std::shared_ptr<PlanWorkspaceCommandOptions> OrbitraServiceApiV1::NewPlanWorkspaceCommandOptions(
    std::string wid, std::string refresh_token) const {
  // Anything beyond the two arguments has to be set on the returned record before it is passed to
  // PlanWorkspaceCommand.
  auto options = std::make_shared<PlanWorkspaceCommandOptions>();
  options->SetWID(std::move(wid)).SetRefreshToken(std::move(refresh_token));
  return options;
}

std::shared_ptr<RefreshWorkspaceCommandOptions>
OrbitraServiceApiV1::NewRefreshWorkspaceCommandOptions(std::string wid,
                                                       std::string refresh_token) const {
  // A new record is made on each call, so changing one does not affect records built earlier.
  auto options = std::make_shared<RefreshWorkspaceCommandOptions>();
  options->SetWID(std::move(wid)).SetRefreshToken(std::move(refresh_token));
  return options;
}

}  // namespace orbitraserviceapiv1
