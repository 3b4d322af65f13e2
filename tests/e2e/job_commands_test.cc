// The job commands run as the host runs the plug-in against a local fake service: the prompts for
// missing values, what is printed, the exit code and the requests on the wire.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/command_rows.h"

namespace support {
namespace {

// Runs the job subcommands through tables of rows, from building and submitting a job to fetching,
// relaunching, deleting and listing it and reading its logs. One sample job is the service's reply
// throughout, and the constants below hold the outputs expected from it. Requests are checked as
// text: JobBody completes the short part a row cares about with the members that are sent
// regardless. RunRows plays the tables, while the tests for the refresh token and for the help
// call Run directly, the former to look at request headers, which the rows do not describe.
class JobCommandsTest : public CommandRowsTest {};

// The sample has no dates, status, data or log summary. Where the JSON of run and get shows those,
// they come from the client's own record with its zero values. The key named unknown separates two
// ways of printing: it is missing from kJobJSON but kept by the JSON form of list.
const char kJob[] =
    R"({"id":"J1","name":"job-one","description":"first job","command_object":"action",)"
    R"("command_object_id":"A1","command_name":"ansible_playbook_run","location":"us-south",)"
    R"("resource_group":"Default","unknown":1})";
// Rows for a single job spell out /v2/jobs/J1 in full, so this constant serves only run and list.
const std::string kJobsRoute = "/v2/jobs";

// What the client sends for a job built from options: the members given in `head`, then the ones
// the record always carries.
std::string JobBody(const std::string& head) {
  // The fixed part follows head directly, so head must end with a comma or be empty. For example,
  // "command_object":"action", gives {"command_object":"action","submitted_at":... and a head
  // without its comma would give broken JSON. Zero times and empty objects such as "bastion":{}
  // are sent and not dropped. Inputs, settings and command options belong in head because the
  // record writes them before submitted_at.
  return "{" + head +
         R"("submitted_at":"0001-01-01T00:00:00Z","start_at":"0001-01-01T00:00:00Z",)"
         R"("end_at":"0001-01-01T00:00:00Z","status":{"workspace_job_status":{"flow_status":)"
         R"({"updated_at":"0001-01-01T00:00:00Z"},"updated_at":"0001-01-01T00:00:00Z"},)"
         R"("action_job_status":{"updated_at":"0001-01-01T00:00:00Z"},"system_job_status":)"
         R"({"updated_at":"0001-01-01T00:00:00Z"}},"data":{"job_type":"","workspace_job_data":)"
         R"({"updated_at":"0001-01-01T00:00:00Z"},"action_job_data":{"updated_at":)"
         R"("0001-01-01T00:00:00Z","inventory_record":{"created_at":"0001-01-01T00:00:00Z",)"
         R"("updated_at":"0001-01-01T00:00:00Z"}},"system_job_data":{"updated_at":)"
         R"("0001-01-01T00:00:00Z"}},"bastion":{},"log_summary":{"log_start_at":)"
         R"("0001-01-01T00:00:00Z","log_analyzed_till":"0001-01-01T00:00:00Z",)"
         R"("repo_download_job":{},"workspace_job":{},"flow_job":{},"action_job":{"recap":{}},)"
         R"("controls_job":{},"capsule_job":{},"system_job":{}},)"
         R"("updated_at":"0001-01-01T00:00:00Z"})";
}

// The form for run, for update and for get with the detailed profile. It shows the resource group
// but neither description nor location. The OK line is added by the rows.
const std::string kJobTable =
    "                       \nID                  J1   \nCommand Object      action   \nCommand "
    "Object ID   A1   \nCommand Name        ansible_playbook_run   \nName                job-one "
    "  \nResource Group      Default   \n                       \n";
// The form for get without the detailed profile. Compared with kJobTable it adds the description
// and location, drops the resource group and puts the name right after the ID.
const std::string kJobSummaryTable =
    "                       \nID                  J1   \nName                job-one   \n"
    "Description         first job   \nCommand Object      action   \nCommand Object ID   A1   "
    "\nCommand Name        ansible_playbook_run   \nLocation            us-south   \n          "
    "             \n";
// The members both JSON forms of a job share after their own, in the record's order.
const std::string kStatusJSON =
    "  \"submitted_at\": \"0001-01-01T00:00:00Z\",\n  \"start_at\": \"0001-01-01T00:00:00Z\",\n  "
    "\"end_at\": \"0001-01-01T00:00:00Z\",\n  \"status\": {\n    \"workspace_job_status\": {\n     "
    " "
    "\"flow_status\": {\n        \"updated_at\": \"0001-01-01T00:00:00Z\"\n      },\n      "
    "\"updated_at\": \"0001-01-01T00:00:00Z\"\n    },\n    \"action_job_status\": {\n      "
    "\"updated_at\": \"0001-01-01T00:00:00Z\"\n    },\n    \"system_job_status\": {\n      "
    "\"updated_at\": \"0001-01-01T00:00:00Z\"\n    }\n  },\n";
// This piece also closes the job: it ends with updated_at, the brace and the line break, so it
// must be the last one joined.
const std::string kLogSummaryJSON =
    "  \"log_summary\": {\n    \"log_start_at\": \"0001-01-01T00:00:00Z\",\n    "
    "\"log_analyzed_till\": \"0001-01-01T00:00:00Z\",\n    \"repo_download_job\": {},\n    "
    "\"workspace_job\": {},\n    \"flow_job\": {},\n    \"action_job\": {\n      \"recap\": {}\n   "
    " "
    "},\n    \"controls_job\": {},\n    \"capsule_job\": {},\n    \"system_job\": {}\n  },\n  "
    "\"updated_at\": \"0001-01-01T00:00:00Z\"\n}\n";
// Built from kStatusJSON and kLogSummaryJSON while the program starts. Objects in one source file
// are initialised in the order they are defined, so both pieces must stay above this line;
// otherwise they would be read before they are constructed. The command members lead here, ahead
// of the id.
const std::string kJobJSON =
    "{\n  \"command_object\": \"action\",\n  \"command_object_id\": \"A1\",\n  \"command_name\": "
    "\"ansible_playbook_run\",\n  \"id\": \"J1\",\n  \"name\": \"job-one\",\n  \"description\": "
    "\"first job\",\n  \"location\": \"us-south\",\n  \"resource_group\": \"Default\",\n" +
    kStatusJSON +
    "  \"data\": {\n    \"job_type\": \"\",\n    \"workspace_job_data\": {\n      \"updated_at\": "
    "\"0001-01-01T00:00:00Z\"\n    },\n    \"action_job_data\": {\n      \"updated_at\": "
    "\"0001-01-01T00:00:00Z\",\n      \"inventory_record\": {\n        \"created_at\": "
    "\"0001-01-01T00:00:00Z\",\n        \"updated_at\": \"0001-01-01T00:00:00Z\"\n      }\n    "
    "},\n "
    "   \"system_job_data\": {\n      \"updated_at\": \"0001-01-01T00:00:00Z\"\n    }\n  },\n  "
    "\"bastion\": {},\n" +
    kLogSummaryJSON;
// Differs from kJobJSON in two ways: id, name and description come first, and the data and bastion
// members are absent. The values come from the same reply, so the difference lies in the client's
// summary form.
const std::string kJobSummaryJSON =
    "{\n  \"id\": \"J1\",\n  \"name\": \"job-one\",\n  \"description\": \"first job\",\n  "
    "\"command_object\": \"action\",\n  \"command_object_id\": \"A1\",\n  \"command_name\": "
    "\"ansible_playbook_run\",\n  \"location\": \"us-south\",\n  \"resource_group\": "
    "\"Default\",\n" +
    kStatusJSON + kLogSummaryJSON;
// The message names all three fields whichever one is missing. A row that answers A1 for the id
// and leaves the command name empty gets the same text as a row that gives nothing.
const std::string kJobCreateMissing =
    "FAILED\nMissing required fields(command-object, command-object-id, command-name) or pass "
    "complete payload in a file.\n\n";
// This is a warning and not a failure: it is printed ahead of the job table, the job is still
// submitted, and the exit code stays 0.
const std::string kJobWrongInput =
    "The given --inputs option bad is not correctly specified. Must be a variable name and value "
    "separated by an equals sign, like --inputs key=value.\n";

// Run asks for each missing value in turn, command-object, command-object-id and command-name, and
// judges them only after the last question: an empty first answer does not stop the other two. An
// unanswered resource then falls back to action, while the id and the command name have no
// fallback. With --file the options are passed over and nothing is asked.
TEST_F(JobCommandsTest, RunBuildsTheJobFromOptionsPromptsOrAFile) {
  // The variable has a link but no metadata. In the request the link has to survive and an empty
  // metadata object is added, as in "metadata":{},"link":"l".
  WriteFile(files_.Join("vars.json"), R"([{"name":"f","value":"1","link":"l"}])");
  // The file leaves out command_object, and the expected request leaves it out too: the fallback
  // to action applies to jobs built from options and not to a job read from a file. The unknown
  // key must not be sent.
  WriteFile(files_.Join("j.json"),
            R"({"command_object_id":"F1","command_name":"from-file","not_a_job_key":true})");
  // The text stops right after a colon, so the parser meets the end of input where a value should
  // begin.
  WriteFile(files_.Join("bad.json"), R"({"command_name":)");
  // Written only so that folder exists as a directory; the row then passes the directory itself to
  // --env-file and expects "Not a file".
  WriteFile(files_.Join("folder/x"), "");
  // The route is also given to rows that must stop early, where the empty request list shows that
  // no job was submitted.
  const std::vector<ScriptedRoute> created = {{"POST", kJobsRoute, JsonReply(201, kJob)}};
  // The trailing comma is needed because this text is used as the head for JobBody, alone or with
  // more members appended after it.
  const std::string plain = R"("command_object":"action","command_object_id":"A1",)"
                            R"("command_name":"ansible_playbook_run",)";
  // The smallest set of options that submits a job without a question. It leaves out the resource,
  // so every row built on it also relies on the fallback to action.
  const std::vector<std::string> given = {"j",  "run", "--no-prompt",         "-cid",
                                          "A1", "-n",  "ansible_playbook_run"};
  // Copies the base arguments on each call, so options added for one row do not leak into the
  // next. The list is captured by reference, which is fine because the lambda is used only inside
  // this test, while the list is alive.
  const auto with = [&given](std::vector<std::string> more) {
    std::vector<std::string> args = given;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  // Holds "command_object":"action" although the arguments never name a resource. It is the
  // method, the path and the body in one string, as the rows compare requests.
  const std::string sent = "POST /v2/jobs " + JobBody(plain);
  // Variables are split at the first equals sign: a=b=c becomes name a with value b=c, and =x
  // becomes a value with no name member. Variables from the command line go before those of the
  // file, so k precedes f. A malformed --input drops out and leaves only the file's variables. A
  // resource given as "" counts as given: it is not asked for, not sent, and not replaced by
  // action. --json overrides --output xml, while JSON in capitals is not recognised and brings a
  // warning and the table.
  const std::vector<CommandRow> rows = {
      {"the resource falls back to an action",
       given,
       created,
       {},
       kJobTable + "OK\n",
       "",
       0,
       {sent}},
      {"nothing given with --no-prompt",
       {"j", "run", "--no-prompt"},
       created,
       {},
       kIncorrectUsage + "<help of run>",
       kJobCreateMissing,
       1,
       {}},
      {"an empty answer to a required value",
       {"job", "run"},
       created,
       "\nA1\n\n",
       "Enter command-object> \nEnter command-object-id> A1\nEnter command-name> \n" +
           kIncorrectUsage + "<help of run>",
       kJobCreateMissing,
       1,
       {}},
      {"every value answered, the resource with nothing",
       {"j", "run"},
       created,
       "\nA1\nansible_playbook_run\n",
       "Enter command-object> \nEnter command-object-id> A1\nEnter command-name> "
       "ansible_playbook_run\n" +
           kJobTable + "OK\n",
       "",
       0,
       {sent}},
      {"only the missing value is asked for",
       {"j", "run", "-c", "action", "-cid", "A1"},
       created,
       "ansible_playbook_run\n",
       "Enter command-name> ansible_playbook_run\n" + kJobTable + "OK\n",
       "",
       0,
       {sent}},
      {"input that ends at a prompt",
       {"j", "run", "-c", "action"},
       created,
       "",
       "Enter command-object-id> \n",
       kEOF,
       1,
       {}},
      {"a resource given empty is neither asked for nor sent",
       {"j", "run", "--command-object", "", "-cid", "A1", "-n", "x", "--no-prompt"},
       created,
       {},
       kJobTable + "OK\n",
       "",
       0,
       {"POST /v2/jobs " + JobBody(R"("command_object_id":"A1","command_name":"x",)")}},
      {"command options and a playbook",
       with({"--command-options", "-v", "--command-options", "--check x", "--playbook-name",
             "site.yml"}),
       created,
       {},
       kJobTable + "OK\n",
       "",
       0,
       {"POST /v2/jobs " + JobBody(plain + R"("command_parameter":"site.yml",)"
                                           R"("command_options":["-v","--check x"],)")}},
      {"a malformed input and an input file: the file's variables only",
       with({"--input", "bad", "--input-file", "{dir}/vars.json"}),
       created,
       {},
       kJobWrongInput + kJobTable + "OK\n",
       "",
       0,
       {"POST /v2/jobs " +
        JobBody(plain + R"("inputs":[{"name":"f","value":"1","metadata":{},"link":"l"}],)")}},
      {"input and environment variables in order",
       with({"--input", "k=v", "--input-file", "{dir}/vars.json", "--env", "a=b=c", "--env", "=x"}),
       created,
       {},
       kJobTable + "OK\n",
       "",
       0,
       {"POST /v2/jobs " +
        JobBody(plain +
                R"("inputs":[{"name":"k","value":"v","metadata":{}},{"name":"f","value":"1",)"
                R"("metadata":{},"link":"l"}],"settings":[{"name":"a","value":"b=c",)"
                R"("metadata":{}},{"value":"x","metadata":{}}],)")}},
      {"the whole job from a file, every option passed over",
       {"j", "run", "--file", "{dir}/j.json", "--command-name", "y", "--input", "a=b",
        "--playbook-name", "p"},
       created,
       {},
       kJobTable + "OK\n",
       "",
       0,
       {"POST /v2/jobs " + JobBody(R"("command_object_id":"F1","command_name":"from-file",)")}},
      {"a job file that is not JSON",
       {"j", "run", "--file", "{dir}/bad.json"},
       created,
       {},
       "",
       "FAILED\nCould not read the JSON. Check that the information you entered is complete and "
       "formatted correctly in JSON\n\nunexpected end of input\n",
       1,
       {}},
      {"an environment file that is a directory",
       with({"--env-file", "{dir}/folder"}),
       created,
       {},
       "",
       "FAILED\nCould not read the file\n\nNot a file. Retry your request with a valid file.\n",
       1,
       {}},
      {"the service refuses the job",
       given,
       {{"POST", kJobsRoute, JsonReply(400, R"({"error":"bad"})")}},
       {},
       "",
       "FAILED\nCould not create the job. Please verify that your request is correct. If the "
       "problem persists, contact Torvane Cloud support.\n\nerror:\tbad\n\n",
       1,
       {sent}},
      {"as JSON, without OK", with({"--json"}), created, {}, kJobJSON, "", 0, {sent}},
      {"--json wins over another --output",
       with({"--json", "--output", "xml"}),
       created,
       {},
       kJobJSON,
       "",
       0,
       {sent}},
      {"--output json", with({"--output", "json"}), created, {}, kJobJSON, "", 0, {sent}},
      {"--output in capitals warns and shows the table",
       with({"--output", "JSON"}),
       created,
       {},
       kFormatWarning + kJobTable + "OK\n",
       "",
       0,
       {sent}},
  };
  // Run after the files are in place, since the rows refer to them through {dir}.
  RunRows(rows);
}

// All four commands take the id from --id or from a prompt, and with --no-prompt they fail with a
// message of their own that names the id. The rows then vary one thing at a time. The profile is
// matched exactly: Detailed with a capital gives the summary table and sends no profile, and only
// detailed changes both the query and the table.
TEST_F(JobCommandsTest, GetDeleteUpdateAndLogsSettleTheJobID) {
  const ScriptedRoute job = {"GET", "/v2/jobs/J1", JsonReply(200, kJob)};
  // Relaunching puts nothing after the path in the expected request, so it sends no body, unlike
  // run. The job printed afterwards is the one in the reply.
  const ScriptedRoute relaunched = {"PUT", "/v2/jobs/J1", JsonReply(200, kJob)};
  // Offered even where the user declines, so the empty request list, and not a missing route,
  // shows that nothing was deleted.
  const ScriptedRoute deleted = {"DELETE", "/v2/jobs/J1", JsonReply(200, "{}")};
  // Plain text with no line break at its end. The rows expect line1, line2 and then OK on a line
  // of its own, so the client has to add the break itself.
  const ScriptedRoute logs = {"GET", "/v2/jobs/J1/logs", TextReply(200, "line1\nline2")};
  // An empty line and the end of input are different answers to the delete question: "\n" means
  // no, prints ABORT and exits with 0, while "" ends with the end-of-input error and exit code 1.
  // For logs, a switch removes a parameter and does not set it to true: with neither switch both
  // log_cmd=false and log_prefix=false are sent, --log-header removes the first and -lp the
  // second. Presence alone counts, so --log-header=false removes log_cmd as well.
  const std::vector<CommandRow> rows = {
      {"get the summary",
       {"j", "get", "--id", "J1"},
       {job},
       {},
       kJobSummaryTable + "OK\n",
       "",
       0,
       {"GET /v2/jobs/J1"}},
      {"get the summary by name",
       {"j", "get", "--id", "J1", "--profile", "summary"},
       {job},
       {},
       kJobSummaryTable + "OK\n",
       "",
       0,
       {"GET /v2/jobs/J1"}},
      {"a profile in capitals is the summary",
       {"j", "get", "--id", "J1", "--profile", "Detailed"},
       {job},
       {},
       kJobSummaryTable + "OK\n",
       "",
       0,
       {"GET /v2/jobs/J1"}},
      {"get the detailed job",
       {"j", "get", "--id", "J1", "--profile", "detailed"},
       {job},
       {},
       kJobTable + "OK\n",
       "",
       0,
       {"GET /v2/jobs/J1?profile=detailed"}},
      {"get the summary as JSON",
       {"j", "get", "--id", "J1", "-j"},
       {job},
       {},
       kJobSummaryJSON,
       "",
       0,
       {"GET /v2/jobs/J1"}},
      {"get asks for the id",
       {"j", "get"},
       {job},
       "J1\n",
       "Enter id> J1\n" + kJobSummaryTable + "OK\n",
       "",
       0,
       {"GET /v2/jobs/J1"}},
      {"input that ends at the id", {"j", "get"}, {job}, "", "Enter id> \n", kEOF, 1, {}},
      {"get without an id and prompts",
       {"j", "get", "--no-prompt"},
       {job},
       {},
       kIncorrectUsage + "<help of get>",
       "FAILED\nMissing required field 'id' to get the job\n\n",
       1,
       {}},
      {"get fails",
       {"j", "get", "--id", "J1"},
       {{"GET", "/v2/jobs/J1", JsonReply(404, R"({"error":"none"})")}},
       {},
       "",
       "FAILED\nCould not get the job information. Please verify that your request is correct. "
       "If the problem persists, contact Torvane Cloud support.\n\nerror:\tnone\n\n",
       1,
       {"GET /v2/jobs/J1"}},
      {"delete asks even with --no-prompt",
       {"j", "delete", "--id", "J1", "--no-prompt"},
       {deleted},
       "n\n",
       "Do you really want to delete the job J1? [y/N]> n\nABORT\n",
       "",
       0,
       {}},
      {"an empty answer is no",
       {"j", "delete", "--id", "J1"},
       {deleted},
       "\n",
       "Do you really want to delete the job J1? [y/N]> \nABORT\n",
       "",
       0,
       {}},
      {"a forced delete",
       {"j", "delete", "--id", "J1", "--force"},
       {deleted},
       {},
       "Successfully deleted the job.\nOK\n",
       "",
       0,
       {"DELETE /v2/jobs/J1"}},
      {"--force with the value false asks",
       {"j", "delete", "--id", "J1", "--force=false"},
       {deleted},
       "y\n",
       "Do you really want to delete the job J1? [y/N]> y\nSuccessfully deleted the job.\nOK\n",
       "",
       0,
       {"DELETE /v2/jobs/J1"}},
      {"input that ends at the confirmation",
       {"j", "delete", "--id", "J1"},
       {deleted},
       "",
       "Do you really want to delete the job J1? [y/N]> \n",
       kEOF,
       1,
       {}},
      {"delete without an id and prompts",
       {"j", "delete", "--no-prompt"},
       {deleted},
       {},
       kIncorrectUsage + "<help of delete>",
       "FAILED\nMissing required field 'id' to delete the job\n\n",
       1,
       {}},
      {"delete fails",
       {"j", "delete", "--id", "J1", "-f"},
       {{"DELETE", "/v2/jobs/J1", JsonReply(409, R"({"error":"locked"})")}},
       {},
       "",
       "FAILED\nCould not delete the job. Please verify that your request is correct. If the "
       "problem persists, contact Cloud support.\n\nStatus Code: \t409\nMessage: "
       "\t{\"error\":\"locked\"}\n\n",
       1,
       {"DELETE /v2/jobs/J1"}},
      {"relaunch",
       {"j", "update", "--id", "J1"},
       {relaunched},
       {},
       kJobTable + "OK\n",
       "",
       0,
       {"PUT /v2/jobs/J1"}},
      {"relaunch as JSON",
       {"j", "update", "--id", "J1", "--output", "json"},
       {relaunched},
       {},
       kJobJSON,
       "",
       0,
       {"PUT /v2/jobs/J1"}},
      {"relaunch without an id and prompts",
       {"j", "update", "--no-prompt"},
       {relaunched},
       {},
       kIncorrectUsage + "<help of update>",
       "FAILED\nMissing required field 'id' to update/relaunch the job\n\n",
       1,
       {}},
      {"relaunch fails",
       {"j", "update", "--id", "J1"},
       {{"PUT", "/v2/jobs/J1", JsonReply(500, R"({"error":"down"})")}},
       {},
       "",
       "FAILED\nCould not update/relaunch the job. Please verify that your request is correct. If "
       "the problem persists, contact Torvane Cloud support.\n\nerror:\tdown\n\n",
       1,
       {"PUT /v2/jobs/J1"}},
      {"the logs without either switch",
       {"j", "logs", "--id", "J1"},
       {logs},
       {},
       "line1\nline2\nOK\n",
       "",
       0,
       {"GET /v2/jobs/J1/logs?log_cmd=false&log_prefix=false"}},
      {"the logs with the header switch",
       {"j", "logs", "--id", "J1", "--log-header"},
       {logs},
       {},
       "line1\nline2\nOK\n",
       "",
       0,
       {"GET /v2/jobs/J1/logs?log_prefix=false"}},
      {"both switches count by presence",
       {"j", "logs", "--id", "J1", "-lp", "--log-header=false"},
       {logs},
       {},
       "line1\nline2\nOK\n",
       "",
       0,
       {"GET /v2/jobs/J1/logs"}},
      {"the logs asked for by id",
       {"j", "logs"},
       {logs},
       "J1\n",
       "Enter id> J1\nline1\nline2\nOK\n",
       "",
       0,
       {"GET /v2/jobs/J1/logs?log_cmd=false&log_prefix=false"}},
      {"the logs without an id and prompts",
       {"j", "logs", "--no-prompt"},
       {logs},
       {},
       kIncorrectUsage + "<help of logs>",
       "FAILED\nMissing required field 'id' to get the job logs\n\n",
       1,
       {}},
      {"the logs fail",
       {"j", "logs", "--id", "J1"},
       {{"GET", "/v2/jobs/J1/logs", TextReply(404, "no such job")}},
       {},
       "",
       "FAILED\nCould not get the job logs. Please verify that your request is correct. If the "
       "problem persists, contact Torvane Cloud support.\n\nStatus Code: \t404\nMessage: \tno such "
       "job\n\n",
       1,
       {"GET /v2/jobs/J1/logs?log_cmd=false&log_prefix=false"}},
  };
  RunRows(rows);
}

// The steps come in a fixed order: the questions, the check for an id, the check of the limit,
// then at most one request. With --limit 201 the user is therefore still asked for both values
// before the help appears. That refusal prints no error text and exits with 0, while a missing id
// exits with 1.
TEST_F(JobCommandsTest, ListSettlesTheResourceThenAsksForOnePage) {
  // The leading std::string makes the + possible, as a literal and a char array cannot be added.
  // The counts describe a single full page, so nothing calls for a second request.
  const std::string list_body =
      std::string(R"({"total_count":1,"limit":200,"offset":0,"jobs":[)") + kJob + "]}";
  // The path carries no query; the parameters are compared in the request list of each row.
  const ScriptedRoute list = {"GET", kJobsRoute, JsonReply(200, list_body)};
  // Unlike kJobTable this text already ends with the OK line, so the rows use it as it stands and
  // must not append another.
  const std::string kListTable =
      "ID   Name      Description   Command Object   Command Object ID   Command Name           "
      "Location   \nJ1   job-one   first job     action           A1                  "
      "ansible_playbook_run   us-south   \n     \nOK\n";
  // The limit decides the shape of the query. Left out, it is sent as 200 with no offset; 50 is
  // sent together with offset=0; -5 turns into 200 and keeps the offset of 10 that was given. A
  // limit of 0 sends nothing and prints an empty result. An offset of -3 is raised to 0. The
  // parameters are expected in alphabetical order, so list stands between limit and offset. Of the
  // profiles only ids is passed on, and --all=false still adds list=all.
  const std::vector<CommandRow> rows = {
      {"the resource falls back to an action",
       {"j", "list", "--no-prompt", "--id", "A1"},
       {list},
       {},
       kListTable,
       "",
       0,
       {"GET /v2/jobs?action_id=A1&limit=200&resource=action"}},
      {"a resource type given",
       {"j", "list", "-rt", "workspace", "-i", "W1"},
       {list},
       {},
       kListTable,
       "",
       0,
       {"GET /v2/jobs?action_id=W1&limit=200&resource=workspace"}},
      {"no resource id with --no-prompt",
       {"j", "list", "--no-prompt"},
       {list},
       {},
       kIncorrectUsage + "<help of list>",
       "FAILED\nMissing required field 'resource-type' and 'resource-id' to get all jobs\n\n",
       1,
       {}},
      {"both values asked for, the type answered with nothing",
       {"j", "list"},
       {list},
       "\nA1\n",
       "Enter resource-type> \nEnter id> A1\n" + kListTable,
       "",
       0,
       {"GET /v2/jobs?action_id=A1&limit=200&resource=action"}},
      {"an empty answer for the id",
       {"j", "list"},
       {list},
       "action\n\n",
       "Enter resource-type> action\nEnter id> \n" + kIncorrectUsage + "<help of list>",
       "FAILED\nMissing required field 'resource-type' and 'resource-id' to get all jobs\n\n",
       1,
       {}},
      {"above the maximum",
       {"j", "list", "--no-prompt", "--id", "A1", "--limit", "201"},
       {list},
       {},
       kIncorrectUsage + "<help of list>",
       "",
       0,
       {}},
      {"the questions come before the limit",
       {"j", "list", "--limit", "201"},
       {list},
       "action\nA1\n",
       "Enter resource-type> action\nEnter id> A1\n" + kIncorrectUsage + "<help of list>",
       "",
       0,
       {}},
      {"nothing asked for, as JSON",
       {"j", "list", "--no-prompt", "--id", "A1", "--limit", "0", "--json"},
       {list},
       {},
       "{\n  \"limit\": 0,\n  \"offset\": 0\n}\n",
       "",
       0,
       {}},
      {"nothing asked for",
       {"j", "list", "--no-prompt", "--id", "A1", "--limit", "0"},
       {list},
       {},
       "No action found.\n\nOK\n",
       "",
       0,
       {}},
      {"a negative limit asks for the maximum from the offset",
       {"j", "list", "--no-prompt", "--id", "A1", "--limit", "-5", "--offset", "10"},
       {list},
       {},
       kListTable,
       "",
       0,
       {"GET /v2/jobs?action_id=A1&limit=200&offset=10&resource=action"}},
      {"a page from the start",
       {"j", "list", "--no-prompt", "--id", "A1", "--limit", "50"},
       {list},
       {},
       kListTable,
       "",
       0,
       {"GET /v2/jobs?action_id=A1&limit=50&offset=0&resource=action"}},
      {"--all counts by presence; a negative offset is raised to 0",
       {"j", "list", "--no-prompt", "--id", "A1", "--all=false", "--limit", "50", "--offset", "-3"},
       {list},
       {},
       kListTable,
       "",
       0,
       {"GET /v2/jobs?action_id=A1&limit=50&list=all&offset=0&resource=action"}},
      {"the ids",
       {"j", "list", "--no-prompt", "--id", "A1", "--profile", "ids"},
       {list},
       {},
       "ID   \nJ1   \n   \nOK\n",
       "",
       0,
       {"GET /v2/jobs?action_id=A1&limit=200&profile=ids&resource=action"}},
      {"another profile is not sent and shows the full table",
       {"j", "list", "--no-prompt", "--id", "A1", "--profile", "detailed"},
       {list},
       {},
       kListTable,
       "",
       0,
       {"GET /v2/jobs?action_id=A1&limit=200&resource=action"}},
      {"as JSON, every key of the items kept",
       {"j", "list", "--no-prompt", "--id", "A1", "--output", "json"},
       {list},
       {},
       "{\n  \"total_count\": 1,\n  \"limit\": 200,\n  \"offset\": 0,\n  \"jobs\": [\n    {\n      "
       "\"command_name\": \"ansible_playbook_run\",\n      \"command_object\": \"action\",\n      "
       "\"command_object_id\": \"A1\",\n      \"description\": \"first job\",\n      \"id\": "
       "\"J1\",\n      \"location\": \"us-south\",\n      \"name\": \"job-one\",\n      "
       "\"resource_group\": \"Default\",\n      \"unknown\": 1\n    }\n  ]\n}\n",
       "",
       0,
       {"GET /v2/jobs?action_id=A1&limit=200&resource=action"}},
      {"list fails",
       {"j", "list", "--no-prompt", "--id", "A1"},
       {{"GET", kJobsRoute, JsonReply(500, R"({"error":"down"})")}},
       {},
       "",
       "FAILED\nCould not get the list of jobs. Please verify that your request is correct. If "
       "the problem persists, contact Torvane Cloud support.\n\nerror:\tdown\n\n",
       1,
       {"GET /v2/jobs?action_id=A1&limit=200&resource=action"}},
  };
  RunRows(rows);
}

// Submitting and relaunching act for the user: both carry the host's refresh token.
TEST_F(JobCommandsTest, RunAndRelaunchSendTheRefreshToken) {
  // The routes are set on the service directly because this test does not go through RunRows.
  service_.Route("POST", kJobsRoute, JsonReply(201, kJob));
  service_.Route("PUT", "/v2/jobs/J1", JsonReply(200, kJob));
  // Stops the test if the command fails, since the checks below need its request.
  ASSERT_EQ(Run({"j", "run", "--no-prompt", "-cid", "A1", "-n", "ansible_playbook_run"}).exit_code,
            0);
  ASSERT_EQ(Run({"j", "update", "--id", "J1"}).exit_code, 0);
  // Read after both commands have finished, so the list holds the POST first and the PUT second.
  const std::vector<RecordedRequest> requests = service_.Requests();
  // Has to be an assertion that ends the test: requests[1] is read below, and with fewer entries
  // that access would be out of bounds. The exact count also rules out an extra request by either
  // command.
  ASSERT_EQ(requests.size(), 2u);
  for (const RecordedRequest& request : requests) {
    // Adds the method to a failure message, so it is clear whether submitting or relaunching
    // lacked the header.
    SCOPED_TRACE(request.method);
    const std::vector<std::string> names = request.HeaderNames();
    // Compares the name letter by letter, capital R and underscore included. HTTP itself ignores
    // the case of header names, so this pins down the spelling on the wire, and the next check
    // covers the value.
    EXPECT_NE(std::find(names.begin(), names.end(), "Refresh_token"), names.end());
    EXPECT_EQ(request.Header("Refresh_token"), "refresh-token-0001");
  }
  // The second request is the relaunch. It identifies the job by its path alone and must not send
  // a job definition.
  EXPECT_EQ(requests[1].body, "");
}

// Covers two ways to reach help: the group without a subcommand, which counts as incorrect usage,
// and --help on a subcommand, which does not.
TEST_F(JobCommandsTest, TheGroupAndTheLogsHaveTheirHelp) {
  // No routes are set up in this test, as neither call needs an answer from the service.
  const RunResult group = Run({"j"});
  // The list of subcommands follows the usage error in the same output. A new or reworded
  // subcommand has to be entered here, in the order in which it is listed.
  EXPECT_EQ(group.out, kIncorrectUsage +
                           "NAME:\n   voreradadozo orbitra job - Create and manage Orbitra jobs. "
                           "Job let you manage all the jobs like "
                           "creating/deleting/updating/retrieving.\n\nUSAGE:\n   voreradadozo "
                           "orbitra job command [arguments...] [options...]\n\nCOMMANDS:\n   "
                           "run\t Run a job in Torvane Cloud Orbitra to work with your Orbitra "
                           "entities like workspaces/actions.\n   get\t Get information about a "
                           "job.\n   list\t List all existing jobs corresponding to a orbitra "
                           "entity like workspace/action in this account.\n   delete\t Delete a "
                           "job from the Torvane Cloud Orbitra service.\n   update\t Relaunch an "
                           "existing job.\n   logs\t Get job logs.\n   \n");
  // Calling the group alone is reported as incorrect usage, yet the exit code stays 0, so a
  // calling script cannot tell it from success by the code.
  EXPECT_EQ(group.exit_code, 0);
  // Uses the full word job where the group above is called by its short form j.
  const RunResult help = Run({"job", "logs", "--help"});
  // The help shows the short switches with two dashes, as --lp and --lh, while a row above passes
  // -lp with one dash and expects it to work.
  EXPECT_EQ(help.out,
            "NAME:\n   logs - Get job logs.\n\nUSAGE:\n   tc  orbitra job logs --id JOB_ID "
            "[--log-prefix] [--log-header] [--no-prompt]\n\nOPTIONS:\n"
            "   --id value, -i value\tID of the job that you want to update/relaunch.\n"
            "   --log-prefix, --lp\tAdds prefix of command executed in job logs\n"
            "   --log-header, --lh\tUsed to convert command headers in job logs in Orbitra format\n"
            "   --no-prompt\tSet this flag to stop interactive CLI session i.e. prompting user for "
            "input a field value on terminal\n\n");
  EXPECT_EQ(help.exit_code, 0);
}

}  // namespace
}  // namespace support
