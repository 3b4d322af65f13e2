// The action commands run as the host runs the plug-in against a local fake service: the prompts
// for missing values, what is printed, the exit code and the requests on the wire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/command_rows.h"

namespace support {
namespace {

// Adds nothing to its base, which supplies what the tests use: the temporary files in files_, the
// fake service in service_, the environment in env_, and Run and RunRows to start the plug-in.
class ActionCommandsTest : public CommandRowsTest {};

// The one action that the fake service answers with. The member "unknown" is there to be dropped:
// it is missing from both JSON texts below. The location is left out of the detailed table but
// shown in the summary.
const char kAction[] = R"({"id":"ac-1","name":"N","description":"first action","location":"L",)"
                       R"("resource_group":"R","user_state":{"state":"live"},"unknown":1})";
// Creating and listing share this path and differ in the method, so a route is always named by
// both.
const std::string kActionRoute = "/v2/actions";

// An action request as the client writes it: the text members given in `head`, then the members
// it always carries, with the nested values and lists a row sets (each with its comma).
std::string Record(const std::string& head, const std::string& git = "{}",
                   const std::string& command = "", const std::string& bastion = "{}",
                   const std::string& inventory = "", const std::string& lists = "") {
  // Requests are compared as text, so the members must stand in exactly the order the client
  // writes them. The arguments git and bastion are bare values whose commas are added here; head,
  // command, inventory and lists bring their own trailing comma or are empty. Record(kNLR), for
  // instance, starts with {"name":"N","location":"L","resource_group":"R","user_state": and has {}
  // for git and bastion. The zero times are part of each record, even when the user gave none.
  return "{" + head +
         R"("user_state":{"set_at":"0001-01-01T00:00:00Z"},"source":{"source_type":"","git":)" +
         git + "}," + command + R"("bastion":)" + bastion + "," + inventory +
         R"("bastion_credential":{"metadata":{}},)" + lists +
         R"("source_created_at":"0001-01-01T00:00:00Z","source_updated_at":)"
         R"("0001-01-01T00:00:00Z","created_at":"0001-01-01T00:00:00Z","updated_at":)"
         R"("0001-01-01T00:00:00Z","state":{},"sys_lock":{"sys_locked_at":"0001-01-01T00:00:00Z"}})";
}
// The three required values of a create request. The trailing comma is needed, because Record puts
// "user_state" directly behind it.
const std::string kNLR = R"("name":"N","location":"L","resource_group":"R",)";

// The detailed table, printed after create and update and for get with the detailed profile. It
// ends with the user state and has no location.
const std::string kActionTable =
    "                    \nID               ac-1   \nName             N   \nDescription      first "
    "action   \nResource Group   R   \nUser State       live   \n                    \n";
// The table of a plain get: a location row in place of the user state.
const std::string kSummaryTable =
    "                    \nID               ac-1   \nName             N   \nDescription      first "
    "action   \nLocation         L   \nResource Group   R   \n                    \n";
// The detailed JSON form. Its members follow the order of the client's own type and not that of
// the reply, which is why the id comes after the bastion credential. Members the reply lacks still
// appear when they are nested records or times, as {} or the zero time.
const std::string kActionJSON =
    "{\n  \"name\": \"N\",\n  \"description\": \"first action\",\n  \"location\": \"L\",\n  "
    "\"resource_group\": \"R\",\n  \"user_state\": {\n    \"state\": \"live\",\n    \"set_at\": "
    "\"0001-01-01T00:00:00Z\"\n  },\n  \"source\": {\n    \"source_type\": \"\",\n    \"git\": "
    "{}\n  },\n  \"bastion\": {},\n  \"bastion_credential\": {\n    \"metadata\": {}\n  },\n  "
    "\"id\": \"ac-1\",\n  \"source_created_at\": \"0001-01-01T00:00:00Z\",\n  "
    "\"source_updated_at\": \"0001-01-01T00:00:00Z\",\n  \"created_at\": "
    "\"0001-01-01T00:00:00Z\",\n  \"updated_at\": \"0001-01-01T00:00:00Z\",\n  \"state\": {},\n  "
    "\"sys_lock\": {\n    \"sys_locked_at\": \"0001-01-01T00:00:00Z\"\n  }\n}\n";
// The summary JSON form is built from a smaller type, so source, bastion and the source times are
// absent here rather than printed empty.
const std::string kSummaryJSON =
    "{\n  \"name\": \"N\",\n  \"description\": \"first action\",\n  \"id\": \"ac-1\",\n  "
    "\"location\": \"L\",\n  \"resource_group\": \"R\",\n  \"user_state\": {\n    \"state\": "
    "\"live\",\n    \"set_at\": \"0001-01-01T00:00:00Z\"\n  },\n  \"state\": {},\n  \"sys_lock\": "
    "{\n    \"sys_locked_at\": \"0001-01-01T00:00:00Z\"\n  },\n  \"created_at\": "
    "\"0001-01-01T00:00:00Z\",\n  \"updated_at\": \"0001-01-01T00:00:00Z\"\n}\n";
// The help of the whole group. It follows the incorrect-usage line when the group is called alone
// and when upload is given an option it does not have.
const std::string kActionSubcommands =
    "NAME:\n   voreradadozo orbitra action - Create and manage Orbitra actions. Action let you "
    "define the source control repository that contains your playbook yamls etc. and pass "
    "environment-specific variables.\n\nUSAGE:\n   voreradadozo orbitra action command "
    "[arguments...] [options...]\n\nCOMMANDS:\n   create\t Create an action in Torvane Cloud "
    "Orbitra to work with your Ansible configuration in source control.\n   get\t Get "
    "information about an action.\n   list\t List all existing actions in this account.\n   "
    "delete\t Delete an action from the Torvane Cloud Orbitra service.\n   update\t Update the "
    "details of an existing action.\n   upload\t Upload TAR file to an action from the Torvane "
    "Cloud Orbitra service\n   \n";
// Printed for a value without an equals sign. It belongs to the normal output and the command goes
// on, so rows that expect it also expect the action table and exit code 0.
const std::string kWrongInput =
    "The given --inputs option abc is not correctly specified. Must be a variable name and value "
    "separated by an equals sign, like --inputs key=value.\n";
// The text names all three required fields whichever of them is missing, so it serves the rows
// that lack the resource group as well as the one that lacks the name.
const std::string kCreateMissing =
    "FAILED\nMissing required fields(name, resource-group, location) or pass complete payload in "
    "file.\n\n";
// What the three optional prompts leave behind when their answers are empty. The terminal shows
// typed answers after a prompt, except for the token, so this text also fits a run in which a
// token was typed.
const std::string kOptionalPrompts =
    "Enter template> \nEnter github-token> \nEnter playbook-name> \n";

// A value is asked for when its option is missing, first the required ones and then the optional
// ones; --no-prompt turns a missing required value into an error instead. An option given with an
// empty value counts as given: --name "" passes the check, and the name is then left out of the
// record.
TEST_F(ActionCommandsTest, CreateAsksForWhatIsMissingAndSendsTheRecord) {
  // The member "other" is not one the request knows, so it must not reach the wire: the row that
  // uses this file expects just the name and the location from it.
  WriteFile(files_.Join("a.json"), R"({"name":"from-file","location":"eu","other":true})");
  // The whole text is sent as the value of a single credential, both line ends included, under the
  // fixed name myCred and marked as secure.
  WriteFile(files_.Join("c.txt"), "user: admin\nkey: secret\n");
  // The options come first in the list and the file's variables after them. Each option is split
  // at its first equals sign: a=b=c gives the name a and the value b=c, =x gives a value without a
  // name, and e= gives a name without a value. The option abc has no equals sign, so it is
  // reported and left out.
  WriteFile(files_.Join("v.json"),
            R"([{"name":"f","value":"1","metadata":{"type":"string"},"link":"l"}])");
  // An empty array is a valid file that adds nothing, so the settings in that row hold just the
  // variable e from the option.
  WriteFile(files_.Join("empty.json"), "[]");
  // Valid JSON of the wrong shape: the command must fail on it before any request is sent.
  WriteFile(files_.Join("object.json"), "{}");
  // The route is offered even in rows that expect no request, so an empty request list there shows
  // that the command stopped by itself and not for want of an answer.
  const std::vector<ScriptedRoute> created = {{"POST", kActionRoute, JsonReply(201, kAction)}};
  // The shortest command line that succeeds without a prompt. Rows extend it through the helper
  // below, so their outcome depends on the added options alone.
  const std::vector<std::string> given = {"ac",         "create", "--no-prompt",      "--name", "N",
                                          "--location", "L",      "--resource-group", "R"};
  // Works on a copy, so that one row's options cannot leak into the next.
  const auto with = [&given](std::vector<std::string> more) {
    std::vector<std::string> args = given;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  // The request of the bare command line. Rows about the output format expect exactly this, since
  // the format must not change what is sent.
  const std::string plain = "POST /v2/actions " + Record(kNLR);
  // Each row gives its name, the arguments, the service's routes, the typed input, the expected
  // output and error text, the exit code and the expected requests. The input is {} where nothing
  // should be read and "" where it ends at the first prompt. In the texts {dir} stands for the
  // directory of the test's files and <help of create> for the help of that command. A header that
  // matters is written in brackets before the body.
  const std::vector<CommandRow> rows = {
      {"the missing resource group with --no-prompt",
       {"ac", "create", "--no-prompt", "--name", "N", "--location", "L"},
       created,
       {},
       kIncorrectUsage + "<help of create>",
       kCreateMissing,
       1,
       {}},
      {"the missing values and the optional ones are asked for in order",
       {"ac", "create", "--name", "N", "--location", "L"},
       created,
       "R\n\nghp_x\n\n",
       "Enter resource-group> R\n" + kOptionalPrompts + kActionTable + "OK\n",
       "",
       0,
       {"POST /v2/actions [X-Github-Token: ghp_x] " + Record(kNLR)}},
      {"answers fill the optional values",
       {"ac", "create", "--name", "N", "--location", "L", "--resource-group", "R"},
       created,
       "https://git.example.test/r\n\nsite.yml\n",
       "Enter template> https://git.example.test/r\nEnter github-token> \nEnter playbook-name> "
       "site.yml\n" +
           kActionTable + "OK\n",
       "",
       0,
       {"POST /v2/actions " + Record(kNLR, R"({"git_repo_url":"https://git.example.test/r"})",
                                     R"("command_parameter":"site.yml",)")}},
      {"every value given with --no-prompt asks nothing",
       with({"--template", "https://git.example.test/r", "--playbook-name", "site.yml", "-g", "tok",
             "--description", "d", "--inventory", "inv-1"}),
       created,
       {},
       kActionTable + "OK\n",
       "",
       0,
       {"POST /v2/actions [X-Github-Token: tok] " +
        Record(R"("name":"N","description":"d","location":"L","resource_group":"R",)",
               R"({"git_repo_url":"https://git.example.test/r"})",
               R"("command_parameter":"site.yml",)", "{}", R"("inventory":"inv-1",)")}},
      {"an answer of blanks is no value",
       {"ac", "create", "--location", "L"},
       created,
       "  \n",
       "Enter name> \n" + kIncorrectUsage + "<help of create>",
       kCreateMissing,
       1,
       {}},
      {"input that ends at the first prompt",
       {"ac", "create"},
       created,
       "",
       "Enter name> \n",
       kEOF,
       1,
       {}},
      {"an empty value given is sent as it is",
       {"ac", "create", "--no-prompt", "--name", "", "--location", "L", "--resource-group", "R"},
       created,
       {},
       kActionTable + "OK\n",
       "",
       0,
       {"POST /v2/actions " + Record(R"("location":"L","resource_group":"R",)")}},
      {"the whole request from a file, without the token and the other options",
       {"ac", "create", "--file", "{dir}/a.json", "--name", "N", "--github-token", "tok"},
       created,
       {},
       kActionTable + "OK\n",
       "",
       0,
       {"POST /v2/actions " + Record(R"("name":"from-file","location":"eu",)")}},
      {"a request file that cannot be read",
       {"ac", "create", "--file", "{dir}/none.json"},
       created,
       {},
       "",
       "FAILED\nCould not read the file\n\nNo such file or directory: {dir}/none.json\n",
       1,
       {}},
      {"a credential file and a bastion host",
       with({"--credential", "{dir}/c.txt", "--bastion", "H"}),
       created,
       {},
       kActionTable + "OK\n",
       "",
       0,
       {"POST /v2/actions " +
        Record(kNLR, "{}", "", R"({"name":"bastionhost","host":"H"})", "",
               R"("credentials":[{"name":"myCred","value":"user: admin\nkey: )"
               R"(secret\n","metadata":{"secure":true}}],)")}},
      {"a credential file that is missing",
       with({"--credential", "{dir}/none.txt"}),
       created,
       {},
       "",
       "FAILED\nCould not read the file\n\nNo such file or directory: {dir}/none.txt\n",
       1,
       {}},
      {"input variables from the options and a file",
       with({"--input", "a=b=c", "--input", "abc", "--input", "=x", "--input-file", "{dir}/v.json",
             "--env", "e=", "--env-file", "{dir}/empty.json"}),
       created,
       {},
       kWrongInput + kActionTable + "OK\n",
       "",
       0,
       {"POST /v2/actions " +
        Record(kNLR, "{}", "", "{}", "",
               R"("inputs":[{"name":"a","value":"b=c","metadata":{}},{"value":"x",)"
               R"("metadata":{}},{"name":"f","value":"1","metadata":{"type":"string"},)"
               R"("link":"l"}],"settings":[{"name":"e","metadata":{}}],)")}},
      {"only malformed values leave the variables out",
       with({"--env", "abc"}),
       created,
       {},
       kWrongInput + kActionTable + "OK\n",
       "",
       0,
       {plain}},
      {"an input file that holds no array",
       with({"--input-file", "{dir}/object.json"}),
       created,
       {},
       "",
       "FAILED\nCould not read the JSON. Check that the information you entered is complete and "
       "formatted correctly in JSON\n\ncannot read an object into a list of VariableData "
       "records\n",
       1,
       {}},
      {"create fails",
       given,
       {{"POST", kActionRoute, JsonReply(400, R"({"error":"bad"})")}},
       {},
       "",
       "FAILED\nCould not create the action. Please verify that your request is correct. If the "
       "problem persists, contact Torvane Cloud support.\n\nerror:\tbad\n\n",
       1,
       {plain}},
      {"create as JSON", with({"--output", "json"}), created, {}, kActionJSON, "", 0, {plain}},
      {"another output format warns",
       with({"--output", "JSON"}),
       created,
       {},
       kFormatWarning + kActionTable + "OK\n",
       "",
       0,
       {plain}},
  };
  // With --file the record comes from the file alone: the row passes --name N and a token, yet the
  // request holds the name from-file and no token header. An answer of blanks counts as missing
  // and ends the run at once, so the resource group is not asked for after the name.
  RunRows(rows);
}

// Update needs the id and nothing else. It asks for no other value, because a missing one means
// that the member is not to be sent.
TEST_F(ActionCommandsTest, UpdateSendsOnlyWhatIsGiven) {
  // A file replaces the other options here too, so --name M is dropped, but the token given beside
  // it still goes out in its header, unlike with create.
  WriteFile(files_.Join("a.json"), R"({"name":"from-file"})");
  // The id is found in the path alone; the record in the body has no member for it.
  const std::vector<ScriptedRoute> updated = {{"PATCH", "/v2/actions/X", JsonReply(200, kAction)}};
  // With an empty head the body starts straight at "user_state". The nested records and zero times
  // that the client always writes are sent even when the user gave no more than the id.
  const std::string bare = "PATCH /v2/actions/X " + Record("");
  // The row without an id passes --name to show that another value does not make up for it. A
  // bastion is given by its host alone, and the record adds the fixed name bastionhost.
  const std::vector<CommandRow> rows = {
      {"the id alone",
       {"ac", "update", "--id", "X"},
       updated,
       {},
       kActionTable + "OK\n",
       "",
       0,
       {bare}},
      {"a bastion host and an inventory",
       {"ac", "update", "--id", "X", "--bastion", "H", "--inventory", "inv-1", "--name", "M"},
       updated,
       {},
       kActionTable + "OK\n",
       "",
       0,
       {"PATCH /v2/actions/X " + Record(R"("name":"M",)", "{}", "",
                                        R"({"name":"bastionhost","host":"H"})",
                                        R"("inventory":"inv-1",)")}},
      {"a file keeps the token",
       {"ac", "update", "--id", "X", "--file", "{dir}/a.json", "--github-token", "tok", "--name",
        "M"},
       updated,
       {},
       kActionTable + "OK\n",
       "",
       0,
       {"PATCH /v2/actions/X [X-Github-Token: tok] " + Record(R"("name":"from-file",)")}},
      {"the id asked for",
       {"ac", "update"},
       updated,
       "X\n",
       "Enter id> X\n" + kActionTable + "OK\n",
       "",
       0,
       {bare}},
      {"no id with --no-prompt",
       {"ac", "update", "--no-prompt", "--name", "M"},
       updated,
       {},
       kIncorrectUsage + "<help of update>",
       "FAILED\nMissing required field 'id' to update the action\n\n",
       1,
       {}},
      {"update fails",
       {"ac", "update", "--id", "X"},
       {{"PATCH", "/v2/actions/X", JsonReply(500, R"({"error":"down"})")}},
       {},
       "",
       "FAILED\nCould not update the action. Please verify that your request is correct. If the "
       "problem persists, contact Torvane Cloud support.\n\nerror:\tdown\n\n",
       1,
       {bare}},
  };
  // The failing request is still expected on the wire, since the error text is made from the
  // service's reply and not from a check before sending.
  RunRows(rows);
}

// Two kinds of wrong calls end differently. A missing required value prints the usage and a FAILED
// text and exits with 1, while an option that does not exist or a limit out of range prints the
// usage alone and exits with 0.
TEST_F(ActionCommandsTest, GetListDeleteAndUpload) {
  // The bytes of this file appear unchanged in the expected upload bodies, between the part's
  // headers and the closing boundary, which the rows write as BOUNDARY.
  WriteFile(files_.Join("a.tar"), "tar bytes");
  // The reply counts one action and holds it, so a listing is complete after a single request.
  const std::string list_body =
      std::string(R"({"total_count":1,"limit":200,"offset":0,"actions":[)") + kAction + "]}";
  // A route is matched by its path without the query, which lets this one serve each combination
  // of limit, offset and profile in the rows. The query is checked through the expected requests
  // instead.
  const ScriptedRoute list = {"GET", kActionRoute, JsonReply(200, list_body)};
  // The list has the summary's columns, so it shows the location and not the user state. With the
  // ids profile a table of the single ID column is expected instead.
  const std::string kListTable =
      "Name   ID     Description    Location   Resource Group   \nN      ac-1   first action   L  "
      "        R   \n       \nOK\n";
  // Without a limit the client asks for 200 and sends no offset; --limit 10 adds offset=0, and
  // --offset 5 keeps the limit of 200. A limit of 0 is answered without a request, and 201 is
  // refused as above the maximum. The slash in the id a/b is sent as %2F, so that it stays within
  // one path segment. The profile is matched by case: DETAILED gives the summary and is not sent.
  const std::vector<CommandRow> rows = {
      {"get the detailed form with an id that holds a slash",
       {"ac", "get", "--id", "a/b", "--profile", "detailed"},
       {{"GET", "/v2/actions/a%2Fb", JsonReply(200, kAction)}},
       {},
       kActionTable + "OK\n",
       "",
       0,
       {"GET /v2/actions/a%2Fb?profile=detailed"}},
      {"get in capitals is the summary",
       {"ac", "get", "--id", "X", "--profile", "DETAILED"},
       {{"GET", "/v2/actions/X", JsonReply(200, kAction)}},
       {},
       kSummaryTable + "OK\n",
       "",
       0,
       {"GET /v2/actions/X"}},
      {"get as JSON",
       {"ac", "get", "--id", "X", "--json"},
       {{"GET", "/v2/actions/X", JsonReply(200, kAction)}},
       {},
       kSummaryJSON,
       "",
       0,
       {"GET /v2/actions/X"}},
      {"get without an id and prompts",
       {"ac", "get", "--no-prompt"},
       {},
       {},
       kIncorrectUsage + "<help of get>",
       "FAILED\nMissing required field 'id' to get the action\n\n",
       1,
       {}},
      {"get fails",
       {"ac", "get", "--id", "X"},
       {{"GET", "/v2/actions/X", JsonReply(404, R"({"error":"none"})")}},
       {},
       "",
       "FAILED\nCould not get the action information. Please verify that your request is "
       "correct. If the problem persists, contact Torvane Cloud support.\n\nerror:\tnone\n\n",
       1,
       {"GET /v2/actions/X"}},
      {"list", {"ac", "list"}, {list}, {}, kListTable, "", 0, {"GET /v2/actions?limit=200"}},
      {"list a page",
       {"ac", "list", "--limit", "10"},
       {list},
       {},
       kListTable,
       "",
       0,
       {"GET /v2/actions?limit=10&offset=0"}},
      {"list from an offset",
       {"ac", "list", "--offset", "5"},
       {list},
       {},
       kListTable,
       "",
       0,
       {"GET /v2/actions?limit=200&offset=5"}},
      {"list nothing as JSON",
       {"ac", "list", "--limit", "0", "--json"},
       {list},
       {},
       "{\n  \"limit\": 0,\n  \"offset\": 0\n}\n",
       "",
       0,
       {}},
      {"list nothing",
       {"ac", "list", "--limit", "0"},
       {list},
       {},
       "No action found.\n\nOK\n",
       "",
       0,
       {}},
      {"list above the maximum",
       {"ac", "list", "--limit", "201"},
       {list},
       {},
       kIncorrectUsage + "<help of list>",
       "",
       0,
       {}},
      {"list the ids",
       {"ac", "list", "--profile", "ids"},
       {list},
       {},
       "ID   \nac-1   \n   \nOK\n",
       "",
       0,
       {"GET /v2/actions?limit=200&profile=ids"}},
      {"list with an item that does not decode",
       {"ac", "list"},
       {{"GET", kActionRoute, JsonReply(200, R"({"total_count":1,"actions":[{"name":7}]})")}},
       {},
       "Error while converting json string to struct.\n\n",
       "cannot read a number into ActionLite.name, a string\n",
       1,
       {"GET /v2/actions?limit=200"}},
      {"list fails",
       {"ac", "list"},
       {{"GET", kActionRoute, JsonReply(500, R"({"error":"down"})")}},
       {},
       "",
       "FAILED\nCould not get the list of actions. Please verify that your request is correct. "
       "If the problem persists, contact Torvane Cloud support.\n\nerror:\tdown\n\n",
       1,
       {"GET /v2/actions?limit=200"}},
      {"delete asks even with --no-prompt",
       {"ac", "delete", "--id", "X", "--no-prompt"},
       {},
       "n\n",
       "Do you really want to delete the action X? [y/N]> n\nABORT\n",
       "",
       0,
       {}},
      {"forced delete",
       {"ac", "delete", "--id", "X", "--force"},
       {{"DELETE", "/v2/actions/X", JsonReply(200, "{}")}},
       {},
       "Successfully deleted the action.\nOK\n",
       "",
       0,
       {"DELETE /v2/actions/X"}},
      {"delete with the id asked for",
       {"ac", "delete"},
       {{"DELETE", "/v2/actions/X", JsonReply(200, "{}")}},
       "X\ny\n",
       "Enter id> X\nDo you really want to delete the action X? [y/N]> y\nSuccessfully deleted "
       "the action.\nOK\n",
       "",
       0,
       {"DELETE /v2/actions/X"}},
      {"delete fails",
       {"ac", "delete", "--id", "X", "-f"},
       {{"DELETE", "/v2/actions/X", JsonReply(409, R"({"error":"locked"})")}},
       {},
       "",
       "FAILED\nCould not delete the action. Please verify that your request is correct. If the "
       "problem persists, contact Cloud support.\n\nStatus Code: \t409\nMessage: "
       "\t{\"error\":\"locked\"}\n\n",
       1,
       {"DELETE /v2/actions/X"}},
      {"upload",
       {"ac", "upload", "--id", "X", "--file", "{dir}/a.tar"},
       {{"PUT", "/v2/actions/X/template_repo_upload",
         JsonReply(200, R"({"id":"X","file_value":"a.tar","has_received_file":true})")}},
       {},
       "                       \nID                  X   \nFile Value          a.tar   \nHas "
       "Received File   true   \n                       \nOK\n",
       "",
       0,
       {"PUT /v2/actions/X/template_repo_upload --BOUNDARY\r\nContent-Disposition: form-data; "
        "name=\"file\"; filename=\"a.tar\"\r\nContent-Type: application/octet-stream\r\n\r\ntar "
        "bytes\r\n--BOUNDARY--\r\n"}},
      {"upload as JSON by --output alone",
       {"ac", "upload", "--id", "X", "--file", "{dir}/a.tar", "--output", "json"},
       {{"PUT", "/v2/actions/X/template_repo_upload",
         JsonReply(200, R"({"id":"X","file_value":"a.tar","has_received_file":true})")}},
       {},
       "{\n  \"file_value\": \"a.tar\",\n  \"has_received_file\": true,\n  \"id\": \"X\"\n}\n",
       "",
       0,
       {"PUT /v2/actions/X/template_repo_upload --BOUNDARY\r\nContent-Disposition: "
        "form-data; name=\"file\"; filename=\"a.tar\"\r\nContent-Type: "
        "application/octet-stream\r\n\r\ntar bytes\r\n--BOUNDARY--\r\n"}},
      {"upload without its file and prompts",
       {"ac", "upload", "--id", "X", "--no-prompt"},
       {},
       {},
       kIncorrectUsage + "<help of upload>",
       "FAILED\nMissing required field 'id' or 'file' to upload tar to the action\n\n",
       1,
       {}},
      {"upload asks for its file",
       {"ac", "upload", "--id", "X"},
       {},
       "",
       "Enter file> \n",
       kEOF,
       1,
       {}},
      {"upload of a file that is missing",
       {"ac", "upload", "--id", "X", "--file", "{dir}/none.tar"},
       {},
       {},
       "",
       "FAILED\nCould not upload tar to the action. Please verify that your request is correct. "
       "If the problem persists, contact Cloud support\n\ncannot read {dir}/none.tar: No such "
       "file or directory\n",
       1,
       {}},
      {"upload has no --json",
       {"ac", "upload", "--id", "X", "--file", "{dir}/a.tar", "--json"},
       {},
       {},
       kIncorrectUsage + kActionSubcommands,
       "",
       0,
       {}},
      {"the group alone", {"ac"}, {}, {}, kIncorrectUsage + kActionSubcommands, "", 0, {}},
  };
  // Delete asks for confirmation even with --no-prompt, and just --force or -f skips the question;
  // the answer n prints ABORT, sends nothing and still exits with 0. Upload reads its file before
  // it sends, so a missing file leaves no request. It takes JSON output through --output, and
  // --json is unknown to it.
  RunRows(rows);
}

TEST_F(ActionCommandsTest, CreateHasItsHelp) {
  // The other tests use the short group name ac; this one goes through the full name, so both
  // spellings are covered.
  const RunResult help = Run({"action", "create", "--help"});
  // The rows above write this text as <help of create>; here it is spelled out, so a change to an
  // option's name, order or description shows up in this test.
  EXPECT_EQ(
      help.out,
      "NAME:\n   create - Create an action in Torvane Cloud Orbitra to work with your Ansible "
      "configuration in source control.\n\nUSAGE:\n   tc  orbitra action create --name "
      "ACTION_NAME [--description DESCRIPTION] --location GEOGRAPHY --resource-group "
      "RESOURCE_GROUP [--template GIT_TEMPLATE_REPO] [--playbook-name PLAYBOOK_NAME] "
      "[--credential CREDENTIAL_FILE] [--bastion BASTION_HOST_IP_ADDRESS] [--inventory "
      "INVENTORY_ID] [--input INPUT_VARIABLES_LIST] [--input-file INPUT_VARIABLES_FILE_PATH] "
      "[--env ENV_VARIABLES_LIST] [--env-file ENV_VARIABLES_FILE_PATH] [--github-token "
      "GITHUB_ACCESS_TOKEN] [--output OUTPUT] [--file FILE_NAME] [--json] [--no-prompt]\n\n"
      "OPTIONS:\n"
      "   --file value, -f value\tPath to the JSON file containing the definition of the new "
      "action.\n"
      "   --name value, -n value\tName of the action which should be unique\n"
      "   --description value, -d value\tShort description of the action.\n"
      "   --location value, -l value\tGeographic locations supported by Torvane Cloud Orbitra "
      "service like us-south/us-east/eu-de/eu-gb.\n"
      "   --resource-group value, -r value\tResource-group name for the Action.\n"
      "   --template value, --tr value\tURL to the GIT Repo that can be used to clone the "
      "template.\n"
      "   --playbook-name value, --pn value\tName of the playbook.\n"
      "   --credential value, -C value\tProvide path of file that contains credential to access "
      "the target host\n"
      "   --bastion value, -b value\tResource selection query string.\n"
      "   --inventory value, -y value\tInventory ID to get target host details\n"
      "   --input value, --in value\tInput variables for the Action. This flag can be set "
      "multiple times. Must be of format --inputs foo=bar.\n"
      "   --input-file value, --if value\tInput variables for the Action. Provide json file path "
      "that contains input variables.\n"
      "   --env value, -e value\tEnvironment variables for the Action. This flag can be set "
      "multiple times. Must be of format --env-variables foo=bar\n"
      "   --env-file value, -E value\tEnvironment variables for the Action. Provide json file "
      "path that contains input variables.\n"
      "   --github-token value, -g value\tGithub token value to access private Git repository.\n"
      "   --output value, -o value\tSpecify output format, only 'JSON' is supported\n"
      "   --json, -j\t[Deprecated] Prints the output as JSON. Use --output JSON instead\n"
      "   --no-prompt\tSet this flag to stop interactive CLI session i.e. prompting user for "
      "input a field value on terminal\n\n");
  // Help that was asked for is a success, unlike the same text printed after a missing value.
  EXPECT_EQ(help.exit_code, 0);
}

// The token is sent in its header and never shown: not on the terminal, not in a trace.
TEST_F(ActionCommandsTest, TheGitHubTokenIsNeverShown) {
  // This test calls Run directly instead of going through rows, so it has to set up the service's
  // answer itself.
  service_.Route("POST", kActionRoute, JsonReply(201, kAction));
  // With tracing on, more than the command's usual text is written, which gives the token a
  // further place to show up.
  env_["VORERADADOZO_TRACE"] = "true";
  // The template and the playbook name are given, so the token is the one value left to ask for
  // and the typed line can answer no other prompt.
  const RunResult r = Run({"ac", "create", "--name", "N", "--location", "L", "--resource-group",
                           "R", "--template", "t", "--playbook-name", "p"},
                          "ghp_secret\n");
  // A run that failed early would not show the token either, so success has to be certain before
  // its absence means anything.
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out.find("ghp_secret"), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find("ghp_secret"), std::string::npos) << r.err;
  // This must stop the test when it fails, because the next line reads the first request.
  ASSERT_EQ(service_.Requests().size(), 1u);
  // Proves that the token was really read and sent, without which the two searches above would
  // pass for a token that was simply lost.
  EXPECT_EQ(service_.Requests()[0].Header("X-Github-Token"), "ghp_secret");
}

}  // namespace
}  // namespace support
