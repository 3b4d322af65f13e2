/*
 * Drives the workspace operations through a client and checks both directions: the request each
 * one sends, and the result or error made from the reply. The first test is a table whose rows
 * hold a call, a canned reply and the expected verb, target, body, headers and outcome, which
 * RunRows works through. Option records shared by the rows are built before the table and captured
 * by reference, so they have to outlive the run. The second test looks at raw request text for a
 * case the table cannot express.
 */
#include "orbitraserviceapiv1/workspace_operations.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "orbitraserviceapiv1/operation_table_test.h"
#include "tests/support/fault_server.h"

namespace orbitraserviceapiv1 {
namespace {

using testing::Row;
using testing::Take;

TEST(WorkspaceOperations, SendTheirFieldsAndReadTheirResults) {
  ListWorkspacesOptions page;
  // A limit of 0 is a set value and is sent. The query comes out as limit=0&offset=5, although
  // offset is both declared and set first.
  page.SetOffset(5).SetLimit(0);

  // One template whose empty `Variablestore` is left out of the body, in contrast to the empty
  // `tags` set on the options record below, which is written as []. Emptiness is treated
  // differently inside a model and at the top level of a body.
  auto template_data = std::make_shared<std::vector<TemplateSourceDataRequest>>(1);
  (*template_data)[0].Folder = ".";
  (*template_data)[0].Variablestore = base::List<WorkspaceVariableRequest>::Empty();
  CreateWorkspaceOptions create;
  create.SetName("n")
      .SetTags(std::make_shared<std::vector<std::string>>())
      .SetTemplateData(template_data)
      .SetXGithubToken("t");

  // Replace and update share this one status record, and with it one expected body, so the two
  // rows show that only the verb differs. The expected body ends in a newline, as the other JSON
  // bodies in the table do.
  auto status = std::make_shared<WorkspaceStatusMessage>();
  status->StatusCode = "200";
  ReplaceWorkspaceOptions replace;
  replace.SetWID("w").SetWorkspaceStatusMsg(status);
  UpdateWorkspaceOptions update;
  update.SetWID("w").SetWorkspaceStatusMsg(status);
  const std::string status_body = "{\"workspace_status_msg\":{\"status_code\":\"200\"}}\n";

  DeleteWorkspaceOptions destroy;
  destroy.SetWID("w").SetRefreshToken("r").SetDestroyResources("true");
  // The refresh token is left unset on purpose: this must fail validation, whereas the empty token
  // used by `remove` must not.
  DeleteWorkspaceOptions no_token;
  no_token.SetWID("w");

  // Builds the call for one identifier. The inner lambda copies `id`, since it runs after this
  // function has returned. The options record is a temporary that lives until the end of the full
  // expression, so the pointer from get() stays valid throughout the call.
  auto get = [](const std::string& id) {
    return [id](const OrbitraServiceApiV1& c) {
      return Take(c.GetWorkspace(c.NewGetWorkspaceOptions(id).get()));
    };
  };
  // Used with several replies to show how the text result is read: plain text keeps its "\r\n",
  // null gives neither a result nor an error to expect, and a list fails to unmarshal.
  auto remove = [](const OrbitraServiceApiV1& c) {
    return Take(c.DeleteWorkspace(c.NewDeleteWorkspaceOptions("w", "").get()));
  };
  // Some expectations rest on conversions. The created time 05:06:07.5+01:00 is written back as
  // 04:06:07.500Z, and an empty time reads as the start of 1970 instead of failing. In the row
  // with two bad keys `updated_at` arrives first, but `applied_shareddata_ids` is declared first
  // and is the one reported. The slash of "a/b" is escaped to %2F so that it cannot split the
  // path. Where an error text ends in a colon and a space, the underlying cause would follow.
  const Row rows[] = {
      {.name = "ListWorkspaces",
       .call = [&](const auto& c) { return Take(c.ListWorkspaces(&page)); },
       .reply = support::Answer(200, R"({"workspaces":[]})"),
       .method = "GET",
       .target = "/v1/workspaces?limit=0&offset=5",
       .headers = {{"Accept", "application/json"}},
       .result = R"({"limit":null,"offset":null})"},
      {.name = "ListWorkspaces with nothing set",
       .call =
           [](const auto& c) { return Take(c.ListWorkspaces(c.NewListWorkspacesOptions().get())); },
       .reply = support::Answer(200, R"({"count":1,"limit":1,"workspaces":[{"id":"a"}]})"),
       .method = "GET",
       .target = "/v1/workspaces",
       .result = R"({"count":1,"limit":1,"offset":null,"workspaces":[{"id":"a"}]})"},
      {.name = "ListWorkspaces without a record",
       .call = [](const auto& c) { return Take(c.ListWorkspaces(nullptr)); },
       .error = "listWorkspacesOptions cannot be nil"},
      {.name = "CreateWorkspace",
       .call = [&](const auto& c) { return Take(c.CreateWorkspace(&create)); },
       .reply = support::Answer(200, R"({"id":"w","created_at":"2021-03-04T05:06:07.5+01:00"})"),
       .method = "POST",
       .target = "/v1/workspaces",
       .body = "{\"name\":\"n\",\"tags\":[],\"template_data\":[{\"folder\":\".\"}]}\n",
       .headers = {{"X-Github-token", "t"}, {"Content-Type", "application/json"}},
       .result = R"({"created_at":"2021-03-04T04:06:07.500Z","id":"w"})"},
      {.name = "CreateWorkspace with nothing set",
       .call =
           [](const auto& c) {
             // With no field set a body is still sent, the empty object, while the unset token
             // header is absent altogether.
             return Take(c.CreateWorkspace(c.NewCreateWorkspaceOptions().get()));
           },
       .method = "POST",
       .target = "/v1/workspaces",
       .body = "{}\n",
       .absent = {"X-Github-token"},
       .result = "{}"},
      {.name = "GetWorkspace: the first failing key in declaration order",
       .call = get("w"),
       .reply = support::Answer(200, R"({"updated_at":"bad","applied_shareddata_ids":"x"})"),
       .method = "GET",
       .target = "/v1/workspaces/w",
       .error = "error unmarshalling orbitraserviceapiv1.WorkspaceResponse: error unmarshalling "
                "property 'applied_shareddata_ids': "},
      {.name = "GetWorkspace: an empty time",
       .call = get("w"),
       .reply = support::Answer(200, R"({"created_at":"","workspace_status":null})"),
       .method = "GET",
       .target = "/v1/workspaces/w",
       .result = R"({"created_at":"1970-01-01T00:00:00.000Z"})"},
      {.name = "GetWorkspace: a time no layout reads",
       .call = get("w"),
       .reply = support::Answer(200, R"({"created_at":"yesterday"})"),
       .method = "GET",
       .target = "/v1/workspaces/w",
       .error = "error unmarshalling orbitraserviceapiv1.WorkspaceResponse: error unmarshalling "
                "property 'created_at': "},
      {.name = "GetWorkspace: an identifier is one path segment",
       .call = get("a/b"),
       .method = "GET",
       .target = "/v1/workspaces/a%2Fb",
       .result = "{}"},
      {.name = "GetWorkspace: an empty identifier",
       .call = get(""),
       .error = "path parameter '[0]' is empty"},
      {.name = "ReplaceWorkspace",
       .call = [&](const auto& c) { return Take(c.ReplaceWorkspace(&replace)); },
       .method = "PUT",
       .target = "/v1/workspaces/w",
       .body = status_body,
       .result = "{}"},
      {.name = "UpdateWorkspace",
       .call = [&](const auto& c) { return Take(c.UpdateWorkspace(&update)); },
       .method = "PATCH",
       .target = "/v1/workspaces/w",
       .body = status_body,
       .result = "{}"},
      {.name = "DeleteWorkspace",
       .call = remove,
       .reply = support::Answer(200, "gone\r\n", "text/plain"),
       .method = "DELETE",
       .target = "/v1/workspaces/w",
       .body = "",
       .headers = {{"Accept", "application/json"}},  // the empty refresh_token: below
       .absent = {"Content-Type"},
       .result = "gone\r\n"},
      {.name = "DeleteWorkspace answered null",
       .call = remove,
       .reply = support::Answer(200, "null"),
       .method = "DELETE",
       .target = "/v1/workspaces/w"},
      {.name = "DeleteWorkspace answered with a list",
       .call = remove,
       .reply = support::Answer(200, R"(["x"])"),
       .method = "DELETE",
       .target = "/v1/workspaces/w",
       .error = "An error occurred while unmarshalling the response body: "},
      {.name = "DeleteWorkspace destroying resources",
       .call = [&](const auto& c) { return Take(c.DeleteWorkspace(&destroy)); },
       .reply = support::Answer(200, R"("deleted")"),
       .method = "DELETE",
       .target = "/v1/workspaces/w?destroy_resources=true",
       .headers = {{"refresh_token", "r"}},
       .result = "deleted"},
      {.name = "DeleteWorkspace without a refresh token",
       .call = [&](const auto& c) { return Take(c.DeleteWorkspace(&no_token)); },
       .error = "deleteWorkspaceOptions failed validation:\nKey: "
                "'DeleteWorkspaceOptions.RefreshToken' Error:Field validation for 'RefreshToken' "
                "failed on the 'required' tag"},
  };
  testing::RunRows(rows);
}

// The fake service cannot see a header without a value, so this one reads the request head as it
// came, from a peer that never answers (the stall limit of the test ends the exchange).
TEST(WorkspaceOperations, AnEmptyRefreshTokenIsSentAsAHeaderWithoutValue) {
  // The peer takes the request and stays silent, so the client needs the short stall limit for the
  // call to end at all.
  support::FaultServer silent(support::FaultServer::Fault::kSilence);
  auto client = testing::TableClient(silent.BaseUrl(), testing::StallingSoon());
  auto outcome = client->DeleteWorkspace(client->NewDeleteWorkspaceOptions("w", "").get());
  // An error is the expected outcome here, as no reply ever comes; what matters is the request
  // recorded before that.
  EXPECT_TRUE(outcome.Err);
  ASSERT_EQ(silent.Requests().size(), 1u);
  // The added line ending lets the search below match even if the header is the last line
  // recorded. Searching with a line ending on both sides accepts only a whole line: exactly
  // `refresh_token:` with neither a space nor a value after the colon.
  const std::string head = silent.Requests().front() + "\r\n";  // each line ends in CR LF
  EXPECT_EQ(head.rfind("DELETE /v1/workspaces/w HTTP/1.1\r\n", 0), 0u) << head;
  EXPECT_NE(head.find("\r\nrefresh_token:\r\n"), std::string::npos) << head;
}

}  // namespace
}  // namespace orbitraserviceapiv1
