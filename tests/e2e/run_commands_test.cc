// The Terraform run commands, output values, logs, state and the service version as users meet
// them: the binary against a scripted service, with exact output, exit codes and requests.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/fake_service.h"
#include "tests/support/host_config.h"
#include "tests/support/process_runner.h"

namespace support {
namespace {

// Runs the real binary as a child process against a scripted HTTP service and compares its output,
// exit code and requests with literal expectations. The fixture scripts one reply per route and
// points the environment at a temporary home and at the service. Each test passes arguments and
// optional input through Run, which empties the request record first, so the record read
// afterwards belongs to that run alone. Most tests loop over a table of cases, with a label that
// names the failing command line. The constants below hold output that several cases share.
const char kActivityTable[] =
    "                 \n"
    "Activity ID   act-1   \n"
    "                 \n"
    "OK\n";
// Has no line feed of its own: expected outputs append the answer and its line end directly, as in
// "[y/N]> y".
const char kQuestion[] = "Do you really want to perform this action? [y/N]> ";
const char kRunIncorrectUsage[] =
    "Incorrect usage. Check the command syntax and retry your request.\n";
// Printed ahead of the normal table, not in place of it, when the format is not exactly "json".
// "JSON" in capitals gets it too, and the exit code stays 0.
const char kRequestedFormat[] =
    "Could not read the response. Please verify that your requested format is correct. If the "
    "problem persists, contact Torvane Cloud support\n";
// Comes with exit code 0, after the request has been made. With "--output table" an OK line
// follows it; with no format option none does.
const char kOnlyJson[] = "Output values command is available in json format only.\n";
// Goes to standard error, followed by the error taken from the service's reply.
const char kFailedAction[] = "FAILED\nFailed executing the action.\n\n";

// One request as the test expects it on the wire.
struct Sent {
  // Cases fill this struct by position, so the field order is method, target, body.
  std::string method;
  std::string target;
  // Compared as text, not as parsed JSON, so key order and spacing count. Empty for the GET
  // requests.
  std::string body;
};

// The test framework builds a new fixture for each test, so a route or file changed in one test
// does not reach the next. The cases inside one test do share it.
class RunCommandsTest : public ::testing::Test {
 protected:
  // The members are already built when this body runs, which is what lets it use the home path and
  // the service's address.
  RunCommandsTest() {
    WriteHostConfig(home_.path(), SignedIn());
    env_ = MinimalEnvironment(home_.path());
    env_["VORERADADOZO_CONFIG_HOME"] = home_.path();
    env_["ORBITRA_SERVER_URL"] = service_.BaseUrl();
    // These three are sent with PUT, while plan below is a POST. A request with the wrong method
    // would not match its route.
    for (const char* run : {"apply", "refresh", "destroy"}) {
      service_.Route("PUT", std::string("/v1/workspaces/ws-1/") + run,
                     JsonReply(200, R"({"activityid":"act-1"})"));
    }
    service_.Route("POST", "/v1/workspaces/ws-1/plan", JsonReply(200, R"({"activityid":"act-1"})"));
    // Fails only after the command has been accepted and sent, unlike the usage errors, which
    // never reach the service.
    service_.Route("PUT", "/v1/workspaces/ws-bad/apply", JsonReply(500, R"({"error":"boom"})"));
    // The keys are in an order that is not alphabetical (id, folder, type), which shows that the
    // output command prints them as received.
    service_.Route("GET", "/v1/workspaces/ws-1/output_values",
                   JsonReply(200, R"([{"id":"tpl-1","folder":".","type":"terraform_v0.12",)"
                                  R"("output_values":[{"ip":{"value":"10.0.0.1"}}]}])"));
    // The logs command reads this first: the template id found here, tpl-1, becomes part of the
    // path of the log request that follows.
    service_.Route("GET", "/v1/workspaces/ws-1",
                   JsonReply(200, R"({"id":"ws-1","template_data":[{"id":"tpl-1"}]})"));
    // Ends in a line feed and the command adds another, so a blank line stands before OK. The
    // activity log below has no final line feed and gets no blank line.
    service_.Route("GET", "/v1/workspaces/ws-1/runtime_data/tpl-1/log_store",
                   TextReply(200, "init\nplan done\n"));
    service_.Route("GET", "/v1/workspaces/ws-1/runtime_data/tpl-1/log_store/actions/act-7",
                   TextReply(200, "apply done"));
    // The target for an empty activity id. It differs from the plain log route, so a command that
    // treated an empty id as absent would be noticed.
    service_.Route("GET", "/v1/workspaces/ws-1/runtime_data/tpl-1/log_store/actions/",
                   TextReply(200, ""));
    // A JSON reply with an "error" key is shown as "error:" and its text. The plain text reply of
    // the next route is shown as a status code and a message instead.
    service_.Route("GET", "/v1/workspaces/ws-404",
                   JsonReply(404, R"({"error":"workspace not found"})"));
    service_.Route("GET", "/v1/workspaces/ws-gone", TextReply(404, "gone"));
    // The raw string keeps the backslashes, so the escapes travel as JSON and become control
    // characters only when the binary parses the reply. The text reply below carries the raw
    // bytes.
    service_.Route("GET", "/v1/workspaces/ws-404-esc",
                   JsonReply(404, R"({"error":"\u001b[2Jnot\tfound"})"));
    service_.Route("GET", "/v1/workspaces/ws-gone-esc", TextReply(404, "\x1B[31mgone\x07\n"));
    // Expected listing: n1, r1, <nil>, r2, <nil>. Null resources come before resources within a
    // template, a missing name and a null name both print <nil>, and related resources are left
    // out.
    service_.Route("GET", "/v1/workspaces/ws-1/resources",
                   JsonReply(200, R"([{"id":"tpl-1","null_resources":[{"resource_name":"n1"}],)"
                                  R"("resources":[{"resource_name":"r1"},{"type":"x"}],)"
                                  R"("related_resources":[{"resource_name":"hidden"}]},)"
                                  R"({"id":"tpl-2","null_resources":[],"resources":[)"
                                  R"({"resource_name":"r2"},{"resource_name":null}]}])"));
    // Control characters in names: C0, DEL and C1 (also inside a name that is not a string),
    // tab kept.
    service_.Route("GET", "/v1/workspaces/ws-esc/resources",
                   JsonReply(200, R"([{"id":"tpl-1","resources":[)"
                                  R"({"resource_name":"T\u001b]0;owned\u0007\u001b[2J"},)"
                                  R"({"resource_name":"a\tb\u007f\u009b1m"},)"
                                  R"({"resource_name":["\u0085x"]}]}])"));
    // The 7 stands after a valid resource, so the test can tell what was printed before the
    // failure.
    service_.Route("GET", "/v1/workspaces/ws-odd/resources",
                   JsonReply(200, R"([{"id":"tpl-1","resources":[{"resource_name":"r1"},7]}])"));
    // The serial exceeds the signed 64-bit maximum of 9223372036854775807 and would lose digits as
    // a double. The -0 would lose its sign as an integer. Both must come out unchanged.
    service_.Route("GET", "/v1/workspaces/ws-1/runtime_data/tpl-1/state_store",
                   JsonReply(200, R"({"version":4,"serial":12345678901234567890,"lineage":"l",)"
                                  R"("outputs":{"zero":-0}})"));
    // The table takes its Terraform version from template_name, 1.5.7, and not from
    // terraform_version, 1.5. Different values keep a mix-up visible.
    service_.Route("GET", "/v1/version",
                   JsonReply(200, R"({"commitsha":"abc","builddate":"2026-01-01","buildno":"7",)"
                                  R"("terraform_version":"1.5","terraform_provider_version":"2",)"
                                  R"("helm_version":"3","helm_provider_version":"4",)"
                                  R"("supported_template_types":[{"template_name":"1.5.7",)"
                                  R"("ansible":"2.15","helm_provider":"2.9"}]})"));
  }

  // With no value for the input, none is given to the process; an input of "\n" is different and
  // stands for a user who just presses Enter.
  RunResult Run(const std::vector<std::string>& args,
                std::optional<std::string> input = std::nullopt) {
    // Without this, requests of earlier cases in the same loop would be counted against the
    // current one.
    service_.ClearRequests();
    return RunOrbitra(args, env_, std::move(input));
  }

  // Drops the headers; a test that needs them reads the service's requests directly.
  std::vector<Sent> Received() const {
    std::vector<Sent> sent;
    for (const RecordedRequest& request : service_.Requests()) {
      sent.push_back({request.method, request.target, request.body});
    }
    return sent;
  }

  // Order matters: the first request received is compared with the first expected, and so on.
  void ExpectReceived(const std::vector<Sent>& expected, const std::string& label) const {
    const std::vector<Sent> got = Received();
    // A fatal check, since the loop indexes both lists by the same position. It leaves only this
    // helper, so the caller's remaining cases still run.
    ASSERT_EQ(got.size(), expected.size()) << label;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].method, expected[i].method) << label;
      EXPECT_EQ(got[i].target, expected[i].target) << label;
      EXPECT_EQ(got[i].body, expected[i].body) << label;
    }
  }

  // Declared before the environment, and used with the service by the constructor.
  TempDir home_;
  FakeService service_;
  std::map<std::string, std::string> env_;
};

TEST_F(RunCommandsTest, CommandPathsPrintAndSendExactly) {
  struct Case {
    std::vector<std::string> args;
    // Empty braces in a case mean no input at all, not an empty string.
    std::optional<std::string> input;
    std::string out;
    std::string err;
    int exit_code;
    std::vector<Sent> sent;
  };
  // The blanks at the line ends are part of the expected text. OK is left out so that cases can
  // put the format message in front and OK behind.
  const std::string kVersionTables =
      "Template Type   Version   \n"
      "Terraform       1.5.7   \n"
      "Additional terraform Providers   Version   \n"
      "Ansible                          2.15   \n"
      "Helm Provider                    2.9   \n"
      "                                    \n";
  // JSON output is indented by two blanks and has no OK line after it, so it stays parseable.
  const std::string json_activity = "{\n  \"activityid\": \"act-1\"\n}\n";
  const std::string output_json =
      "[\n  {\n    \"id\": \"tpl-1\",\n    \"folder\": \".\",\n    \"type\": \"terraform_v0.12\",\n"
      "    \"output_values\": [\n      {\n        \"ip\": {\n          \"value\": \"10.0.0.1\"\n"
      "        }\n      }\n    ]\n  }\n]\n";
  // Only apply and destroy ask the question, and --force skips it. A refusal prints ABORT, sends
  // nothing and still exits with 0. In the escaped names, the literal is split before "1m" because
  // a hex escape would otherwise take in the digit 1.
  const Case cases[] = {
      {{"plan", "--id", "ws-1"},
       {},
       kActivityTable,
       "",
       0,
       {{"POST", "/v1/workspaces/ws-1/plan", R"({"action_options":{}})"}}},
      {{"plan", "--id", "ws-1", "--json"},
       {},
       json_activity,
       "",
       0,
       {{"POST", "/v1/workspaces/ws-1/plan", R"({"action_options":{}})"}}},
      {{"refresh", "--id", "ws-1", "--output", "JSON"},
       {},
       std::string(kRequestedFormat) + kActivityTable,
       "",
       0,
       {{"PUT", "/v1/workspaces/ws-1/refresh", R"({"action_options":{}})"}}},
      {{"refresh", "--id", "ws-1", "--output", "json"},
       {},
       json_activity,
       "",
       0,
       {{"PUT", "/v1/workspaces/ws-1/refresh", R"({"action_options":{}})"}}},
      // Each target value is one target, a blank inside it included.
      {{"apply", "--id", "ws-1", "-t", "a", "--target", "b c", "--force"},
       {},
       kActivityTable,
       "",
       0,
       {{"PUT", "/v1/workspaces/ws-1/apply", R"({"action_options":{"target":["a","b c"]}})"}}},
      {{"destroy", "--id", "ws-1", "--target", "x"},
       "y\n",
       std::string(kQuestion) + "y\n" + kActivityTable,
       "",
       0,
       {{"PUT", "/v1/workspaces/ws-1/destroy", R"({"action_options":{"target":["x"]}})"}}},
      // An empty answer keeps "no": nothing is sent.
      {{"destroy", "--id", "ws-1"}, "\n", std::string(kQuestion) + "\nABORT\n", "", 0, {}},
      {{"apply", "--id", "ws-1"}, "n\n", std::string(kQuestion) + "n\nABORT\n", "", 0, {}},
      {{"apply", "--id", "ws-bad", "--force"},
       {},
       "",
       std::string(kFailedAction) + "error:\tboom\n\n",
       1,
       {{"PUT", "/v1/workspaces/ws-bad/apply", R"({"action_options":{}})"}}},
      {{"output", "--id", "ws-1"},
       {},
       kOnlyJson,
       "",
       0,
       {{"GET", "/v1/workspaces/ws-1/output_values", ""}}},
      {{"output", "--id", "ws-1", "--output", "table"},
       {},
       std::string(kOnlyJson) + "OK\n",
       "",
       0,
       {{"GET", "/v1/workspaces/ws-1/output_values", ""}}},
      {{"output", "--id", "ws-1", "--output", "json"},
       {},
       output_json,
       "",
       0,
       {{"GET", "/v1/workspaces/ws-1/output_values", ""}}},
      {{"logs", "--id", "ws-1"},
       {},
       "init\nplan done\n\nOK\n",
       "",
       0,
       {{"GET", "/v1/workspaces/ws-1", ""},
        {"GET", "/v1/workspaces/ws-1/runtime_data/tpl-1/log_store", ""}}},
      {{"logs", "--id", "ws-1", "--act-id", "act-7"},
       {},
       "apply done\nOK\n",
       "",
       0,
       {{"GET", "/v1/workspaces/ws-1", ""},
        {"GET", "/v1/workspaces/ws-1/runtime_data/tpl-1/log_store/actions/act-7", ""}}},
      // A given but empty activity id still asks for an activity log.
      {{"logs", "--id", "ws-1", "--act-id", ""},
       {},
       "\nOK\n",
       "",
       0,
       {{"GET", "/v1/workspaces/ws-1", ""},
        {"GET", "/v1/workspaces/ws-1/runtime_data/tpl-1/log_store/actions/", ""}}},
      {{"state", "list", "--id", "ws-1"},
       {},
       "n1\nr1\n<nil>\nr2\n<nil>\nOK\n",
       "",
       0,
       {{"GET", "/v1/workspaces/ws-1/resources", ""}}},
      {{"state", "list", "--id", "ws-esc"},
       {},
       "T\xEF\xBF\xBD]0;owned\xEF\xBF\xBD\xEF\xBF\xBD[2J\na\tb\xEF\xBF\xBD\xEF\xBF\xBD"
       "1m\n"
       "[\"\xEF\xBF\xBDx\"]\nOK\n",
       "",
       0,
       {{"GET", "/v1/workspaces/ws-esc/resources", ""}}},
      {{"state", "pull", "--id", "ws-1", "--template", "tpl-1"},
       {},
       "{\n  \"lineage\": \"l\",\n  \"outputs\": {\n    \"zero\": -0\n  },\n"
       "  \"serial\": 12345678901234567890,\n  \"version\": 4\n}\n",
       "",
       0,
       {{"GET", "/v1/workspaces/ws-1/runtime_data/tpl-1/state_store", ""}}},
      {{"version"}, {}, kVersionTables + "OK\n", "", 0, {{"GET", "/v1/version", ""}}},
      {{"version", "--output", "table"},
       {},
       kRequestedFormat + kVersionTables + "OK\n",
       "",
       0,
       {{"GET", "/v1/version", ""}}},
      {{"version", "--json"},
       {},
       "{\n  \"commitsha\": \"abc\",\n  \"builddate\": \"2026-01-01\",\n  \"buildno\": \"7\",\n"
       "  \"terraform_version\": \"1.5\",\n  \"terraform_provider_version\": \"2\",\n"
       "  \"helm_version\": \"3\",\n  \"helm_provider_version\": \"4\",\n"
       "  \"supported_template_types\": [\n    {\n      \"ansible\": \"2.15\",\n"
       "      \"helm_provider\": \"2.9\",\n      \"template_name\": \"1.5.7\"\n    }\n  ]\n}\n",
       "",
       0,
       {{"GET", "/v1/version", ""}}},
  };
  // The checks do not stop the loop, so one run reports every failing case.
  for (const Case& c : cases) {
    std::string label;
    for (const std::string& word : c.args) label += word + " ";
    const RunResult r = Run(c.args, c.input);
    EXPECT_EQ(r.out, c.out) << label;
    EXPECT_EQ(r.err, c.err) << label;
    EXPECT_EQ(r.exit_code, c.exit_code) << label;
    ExpectReceived(c.sent, label);
  }
}

// The fixture's configuration is that of a signed-in user, so the missing header is due to the
// command and not to a missing login.
TEST_F(RunCommandsTest, VersionRequestCarriesNoToken) {
  Run({"version"});
  const std::vector<RecordedRequest> requests = service_.Requests();
  // Must be fatal, because the next line reads the first element.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_FALSE(requests[0].HasHeader("Authorization"));
}

TEST_F(RunCommandsTest, UsageErrorsSendNothing) {
  struct Case {
    std::vector<std::string> args;
    // Only the start of the help is compared, so changes to its later text do not break these
    // cases. It also shows which command's help was chosen.
    std::string help_start;
    int exit_code;
  };
  // The form "--target=a" brings up the program's general help, not that of refresh. An option
  // without its value is the one case here that exits with 1. The missing.tfvars case proves the
  // order: had the file been read first, the run would have failed with FAILED on standard error.
  const Case cases[] = {
      {{"plan"}, "NAME:\n   plan - ", 0},
      {{"apply", "--force"}, "NAME:\n   apply - ", 0},
      {{"output"}, "NAME:\n   output - ", 0},
      {{"logs", "--act-id", "a"}, "NAME:\n   logs - ", 0},
      {{"state", "pull", "--template", "tpl-1"}, "NAME:\n   pull - ", 0},
      {{"state", "pull", "--id", "ws-1"}, "NAME:\n   pull - ", 0},
      {{"refresh", "--id", "ws-1", "--target=a"}, "NAME:\n   voreradadozo orbitra - ", 0},
      {{"version", "--output"}, "NAME:\n   version - ", 1},
      // A given but empty target is refused before var files are read or the question is asked.
      {{"destroy", "--target", "", "--id", "ws-1", "--force"}, "NAME:\n   destroy - ", 0},
      {{"apply", "--id", "ws-1", "--target", "a", "--target", "", "--var-file", "missing.tfvars"},
       "NAME:\n   apply - ",
       0},
      // A target of blanks only is as empty as an empty one.
      {{"destroy", "--target", "   ", "--id", "ws-1", "--force"}, "NAME:\n   destroy - ", 0},
      {{"apply", "--id", "ws-1", "--target", "a", "--target", " \t ", "--force"},
       "NAME:\n   apply - ",
       0},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const std::string& word : c.args) label += word + " ";
    // The "y" is there on purpose: if a command did ask, it would be confirmed and go on to send a
    // request, which the checks below would catch.
    const RunResult r = Run(c.args, "y\n");
    const std::string start = std::string(kRunIncorrectUsage) + c.help_start;
    // Taking a prefix of output shorter than the expected start just yields the whole output, so
    // the comparison fails without an exception.
    EXPECT_EQ(r.out.substr(0, start.size()), start) << label << "\n" << r.out;
    EXPECT_EQ(r.out.find(kQuestion), std::string::npos) << label;
    EXPECT_EQ(r.err, "") << label;
    EXPECT_EQ(r.exit_code, c.exit_code) << label;
    EXPECT_TRUE(service_.Requests().empty()) << label;
  }
}

// Each line becomes one name=value entry, in file order and then line order. Blanks around the
// equals sign and the carriage return go, while quotes and the blank inside them stay: region =
// "us south" becomes region="us south".
TEST_F(RunCommandsTest, ApplySendsTheVariablesOfItsVarFiles) {
  // CRLF lines and a blank inside a quoted value; the second file's path holds a blank and is
  // taken whole.
  WriteFile(home_.Join("one.tfvars"), "region = \"us south\"\r\ncount=2\r\n");
  WriteFile(home_.Join("my vars.tfvars"), "name =\"web\"\n");
  const RunResult r = Run({"apply", "--id", "ws-1", "--var-file", home_.Join("one.tfvars"),
                           "--var-file", home_.Join("my vars.tfvars"), "--json"},
                          "y\n");
  // Even with --json, the question and the answer precede the JSON on standard output when --force
  // is absent.
  EXPECT_EQ(r.out, std::string(kQuestion) + "y\n{\n  \"activityid\": \"act-1\"\n}\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_code, 0);
  ExpectReceived(
      {{"PUT", "/v1/workspaces/ws-1/apply",
        R"({"action_options":{"tf_vars":["region=\"us south\"","count=2","name=\"web\""]}})"}},
      "apply with var files");
}

// The order spares the user from confirming an action that cannot be carried out.
TEST_F(RunCommandsTest, UnreadableVarFileFailsBeforeTheQuestion) {
  const RunResult r =
      Run({"apply", "--id", "ws-1", "--var-file", home_.Join("absent.tfvars")}, "y\n");
  EXPECT_EQ(r.out.find(kQuestion), std::string::npos) << r.out;
  // Seven characters are the word FAILED and its line feed; the rest of the message is left open.
  EXPECT_EQ(r.err.substr(0, 7), "FAILED\n") << r.err;
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(service_.Requests().empty());
}

// Unlike a failed apply or version, which report on standard error, logs writes the service's
// error to standard output and leaves standard error empty. The exit code is still 1.
TEST_F(RunCommandsTest, FailedLogRequestPrintsTheErrorOnStandardOutput) {
  struct Case {
    std::string id;
    std::string out;
  };
  // The last case ends in three line feeds: one from the reply itself and two that the error
  // format adds.
  const Case cases[] = {
      {"ws-404", "error:\tworkspace not found\n\n"},
      {"ws-gone", "Status Code: \t404\nMessage: \tgone\n\n"},
      // A reply's control characters are shown as U+FFFD, tab and line feed kept.
      {"ws-404-esc", "error:\t\xEF\xBF\xBD[2Jnot\tfound\n\n"},
      {"ws-gone-esc", "Status Code: \t404\nMessage: \t\xEF\xBF\xBD[31mgone\xEF\xBF\xBD\n\n\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run({"logs", "--id", c.id});
    EXPECT_EQ(r.out, c.out) << c.id;
    EXPECT_EQ(r.err, "") << c.id;
    EXPECT_EQ(r.exit_code, 1) << c.id;
  }
}

// A text reply's control characters are shown as U+FFFD in the error text, not obeyed.
TEST_F(RunCommandsTest, FailedVersionShowsTheControlCharactersOfTheReplyAsReplacements) {
  // Has to take the place of the fixture's successful version route, so it must come before the
  // run.
  service_.Route("GET", "/v1/version", TextReply(500, "\x1B[31mdown\x1B[0m"));
  const RunResult r = Run({"version"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "FAILED\nfailed_fetching_version\n\nStatus Code: \t500\nMessage: "
            "\t\xEF\xBF\xBD[31mdown\xEF\xBF\xBD[0m\n\n");
  EXPECT_EQ(r.exit_code, 1);
}

// Names are not held back until the whole reply is checked: r1 is printed, then the error on the
// same stream, with no OK line.
TEST_F(RunCommandsTest, MalformedStateResourceStopsAfterTheNamesBeforeIt) {
  const RunResult r = Run({"state", "list", "--id", "ws-odd"});
  EXPECT_EQ(r.out, "r1\nmalformed resource in the state: expected an object, got a number\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_code, 1);
}

}  // namespace
}  // namespace support
