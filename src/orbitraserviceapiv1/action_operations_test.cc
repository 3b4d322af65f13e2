/*
 * Runs the five action operations against a local fake service and compares the request that was
 * sent with the outcome that came back. The first test prepares options records and hands them to
 * a table whose rows give the call, the canned reply and the expected method, target, body,
 * headers and result or error. The second test looks closely at a deletion, whose success must
 * carry a status but no result, whatever the body holds.
 */
#include "orbitraserviceapiv1/action_operations.h"

#include <gtest/gtest.h>

#include "orbitraserviceapiv1/operation_table_test.h"

namespace orbitraserviceapiv1 {
namespace {

using testing::Row;
using testing::Take;

TEST(ActionOperations, SendTheirFieldsAndReadTheirResults) {
  OrbitraServiceApiV1 builders;
  // Built by hand because NewExternalSource always sets SourceType, and this source must lack it.
  // SetSource accepts it; the call then fails, since validation goes down into nested records and
  // reports 'CreateActionOptions.Source.SourceType'.
  auto git_only = std::make_shared<ExternalSource>();
  git_only->Git.emplace().GitBranch = "b";
  CreateActionOptions unsourced;
  unsourced.SetSource(git_only);
  CreateActionOptions created;
  // An empty vector counts as set here, so the body carries "tags":[]. This differs from the
  // action models, which leave an empty list out of their JSON.
  created.SetSource(builders.NewExternalSource("git").Model)
      .SetTags(std::make_shared<std::vector<std::string>>())
      .SetXGithubToken("g");
  // One default element, whose name is filled in after SetInputs has taken the pointer. The new
  // name shows up in the request body, which proves that the options record shares the vector and
  // does not copy it.
  auto inputs = std::make_shared<std::vector<VariableData>>(1);
  UpdateActionOptions update;
  // The caller's Accept header is there to lose: update expects a JSON reply, so application/json
  // is sent in its place. The empty SystemLock is still written, as "sys_lock":{}, because the
  // field itself is set.
  update.SetActionID("a")
      .SetName("n")
      .SetInputs(inputs)
      .SetSysLock(std::make_shared<SystemLock>())
      .SetHeaders(std::make_shared<HeaderMap>(HeaderMap{{"Accept", "text/plain"}}));
  (*inputs)[0].Name = "changed after the setter";
  ListActionsOptions page;
  // Zero and a negative number show that the query leaves out unset fields, not zero ones, and
  // that no range check is made.
  page.SetLimit(0).SetOffset(-3).SetSort("name").SetProfile("summary");
  GetActionOptions get;
  get.SetActionID("a").SetProfile("detailed");
  DeleteActionOptions remove;
  // The same caller's header as in the update, with the opposite outcome: deletion sets no Accept
  // of its own, so text/plain reaches the service.
  remove.SetActionID("a").SetPropagate(true).SetHeaders(
      std::make_shared<HeaderMap>(HeaderMap{{"Accept", "text/plain"}}));
  DeleteActionOptions forced;
  // An explicit false must arrive as the header "force: false", while the unset Propagate must be
  // absent.
  forced.SetActionID("a").SetForce(false);

  // Several lambdas capture the records above by reference, so those records must outlive the
  // RunRows call. Rows with an error but no method or target fail on the options themselves: a
  // missing source type, a null record or an empty identifier. The refused deletion does reach the
  // service and takes its error from the reply's message. JSON bodies are expected with a trailing
  // newline, even the empty object. A GetAction reply of null is expected to give neither a result
  // nor an error.
  const Row rows[] = {
      {.name = "CreateAction with nothing set",
       .call = [](const auto& c) { return Take(c.CreateAction(c.NewCreateActionOptions().get())); },
       .reply = support::Answer(200, R"({"id":"a","source":{"source_type":"git"}})"),
       .method = "POST",
       .target = "/v2/actions",
       .body = "{}\n",
       .headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}},
       .absent = {"X-Github-token"},
       .result = R"({"source":{"source_type":"git"},"id":"a"})"},
      {.name = "CreateAction with a source without its type",
       .call = [&](const auto& c) { return Take(c.CreateAction(&unsourced)); },
       .error = "createActionOptions failed validation:\nKey: "
                "'CreateActionOptions.Source.SourceType' Error:Field validation for 'SourceType' "
                "failed on the 'required' tag"},
      {.name = "CreateAction with a built source and empty tags",
       .call = [&](const auto& c) { return Take(c.CreateAction(&created)); },
       .method = "POST",
       .target = "/v2/actions",
       .body = "{\"source\":{\"source_type\":\"git\"},\"tags\":[]}\n",
       .headers = {{"X-Github-token", "g"}},
       .result = "{}"},
      {.name = "ListActions",
       .call = [&](const auto& c) { return Take(c.ListActions(&page)); },
       .reply = support::Answer(200, R"({"actions":[{"playbook_name":"p"}],"limit":0})"),
       .method = "GET",
       .target = "/v2/actions?limit=0&offset=-3&profile=summary&sort=name",
       .result = R"({"limit":0,"offset":null,"actions":[{"playbook_name":"p"}]})"},
      {.name = "ListActions with nothing set",
       .call = [](const auto& c) { return Take(c.ListActions(c.NewListActionsOptions().get())); },
       .method = "GET",
       .target = "/v2/actions",
       .result = R"({"limit":null,"offset":null})"},
      {.name = "ListActions without a record",
       .call = [](const auto& c) { return Take(c.ListActions(nullptr)); },
       .error = "listActionsOptions cannot be nil"},
      {.name = "GetAction",
       .call = [&](const auto& c) { return Take(c.GetAction(&get)); },
       .reply = support::Answer(200, R"({"inputs":[{"name":"i","value":"1"}]})"),
       .method = "GET",
       .target = "/v2/actions/a?profile=detailed",
       .result = R"({"inputs":[{"name":"i","value":"1"}]})"},
      {.name = "GetAction answered with null",
       .call = [](const auto& c) { return Take(c.GetAction(c.NewGetActionOptions("a").get())); },
       .reply = support::Answer(200, "null"),
       .method = "GET",
       .target = "/v2/actions/a"},
      {.name = "GetAction with an empty identifier",
       .call = [](const auto& c) { return Take(c.GetAction(c.NewGetActionOptions("").get())); },
       .error = "path parameter '[0]' is empty"},
      {.name = "UpdateAction",
       .call = [&](const auto& c) { return Take(c.UpdateAction(&update)); },
       .reply = support::Answer(200, R"({"name":"n"})"),
       .method = "PATCH",
       .target = "/v2/actions/a",
       .body = "{\"inputs\":[{\"name\":\"changed after the setter\"}],\"name\":\"n\","
               "\"sys_lock\":{}}\n",
       .headers = {{"Accept", "application/json"}},
       .result = R"({"name":"n"})"},
      {.name = "UpdateAction with only its identifier",
       .call =
           [](const auto& c) { return Take(c.UpdateAction(c.NewUpdateActionOptions("a").get())); },
       .method = "PATCH",
       .target = "/v2/actions/a",
       .body = "{}\n",
       .result = "{}"},
      {.name = "DeleteAction keeps the caller's Accept and reads no body",
       .call = [&](const auto& c) { return Take(c.DeleteAction(&remove)); },
       .reply = support::Answer(200, "not JSON at all"),
       .method = "DELETE",
       .target = "/v2/actions/a",
       .body = "",
       .headers = {{"propagate", "true"}, {"Accept", "text/plain"}},
       .absent = {"force", "Content-Type"}},
      {.name = "DeleteAction forced false",
       .call = [&](const auto& c) { return Take(c.DeleteAction(&forced)); },
       .reply = support::Answer(204),
       .method = "DELETE",
       .target = "/v2/actions/a",
       .headers = {{"force", "false"}},
       .absent = {"propagate", "Accept"}},
      {.name = "DeleteAction refused",
       .call =
           [](const auto& c) { return Take(c.DeleteAction(c.NewDeleteActionOptions("a").get())); },
       .reply = support::Answer(409, R"({"message":"locked"})"),
       .method = "DELETE",
       .target = "/v2/actions/a",
       .error = "locked"},
  };
  testing::RunRows(rows);
}

TEST(ActionOperations, ADeletionThatSucceedsHasNoResult) {
  // This service answers with a well-formed action, so a missing result shows that the body was
  // ignored and not that it could not be decoded.
  support::FakeService fake;
  fake.RoutePrefix("*", "/", [](const support::RecordedRequest&) {
    return support::Answer(200, R"({"id":"a"})");
  });
  // Its body is not read, so one cut short leaves the success as it is.
  support::FaultServer cut(
      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"id\"");
  // The second server promises 100 bytes and sends the 5 of {"id", which would be an error for an
  // operation that reads its reply. Both must look the same to the caller.
  for (const std::string& url : {fake.BaseUrl(), cut.BaseUrl()}) {
    SCOPED_TRACE(url);
    auto client = testing::TableClient(url);
    Outcome<Nothing> deleted = client->DeleteAction(client->NewDeleteActionOptions("a").get());
    EXPECT_FALSE(deleted.Err) << deleted.Err.Message();
    // An ASSERT, because the lines below dereference the response; a null one ends the test here.
    ASSERT_TRUE(deleted.Response);
    EXPECT_EQ(deleted.Response->StatusCode, 200);
    EXPECT_FALSE(deleted.Response->Result.has_value());
  }
}

}  // namespace
}  // namespace orbitraserviceapiv1
