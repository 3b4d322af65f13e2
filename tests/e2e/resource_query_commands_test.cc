// The resource-query commands run as the host runs the plug-in against a local fake service: the
// prompts for missing values, the query files, what is printed, the exit code and the requests on
// the wire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/command_rows.h"

namespace support {
namespace {

// Writes one fixed set of query and payload files for each test. The rows name them through {dir}
// and the plug-in only reads them, so the rows of a test can share them in any order.
class ResourceQueryCommandsTest : public CommandRowsTest {
 protected:
  ResourceQueryCommandsTest() {
    // The one valid query file: a list with one query of one condition.
    WriteFile(files_.Join("q.json"), kQueryFile);
    // This file and the next two are valid JSON without a query. The empty list and null are read
    // and then rejected for holding no query; the object is not a list, so it already fails at
    // reading, with another message.
    WriteFile(files_.Join("empty.json"), "[]");
    WriteFile(files_.Join("null.json"), "null");
    WriteFile(files_.Join("object.json"), "{}");
    // The key "other" is unknown to the record. It is dropped on the way: create sends just the
    // type from this file.
    WriteFile(files_.Join("typed.json"), R"({"type":"vsi","other":1})");
    // The name differs from the "n" used in options and answers, so the request shows which of
    // them won.
    WriteFile(files_.Join("named.json"), R"({"name":"from-file"})");
  }

  // The condition has no description, and the expected requests have none either: a missing value
  // is not sent as an empty one.
  static constexpr char kQueryFile[] =
      R"([{"query_type":"workspaces","query_condition":[{"name":"workspace-id","value":"w1"}]}])";
};

// The service's answer to create, update and get, and the one element of the list reply. It
// differs from what is sent so that the output shows how each case is treated: the description is
// printed, the key "unknown" is dropped, and the missing updated_at appears in the JSON output as
// the zero date but not in the table.
const char kQuery[] =
    R"({"type":"vsi","name":"n","id":"rq-1","created_by":"u","created_at":"2026-03-01T09:05:07Z",)"
    R"("queries":[{"query_type":"workspaces","query_condition":[{"name":"workspace-id",)"
    R"("value":"w1","description":"d"}]}],"unknown":1})";
// Create and list use the path as it stands. Get, update, delete and run append a slash and the
// id, so with id X they go to /v2/resources_query/X and differ only in the method.
const std::string kQueryRoute = "/v2/resources_query";
// A fragment without outer braces, so that a row can put a type or a name before it. It is the
// content of q.json as it appears in a request body.
const std::string kQueries =
    R"("queries":[{"query_type":"workspaces","query_condition":[{"name":"workspace-id",)"
    R"("value":"w1"}]}])";

// The trailing blanks and the lines made of blanks are part of the output and are compared too.
// The creation time 2026-03-01T09:05:07Z is shown as "Sun Mar 1 09:05:07", without year and zone.
const std::string kQueryTable =
    "                \nID           rq-1   \nName         n   \nType         vsi   \nCreated By   "
    "u "
    "  \nCreated At   Sun Mar 1 09:05:07   \n                      \nQuery index        0   "
    "\nQuery "
    "Type         workspaces   \nQuery Conditions      \nName           Value   Description   "
    "\nworkspace-id   w1      d   \n               \n";
// Keys the record does not know are not printed.
const std::string kQueryJSON =
    "{\n  \"type\": \"vsi\",\n  \"name\": \"n\",\n  \"id\": \"rq-1\",\n  \"created_at\": "
    "\"2026-03-01T09:05:07Z\",\n  \"created_by\": \"u\",\n  \"updated_at\": "
    "\"0001-01-01T00:00:00Z\",\n  \"queries\": [\n    {\n      \"query_type\": \"workspaces\",\n  "
    "    \"query_condition\": [\n        {\n          \"name\": \"workspace-id\",\n          "
    "\"value\": \"w1\",\n          \"description\": \"d\"\n        }\n      ]\n    }\n  ]\n}\n";
// Printed after the line about incorrect usage when the group is called without a command, which
// still ends with exit code 0.
const std::string kQuerySubcommands =
    "NAME:\n   voreradadozo orbitra resource-query - Create and manage Orbitra Resource Query. "
    "Resource query let you define conditions to fetch host group that can be used to perform "
    "actions\n\nUSAGE:\n   voreradadozo orbitra resource-query command [arguments...] "
    "[options...]\n\nCOMMANDS:\n   create\t Create a Resource Query in Torvane Cloud Orbitra\n   "
    "update\t Update a Resource Query in Torvane Cloud Orbitra with all new detail\n   get\t Get "
    "information about a resource query\n   list\t List all existing resource queries in "
    "targeted account\n   delete\t Delete a resource query from the Torvane Cloud Orbitra "
    "service\n   run\t Run a resource query to get output corresponding to the passed "
    "conditions\n   \n";
// One text for either gap: it names both fields even if only the name or only the query file is
// missing.
const std::string kQueryCreateMissing =
    "FAILED\nMissing required fields(name, query-file) or pass complete payload in file\n\n";
// Also one text for every gap, be it a name and query file left out under --no-prompt or an empty
// answer to the question for the id.
const std::string kQueryUpdateMissing =
    "FAILED\nMissing required fields(id, name, query-file) to update the resource query\n\n";
// Stands for a file that was read but holds no query, whether its path came from the option or
// from an answer at the prompt.
const std::string kNoQuery =
    "FAILED\nCould not find any query from the file path specified. Check that the file path you "
    "entered is complete and contain some query correctly in JSON\n\nNo query found. Add valid "
    "file containing atleast one query condition\n";

// Create and update treat --file differently. Create sends the file alone and asks nothing. Update
// wants a name and a query file even then: given as options, they are ignored in favour of the
// file; given as answers, they are merged with it, and the file wins where both have a key. With
// typed.json and the answers n and q.json the request holds type, name and queries; with
// named.json the name sent is "from-file" and the queries are those of the answer.
TEST_F(ResourceQueryCommandsTest, CreateAndUpdateReadTheQueryFile) {
  // Rows that must stop before any request get this successful route as well: a request sent by
  // mistake would then succeed and show up in the output and in the record.
  const std::vector<ScriptedRoute> created = {{"POST", kQueryRoute, JsonReply(201, kQuery)}};
  const std::vector<ScriptedRoute> updated = {{"PUT", kQueryRoute + "/X", JsonReply(200, kQuery)}};
  // The body is compared as text, so the order of keys counts: type, name, queries. A type that
  // was not given is left out, and so is a name given as "".
  const std::string sent = "POST /v2/resources_query {\"name\":\"n\"," + kQueries + "}";
  // A row holds a title, the arguments, the service's routes, the typed input, the expected
  // standard output, standard error and exit code, and the expected requests. Missing values are
  // asked for in a fixed order, name before query file, and for update the id before both. An
  // answered query file is read at once, so a bad one fails right after its question. Input that
  // ends early is an error with exit code 1, and --no-prompt turns a missing value into the usage
  // text.
  const std::vector<CommandRow> rows = {
      {"one query",
       {"rq", "create", "--name", "n", "--query-file", "{dir}/q.json"},
       created,
       {},
       kQueryTable + "OK\n",
       "",
       0,
       {sent}},
      {"a query file with an empty list",
       {"rq", "create", "--name", "n", "--query-file", "{dir}/empty.json"},
       created,
       {},
       "",
       kNoQuery,
       1,
       {}},
      {"a query file with null",
       {"rq", "create", "--name", "n", "--query-file", "{dir}/null.json"},
       created,
       {},
       "",
       kNoQuery,
       1,
       {}},
      {"a query file with an object",
       {"rq", "create", "--name", "n", "--query-file", "{dir}/object.json"},
       created,
       {},
       "",
       "FAILED\nCould not read the JSON. Check that the information you entered is complete and "
       "formatted correctly in JSON\n\ncannot read an object into a list of ResourceQuery "
       "records\n",
       1,
       {}},
      {"a missing query file",
       {"rq", "create", "--name", "n", "--query-file", "{dir}/m"},
       created,
       {},
       "",
       "FAILED\nCould not read the file\n\nNo such file or directory: {dir}/m\n",
       1,
       {}},
      {"the type and an empty name",
       {"rq", "create", "--name", "", "--type", "vsi", "--query-file", "{dir}/q.json"},
       created,
       {},
       kQueryTable + "OK\n",
       "",
       0,
       {"POST /v2/resources_query {\"type\":\"vsi\"," + kQueries + "}"}},
      {"the file is sent as it is, without a question",
       {"rq", "create", "--file", "{dir}/typed.json"},
       created,
       {},
       kQueryTable + "OK\n",
       "",
       0,
       {R"(POST /v2/resources_query {"type":"vsi"})"}},
      {"no name with --no-prompt",
       {"rq", "create", "--query-file", "{dir}/q.json", "--no-prompt"},
       created,
       {},
       kIncorrectUsage + "<help of create>",
       kQueryCreateMissing,
       1,
       {}},
      {"no query file with --no-prompt",
       {"rq", "create", "--name", "n", "--no-prompt"},
       created,
       {},
       kIncorrectUsage + "<help of create>",
       kQueryCreateMissing,
       1,
       {}},
      {"name and query file asked for in order",
       {"rq", "create"},
       created,
       "n\n{dir}/q.json\n",
       "Enter name> n\nEnter query-file> {dir}/q.json\n" + kQueryTable + "OK\n",
       "",
       0,
       {sent}},
      {"an answered query file is tested at once",
       {"rq", "create", "--type", "vsi"},
       created,
       "n\n{dir}/empty.json\n",
       "Enter name> n\nEnter query-file> {dir}/empty.json\n",
       kNoQuery,
       1,
       {}},
      {"input that ends at the second question",
       {"rq", "create"},
       created,
       "n\n",
       "Enter name> n\nEnter query-file> \n",
       kEOF,
       1,
       {}},
      {"create fails",
       {"rq", "create", "--name", "n", "--query-file", "{dir}/q.json"},
       {{"POST", kQueryRoute, JsonReply(400, R"({"error":"bad"})")}},
       {},
       "",
       "FAILED\nCould not create the resource query. Please verify that your request is correct. "
       "If the problem persists, contact Torvane Cloud support\n\nerror:\tbad\n\n",
       1,
       {sent}},
      {"create as JSON",
       {"rq", "create", "--name", "n", "--query-file", "{dir}/q.json", "--output", "json"},
       created,
       {},
       kQueryJSON,
       "",
       0,
       {sent}},
      {"JSON in capitals warns and prints the table",
       {"rq", "create", "--name", "n", "--query-file", "{dir}/q.json", "--output", "JSON"},
       created,
       {},
       kFormatWarning + kQueryTable + "OK\n",
       "",
       0,
       {sent}},
      {"update needs name and query file also with a file",
       {"rq", "update", "--id", "X", "--file", "{dir}/named.json", "--no-prompt"},
       updated,
       {},
       kIncorrectUsage + "<help of update>",
       kQueryUpdateMissing,
       1,
       {}},
      {"update sends the file and nothing of the options; their query file is never opened",
       {"rq", "update", "--id", "X", "--name", "n", "--query-file", "{dir}/m", "--file",
        "{dir}/named.json"},
       updated,
       {},
       kQueryTable + "OK\n",
       "",
       0,
       {R"(PUT /v2/resources_query/X {"name":"from-file"})"}},
      {"answers stand where the file has no key",
       {"rq", "update", "--id", "X", "--file", "{dir}/typed.json"},
       updated,
       "n\n{dir}/q.json\n",
       "Enter name> n\nEnter query-file> {dir}/q.json\n" + kQueryTable + "OK\n",
       "",
       0,
       {"PUT /v2/resources_query/X {\"type\":\"vsi\",\"name\":\"n\"," + kQueries + "}"}},
      {"the file's name replaces the answer",
       {"rq", "update", "--id", "X", "--file", "{dir}/named.json"},
       updated,
       "n\n{dir}/q.json\n",
       "Enter name> n\nEnter query-file> {dir}/q.json\n" + kQueryTable + "OK\n",
       "",
       0,
       {"PUT /v2/resources_query/X {\"name\":\"from-file\"," + kQueries + "}"}},
      {"update from the options",
       {"rq", "update", "--id", "X", "--name", "n", "--query-file", "{dir}/q.json"},
       updated,
       {},
       kQueryTable + "OK\n",
       "",
       0,
       {"PUT /v2/resources_query/X {\"name\":\"n\"," + kQueries + "}"}},
      {"update asks for the id first",
       {"rq", "update", "--name", "n"},
       updated,
       "\n",
       "Enter id> \n" + kIncorrectUsage + "<help of update>",
       kQueryUpdateMissing,
       1,
       {}},
      {"update fails",
       {"rq", "update", "--id", "X", "--name", "n", "--query-file", "{dir}/q.json"},
       {{"PUT", kQueryRoute + "/X", JsonReply(500, R"({"error":"down"})")}},
       {},
       "",
       "FAILED\nCould not update the resource query. Please verify that your request is correct. "
       "If the problem persists, contact Torvane Cloud support\n\nerror:\tdown\n\n",
       1,
       {"PUT /v2/resources_query/X {\"name\":\"n\"," + kQueries + "}"}},
  };
  // An option given with an empty value counts as given: create with --name "" asks no question.
  // An empty answer to update's question for the id, however, counts as missing and ends the
  // questions there.
  RunRows(rows);
}

// These commands need at most an id. Successful replies reuse the record of the test above where
// they can, so get prints the very table that create prints.
TEST_F(ResourceQueryCommandsTest, GetListDeleteAndRun) {
  // The first piece has to be a std::string, because two character arrays cannot be joined with +.
  // The record is wrapped under the key ResourceQueries, and the limit of 200 is the one the
  // plug-in asks for.
  const std::string list_body =
      std::string(R"({"total_count":1,"limit":200,"offset":0,"ResourceQueries":[)") + kQuery + "]}";
  // The route is given without a query part, though the listing asks with ?limit=200; the failing
  // row below shows the full request.
  const ScriptedRoute list = {"GET", kQueryRoute, JsonReply(200, list_body)};
  const ScriptedRoute got = {"GET", kQueryRoute + "/X", JsonReply(200, kQuery)};
  // Run posts to the path that get reads. The condition comes back without a description, which
  // gives a blank cell in the table and no key at all in the JSON output.
  const ScriptedRoute ran = {
      "POST", kQueryRoute + "/X",
      JsonReply(200, R"({"response":[{"query_type":"workspaces","query_condition":[{"name":)"
                     R"("workspace-id","value":"w1"}],"query_output":[{"name":"host",)"
                     R"("value":"10.0.0.1"}]}]})")};
  // The listing has one line for the record and leaves its queries out; the creation time has the
  // same form as in the single record's table.
  const std::string kListTable =
      "Name   ID     Type   Created By   Creation Time   \nn      rq-1   vsi    u            Sun "
      "Mar "
      "1 09:05:07   \n       \n";
  // The query part of the record's table without the record's own fields, followed by a second
  // table with the name and value from query_output.
  const std::string kRunTable =
      "                      \nQuery index        0   \nQuery Type         workspaces   \nQuery "
      "Conditions      \n                   \nName           Value   Description   \nworkspace-id  "
      " "
      "w1         \n               \nName   Value   \nhost   10.0.0.1   \n       \n";
  // Run fails with this text too, so a new wording for get also changes what the last run row
  // expects.
  const std::string kGetFailed =
      "FAILED\nCould not get the resource query information. Please verify that your request is "
      "correct. If the problem persists, contact Torvane Cloud support\n\nerror:\tnone\n\n";
  // The profile "summary" is the plain request, while "detailed" adds ?profile=detailed. An id
  // given as "" counts as given, so get asks nothing and requests the path with a bare slash at
  // its end. Without --id and with --no-prompt, get, delete and run print their usage and send
  // nothing, and each message names its own action.
  const std::vector<CommandRow> rows = {
      {"get the summary",
       {"rq", "get", "--id", "X", "--profile", "summary"},
       {got},
       {},
       kQueryTable + "OK\n",
       "",
       0,
       {"GET /v2/resources_query/X"}},
      {"get the detailed form",
       {"rq", "get", "--id", "X", "--profile", "detailed"},
       {got},
       {},
       kQueryTable + "OK\n",
       "",
       0,
       {"GET /v2/resources_query/X?profile=detailed"}},
      {"get with an empty id asks nothing",
       {"rq", "get", "--id", ""},
       {{"GET", kQueryRoute + "/", JsonReply(200, kQuery)}},
       {},
       kQueryTable + "OK\n",
       "",
       0,
       {"GET /v2/resources_query/"}},
      {"get without an id and prompts",
       {"rq", "get", "--no-prompt"},
       {got},
       {},
       kIncorrectUsage + "<help of get>",
       "FAILED\nMissing required field 'id' to get the resource query\n\n",
       1,
       {}},
      {"get fails",
       {"rq", "get", "--id", "X"},
       {{"GET", kQueryRoute + "/X", JsonReply(404, R"({"error":"none"})")}},
       {},
       "",
       kGetFailed,
       1,
       {"GET /v2/resources_query/X"}},
      {"list has no --profile",
       {"rq", "list", "--profile", "ids"},
       {list},
       {},
       kIncorrectUsage + "'ids' is not a registered command. See 'sk orbitra help'.\n",
       "",
       0,
       {}},
      {"list fails",
       {"rq", "list"},
       {{"GET", kQueryRoute, JsonReply(500, R"({"error":"down"})")}},
       {},
       "",
       "FAILED\nCould not get the list of resource query. Please verify that your request is "
       "correct. If the problem persists, contact Torvane Cloud support\n\nerror:\tdown\n\n",
       1,
       {"GET /v2/resources_query?limit=200"}},
      {"delete asks even with --no-prompt",
       {"rq", "delete", "--id", "X", "--no-prompt"},
       {},
       "n\n",
       "Do you really want to delete the resource query X? [y/N]> n\nABORT\n",
       "",
       0,
       {}},
      {"forced delete",
       {"rq", "delete", "--id", "X", "--force"},
       {{"DELETE", kQueryRoute + "/X", JsonReply(200, "{}")}},
       {},
       "Successfully deleted the resource query\nOK\n",
       "",
       0,
       {"DELETE /v2/resources_query/X"}},
      {"delete without an id and prompts",
       {"rq", "delete", "--no-prompt"},
       {},
       {},
       kIncorrectUsage + "<help of delete>",
       "FAILED\nMissing required field 'id' to delete the resource query\n\n",
       1,
       {}},
      {"delete fails",
       {"rq", "delete", "--id", "X", "-f"},
       {{"DELETE", kQueryRoute + "/X", JsonReply(404, R"({"error":"none"})")}},
       {},
       "",
       "FAILED\nCould not delete the resource query. Please verify that your request is correct. "
       "If the problem persists, contact Cloud support\n\nStatus Code: \t404\nMessage: "
       "\t{\"error\":\"none\"}\n\n",
       1,
       {"DELETE /v2/resources_query/X"}},
      {"run",
       {"rq", "run", "--id", "X"},
       {ran},
       {},
       kRunTable + "OK\n",
       "",
       0,
       {"POST /v2/resources_query/X"}},
      {"run as JSON",
       {"rq", "run", "--id", "X", "--output", "json"},
       {ran},
       {},
       "{\n  \"response\": [\n    {\n      \"query_type\": \"workspaces\",\n      "
       "\"query_condition\": [\n        {\n          \"name\": \"workspace-id\",\n          "
       "\"value\": \"w1\"\n        }\n      ],\n      \"query_output\": [\n        {\n          "
       "\"name\": \"host\",\n          \"value\": \"10.0.0.1\"\n        }\n      ]\n    }\n  "
       "]\n}\n",
       "",
       0,
       {"POST /v2/resources_query/X"}},
      {"run without an id and prompts",
       {"rq", "run", "--no-prompt"},
       {ran},
       {},
       kIncorrectUsage + "<help of run>",
       "FAILED\nMissing required field 'id' to run the resource query\n\n",
       1,
       {}},
      {"run fails with the text of get",
       {"rq", "run", "--id", "X"},
       {{"POST", kQueryRoute + "/X", JsonReply(404, R"({"error":"none"})")}},
       {},
       "",
       kGetFailed,
       1,
       {"POST /v2/resources_query/X"}},
      {"the group alone", {"rq"}, {}, {}, kIncorrectUsage + kQuerySubcommands, "", 0, {}},
  };
  // Delete has rules of its own. Its confirmation is not one of the prompts that --no-prompt turns
  // off; --force or -f skips it. The answer n prints ABORT and ends with 0 and no request. Its
  // failure shows the status code and the raw body, where the other commands show the text of the
  // error field. List knows no --profile: its value is taken for a command name, which is reported
  // on standard output with exit code 0.
  RunRows(rows);
  // The listing's further rows are built from the short command name, the path, the successful
  // route, the table for one record and the text for an empty listing. They run in the same
  // fixture after the rows above.
  RunRows(ListPageRows("rq", kQueryRoute, list, kListTable, "No Resource Query found\n\n"));
}

TEST_F(ResourceQueryCommandsTest, CreateHasItsHelp) {
  // Uses the group's full name, while the rows above call it by its short form rq; both lead to
  // the same commands.
  const RunResult help = Run({"resource-query", "create", "--help"});
  // The rows above write <help of create> in place of this text, so its wording is fixed here
  // alone, including tabs and the order of options. The short option -f means --file for create,
  // whereas for delete it means --force.
  EXPECT_EQ(help.out,
            "NAME:\n   create - Create a Resource Query in Torvane Cloud Orbitra\n\nUSAGE:\n   tc  "
            "orbitra resource-query create --name RESOURCE_QUERY_NAME [--type RESOURCE_QUERY_TYPE] "
            "[--query-file QUERY_FILE_PATH] [--file FILE_NAME ] [--output OUTPUT] [--no-prompt]\n\n"
            "OPTIONS:\n"
            "   --name value, -n value\tName of the resource query\n"
            "   --type value, -t value\tType of the resource query. Like: vsi\n"
            "   --query-file value, -q value\tPath of the JSON file containing queries\n"
            "   --file value, -f value\tPath to the JSON file containing the definition of the "
            "inventory\n"
            "   --output value, -o value\tSpecify output format, only 'JSON' is supported\n"
            "   --no-prompt\tSet this flag to stop interactive CLI session i.e. prompting user for "
            "input a field value on terminal\n\n");
  // Help that was asked for is a success. The same help printed because a required value is
  // missing comes with exit code 1.
  EXPECT_EQ(help.exit_code, 0);
}

}  // namespace
}  // namespace support
