/*
 * Drives the activity and command operations of the typed client through one table, where a row
 * pairs a call with the reply it gets and with the request, result or error it must lead to. The
 * options records come first because many rows hold them by reference. The other rows build their
 * record inside the call through the client's New methods. The whole table is then handed to
 * testing::RunRows while those records are still in scope.
 */
#include "orbitraserviceapiv1/activities.h"

#include <gtest/gtest.h>

#include "orbitraserviceapiv1/operation_table_test.h"

namespace orbitraserviceapiv1 {
namespace {

using testing::Row;
using testing::Take;

TEST(WorkspaceActivities, SendTheirFieldsAndReadTheirResults) {
  // Only the offset is set, and to 0, so the row shows that a set zero is sent as offset=0 while
  // the unset limit stays out of the query.
  ListWorkspaceActivitiesOptions first_page;
  first_page.SetWID("w").SetOffset(0);
  // A negative offset goes out as it stands, since the options declare no range for it. The query
  // expected is limit=5&offset=-1, although both the declaration and these setters put the offset
  // first.
  ListWorkspaceActivitiesOptions page;
  page.SetWID("w").SetOffset(-1).SetLimit(5);
  // The inner lambda keeps its own copy of the identifier, as the string argument is gone by the
  // time the row runs. The record from the New method is a temporary that lives to the end of the
  // full expression, so the raw pointer from get() holds for the whole call.
  auto get = [](const std::string& activity) {
    return [activity](const OrbitraServiceApiV1& c) {
      return Take(c.GetWorkspaceActivity(c.NewGetWorkspaceActivityOptions("w", activity).get()));
    };
  };
  // TfVars is left unset, so the body expected carries target alone under action_options.
  auto targets = std::make_shared<WorkspaceActivityOptionsTemplate>();
  targets->Target = {"x", "y"};
  ApplyWorkspaceCommandOptions apply_targets;
  apply_targets.SetWID("w").SetRefreshToken("r").SetActionOptions(targets);
  // The list is set but empty, and the record itself is set. The empty list drops out and the
  // record stays, which gives {"action_options":{}} and not the bare {} of a call without options.
  auto nothing = std::make_shared<WorkspaceActivityOptionsTemplate>();
  nothing->TfVars = base::List<std::string>::Empty();
  DestroyWorkspaceCommandOptions destroy;
  destroy.SetWID("w").SetRefreshToken("r").SetActionOptions(nothing);
  // The token is a required header field, so this record must fail validation, and its row names
  // no method or target.
  ApplyWorkspaceCommandOptions no_token;
  no_token.SetWID("w");
  // The caller's own header has the same name as the token field. The row expects "r", so the
  // field must win over the value "caller".
  RefreshWorkspaceCommandOptions refresh;
  refresh.SetWID("w").SetRefreshToken("r").SetHeaders(
      std::make_shared<HeaderMap>(HeaderMap{{"refresh_token", "caller"}}));

  // Decode errors nest from the outside in: this prefix comes first, then one part for each
  // property on the way down to the failing one. The expected texts stop after that property,
  // before the cause.
  const std::string activity = "error unmarshalling orbitraserviceapiv1.WorkspaceActivity: ";
  // In the replies, unknown members such as x and empty lists such as templates vanish from the
  // result, and the time 2021-03-04 05:06:07 comes back as 2021-03-04T05:06:07.000Z. A count must
  // be whole: with 12.5 in both time_taken and scanned_files, the error names scanned_files only,
  // as the time is a double.
  const Row rows[] = {
      {.name = "ListWorkspaceActivities with an offset of 0 only",
       .call = [&](const auto& c) { return Take(c.ListWorkspaceActivities(&first_page)); },
       .reply = support::Answer(
           200, R"({"workspace_id":"w","actions":[{"action_id":"a","templates":[{"log_summary":)"
                R"({"time_taken":12,"scanned_files":3}}]}]})"),
       .method = "GET",
       .target = "/v1/workspaces/w/actions?offset=0",
       .result = R"({"actions":[{"action_id":"a","templates":[{"log_summary":)"
                 R"({"scanned_files":3,"time_taken":12}}]}],"workspace_id":"w"})"},
      {.name = "ListWorkspaceActivities with both",
       .call = [&](const auto& c) { return Take(c.ListWorkspaceActivities(&page)); },
       .method = "GET",
       .target = "/v1/workspaces/w/actions?limit=5&offset=-1",
       .result = "{}"},
      {.name = "GetWorkspaceActivity",
       .call = get("a"),
       .reply = support::Answer(
           200, R"({"message":["m"],"performed_at":"2021-03-04 05:06:07","templates":[],)"
                R"("status":"OK","x":1})"),
       .method = "GET",
       .target = "/v1/workspaces/w/actions/a",
       .headers = {{"Accept", "application/json"}},
       .absent = {"Content-Type"},
       .result = R"({"message":["m"],"performed_at":"2021-03-04T05:06:07.000Z","status":"OK"})"},
      {.name = "GetWorkspaceActivity: a fraction for a count",
       .call = get("a"),
       .reply = support::Answer(
           200, R"({"templates":[{"log_summary":{"time_taken":12.5,"scanned_files":12.5}}]})"),
       .method = "GET",
       .target = "/v1/workspaces/w/actions/a",
       .error = activity +
                "error unmarshalling property 'templates' as "
                "[]orbitraserviceapiv1.WorkspaceActivityTemplate: error unmarshalling property "
                "'log_summary' as orbitraserviceapiv1.LogSummary: error unmarshalling property "
                "'scanned_files': "},
      {.name = "GetWorkspaceActivity: one text for the messages",
       .call = get("a"),
       .reply = support::Answer(200, R"({"message":"m"})"),
       .method = "GET",
       .target = "/v1/workspaces/w/actions/a",
       .error = activity + "error unmarshalling property 'message': "},
      {.name = "GetWorkspaceActivity with an empty activity",
       .call = get(""),
       .error = "path parameter '[1]' is empty"},
      {.name = "DeleteWorkspaceActivity answered with a whole activity",
       .call =
           [](const auto& c) {
             // The reply also holds action_id and name, but the result keeps activityid alone.
             return Take(
                 c.DeleteWorkspaceActivity(c.NewDeleteWorkspaceActivityOptions("w", "a").get()));
           },
       .reply = support::Answer(200, R"({"action_id":"a","activityid":"a","name":"Plan"})"),
       .method = "DELETE",
       .target = "/v1/workspaces/w/actions/a",
       .headers = {{"Accept", "application/json"}},
       .result = R"({"activityid":"a"})"},
      {.name = "ApplyWorkspaceCommand",
       .call =
           [](const auto& c) {
             // No options of the run are set, yet the body is still {} with a line end and the
             // Content-Type is sent.
             return Take(
                 c.ApplyWorkspaceCommand(c.NewApplyWorkspaceCommandOptions("w", "r").get()));
           },
       .reply = support::Answer(200, R"({"activityid":"1"})"),
       .method = "PUT",
       .target = "/v1/workspaces/w/apply",
       .body = "{}\n",
       .headers = {{"Content-Type", "application/json"}, {"refresh_token", "r"}},
       .result = R"({"activityid":"1"})"},
      {.name = "ApplyWorkspaceCommand with targets",
       .call = [&](const auto& c) { return Take(c.ApplyWorkspaceCommand(&apply_targets)); },
       .method = "PUT",
       .target = "/v1/workspaces/w/apply",
       .body = "{\"action_options\":{\"target\":[\"x\",\"y\"]}}\n",
       .result = "{}"},
      {.name = "ApplyWorkspaceCommand without a token",
       .call = [&](const auto& c) { return Take(c.ApplyWorkspaceCommand(&no_token)); },
       .error = "applyWorkspaceCommandOptions failed validation:\nKey: "
                "'ApplyWorkspaceCommandOptions.RefreshToken' Error:Field validation for "
                "'RefreshToken' failed on the 'required' tag"},
      {.name = "DestroyWorkspaceCommand with empty options",
       .call = [&](const auto& c) { return Take(c.DestroyWorkspaceCommand(&destroy)); },
       .reply = support::Answer(200, R"({"activityid":"2"})"),
       .method = "PUT",
       .target = "/v1/workspaces/w/destroy",
       .body = "{\"action_options\":{}}\n",
       .headers = {{"Content-Type", "application/json"}, {"refresh_token", "r"}},
       .result = R"({"activityid":"2"})"},
      {.name = "PlanWorkspaceCommand",
       .call =
           [](const auto& c) {
             // Plan has a path field and a header field but none for the body, so the body must be
             // empty and Content-Type absent.
             return Take(c.PlanWorkspaceCommand(c.NewPlanWorkspaceCommandOptions("w", "r").get()));
           },
       .reply = support::Answer(200, R"({"activityid":"3"})"),
       .method = "POST",
       .target = "/v1/workspaces/w/plan",
       .body = "",
       .headers = {{"refresh_token", "r"}, {"Accept", "application/json"}},
       .absent = {"Content-Type"},
       .result = R"({"activityid":"3"})"},
      {.name = "PlanWorkspaceCommand without a record",
       .call = [](const auto& c) { return Take(c.PlanWorkspaceCommand(nullptr)); },
       .error = "planWorkspaceCommandOptions cannot be nil"},
      {.name = "RefreshWorkspaceCommand: its token over the caller's",
       .call = [&](const auto& c) { return Take(c.RefreshWorkspaceCommand(&refresh)); },
       .reply = support::Answer(200, "{}"),
       .method = "PUT",
       .target = "/v1/workspaces/w/refresh",
       .body = "",
       .headers = {{"refresh_token", "r"}},
       .absent = {"Content-Type"},
       .result = "{}"},
  };
  // This must stay in the same scope as the records above, because the rows point at them.
  testing::RunRows(rows);
}

}  // namespace
}  // namespace orbitraserviceapiv1
