/*
 * Drives a client against a local HTTP server and compares what went over the wire, and what came
 * back as a value or an error, with tables of expected results. A fixture owns the fake service
 * and answers every path with a default reply, which tests override with narrower routes before
 * they call the client. The table tests share one shape: clear the recorded requests, make one
 * call, then read the recording, so a request left from an earlier row cannot be mistaken for the
 * current one. Transport limits are tested against a faulty server instead, and uploads in a
 * derived fixture with real files and its own working directory.
 */
#include "orbitra/client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>

#include "base/records/record.h"
#include "i18n/i18n.h"
#include "orbitra/errors.h"
#include "tests/support/fake_service.h"
#include "tests/support/fault_server.h"
#include "tests/support/host_config.h"

namespace orbitra {
namespace {

using support::Answer;
using support::FakeService;
using support::RecordedRequest;
using support::Reply;

// The headers every request through the REST client carries, as their names go on the wire.
const std::vector<std::string> kCommon = {
    "Accept",       "Accept-Language",           "Authorization",
    "Content-Type", "Torvane-Orbitra-Requestid", "Torvane-Orbitra-Requestorigin"};

// Gives the header names of `r` in sorted order, less those in `skip`. Comparing the whole list
// makes a header too many fail as surely as a missing one. Names in `skip` must be spelled as
// HeaderNames gives them, because the comparison is exact, case included.
std::vector<std::string> NamesWithout(const RecordedRequest& r,
                                      std::initializer_list<const char*> skip) {
  std::vector<std::string> names;
  for (const auto& name : r.HeaderNames()) {
    if (std::none_of(skip.begin(), skip.end(), [&](const char* s) { return name == s; })) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Takes its argument by value, so callers may pass kCommon or a local list without its order
// changing. Expected names go through it because NamesWithout returns a sorted list and vectors
// compare in order.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

class ClientTest : public ::testing::Test {
 protected:
  // Runs before each test on a new fixture object, so neither routes nor recorded requests carry
  // over from one test to the next. The catch-all route is what lets a test name just the paths it
  // cares about; a narrower route added later has to win over it.
  void SetUp() override {
    // The operations test expects exactly this value in Accept-Language, so it is fixed here
    // instead of being left to the language of the machine.
    i18n::LangHeader() = "en-US";
    // Lists answer with an empty list, the logs' workspace with two templates, the rest with {}.
    service_.RoutePrefix("*", "/", [](const RecordedRequest& r) {
      // The calls behind these two paths decode an array, and the operations test demands success
      // from every call. The check is on the end of the path, so /v2/resources_query does not
      // match and gets the object below.
      if (r.path.ends_with("/resources") || r.path.ends_with("/output_values")) {
        return Answer(200, "[]");
      }
      // Log calls look up the workspace first to learn a template id. Two templates are given so
      // that a log path with t1 in it proves the first one is taken. The method is checked too, so
      // an update of ws1 still gets {}.
      if (r.path == "/v1/workspaces/ws1" && r.method == "GET") {
        return Answer(200, R"({"template_data":[{"id":"t1"},{"id":"t2"}]})");
      }
      return Answer(200, "{}");
    });
  }

  // Builds a client for the fake service with the fixed credentials that the header checks look
  // for. Tests about time pass a short `limit`; uploads that need the feature header pass
  // `settings`, whose default leaves the header's value empty.
  std::unique_ptr<Client> NewTestClient(std::chrono::milliseconds limit = kRequestTimeLimit,
                                        ClientSettings settings = {}) {
    return std::make_unique<Client>(service_.BaseUrl(), "TOKEN", "REFRESH", limit,
                                    std::move(settings));
  }

  // Clients made by NewTestClient talk to this service by its URL, and tests keep them as locals,
  // so they are gone before the fixture and its service are.
  FakeService service_;
};

// One row of a table of calls: how to make the call and what the service must then have recorded.
// `call` reduces the outcome to its error, which lets operations with different result types share
// a table. `further` is added to a base list that the test chooses, since the REST calls and the
// key-management calls have different common headers.
struct OperationCase {
  const char* name;
  std::function<base::Error(Client&)> call;
  const char* method;
  const char* target;  // raw path and query
  std::string body;
  std::vector<std::string> further;  // header names beyond the common ones
};

// Reduces both kinds of return value to a plain error: operations such as the deletes return
// base::Error itself, the others a result that holds one. It returns by value, so the error
// outlives the temporary result it came from.
template <class R>
base::Error ErrorOf(const R& result) {
  // The branch has to be chosen at compile time: an ordinary `if` would have to compile
  // `result.error()` for base::Error as well.
  if constexpr (std::is_same_v<R, base::Error>) {
    return result;
  } else {
    return result.error();
  }
}

// The lambda captures nothing, so `expr` can use literals but no local variable of the test; rows
// that need `update`, `commands` or the like write out a capturing lambda. Commas in `expr` are
// harmless as long as they stand inside the call's parentheses, as in CALL(Plan("ws1", {"a=1"})).
#define CALL(expr) [](Client& c) { return ErrorOf(c.expr); }

TEST_F(ClientTest, EveryOperationSendsItsMethodPathQueryBodyAndHeaders) {
  // These objects are captured by reference in the table below, so they must stay in scope until
  // the loop has made its last call. Most set a single field, which shows what the encoder does
  // with the fields left unset.
  InventoryResourceDefinition inventory;
  inventory.Name = "inv";
  ResourceQueryDefinition query;
  query.Name = "q";
  SharedDataCreateRequest shared;
  shared.SharedDataName = "sd";
  WorkspaceUpdateRequest update;
  update.Name = "renamed";
  TerraformCommands commands;
  commands.Name = "taint operation";
  // The six values come out as limit=200, offset=0, resource=action, action_id=a1, profile=ids and
  // list=all. The expected query has them in alphabetical order of their names, not in the order
  // given here.
  ListJobReqPayload jobsAll{200, 0, "action", "a1", "ids", true};
  // With nothing set, the query still carries `action_id=` and `resource=` with empty values,
  // while limit, offset, profile and list are left out.
  ListJobReqPayload jobsNone;
  // Unset fields are written out here, strings as "" and lists as null, in contrast to an
  // inventory or a workspace update, whose body holds just the name that was set. The comparison
  // is on text, so the order of the fields counts too.
  const std::string kSharedBody =
      R"({"shared_dataset_name":"sd","version":"","shared_dataset_type":null,"description":"",)"
      R"("tags":null,"location":"","resource_group":""})";
  // The body of a request with nothing set: even the nested status object is present, with frozen
  // as false.
  const std::string kCreateBody =
      R"({"name":"","type":null,"resource_group":"","location":null,"template_data":null,)"
      R"("workspace_status":{"frozen":false},"applied_shareddata_ids":null})";

  // Create, update and patch calls that take a GitHub token send it under this name; calls that
  // start work on a workspace or a job send the refresh token instead. The two lists are never
  // combined in one row.
  const std::vector<std::string> gh = {"X-Github-Token"};
  const std::vector<std::string> rt = {"Refresh_token"};
  // The rows pin several rules. A limit or offset of -1 is left out, whereas 0 is sent, as in
  // limit=0&offset=0. A profile counts only in its exact spelling, so "IDS" and "Detailed" vanish
  // from the query. Log flags are sent when false and left out when true. Empty targets and
  // variables leave action_options as {}. An id stays one path segment: "a/b" becomes a%2Fb, and
  // ".." becomes %2E%2E, because a plain /v1/workspaces/../actions/. would be normalised to
  // another path.
  const OperationCase cases[] = {
      {"CreateWorkspace", [](Client& c) { return c.CreateWorkspace({}, "gh").error(); }, "POST",
       "/v1/workspaces", kCreateBody, gh},
      {"UpdateWorkspace", [&](Client& c) { return c.UpdateWorkspace("ws1", update, "gh").error(); },
       "PUT", "/v1/workspaces/ws1", R"({"name":"renamed"})", gh},
      {"ListWorkspace", CALL(ListWorkspace("ws1")), "GET", "/v1/workspaces/ws1", "", {}},
      {"ListAllWorkspacesNoPaging",
       CALL(ListAllWorkspaces(-1, -1, "")),
       "GET",
       "/v1/workspaces",
       "",
       {}},
      {"ListAllWorkspacesPaged",
       CALL(ListAllWorkspaces(200, 0, "us-south")),
       "GET",
       "/v1/workspaces?limit=200&offset=0&region=us-south",
       "",
       {}},
      {"ListAllWorkspacesOffsetOnly",
       CALL(ListAllWorkspaces(-1, 399, "")),
       "GET",
       "/v1/workspaces?offset=399",
       "",
       {}},
      {"ReadPagePaged",
       [](Client& c) {
         // ReadPage fills a page of the caller's and returns a bare error, so the row needs a
         // local page. The target must equal that of ListAllWorkspaces with the same arguments.
         WorkspaceResponseList page;
         return c.ReadPage(200, 0, "us-south", page, {});
       },
       "GET",
       "/v1/workspaces?limit=200&offset=0&region=us-south",
       "",
       {}},
      {"ReadPageNoPaging",
       [](Client& c) {
         WorkspaceResponseList page;
         return c.ReadPage(-1, -1, "", page, {});
       },
       "GET",
       "/v1/workspaces",
       "",
       {}},
      {"DeleteWorkspace", CALL(DeleteWorkspace("ws1")), "DELETE", "/v1/workspaces/ws1", "", {}},
      {"PlanSendsVariablesOnly", CALL(Plan("ws1", {"a=1"})), "POST", "/v1/workspaces/ws1/plan",
       R"({"action_options":{"tf_vars":["a=1"]}})", rt},
      {"ApplyTargetsAndVariables", CALL(Apply("ws1", {"a", "b"}, {"v=1"})), "PUT",
       "/v1/workspaces/ws1/apply", R"({"action_options":{"target":["a","b"],"tf_vars":["v=1"]}})",
       rt},
      {"ApplyEmpty", CALL(Apply("ws1", {}, {})), "PUT", "/v1/workspaces/ws1/apply",
       R"({"action_options":{}})", rt},
      {"Refresh", CALL(Refresh("ws1")), "PUT", "/v1/workspaces/ws1/refresh",
       R"({"action_options":{}})", rt},
      {"DestroySendsTargetsOnly", CALL(Destroy("ws1", {"x"})), "PUT", "/v1/workspaces/ws1/destroy",
       R"({"action_options":{"target":["x"]}})", rt},
      {"PlanWithEmptyId", CALL(Plan("", {})), "POST", "/v1/workspaces//plan",
       R"({"action_options":{}})", rt},
      {"GetAction",
       CALL(GetAction("ws1", "act1")),
       "GET",
       "/v1/workspaces/ws1/actions/act1",
       "",
       {}},
      {"ListActions", CALL(ListActions("ws1")), "GET", "/v1/workspaces/ws1/actions", "", {}},
      {"GetLogStoreOfFirstTemplate",
       CALL(GetLogStore("ws1")),
       "GET",
       "/v1/workspaces/ws1/runtime_data/t1/log_store",
       "",
       {}},
      {"GetActionLogs",
       CALL(GetActionLogs("ws1", "act1")),
       "GET",
       "/v1/workspaces/ws1/runtime_data/t1/log_store/actions/act1",
       "",
       {}},
      {"ListStateResources",
       CALL(ListStateResources("ws1")),
       "GET",
       "/v1/workspaces/ws1/resources",
       "",
       {}},
      {"PullStateResources",
       CALL(PullStateResources("ws1", "t1")),
       "GET",
       "/v1/workspaces/ws1/runtime_data/t1/state_store",
       "",
       {}},
      {"ListStateFile", CALL(ListStateFile("ws1")), "GET", "/v1/workspaces/ws1/statefile", "", {}},
      {"OutputValues",
       CALL(OutputValues("ws1")),
       "GET",
       "/v1/workspaces/ws1/output_values",
       "",
       {}},
      {"RunTerraformCommands",
       [&](Client& c) { return c.RunTerraformCommands("ws1", commands).error(); }, "PUT",
       "/v1/workspaces/ws1/commands", R"({"operation_name":"taint operation","commands":null})",
       rt},
      {"CreateOrbitraAction", [](Client& c) { return c.CreateOrbitraAction({}, "gh").error(); },
       "POST", "/v2/actions", base::EncodeJson(Action{}).value(), gh},
      {"GetOrbitraActionSummary",
       CALL(GetOrbitraActionSummary("a1")),
       "GET",
       "/v2/actions/a1",
       "",
       {}},
      {"GetOrbitraActionDetailed",
       CALL(GetOrbitraActionDetailed("a1")),
       "GET",
       "/v2/actions/a1?profile=detailed",
       "",
       {}},
      {"ListOrbitraActionsNoQuery",
       CALL(ListOrbitraActions(-1, -1, "")),
       "GET",
       "/v2/actions",
       "",
       {}},
      {"ListOrbitraActionsIds",
       CALL(ListOrbitraActions(0, 0, "ids")),
       "GET",
       "/v2/actions?limit=0&offset=0&profile=ids",
       "",
       {}},
      {"ListOrbitraActionsProfileIsExact",
       CALL(ListOrbitraActions(10, -1, "IDS")),
       "GET",
       "/v2/actions?limit=10",
       "",
       {}},
      {"DeleteOrbitraAction", CALL(DeleteOrbitraAction("a1")), "DELETE", "/v2/actions/a1", "", {}},
      {"PatchOrbitraAction", [](Client& c) { return c.PatchOrbitraAction("a1", {}, "gh").error(); },
       "PATCH", "/v2/actions/a1", base::EncodeJson(Action{}).value(), gh},
      {"CreateOrbitraJob", [](Client& c) { return c.CreateOrbitraJob({}).error(); }, "POST",
       "/v2/jobs", base::EncodeJson(Job{}).value(), rt},
      {"GetOrbitraJobSummary", CALL(GetOrbitraJobSummary("j1")), "GET", "/v2/jobs/j1", "", {}},
      {"GetOrbitraJobDetailed",
       CALL(GetOrbitraJobDetailed("j1")),
       "GET",
       "/v2/jobs/j1?profile=detailed",
       "",
       {}},
      {"ListOrbitraJobsAll",
       [&](Client& c) { return c.ListOrbitraJobs(jobsAll).error(); },
       "GET",
       "/v2/jobs?action_id=a1&limit=200&list=all&offset=0&profile=ids&resource=action",
       "",
       {}},
      {"ListOrbitraJobsEmptyResource",
       [&](Client& c) { return c.ListOrbitraJobs(jobsNone).error(); },
       "GET",
       "/v2/jobs?action_id=&resource=",
       "",
       {}},
      {"DeleteOrbitraJob", CALL(DeleteOrbitraJob("j1")), "DELETE", "/v2/jobs/j1", "", {}},
      {"UpdateOrbitraJob", CALL(UpdateOrbitraJob("j1")), "PUT", "/v2/jobs/j1", "", rt},
      {"GetOrbitraJobLogsPlain",
       CALL(GetOrbitraJobLogs("j1", false, false)),
       "GET",
       "/v2/jobs/j1/logs?log_cmd=false&log_prefix=false",
       "",
       {}},
      {"GetOrbitraJobLogsBoth",
       CALL(GetOrbitraJobLogs("j1", true, true)),
       "GET",
       "/v2/jobs/j1/logs",
       "",
       {}},
      {"ListSharedData", CALL(ListSharedData("sd1")), "GET", "/v2/shared_datasets/sd1", "", {}},
      {"CreateSharedData",
       [&](Client& c) { return c.CreateSharedData(shared).error(); },
       "POST",
       "/v2/shared_datasets",
       kSharedBody,
       {}},
      {"UpdateSharedData",
       [&](Client& c) { return c.UpdateSharedData("sd1", shared).error(); },
       "PUT",
       "/v2/shared_datasets/sd1",
       kSharedBody,
       {}},
      {"ListAllSharedDatas", CALL(ListAllSharedDatas("")), "GET", "/v2/shared_datasets", "", {}},
      {"ListAllSharedDatasRegion",
       CALL(ListAllSharedDatas("us-south")),
       "GET",
       "/v2/shared_datasets?region=us-south",
       "",
       {}},
      {"DeleteSharedData",
       CALL(DeleteSharedData("sd1")),
       "DELETE",
       "/v2/shared_datasets/sd1",
       "",
       {}},
      {"CreateInventory",
       [&](Client& c) { return c.CreateInventory(inventory).error(); },
       "POST",
       "/v2/inventories",
       R"({"name":"inv"})",
       {}},
      {"UpdateInventory",
       [&](Client& c) { return c.UpdateInventory("i1", inventory).error(); },
       "PUT",
       "/v2/inventories/i1",
       R"({"name":"inv"})",
       {}},
      {"ListInventories",
       CALL(ListInventories(5, 0, "ids")),
       "GET",
       "/v2/inventories?limit=5&offset=0&profile=ids",
       "",
       {}},
      {"DeleteInventory", CALL(DeleteInventory("i1")), "DELETE", "/v2/inventories/i1", "", {}},
      {"GetInventoryDetailed",
       CALL(GetInventory("i1", "detailed")),
       "GET",
       "/v2/inventories/i1?profile=detailed",
       "",
       {}},
      {"GetInventoryProfileIsExact",
       CALL(GetInventory("i1", "Detailed")),
       "GET",
       "/v2/inventories/i1",
       "",
       {}},
      {"CreateResourceQuery",
       [&](Client& c) { return c.CreateResourceQuery(query).error(); },
       "POST",
       "/v2/resources_query",
       R"({"name":"q"})",
       {}},
      {"UpdateResourceQuery",
       [&](Client& c) { return c.UpdateResourceQuery("q1", query).error(); },
       "PUT",
       "/v2/resources_query/q1",
       R"({"name":"q"})",
       {}},
      {"ListResourceQuery",
       CALL(ListResourceQuery(-1, -1, "")),
       "GET",
       "/v2/resources_query",
       "",
       {}},
      {"DeleteResourceQuery",
       CALL(DeleteResourceQuery("q1")),
       "DELETE",
       "/v2/resources_query/q1",
       "",
       {}},
      {"GetResourceQuery",
       CALL(GetResourceQuery("q1", "detailed")),
       "GET",
       "/v2/resources_query/q1?profile=detailed",
       "",
       {}},
      {"RunResourceQuery", CALL(RunResourceQuery("q1")), "POST", "/v2/resources_query/q1", "", {}},
      {"UserIdsAreOnePathSegment",
       CALL(ListWorkspace("a/b?c#d%e f")),
       "GET",
       "/v1/workspaces/a%2Fb%3Fc%23d%25e%20f",
       "",
       {}},
      {"DotSegmentsAreEscaped",
       CALL(GetAction("..", ".")),
       "GET",
       "/v1/workspaces/%2E%2E/actions/%2E",
       "",
       {}},
  };

  // Failed EXPECT checks let the loop go on to the next row, and the trace names the row they
  // belong to; the ASSERT ends the whole test.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service_.ClearRequests();
    // A new client for each row also means a new request id, which is why the id is compared with
    // this client's own ReqID below.
    auto client = NewTestClient();
    EXPECT_TRUE(c.call(*client).ok());
    auto requests = service_.Requests();
    // Must stop the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(requests.empty());
    // The last request is the one under test: GetLogStore and GetActionLogs first read the
    // workspace and then ask for the logs, so for them the recording holds two.
    const RecordedRequest& r = requests.back();
    EXPECT_EQ(r.method, c.method);
    EXPECT_EQ(r.target, c.target);
    EXPECT_EQ(r.body, c.body);
    auto expected = kCommon;
    expected.insert(expected.end(), c.further.begin(), c.further.end());
    // Host and Content-Length belong to the HTTP exchange and not to the client's own headers, so
    // they are taken out before the comparison. The names here have the spelling of the wire, such
    // as Requestid, while the lookups below use RequestId.
    EXPECT_EQ(NamesWithout(r, {"Host", "Content-Length"}), Sorted(expected));
    EXPECT_EQ(r.Header("Authorization"), "TOKEN");
    EXPECT_EQ(r.Header("Accept"), "application/json");
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
    EXPECT_EQ(r.Header("Accept-Language"), "en-US");
    EXPECT_EQ(r.Header("Torvane-Orbitra-RequestOrigin"), "CLI");
    EXPECT_EQ(r.Header("Torvane-Orbitra-RequestId"), client->ReqID());
    // Whether the header may be there at all was settled by the list of names above; this checks
    // its value in the rows that have it.
    if (r.HasHeader("Refresh_token")) {
      EXPECT_EQ(r.Header("Refresh_token"), "REFRESH");
    }
  }
}

// The version call is the one REST request here that must go out without the token, although the
// client holds one. The other common headers stay.
TEST_F(ClientTest, VersionCarriesNoAuthorization) {
  auto client = NewTestClient();
  ASSERT_TRUE(client->Version().ok());
  auto r = service_.Requests().back();
  EXPECT_EQ(r.target, "/v1/version");
  auto expected = kCommon;
  // Works on a copy of kCommon. The name has to be in that list, as erasing at end() is undefined.
  expected.erase(std::find(expected.begin(), expected.end(), "Authorization"));
  EXPECT_EQ(NamesWithout(r, {"Host", "Content-Length"}), Sorted(expected));
}

// Two calls on one client must share an id, and a second client must get a different one, so
// requests of the same run can be tied together by this header.
TEST_F(ClientTest, RequestIdIsOneVersion4UuidPerClient) {
  auto client = NewTestClient();
  ASSERT_TRUE(client->ListWorkspace("a").ok());
  ASSERT_TRUE(client->ListWorkspace("b").ok());
  auto requests = service_.Requests();
  const std::string id = requests[0].Header("Torvane-Orbitra-RequestId");
  // The pattern fixes the two marks of a random UUID: the third group starts with 4, the version,
  // and the fourth with 8, 9, a or b, the variant. regex_match covers the whole string, so nothing
  // may precede or follow the id.
  EXPECT_TRUE(std::regex_match(
      id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << id;
  EXPECT_EQ(requests[1].Header("Torvane-Orbitra-RequestId"), id);
  EXPECT_NE(NewTestClient()->ReqID(), id);
}

// A line break inside a header value would end that header and begin another on the wire. The
// check has to hold on three separate sending paths, the REST calls, the workspace upload and key
// management, so one call is made on each.
TEST_F(ClientTest, HeadersWithLineBreaksAreRefusedBeforeSending) {
  Client broken(service_.BaseUrl(), "TOKEN\r\nX-Injected: 1", "REFRESH");
  auto client = NewTestClient();
  EXPECT_FALSE(broken.ListWorkspace("ws1").ok());
  // /dev/null can be opened and read, so a missing file cannot be the cause of this failure.
  EXPECT_FALSE(broken.UploadTarToWorkspace("ws1", "t1", "/dev/null").ok());
  EXPECT_FALSE(broken.GetKMSInfo("us-south").ok());
  // Here the client's own token is fine and the break is in an argument, which ends up in the
  // X-Github-Token header. A single line feed at the end is enough to refuse it.
  EXPECT_FALSE(client->CreateOrbitraAction({}, "gh\n").ok());
  EXPECT_TRUE(service_.Requests().empty());
}

// Without a template there is no id to put into the log path. The one recorded request is the
// lookup of the workspace, and the call has to fail there instead of asking for logs under an
// empty id.
TEST_F(ClientTest, LogsOfAWorkspaceWithoutTemplatesFailAfterOneRequest) {
  service_.Route("GET", "/v1/workspaces/bare", Answer(200, R"({"template_data":[]})"));
  auto client = NewTestClient();
  auto logs = client->GetLogStore("bare");
  EXPECT_FALSE(logs.ok());
  EXPECT_EQ(service_.Requests().size(), 1u);
}

// ---- the error rule ----

struct ErrorCase {
  const char* name;
  bool del;  // a delete operation: no error value, every failure an ErrorResponse
  int status;
  std::string body;
  std::string content_type;
  std::string text;      // the error's text
  // Stands last with a default, so rows that expect an ErrorResponse can leave it out.
  bool generic = false;  // a GenericError rather than an ErrorResponse
};

// A body that is a JSON object becomes a GenericError with one "key:\tvalue\n" line for each
// member; text, an empty body, null, an array and whatever a delete gets become an ErrorResponse
// with the status and the body. Numbers are printed as floating-point values, so 1000000 reads
// 1e+06 while 404 stays 404.
TEST_F(ClientTest, FailedCallsBecomeGenericErrorOrErrorResponse) {
  // The last body is built with an explicit length of 17 because it contains a zero byte, which
  // would end an ordinary literal. After "red" come a carriage return, the zero byte and the
  // two-byte sequence C2 9B, which is the single character U+009B, so three replacements are
  // expected and not four. The body's own line feed is kept and the message adds another, hence
  // the two at the end.
  const ErrorCase cases[] = {
      {"MillionPrintsInExponentForm", false, 404, R"({"n":1000000})", "application/json",
       "n:\t1e+06\n", true},
      {"OneLinePerEntryKeysSorted", false, 404, R"({"msg":"gone","code":404})", "application/json",
       "code:\t404\nmsg:\tgone\n", true},
      {"NestedObjectPrintsAsMap", false, 400, R"({"e":{"b":1,"a":2},"l":[1,"x",null,true]})",
       "application/json", "e:\tmap[a:2 b:1]\nl:\t[1 x <nil> true]\n", true},
      {"EmptyObjectIsAnEmptyGenericError", false, 400, "{}", "application/json", "", true},
      {"PlainTextIsAnErrorResponse", false, 500, "boom", "text/plain",
       "Status Code: \t500\nMessage: \tboom\n"},
      {"EmptyBodyIsAnErrorResponse", false, 401, "", "text/plain",
       "Status Code: \t401\nMessage: \t\n"},
      {"JsonNullIsAnErrorResponse", false, 500, "null", "application/json",
       "Status Code: \t500\nMessage: \tnull\n"},
      {"JsonArrayIsAnErrorResponse", false, 500, "[1]", "application/json",
       "Status Code: \t500\nMessage: \t[1]\n"},
      {"DeleteKeepsTheJsonText", true, 403, R"({"error":"no"})", "application/json",
       "Status Code: \t403\nMessage: \t{\"error\":\"no\"}\n"},
      // A reply cannot drive the user's terminal: control characters other than tab and line
      // feed, in keys and values, nested ones too, are shown as U+FFFD.
      {"GenericErrorShowsControlCharactersAsReplacements", false, 500,
       R"({"message":"\u001b]0;x\u0007\u001b[2Jgone","k\u001b":"tab\tand\nkept",)"
       R"("e":{"a":"\r\u009b"}})",
       "application/json",
       "e:\tmap[a:\xEF\xBF\xBD\xEF\xBF\xBD]\nk\xEF\xBF\xBD:\ttab\tand\nkept\n"
       "message:\t\xEF\xBF\xBD]0;x\xEF\xBF\xBD\xEF\xBF\xBD[2Jgone\n",
       true},
      {"ErrorResponseShowsControlCharactersAsReplacements", false, 500,
       std::string("\x1B[31mred\r\0\xC2\x9B\tend\n", 17), "text/plain",
       "Status Code: \t500\nMessage: "
       "\t\xEF\xBF\xBD[31mred\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\tend\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the route of the row before. The "*" is needed because a row calls either the
    // delete or the get on this same path.
    service_.Route("*", "/v2/inventories/i1", Answer(c.status, c.body, c.content_type));
    auto client = NewTestClient();
    base::Error err =
        c.del ? client->DeleteInventory("i1") : client->GetInventory("i1", "").error();
    // Failure is tested apart from the text, since the {} row is a failure whose message is empty.
    ASSERT_FALSE(err.ok());
    EXPECT_EQ(err.Message(), c.text);
    // Together with the next check this demands exactly one of the two types, so a caller can tell
    // them apart by asking for either.
    EXPECT_EQ(err.As<GenericError>() != nullptr, c.generic);
    EXPECT_EQ(err.As<ErrorResponse>() != nullptr, !c.generic);
  }
}

// Success is not enough for a call that promises a value: an empty body fails where JSON is due,
// while a delete accepts it and job logs are handed back as plain text without any decoding.
TEST_F(ClientTest, SuccessBodiesDecodeOrFailAsSpecified) {
  service_.Route("GET", "/v1/workspaces/ws1/output_values", Answer(200, ""));
  service_.Route("GET", "/v2/jobs/j1/logs", Answer(200, "line 1\nline 2", "text/plain"));
  service_.Route("DELETE", "/v2/jobs/j1", Answer(204, ""));
  service_.Route("GET", "/v2/resources_query",
                 Answer(200, R"({"resourcequeries":[{"name":"q"}],"limit":1})"));
  // The serial is above 2^53, the limit up to which a double holds every integer. Passed through a
  // double it would come back as 12345678901234568, so the exact text below shows that the integer
  // is kept. The members are not in alphabetical order either, which shows that their order is
  // kept as well.
  service_.Route("GET", "/v1/workspaces/ws1/runtime_data/t1/state_store",
                 Answer(200, R"({"version":4,"serial":12345678901234567,"x":1.5})"));
  auto client = NewTestClient();

  EXPECT_EQ(client->OutputValues("ws1").error().Message(), "empty response body");
  auto logs = client->GetOrbitraJobLogs("j1", true, true);
  EXPECT_TRUE(logs.ok());
  EXPECT_EQ(*logs, "line 1\nline 2");
  EXPECT_TRUE(client->DeleteOrbitraJob("j1").ok());
  auto queries = client->ListResourceQuery(-1, -1, "");
  ASSERT_TRUE(queries.ok());
  ASSERT_EQ(queries->ResourceQueries.size(), 1u);
  EXPECT_EQ(queries->ResourceQueries[0].Name, "q");
  auto state = client->PullStateResources("ws1", "t1");
  ASSERT_TRUE(state.ok());
  EXPECT_EQ(state->dump(), R"({"version":4,"serial":12345678901234567,"x":1.5})");
}

// A page read into the page before ends as the page ListAllWorkspaces returns, whatever the page
// before held, of the members a selection keeps when there is one; a failure is the same failure.
TEST_F(ClientTest, AListingPageReadIntoThePageBeforeEndsAsAFreshPage) {
  // Fills as many nested members as it can, over three workspaces, so that anything a later read
  // fails to reset shows up in the comparison.
  const std::string kLong =
      R"({"offset":0,"limit":3,"count":3,"workspaces":[)"
      R"({"id":"w1","name":"first","tags":["a","b"],"template_data":[)"
      R"({"id":"t1","variablestore":[{"name":"v","value":"1"}]},{"id":"t2"}],)"
      R"("runtime_data":[{"id":"r1","output_values":{"k":"v"}}],)"
      R"("catalog_ref":{"item_id":"c"},"shared_data":{"cluster_id":"x"},)"
      R"("workspace_status":{"frozen":true,"locked_by":"me"}},)"
      R"({"id":"w2","type":["terraform_v0.12"],"workspace_status_msg":)"
      R"({"status_code":"400"}},{"id":"w3","name":"third"}]})";
  // Keyed by the offset that asks for the reply. Each one leaves out or changes something the page
  // before may hold: "1" has fewer workspaces and null tags, "2" has no offset or limit, "3" is a
  // bare null, "4" has values of the wrong type next to a good name, and "5" is a failure of the
  // service.
  const std::map<std::string, std::pair<int, std::string>> replies = {
      {"0", {200, kLong}},
      {"1",
       {200, R"({"offset":1,"limit":3,"count":3,"workspaces":[{"id":"n1","tags":null,)"
             R"("template_data":[{"id":"t9"}],"workspace_status":{"locked":true}}]})"}},
      {"2", {200, R"({"count":3,"workspaces":[]})"}},
      {"3", {200, "null"}},
      {"4", {200, R"({"count":"x","workspaces":[{"id":5,"name":"kept"}]})"}},
      {"5", {500, R"({"error":"down"})"}},
  };
  // Offset must be the sole query parameter for this to work, which is why the calls below pass -1
  // as limit and "" as region. From /v1/workspaces?offset=4 the text after the last "=" is "4". An
  // offset without an entry makes at() throw.
  service_.RoutePrefix("GET", "/v1/workspaces", [&](const RecordedRequest& r) {
    const auto& [status, body] = replies.at(r.target.substr(r.target.rfind('=') + 1));
    return Answer(status, body);
  });
  auto client = NewTestClient();
  // Keeps two members of the page and two of each workspace. Offset, limit and the nested parts
  // are outside the selection and so must not appear in a page read with it.
  const base::JsonSelection names =
      base::JsonSelection()
          .Keep<WorkspaceResponseList>(
              {&WorkspaceResponseList::Count, &WorkspaceResponseList::Resources})
          .Keep<WorkspaceResponse>({&WorkspaceResponse::ID, &WorkspaceResponse::Name});
  // The first element needs the cast: a bare nullptr and a pointer have different types, and the
  // list's element type could not be deduced. Null stands for a read without a selection.
  for (const base::JsonSelection* keep :
       {static_cast<const base::JsonSelection*>(nullptr), &names}) {
    // The starting pages are the three whose first read must succeed. With six following replies
    // and two selections this makes 36 combinations.
    for (const std::string& before : {std::string("0"), std::string("1"), std::string("2")}) {
      for (const auto& [offset, reply] : replies) {
        SCOPED_TRACE(before + " then " + offset + (keep ? ", names kept" : ""));
        WorkspaceResponseList page;
        PageRead read;
        read.keep = keep;
        // An error converts to true when it holds a failure, so this asserts that the first read
        // went well. The page must be filled before the second read, or nothing could be left over
        // from it.
        ASSERT_FALSE(client->ReadPage(-1, std::stoll(before), "", page, read));
        const base::Error err = client->ReadPage(-1, std::stoll(offset), "", page, read);
        auto fresh = client->ListAllWorkspaces(-1, std::stoll(offset), "");
        EXPECT_EQ(err.Message(), fresh.error().Message());
        // After a failed status just the messages are compared; what the page then holds is left
        // open.
        if (reply.first != 200) continue;
        // Replies with status 200 are compared even if decoding reported an error, so a result
        // with an error must still give access to the page as far as it was read.
        WorkspaceResponseList expected = *fresh;
        if (keep != nullptr) {
          // The fresh page reduced; a failure to read its text again is the one compared above.
          expected = WorkspaceResponseList();
          (void)base::DecodeJson(*base::EncodeJson(*fresh), expected, {.keep = keep});
        }
        // Comparing the encoded text takes in every member the encoder writes, without an equality
        // operator on the records.
        EXPECT_EQ(*base::EncodeJson(page), *base::EncodeJson(expected));
      }
    }
  }
}

// Both error types describe a reply of the service. When no reply arrived the transport's own
// error has to come through as it is, so that callers can tell the two situations apart.
TEST_F(ClientTest, TransportFailuresPassUnchanged) {
  // Nothing listens on this port once the temporary service is gone.
  std::string url;
  {
    // Starting a real service and letting it go out of scope yields a URL that was valid a moment
    // ago. The URL is copied into the outer string because the service is destroyed at the closing
    // brace.
    FakeService gone;
    url = gone.BaseUrl();
  }
  Client client(url, "TOKEN", "REFRESH");
  base::Error err = client.ListWorkspace("ws1").error();
  ASSERT_FALSE(err.ok());
  EXPECT_EQ(err.As<ErrorResponse>(), nullptr);
  EXPECT_EQ(err.As<GenericError>(), nullptr);
}

// The reply is held back for 1500 ms against a limit of 300 ms, so the limit must end the call
// long before the answer is due. The error is the transport's and not an ErrorResponse, since no
// status was received.
TEST_F(ClientTest, AStalledServiceFailsWithTheTimeLimit) {
  service_.Route("GET", "/v1/workspaces/slow",
                 Answer(200, "{}", "application/json", {}, std::chrono::milliseconds(1500)));
  auto client = NewTestClient(std::chrono::milliseconds(300));
  base::Error err = client->ListWorkspace("slow").error();
  ASSERT_FALSE(err.ok());
  EXPECT_EQ(err.As<ErrorResponse>(), nullptr);
  EXPECT_THAT(err.Message(), ::testing::HasSubstr("timed out"));
}

// The helper above takes its default limit from this constant, so the tests that pass no limit
// would not notice a change of its value.
TEST(ClientDefaults, NewClientHasTheThirtySecondLimit) {
  EXPECT_EQ(kRequestTimeLimit, std::chrono::seconds(30));
}

// ---- key management ----

TEST_F(ClientTest, KeyManagementGoesThroughTheTypedClientWithItsOwnHeaders) {
  // Both the read and the update of the settings use this path, hence the "*". The instances have
  // a path of their own and need the second route.
  service_.Route("*", "/v2/settings/kms", Answer(200, R"({"location":"us-south"})"));
  service_.Route("GET", "/v2/settings/kms_instances", Answer(200, R"({"total_count":0})"));
  auto client = NewTestClient();
  // Spaces in these queries are written as "+", so "us south" becomes us+south, unlike the %20
  // used in path segments. The parameters are ordered by name, which puts encryption_scheme before
  // location although the call gives them the other way round. The body ends with a line feed that
  // belongs to the expected text.
  const OperationCase cases[] = {
      {"GetKMSInfo",
       CALL(GetKMSInfo("us south")),
       "GET",
       "/v2/settings/kms?location=us+south",
       "",
       {}},
      {"EnableKMS",
       CALL(EnableKMS({{"location", "us-south"}})),
       "PUT",
       "/v2/settings/kms",
       "{\"location\":\"us-south\",\"primary_crk\":{}}\n",
       {"Content-Type"}},
      {"ListInstances",
       CALL(ListInstances("us-south", "byok")),
       "GET",
       "/v2/settings/kms_instances?encryption_scheme=byok&location=us-south",
       "",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service_.ClearRequests();
    base::Error err = c.call(*client);
    ASSERT_TRUE(err.ok()) << err.Message();
    // These calls need no lookup beforehand, so a second request would be a fault and not a
    // preliminary step.
    ASSERT_EQ(service_.Requests().size(), 1u);
    const RecordedRequest r = service_.Requests().front();
    EXPECT_EQ(r.method, c.method);
    EXPECT_EQ(r.target, c.target);
    EXPECT_EQ(r.body, c.body);
    // None of the REST client's own headers, such as the request id or Accept-Language, may appear
    // here. Content-Type is expected just in the row that sends a body. Accept-Encoding is skipped
    // below and so may be present or not.
    std::vector<std::string> expected = {"Accept", "Authorization", "User-Agent"};
    expected.insert(expected.end(), c.further.begin(), c.further.end());
    EXPECT_EQ(NamesWithout(r, {"Host", "Content-Length", "Accept-Encoding"}), Sorted(expected));
    // Key management puts the scheme in front of the token; the REST calls send the bare token.
    EXPECT_EQ(r.Header("Authorization"), "Bearer TOKEN");
    EXPECT_EQ(r.Header("Accept"), "application/json");
    // Only the fixed beginning is compared; the text inside the parentheses is left open.
    EXPECT_TRUE(r.Header("User-Agent").starts_with("orbitra-typed-sdk/0.0.1 ("));
  }
}

TEST_F(ClientTest, EnableKMSSendsTheSecondaryKeyOnlyWithItsCrnAndEndpoint) {
  // Settings are mapped by name: scheme becomes encryption_scheme, group becomes resource_group,
  // and the three primary_ values go into primary_crk, which is sent even when empty. A name that
  // is not known, such as "other", is dropped. For the secondary key it matters whether the CRN
  // and the endpoint are present in the map, not whether they have text: two empty strings still
  // produce secondary_crk, while a name and a CRN without an endpoint produce nothing.
  const struct {
    const char* name;
    KMSSettingsMap settings;
    std::string body;
  } cases[] = {
      {"nothing given", {}, "{\"primary_crk\":{}}\n"},
      {"all nine",
       {{"location", "l"},
        {"scheme", "kyok"},
        {"group", "g"},
        {"primary_name", "pn"},
        {"primary_crn", "pc"},
        {"primary_endpoint", "pe"},
        {"secondary_name", "sn"},
        {"secondary_crn", "sc"},
        {"secondary_endpoint", "se"},
        {"other", "ignored"}},
       R"({"encryption_scheme":"kyok","location":"l","primary_crk":{"kms_name":"pn",)"
       R"("kms_private_endpoint":"pe","key_crn":"pc"},"resource_group":"g","secondary_crk":)"
       R"({"kms_name":"sn","kms_private_endpoint":"se","key_crn":"sc"}})"
       "\n"},
      {"a secondary name and CRN without the endpoint",
       {{"secondary_name", "sn"}, {"secondary_crn", "sc"}},
       "{\"primary_crk\":{}}\n"},
      {"an empty secondary CRN and endpoint",
       {{"secondary_crn", ""}, {"secondary_endpoint", ""}},
       R"({"primary_crk":{},"secondary_crk":{"kms_private_endpoint":"","key_crn":""}})"
       "\n"},
  };
  service_.Route("PUT", "/v2/settings/kms", Answer(200, "{}"));
  auto client = NewTestClient();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service_.ClearRequests();
    ASSERT_TRUE(client->EnableKMS(c.settings).ok());
    ASSERT_EQ(service_.Requests().size(), 1u);
    EXPECT_EQ(service_.Requests().front().body, c.body);
  }
}

// The error rule of the REST calls does not apply to key management. Its message comes from the
// errors list in a JSON reply, or from the status, as "Not Found" for an HTML page with 404. A 200
// whose body is null or no JSON at all counts as an empty body.
TEST_F(ClientTest, KeyManagementFailuresAreTheRequestCoresPlainErrors) {
  const struct {
    const char* name;
    std::string url;  // "" for the fake service
    std::string token;
    Reply reply;
    std::string text;
    // False for the rows that must be refused while the request is being built, before anything
    // reaches the network.
    bool sent;
  } cases[] = {
      {"no token", "", "", Answer(200, "{}"),
       "The BearerToken property is required but was not specified.", false},
      {"a URL in braces", "{https://x.example}", "TOKEN", Answer(200, "{}"),
       "The URL property is invalid. Please remove any surrounding {, }, or \" characters.", false},
      {"an error list", "", "TOKEN",
       Answer(401, R"({"errors":[{"message":"token 100% expired"}]})"), "token 100% expired", true},
      {"an HTML page", "", "TOKEN", Answer(404, "<html>gone</html>", "text/html"), "Not Found",
       true},
      {"JSON null", "", "TOKEN", Answer(200, "null"), "empty response body", true},
      {"a proxy's page", "", "TOKEN", Answer(200, "<html>ok</html>", "text/html"),
       "empty response body", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service_.ClearRequests();
    service_.Route("GET", "/v2/settings/kms", c.reply);
    // The client is built here instead of by NewTestClient because rows vary the URL and the
    // token, which that helper fixes.
    Client client(c.url.empty() ? service_.BaseUrl() : c.url, c.token, "REFRESH");
    auto settings = client.GetKMSInfo("us-south");
    ASSERT_FALSE(settings.ok());
    // The value of this result is a pointer, and a caller that looks at it after a failure must
    // find null.
    EXPECT_EQ(settings.value(), nullptr);
    EXPECT_EQ(settings.error().Message(), c.text);
    EXPECT_EQ(settings.error().As<ErrorResponse>(), nullptr);
    EXPECT_EQ(settings.error().As<GenericError>(), nullptr);
    EXPECT_EQ(service_.Requests().size(), c.sent ? 1u : 0u);
  }
}

// ---- template uploads ----

// A peer beyond the transport's limits ends the call with the limit's text after one request, the
// service URL shown without its user information. The upload has no overall time limit: its
// silent target fails once the stall limit has passed since the last byte moved, well before
// twice the limit.
TEST(ClientLimits, APeerBeyondTheLimitsEndsTheCallWithAClearError) {
  support::TempDir files;
  support::WriteFile(files.Join("a.tar"), "tar bytes");
  using Call = std::function<base::Error(Client&)>;
  const Call list = [](Client& c) { return c.ListAllWorkspaces(200, -1, "").error(); };
  // Captures the directory by reference; it is declared before the table and so outlives all the
  // calls.
  const Call upload = [&files](Client& c) {
    return c.UploadTarToWorkspace("ws-1", "t-1", files.Join("a.tar")).error();
  };
  const Call kms = [](Client& c) { return c.GetKMSInfo("us-south").error(); };
  const std::string kms_target = "GET /v2/settings/kms?location=us-south";
  const std::string list_target = "GET /v1/workspaces?limit=200";
  const std::string upload_target =
      "PUT /v1/workspaces/ws-1/template_data/t-1/template_repo_upload";
  struct Row {
    const char* name;
    support::FaultServer::Fault fault;
    std::string user_info;  // put into the service URL after "http://"
    platform::TransportLimits limits;
    Call call;
    std::string method_and_target;
    std::string shown_user_info;
    std::string reason;
    std::string before = "";  // what the call's error says before the transport's text
  };
  // Each object changes a single limit and leaves the rest at their defaults, so the limit named
  // in the error is the one the row set.
  platform::TransportLimits stall, long_stall, trickle, body;
  stall.Stall = std::chrono::milliseconds(500);
  long_stall.Stall = std::chrono::milliseconds(1500);
  trickle.Stall = std::chrono::milliseconds(2000);
  body.ReplyBody = size_t{1} << 20;
  // The duration printed after this text is in seconds if it is a whole number of them and in
  // milliseconds otherwise: 2000 ms reads "2 s", 1500 ms reads "1500 ms".
  const std::string stalled = "stalled: less than 1 byte a second for ";
  const Row rows[] = {
      {"a silent service", support::FaultServer::Fault::kSilence, "", stall, list, list_target, "",
       stalled + "500 ms"},
      {"a silent upload target", support::FaultServer::Fault::kSilence, "", long_stall, upload,
       upload_target, "", stalled + "1500 ms"},
      {"an endless body", support::FaultServer::Fault::kEndlessBody, "", body, list, list_target,
       "", "reply body larger than 1 MiB"},
      {"a user name and password in the service URL", support::FaultServer::Fault::kSilence,
       "alice:s3cret@", stall, list, list_target, "***:***@", stalled + "500 ms"},
      {"a user name alone", support::FaultServer::Fault::kEndlessBody, "alice@", body, list,
       list_target, "***@", "reply body larger than 1 MiB"},
      // Less than a byte a second is a stall too: the upload and the key-management calls have no
      // overall time limit to end it otherwise.
      {"a trickling upload target", support::FaultServer::Fault::kTrickle, "", trickle, upload,
       upload_target, "", stalled + "2 s"},
      {"a trickling key-management reply", support::FaultServer::Fault::kTrickle, "", trickle, kms,
       kms_target, "", stalled + "2 s", "An error occurred while reading the response body: "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A server of its own for each row keeps the count of requests exact.
    support::FaultServer server(row.fault);
    const std::string url = server.BaseUrl();
    ClientSettings settings;
    settings.Transport.Limits = row.limits;
    Client client(url.substr(0, 7) + row.user_info + url.substr(7), "TOKEN", "REFRESH",
                  kRequestTimeLimit, settings);
    // A steady clock is used because a change of the system time during the call would distort the
    // measured span.
    const auto start = std::chrono::steady_clock::now();
    const base::Error error = row.call(client);
    const auto took = std::chrono::steady_clock::now() - start;
    // Splits "GET /v1/workspaces?limit=200" at its first blank: the error shows just the part
    // after it, while the recorded request line is compared with both parts.
    const size_t blank = row.method_and_target.find(' ');
    EXPECT_EQ(error.Message(), row.before + "cannot reach " + url.substr(0, 7) +
                                   row.shown_user_info + url.substr(7) +
                                   row.method_and_target.substr(blank + 1) + ": " + row.reason);
    // Twice the limit is where a count from the start of the upload would fire; the margin below
    // it is for a busy machine.
    EXPECT_LT(took, 2 * row.limits.Stall - std::chrono::milliseconds(200));
    // More than one request would mean that the client tried again after reaching a limit.
    ASSERT_EQ(server.Requests().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The version and the line end are included so that a longer target does not pass.
    EXPECT_EQ(server.Requests()[0].rfind(row.method_and_target + " HTTP/1.1\r\n", 0), 0u)
        << server.Requests()[0];
  }
}

// Adds files on disk and a changed working directory to the service of the base fixture. Both
// affect the whole process or the machine, so whatever SetUp changes, TearDown has to put back.
class UploadTest : public ClientTest {
 protected:
  void SetUp() override {
    // Comes first because the default routes are set there; without them an upload that should
    // succeed would have no reply prepared.
    ClientTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir_ = std::filesystem::temp_directory_path() / ("orbitra-upload-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_ / "templates");
    std::filesystem::create_directories(dir_ / "other");
    // The content has a zero byte in the middle, so its length of 9 is given; without it the
    // string would stop after "tar". Binary content of this kind shows that the upload does not
    // treat the file as text. The stream is a temporary and is closed at the end of the statement.
    std::ofstream(dir_ / "templates" / "a.tar", std::ios::binary) << std::string("tar\0bytes", 9);
    { std::ofstream empty(dir_ / "templates" / "empty.tar", std::ios::binary); }
    // Has to be read before the next line changes it. The tests then use relative paths such as
    // templates/a.tar, which they also expect to find in error messages.
    cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // The old directory is restored first, so the process never stands in a directory that has
    // been removed.
    std::filesystem::current_path(cwd_);
    std::filesystem::remove_all(dir_);
  }
  // A client of a run whose environment sets X_FEATURE_UPLOAD_TAR to "on".
  std::unique_ptr<Client> NewFeatureClient() {
    // The settings come from a snapshot built here, so the test does not depend on the environment
    // of the process and does not change it.
    return NewTestClient(kRequestTimeLimit,
                         ClientSettingsOf(platform::EnvSnapshot({{"X_FEATURE_UPLOAD_TAR", "on"}})));
  }

  // The body of a one-file multipart upload with the boundary taken from the content type.
  static std::string Multipart(const std::string& contentType, const std::string& filename,
                               const std::string& content) {
    // Rebuilds the body the service should have received, byte for byte. The boundary differs
    // between uploads and is therefore read from the header. A content type of another kind
    // returns a text that matches no upload body, so the comparison fails and shows what was sent.
    const std::string prefix = "multipart/form-data; boundary=";
    if (!contentType.starts_with(prefix)) return "not multipart: " + contentType;
    const std::string boundary = contentType.substr(prefix.size());
    return "--" + boundary + "\r\n" + "Content-Disposition: form-data; name=\"file\"; filename=\"" +
           filename + "\"\r\n" + "Content-Type: application/octet-stream\r\n\r\n" + content +
           "\r\n--" + boundary + "--\r\n";
  }

  std::filesystem::path dir_, cwd_;
};

TEST_F(UploadTest, WorkspaceUploadSendsTheCleanedFileWithTheFeatureHeaderAndNoAccept) {
  auto client = NewTestClient();
  // The path takes a detour through a second directory and a "." segment; the form must
  // nevertheless carry a.tar as the file name.
  auto result = client->UploadTarToWorkspace("ws1", "t1", "other/../templates/./a.tar");
  ASSERT_TRUE(result.ok()) << result.error().Message();
  auto r = service_.Requests().back();
  EXPECT_EQ(r.method, "PUT");
  EXPECT_EQ(r.target, "/v1/workspaces/ws1/template_data/t1/template_repo_upload");
  const std::string type = r.Header("Content-Type");
  // Sixty hexadecimal digits, that is 30 bytes. The header and the body must agree on them, which
  // the next check shows by using the one to rebuild the other.
  EXPECT_TRUE(std::regex_match(type, std::regex("multipart/form-data; boundary=[0-9a-f]{60}")));
  EXPECT_EQ(r.body, Multipart(type, "a.tar", std::string("tar\0bytes", 9)));
  EXPECT_FALSE(r.HasHeader("Accept"));
  EXPECT_EQ(r.Header("X-Feature-Upload-Tar-Workspace"), "");

  // Covers two more things in one call: the header's value taken from the settings, and a file
  // without content, which must still be sent as a complete form with an empty part.
  ASSERT_TRUE(NewFeatureClient()->UploadTarToWorkspace("ws1", "t1", "templates/empty.tar").ok());
  r = service_.Requests().back();
  EXPECT_EQ(NamesWithout(r, {"Host", "Content-Length"}),
            Sorted({"Accept-Language", "Authorization", "Content-Type", "Torvane-Orbitra-Requestid",
                    "Torvane-Orbitra-Requestorigin", "X-Feature-Upload-Tar-Workspace"}));
  EXPECT_EQ(r.Header("X-Feature-Upload-Tar-Workspace"), "on");
  EXPECT_EQ(r.body, Multipart(r.Header("Content-Type"), "empty.tar", ""));
}

// The client has the feature turned on, yet the header must not appear, as it belongs to the
// workspace upload alone. Apart from the multipart content type, this upload looks like any other
// REST call, Accept included.
TEST_F(UploadTest, ActionUploadGoesThroughTheRestClientWithoutTheFeatureHeader) {
  ASSERT_TRUE(NewFeatureClient()->UploadTarToAction("a1", "templates/a.tar").ok());
  auto r = service_.Requests().back();
  EXPECT_EQ(r.method, "PUT");
  EXPECT_EQ(r.target, "/v2/actions/a1/template_repo_upload");
  EXPECT_EQ(r.body, Multipart(r.Header("Content-Type"), "a.tar", std::string("tar\0bytes", 9)));
  EXPECT_EQ(NamesWithout(r, {"Host", "Content-Length"}), Sorted(kCommon));
  EXPECT_EQ(r.Header("Accept"), "application/json");
}

// The file is opened before a request is made, so a mistyped path costs no exchange with the
// service. Both uploads must report it in the same words, and with the cleaned path:
// "./templates//none.tar" is shown as templates/none.tar.
TEST_F(UploadTest, AMissingFileFailsBeforeAnyRequest) {
  auto client = NewTestClient();
  base::Error ws = client->UploadTarToWorkspace("ws1", "t1", "templates/none.tar").error();
  base::Error act = client->UploadTarToAction("a1", "./templates//none.tar").error();
  EXPECT_EQ(ws.Message(), "cannot read templates/none.tar: No such file or directory");
  EXPECT_EQ(act.Message(), ws.Message());
  EXPECT_TRUE(service_.Requests().empty());
}

TEST_F(UploadTest, AFailedWorkspaceUploadFollowsTheErrorRule) {
  // Three workspaces with a reply each let one client go through an object, plain text and null
  // without changing a route in between.
  service_.Route("PUT", "/v1/workspaces/ws1/template_data/t1/template_repo_upload",
                 Answer(400, R"({"message":"bad"})"));
  service_.Route("PUT", "/v1/workspaces/ws2/template_data/t1/template_repo_upload",
                 Answer(502, "bad gateway", "text/plain"));
  auto client = NewTestClient();
  base::Error generic = client->UploadTarToWorkspace("ws1", "t1", "templates/a.tar").error();
  EXPECT_NE(generic.As<GenericError>(), nullptr);
  EXPECT_EQ(generic.Message(), "message:\tbad\n");
  EXPECT_EQ(client->UploadTarToWorkspace("ws2", "t1", "templates/a.tar").error().Message(),
            "Status Code: \t502\nMessage: \tbad gateway\n");
  // The twins read a failure body alike: a JSON null, blanks after it too, says "null".
  service_.Route("PUT", "/v1/workspaces/ws3/template_data/t1/template_repo_upload",
                 Answer(500, "null \n"));
  service_.Route("PUT", "/v2/actions/a3/template_repo_upload", Answer(500, "null \n"));
  const std::string null_message = "Status Code: \t500\nMessage: \tnull\n";
  EXPECT_EQ(client->UploadTarToWorkspace("ws3", "t1", "templates/a.tar").error().Message(),
            null_message);
  EXPECT_EQ(client->UploadTarToAction("a3", "templates/a.tar").error().Message(), null_message);
}

// The reply takes 700 ms and the client's limit is 300 ms. The workspace upload must wait for it
// and decode it, while the action upload, which goes through the REST client, must fail under the
// same conditions. The second half proves that the delay really exceeds the limit.
TEST_F(UploadTest, WorkspaceUploadIsNotBoundByTheClientTimeLimit) {
  service_.Route("PUT", "/v1/workspaces/ws1/template_data/t1/template_repo_upload",
                 Answer(200, R"({"id":"t1","file_value":"f","has_received_file":true})",
                        "application/json", {}, std::chrono::milliseconds(700)));
  service_.Route("PUT", "/v2/actions/a1/template_repo_upload",
                 Answer(200, "{}", "application/json", {}, std::chrono::milliseconds(700)));
  auto client = NewTestClient(std::chrono::milliseconds(300));
  auto ws = client->UploadTarToWorkspace("ws1", "t1", "templates/a.tar");
  ASSERT_TRUE(ws.ok()) << ws.error().Message();
  EXPECT_TRUE(ws->HasReceivedFile);
  EXPECT_EQ(ws->FileValue, "f");
  EXPECT_FALSE(client->UploadTarToAction("a1", "templates/a.tar").ok());
}

}  // namespace
}  // namespace orbitra
