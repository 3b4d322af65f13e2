/*
 * Runs the job operations against prepared replies and checks both sides of the exchange: the
 * request that was sent and the result or error handed back. The first test is a table whose rows
 * pair a call with a reply and the expected method, target, body, headers and outcome. Its larger
 * options records are built beforehand and captured by reference. The second test reads the raw
 * request head, where the exact spelling and the absence of headers can be seen.
 */
#include "orbitraserviceapiv1/job_operations.h"

#include <gtest/gtest.h>

#include "orbitraserviceapiv1/operation_table_test.h"

namespace orbitraserviceapiv1 {
namespace {

using testing::Row;
using testing::Take;

TEST(JobOperations, SendTheirFieldsAndReadTheirResults) {
  // Used here only to build job data; the calls go through the client handed to each row.
  OrbitraServiceApiV1 builders;
  // An empty list set on an options record is sent as [], unlike an empty list inside a model,
  // which is left out. The empty job type is sent too, since it is set.
  CreateJobOptions create;
  create.SetRefreshToken("r")
      .SetData(builders.NewJobData("").Model)
      .SetCommandOptions(std::make_shared<std::vector<std::string>>());
  // Made without the builder so that `JobType` stays unset. Validation descends into the nested
  // record, and its error gives the whole path, CreateJobOptions.Data.JobType.
  CreateJobOptions untyped;
  untyped.SetRefreshToken("r").SetData(std::make_shared<JobData>());
  auto status = std::make_shared<JobStatus>();
  status->ActionJobStatus.emplace().StatusCode = "job_ready";
  auto summary = std::make_shared<JobLogSummary>();
  // The empty list must vanish from the body, leaving `elapsed_time` alone in the summary.
  summary->LogErrors = base::List<JobLogSummaryLogErrorsItem>::Empty();
  summary->ElapsedTime = 1.5;
  // The caller's headers also hold a `refresh_token`; the record's own value "r" has to win over
  // "caller".
  ReplaceJobOptions replace;
  replace.SetJobID("j")
      .SetRefreshToken("r")
      .SetCommandName("ansible_playbook_run")
      .SetStatus(status)
      .SetLogSummary(summary)
      .SetHeaders(std::make_shared<HeaderMap>(HeaderMap{{"refresh_token", "caller"}}));
  // The fields are set out of order on purpose of the check: the query comes out sorted by name,
  // from `action_id` to `sort`. The empty `Resource` is still sent, as "resource=".
  ListJobsOptions all;
  all.SetSort("s").SetResource("").SetProfile("p").SetActionID("a").SetOffset(2).SetLimit(1);
  GetJobOptions get;
  get.SetJobID("j").SetProfile("summary");
  // Deletion sets no Accept itself, so the caller's text/plain must arrive unchanged. `Propagate`
  // is left unset and its header must be absent, while `Force` travels as the text "true".
  DeleteJobOptions remove;
  remove.SetJobID("j").SetRefreshToken("r").SetForce(true).SetHeaders(
      std::make_shared<HeaderMap>(HeaderMap{{"Accept", "text/plain"}}));
  // Shared by the two log rows, which differ only in the reply. The temporary record lives until
  // the end of the full expression, so the raw pointer stays valid during the call.
  auto logs = [](const OrbitraServiceApiV1& c) {
    return Take(c.ListJobLogs(c.NewListJobLogsOptions("j").get()));
  };

  // Rows refused by validation or by path building name no method or target. The row with bad
  // Base64 names both, because its error arises only from the reply. In the GetJob row the unknown
  // key "zz" is dropped, and `target` moves ahead of `ok` to follow the declaration. A page
  // without `limit` and `offset` still decodes and shows them as null.
  const Row rows[] = {
      {.name = "CreateJob with only the token",
       .call = [](const auto& c) { return Take(c.CreateJob(c.NewCreateJobOptions("r").get())); },
       .reply = support::Answer(201, R"({"id":"j","data":{"job_type":"action"}})"),
       .method = "POST",
       .target = "/v2/jobs",
       .body = "{}\n",
       .headers = {{"Content-Type", "application/json"}, {"refresh_token", "r"}},
       .result = R"({"id":"j","data":{"job_type":"action"}})"},
      {.name = "CreateJob with built data and empty options",
       .call = [&](const auto& c) { return Take(c.CreateJob(&create)); },
       .method = "POST",
       .target = "/v2/jobs",
       .body = "{\"command_options\":[],\"data\":{\"job_type\":\"\"}}\n",
       .result = "{}"},
      {.name = "CreateJob with data without its type",
       .call = [&](const auto& c) { return Take(c.CreateJob(&untyped)); },
       .error = "createJobOptions failed validation:\nKey: 'CreateJobOptions.Data.JobType' "
                "Error:Field validation for 'JobType' failed on the 'required' tag"},
      {.name = "CreateJob without a record",
       .call = [](const auto& c) { return Take(c.CreateJob(nullptr)); },
       .error = "createJobOptions cannot be nil"},
      {.name = "ListJobs with every query field",
       .call = [&](const auto& c) { return Take(c.ListJobs(&all)); },
       .reply = support::Answer(200, R"({"jobs":[{"id":"j","duration":"1m"}],"total_count":1})"),
       .method = "GET",
       .target = "/v2/jobs?action_id=a&limit=1&offset=2&profile=p&resource=&sort=s",
       .result =
           R"({"total_count":1,"limit":null,"offset":null,"jobs":[{"id":"j","duration":"1m"}]})"},
      {.name = "ListJobs with nothing set",
       .call = [](const auto& c) { return Take(c.ListJobs(c.NewListJobsOptions().get())); },
       .reply = support::Answer(200, R"({"jobs":[]})"),
       .method = "GET",
       .target = "/v2/jobs",
       .result = R"({"limit":null,"offset":null})"},
      {.name = "ReplaceJob: its token over the caller's",
       .call = [&](const auto& c) { return Take(c.ReplaceJob(&replace)); },
       .method = "PUT",
       .target = "/v2/jobs/j",
       .body = "{\"command_name\":\"ansible_playbook_run\",\"log_summary\":{\"elapsed_time\":1.5},"
               "\"status\":{\"action_job_status\":{\"status_code\":\"job_ready\"}}}\n",
       .headers = {{"refresh_token", "r"}, {"Content-Type", "application/json"}},
       .result = "{}"},
      {.name = "ReplaceJob with only its identifier and token",
       .call =
           [](const auto& c) { return Take(c.ReplaceJob(c.NewReplaceJobOptions("j", "r").get())); },
       .method = "PUT",
       .target = "/v2/jobs/j",
       .body = "{}\n",
       .result = "{}"},
      {.name = "DeleteJob keeps the caller's Accept and reads no body",
       .call = [&](const auto& c) { return Take(c.DeleteJob(&remove)); },
       .reply = support::Answer(202, "[1,"),
       .method = "DELETE",
       .target = "/v2/jobs/j",
       .body = "",
       .headers = {{"force", "true"}, {"refresh_token", "r"}, {"Accept", "text/plain"}},
       .absent = {"propagate", "Content-Type"}},
      {.name = "DeleteJob with an empty identifier",
       .call =
           [](const auto& c) { return Take(c.DeleteJob(c.NewDeleteJobOptions("", "r").get())); },
       .error = "path parameter '[0]' is empty"},
      {.name = "GetJob",
       .call = [&](const auto& c) { return Take(c.GetJob(&get)); },
       .reply = support::Answer(
           200, R"({"log_summary":{"action_job":{"recap":{"ok":3,"target":["h"]}}},"zz":0})"),
       .method = "GET",
       .target = "/v2/jobs/j?profile=summary",
       .result = R"({"log_summary":{"action_job":{"recap":{"target":["h"],"ok":3}}}})"},
      {.name = "ListJobLogs",
       .call = logs,
       .reply = support::Answer(200, R"({"details":[0,255],"job_id":"j"})"),
       .method = "GET",
       .target = "/v2/jobs/j/logs",
       .result = R"({"job_id":"j","details":"AP8="})"},
      {.name = "ListJobLogs: details that are not Base64",
       .call = logs,
       .reply = support::Answer(200, R"({"details":"AP8"})"),
       .method = "GET",
       .target = "/v2/jobs/j/logs",
       .error = "error unmarshalling orbitraserviceapiv1.JobLog: error unmarshalling property "
                "'details': "},
      {.name = "ListJobStates",
       .call =
           [](const auto& c) {
             // The identifier "j" lands before the last segment, giving /v2/jobs/j/states.
             return Take(c.ListJobStates(c.NewListJobStatesOptions("j").get()));
           },
       .reply = support::Answer(200, R"({"summary":[{"name":"n","value":"v"}],"details":"AP8="})"),
       .method = "GET",
       .target = "/v2/jobs/j/states",
       .result = R"({"summary":[{"name":"n","value":"v"}],"details":"AP8="})"},
  };
  // Runs while the records captured by reference above are still in scope.
  testing::RunRows(rows);
}

// An empty token satisfies the required check because it is set, so the request goes out with an
// empty header.
TEST(JobOperations, DeleteJobSendsAnEmptyTokenAndNoAccept) {
  // The outcome is discarded, since only the head of the request matters here.
  const std::string head = testing::SentHead([](const OrbitraServiceApiV1& c) {
    (void)c.DeleteJob(c.NewDeleteJobOptions("j", "").get());
  });
  // Anchored at position 0, so the request line must open the head.
  EXPECT_EQ(head.rfind("DELETE /v2/jobs/j HTTP/1.1\r\n", 0), 0u) << head;
  // The line breaks on both sides pin the whole header line: the lower-case name, the colon and
  // nothing after it.
  EXPECT_NE(head.find("\r\nrefresh_token:\r\n"), std::string::npos) << head;
  // The leading line break ties each name to the start of a line, so text inside another header
  // cannot match. Accept is looked for in both spellings because the search is case-sensitive.
  for (const char* absent : {"\r\nforce:", "\r\npropagate:", "\r\nAccept:", "\r\naccept:"}) {
    EXPECT_EQ(head.find(absent), std::string::npos) << absent << " in " << head;
  }
}

}  // namespace
}  // namespace orbitraserviceapiv1
