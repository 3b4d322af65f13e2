/*
 * Checks the two deletion-job operations with a table of rows, each giving a call, the reply it
 * gets and the request, result or error expected. The job record and the status helper are made
 * first, and testing::RunRows goes through the table at the end.
 */
#include "orbitraserviceapiv1/deletion_jobs.h"

#include <gtest/gtest.h>

#include "orbitraserviceapiv1/operation_table_test.h"

namespace orbitraserviceapiv1 {
namespace {

using testing::Row;
using testing::Take;

TEST(DeletionJobs, SendTheirFieldsAndReadTheirResults) {
  // DestroyResources is the query text, so destroy_resources appears in the target and not in the
  // body, where NewDestroyResources is unset. The body lists delete_workspaces first although it
  // is set second.
  CreateWorkspaceDeletionJobOptions job;
  job.SetRefreshToken("r")
      .SetNewWorkspaces(
          std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a", "b"}))
      .SetNewDeleteWorkspaces(true)
      .SetDestroyResources("true");
  // Copies the identifier into the returned call, which runs only after this lambda has ended.
  auto status = [](const std::string& id) {
    return [id](const OrbitraServiceApiV1& c) {
      return Take(
          c.GetWorkspaceDeletionJobStatus(c.NewGetWorkspaceDeletionJobStatusOptions(id).get()));
    };
  };
  // The empty in_progress list drops out of the status, which leaves last_updated_on, rewritten
  // with T, milliseconds and Z. The text/plain row names neither a result nor an error.
  const Row rows[] = {
      {.name = "CreateWorkspaceDeletionJob",
       .call = [&](const auto& c) { return Take(c.CreateWorkspaceDeletionJob(&job)); },
       .reply = support::Answer(200, R"({"job":"j","job_id":"1"})"),
       .method = "POST",
       .target = "/v1/workspace_jobs?destroy_resources=true",
       .body = "{\"delete_workspaces\":true,\"workspaces\":[\"a\",\"b\"]}\n",
       .headers = {{"refresh_token", "r"}, {"Content-Type", "application/json"}},
       .result = R"({"job":"j","job_id":"1"})"},
      {.name = "CreateWorkspaceDeletionJob with only the token",
       .call =
           [](const auto& c) {
             // With no optional field set, the query disappears but the body is still {}.
             return Take(
                 c.CreateWorkspaceDeletionJob(c.NewCreateWorkspaceDeletionJobOptions("r").get()));
           },
       .method = "POST",
       .target = "/v1/workspace_jobs",
       .body = "{}\n",
       .result = "{}"},
      {.name = "GetWorkspaceDeletionJobStatus",
       .call = status("j"),
       .reply = support::Answer(
           200, R"({"job_status":{"in_progress":[],"last_updated_on":"2021-03-04 05:06:07"}})"),
       .method = "GET",
       .target = "/v1/workspace_jobs/j/status",
       .result = R"({"job_status":{"last_updated_on":"2021-03-04T05:06:07.000Z"}})"},
      {.name = "GetWorkspaceDeletionJobStatus answered with text",
       .call = status("j"),
       .reply = support::Answer(200, "done", "text/plain"),
       .method = "GET",
       .target = "/v1/workspace_jobs/j/status"},
      {.name = "GetWorkspaceDeletionJobStatus with an empty identifier",
       .call = status(""),
       .error = "path parameter '[0]' is empty"},
  };
  testing::RunRows(rows);
}

}  // namespace
}  // namespace orbitraserviceapiv1
