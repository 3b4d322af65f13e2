/*
 * Checks the four log operations by running a table of calls against canned replies and comparing
 * the request sent and the result or error returned. Small factories build the calls that recur
 * with different arguments, while two option records made by hand cover the query switches. The
 * rows capture those records by reference, so they must outlive the run at the end. Empty path
 * values are expected to fail with the position of the value, and replies of the wrong shape with
 * a decoding error.
 */
#include "orbitraserviceapiv1/workspace_logs.h"

#include <gtest/gtest.h>

#include "orbitraserviceapiv1/operation_table_test.h"

namespace orbitraserviceapiv1 {
namespace {

using testing::Row;
using testing::Take;

TEST(WorkspaceLogs, SendTheirFieldsAndReadTheirResults) {
  GetTemplateLogsOptions ansible;
  // A switch set to false is sent as log_tf_ansible=false, whereas the three left unset do not
  // appear in the target at all.
  ansible.SetWID("w").SetTID("t").SetLogTfAnsible(false);
  GetTemplateActivityLogOptions all;
  // All four switches are set, in the order cmd, prefix, null_resource, ansible. The expected
  // query has them by name instead: ansible, cmd, null_resource, prefix.
  all.SetWID("w")
      .SetTID("t")
      .SetActivityID("a")
      .SetLogTfCmd(true)
      .SetLogTfPrefix(true)
      .SetLogTfNullResource(true)
      .SetLogTfAnsible(true);
  auto activity_log = [](const std::string& activity) {
    // The activity is captured by value because the returned call outlives the argument it was
    // made from. A reference would dangle by the time the rows run.
    return [activity](const OrbitraServiceApiV1& c) {
      return Take(
          c.GetTemplateActivityLog(c.NewGetTemplateActivityLogOptions("w", "t", activity).get()));
    };
  };
  auto template_logs = [](const std::string& tid) {
    // Copied for the same reason. With "t" the call goes out, and with "" it must fail at position
    // 1, the template.
    return [tid](const OrbitraServiceApiV1& c) {
      return Take(c.GetTemplateLogs(c.NewGetTemplateLogsOptions("w", tid).get()));
    };
  };
  auto log_urls = [](const OrbitraServiceApiV1& c) {
    return Take(c.GetWorkspaceLogUrls(c.NewGetWorkspaceLogUrlsOptions("w").get()));
  };
  // The last two replies of GetTemplateActivityLog differ on purpose: empty plain text must give
  // an empty string, while a JSON null is a row with neither a result nor an error listed.
  const Row rows[] = {
      {.name = "GetWorkspaceActivityLogs",
       .call =
           [](const auto& c) {
             // The reply has a null among the templates, which must come back as {} and keep its
             // place in the list.
             return Take(
                 c.GetWorkspaceActivityLogs(c.NewGetWorkspaceActivityLogsOptions("w", "a").get()));
           },
       .reply = support::Answer(200, R"({"name":"Plan","templates":[{"template_id":"t"},null]})"),
       .method = "GET",
       .target = "/v1/workspaces/w/actions/a/logs",
       .result = R"({"name":"Plan","templates":[{"template_id":"t"},{}]})"},
      {.name = "GetWorkspaceActivityLogs with an empty activity",
       .call =
           [](const auto& c) {
             // Positions count from zero, so '[1]' is the activity, after the workspace at '[0]'.
             // The row lists no method or target.
             return Take(
                 c.GetWorkspaceActivityLogs(c.NewGetWorkspaceActivityLogsOptions("w", "").get()));
           },
       .error = "path parameter '[1]' is empty"},
      {.name = "GetWorkspaceLogUrls",
       .call = log_urls,
       .reply = support::Answer(200, R"({"runtime_data":[{"id":"t","log_store_url":"u"}]})"),
       .method = "GET",
       .target = "/v1/workspaces/w/log_stores",
       .result = R"({"runtime_data":[{"id":"t","log_store_url":"u"}]})"},
      {.name = "GetWorkspaceLogUrls: an element that is no object",
       .call = log_urls,
       .reply = support::Answer(200, R"({"runtime_data":["u"]})"),
       .method = "GET",
       .target = "/v1/workspaces/w/log_stores",
       .error =
           "error unmarshalling orbitraserviceapiv1.LogStoreResponseList: error "
           "unmarshalling property 'runtime_data' as []orbitraserviceapiv1.LogStoreResponse: "},
      {.name = "GetTemplateLogs without switches, as plain text",
       .call = template_logs("t"),
       .reply = support::Answer(200, "line 1\nline 2\n", "text/plain"),
       .method = "GET",
       .target = "/v1/workspaces/w/runtime_data/t/log_store",
       .headers = {{"Accept", "application/json"}},
       .result = "line 1\nline 2\n"},
      {.name = "GetTemplateLogs with one switch false",
       .call = [&](const auto& c) { return Take(c.GetTemplateLogs(&ansible)); },
       .reply = support::Answer(200, R"("log")"),
       .method = "GET",
       .target = "/v1/workspaces/w/runtime_data/t/log_store?log_tf_ansible=false",
       .result = "log"},
      {.name = "GetTemplateLogs answered with an object",
       .call = template_logs("t"),
       .reply = support::Answer(200, R"({"log":"x"})"),
       .method = "GET",
       .target = "/v1/workspaces/w/runtime_data/t/log_store",
       .error = "An error occurred while unmarshalling the response body: "},
      {.name = "GetTemplateLogs with an empty template",
       .call = template_logs(""),
       .error = "path parameter '[1]' is empty"},
      {.name = "GetTemplateActivityLog",
       .call = activity_log("a"),
       .reply = support::Answer(200, "", "text/plain"),
       .method = "GET",
       .target = "/v1/workspaces/w/runtime_data/t/log_store/actions/a",
       .result = ""},
      {.name = "GetTemplateActivityLog with every switch",
       .call = [&](const auto& c) { return Take(c.GetTemplateActivityLog(&all)); },
       .reply = support::Answer(200, "null"),
       .method = "GET",
       .target = "/v1/workspaces/w/runtime_data/t/log_store/actions/a?log_tf_ansible=true&"
                 "log_tf_cmd=true&log_tf_null_resource=true&log_tf_prefix=true"},
      {.name = "GetTemplateActivityLog with an empty activity",
       .call = activity_log(""),
       .error = "path parameter '[2]' is empty"},
  };
  testing::RunRows(rows);
}

}  // namespace
}  // namespace orbitraserviceapiv1
