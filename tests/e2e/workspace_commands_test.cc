// The workspace commands and the Terraform commands handed through to the service, run as the
// host runs the plug-in against a local fake service: what is printed, the exit code and the
// requests on the wire.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/command_rows.h"
#include "tests/support/fake_service.h"
#include "tests/support/host_config.h"
#include "tests/support/process_runner.h"

namespace support {
namespace {

// The fixture of every command family's table: a signed-in host configuration, the fake
// service, `Run` and `Wire`.
class WorkspaceCommandsTest : public CommandRowsTest {};

// While it lives, the calling thread, and so every command it runs, is held to one of the cores
// it may run on, as `taskset -c N` holds a command.
class OneCore {
 public:
  // Narrows the calling thread's affinity mask to a single core and remembers the old mask. It
  // does not throw on failure: `held_` stays false when either system call fails, and the caller
  // has to ask `held()` before relying on the hold.
  OneCore() {
    CPU_ZERO(&before_);
    // Process id 0 means the calling thread, not the whole process, so threads that are already
    // running keep their own masks. A command started from this thread inherits the narrowed mask
    // through fork and keeps it across exec.
    held_ = sched_getaffinity(0, sizeof before_, &before_) == 0;
    // Without a mask that was read there is nothing to choose a core from and nothing to put back,
    // so the thread is left as it was and the destructor does nothing.
    if (!held_) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the lowest-numbered core in the mask rather than core 0, which the thread may not be
    // allowed to use. With a mask of cores 2, 3 and 6, the loop passes 0 and 1, sets core 2 in
    // `one` and stops.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &before_)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    // From here `held_` means that the mask really was changed. It replaces the result of the read
    // above, so a refused change also leaves the destructor with nothing to undo.
    held_ = sched_setaffinity(0, sizeof one, &one) == 0;
  }
  ~OneCore() {
    // Restores the whole former mask, not just one core, so whatever the thread starts afterwards
    // may be placed as freely as before. It must run on the thread that built the object, since 0
    // again means the calling thread.
    if (held_) sched_setaffinity(0, sizeof before_, &before_);
  }
  // A copy would restore the mask when it was destroyed and so end the hold while the first object
  // still claimed it. The deleted copy also rules out moving, which is why users build the object
  // in place with `std::optional::emplace`.
  OneCore(const OneCore&) = delete;
  OneCore& operator=(const OneCore&) = delete;
  // False both when the mask could not be read and when it could not be changed. A test that needs
  // the single core asserts this, because otherwise it would pass without having run the one-core
  // case.
  bool held() const { return held_; }

 private:
  // The mask as it was before the constructor narrowed it. It is meaningful only while `held_` is
  // true.
  cpu_set_t before_;
  bool held_ = false;
};

// A reply with only some of a workspace's members. The expected outputs therefore also fix what
// absent members print as: a missing time is `0001-01-01T00:00:00Z` in JSON and `Mon Jan 1
// 00:00:00` in the table, missing lists are `null`, and `locked` is false. Adding a member here
// changes the expected text in both tables that use it.
const char kWorkspace[] =
    R"({"id":"ws-1","name":"alpha","description":"first workspace","status":"ACTIVE",)"
    R"("workspace_status":{"frozen":false}})";

// A row gives, in order, its name, the arguments, the scripted replies, the text for standard
// input, the expected standard output, the expected standard error, the exit code and the expected
// requests. Two kinds of failure are kept apart: wrong usage prints the usage text on standard
// output and ends with 0, while an error reply from the service prints a FAILED block on standard
// error, leaves standard output empty and ends with 1.
TEST_F(WorkspaceCommandsTest, EachCommandPathPrintsAndSendsWhatItShould) {
  // The pass-through rows fix how `command_params` is put together: options are split at blanks,
  // and the address follows, all joined by commas. `-allow-missing  -lock=false` with `
  // arvex_instance.web ` becomes `-allow-missing,-lock=false,arvex_instance.web`. Blank options
  // are not treated alike by the commands: `untaint` sends `,r.a` with a leading comma, while
  // `state list` sends plain `r.a`, and `output` with nothing left omits the member. `state mv`
  // trims the destination but not the source. These differences are expected output, so do not
  // even them out.
  const std::vector<CommandRow> rows = {
      {"get",
       {"workspace", "get", "--id", "ws-1"},
       {{"GET", "/v1/workspaces/ws-1", JsonReply(200, kWorkspace)}},
       {},
       "                   \nCreation Time   Mon Jan 1 00:00:00   \nDescription     first "
       "workspace   \nFrozen          false   \nID              ws-1   \nName            alpha   "
       "\nStatus          ACTIVE   \n                   \nOK\n",
       "",
       0,
       {"GET /v1/workspaces/ws-1"}},
      {"get through the alias, any other output format warns and prints the table",
       {"ws", "get", "--id", "ws-1", "--output", "JSON"},
       {{"GET", "/v1/workspaces/ws-1", JsonReply(200, kWorkspace)}},
       {},
       "Could not read the response. Please verify that your requested format is correct. If the "
       "problem persists, contact Torvane Cloud support\n                   \nCreation Time   Mon "
       "Jan 1 00:00:00   \nDescription     first workspace   \nFrozen          false   \nID        "
       "      ws-1   \nName            alpha   \nStatus          ACTIVE   \n                   "
       "\nOK\n",
       "",
       0,
       {"GET /v1/workspaces/ws-1"}},
      {"get as JSON",
       {"workspace", "get", "--id", "ws-1", "--json", "--output", "yaml"},
       {{"GET", "/v1/workspaces/ws-1", JsonReply(200, kWorkspace)}},
       {},
       "{\n  \"id\": \"ws-1\",\n  \"name\": \"alpha\",\n  \"description\": \"first workspace\",\n  "
       "\"resource_group\": \"\",\n  \"tags\": null,\n  \"created_at\": "
       "\"0001-01-01T00:00:00Z\",\n  \"created_by\": \"\",\n  \"status\": \"ACTIVE\",\n  "
       "\"failure_reason\": \"\",\n  \"workspace_status\": {\n    \"frozen\": false,\n    "
       "\"locked\": false\n  },\n  \"template_repo\": {\n    \"has_uploadedgitrepotar\": false\n  "
       "},\n  \"template_data\": null,\n  \"runtime_data\": null,\n  \"applied_shareddata_ids\": "
       "null,\n  \"updated_at\": \"0001-01-01T00:00:00Z\",\n  \"last_health_check_at\": "
       "\"0001-01-01T00:00:00Z\",\n  \"cart_id\": \"\"\n}\n",
       "",
       0,
       {"GET /v1/workspaces/ws-1"}},
      {"get fails",
       {"workspace", "get", "--id", "ws-9"},
       {{"GET", "/v1/workspaces/ws-9", JsonReply(404, R"({"error":"no such workspace"})")}},
       {},
       "",
       "FAILED\nCould not get the workspace information. Please verify that your request is "
       "correct. If the problem persists, contact Torvane Cloud support.\n\nerror:\tno such "
       "workspace\n\n",
       1,
       {"GET /v1/workspaces/ws-9"}},
      {"get fails with control characters in the reply, shown as U+FFFD",
       {"workspace", "get", "--id", "ws-9"},
       {{"GET", "/v1/workspaces/ws-9",
         JsonReply(500, R"({"message":"\u001b]0;x\u0007\u001b[2Jgone"})")}},
       {},
       "",
       "FAILED\nCould not get the workspace information. Please verify that your request is "
       "correct. If the problem persists, contact Torvane Cloud support.\n\nmessage:\t"
       "\xEF\xBF\xBD]0;x\xEF\xBF\xBD\xEF\xBF\xBD[2Jgone\n\n",
       1,
       {"GET /v1/workspaces/ws-9"}},
      {"get shows control characters of values as U+FFFD",
       {"workspace", "get", "--id", "ws-1"},
       {{"GET", "/v1/workspaces/ws-1",
         JsonReply(200, R"({"id":"ws-1","name":"\u001b[2Jalpha\r","status":"ACTIVE"})")}},
       {},
       "                   \nCreation Time   Mon Jan 1 00:00:00   \nDescription        \n"
       "Frozen          false   \nID              ws-1   \nName            \xEF\xBF\xBD[2Jalpha"
       "\xEF\xBF\xBD   \nStatus          ACTIVE   \n                   \nOK\n",
       "",
       0,
       {"GET /v1/workspaces/ws-1"}},
      {"get shows control characters of a template id as U+FFFD on its own line",
       {"workspace", "get", "--id", "ws-1"},
       {{"GET", "/v1/workspaces/ws-1",
         JsonReply(200, R"({"id":"ws-1","name":"alpha","status":"ACTIVE","template_data":[)"
                        R"({"id":"T\u001b]0;owned\u0007\u001b[2J",)"
                        R"("variablestore":[{"name":"region","value":"us-south"}]}]})")}},
       {},
       "                   \nCreation Time   Mon Jan 1 00:00:00   \nDescription        \n"
       "Frozen          false   \nID              ws-1   \nName            alpha   \n"
       "Status          ACTIVE   \n                   \n"
       "Template Variables for: T\xEF\xBF\xBD]0;owned\xEF\xBF\xBD\xEF\xBF\xBD[2J\n"
       "Name     Value   \nregion   us-south   \n         \nOK\n",
       "",
       0,
       {"GET /v1/workspaces/ws-1"}},
      {"get without its id",
       {"workspace", "get"},
       {},
       {},
       kIncorrectUsage + "<help of get>",
       "",
       0,
       {}},
      {"list of one page with the next-page hint",
       {"workspace", "list", "--limit", "1", "--offset", "-5"},
       {{"GET", "/v1/workspaces",
         JsonReply(200, std::string(R"({"offset":0,"limit":1,"count":3,"workspaces":[)") +
                            kWorkspace + "]}")}},
       {},
       "Name    ID     Description       Status   Frozen   \nalpha   ws-1   first workspace   "
       "ACTIVE   False   \n        \nOK\nListing [1-1] of [3] (to view next: --offset=1)\n",
       "",
       0,
       {"GET /v1/workspaces?limit=1"}},
      {"list of nothing asks for nothing",
       {"workspace", "list", "--limit", "0", "--output", "json"},
       {},
       {},
       "{\n  \"offset\": 0,\n  \"limit\": 0,\n  \"count\": 0,\n  \"workspaces\": null\n}\n",
       "",
       0,
       {}},
      {"list above the page maximum",
       {"workspace", "list", "--limit", "201"},
       {},
       {},
       kIncorrectUsage + "<help of list>",
       "",
       0,
       {}},
      {"list fails",
       {"workspace", "list", "--limit", "5", "--region", "eu-de"},
       {{"GET", "/v1/workspaces", JsonReply(500, R"({"error":"down"})")}},
       {},
       "",
       "FAILED\nCould not get the list of workspaces. Please verify that your request is correct. "
       "If the problem persists, contact Torvane Cloud support.\n\nerror:\tdown\n\n",
       1,
       {"GET /v1/workspaces?limit=5&region=eu-de"}},
      {"forced delete",
       {"workspace", "delete", "--id", "ws-1", "--force"},
       {{"DELETE", "/v1/workspaces/ws-1", JsonReply(200, "{}")}},
       {},
       "Successfully deleted the workspace.\nOK\n",
       "",
       0,
       {"DELETE /v1/workspaces/ws-1"}},
      {"delete confirmed",
       {"workspace", "delete", "--id", "ws-1"},
       {{"DELETE", "/v1/workspaces/ws-1", JsonReply(200, "{}")}},
       "yes\n",
       "Do you really want to delete the workspace ws-1? [y/N]> yes\nSuccessfully deleted the "
       "workspace.\nOK\n",
       "",
       0,
       {"DELETE /v1/workspaces/ws-1"}},
      {"delete declined",
       {"workspace", "delete", "--id", "ws-1"},
       {},
       "n\n",
       "Do you really want to delete the workspace ws-1? [y/N]> n\nABORT\n",
       "",
       0,
       {}},
      {"delete with an empty answer",
       {"workspace", "delete", "--id", "ws-1"},
       {},
       "\n",
       "Do you really want to delete the workspace ws-1? [y/N]> \nABORT\n",
       "",
       0,
       {}},
      {"delete fails",
       {"workspace", "delete", "--id", "ws-1", "-f"},
       {{"DELETE", "/v1/workspaces/ws-1", JsonReply(409, R"({"error":"locked"})")}},
       {},
       "",
       "FAILED\nCould not delete the workspace. Please verify that your request is correct. If the "
       "problem persists, contact Cloud support.\n\nStatus Code: \t409\nMessage: "
       "\t{\"error\":\"locked\"}\n\n",
       1,
       {"DELETE /v1/workspaces/ws-1"}},
      {"activities",
       {"workspace", "action", "--id", "ws-1"},
       {{"GET", "/v1/workspaces/ws-1/actions",
         JsonReply(200, R"({"workspace_name":"alpha","workspace_id":"ws-1","actions":[)"
                        R"({"action_id":"a-1","name":"PLAN","status":"COMPLETED",)"
                        R"("performed_by":"user@example.test"}]})")}},
       {},
       "Action ID   Name   Status      Performed By        Performed At   \na-1         PLAN   "
       "COMPLETED   user@example.test   0001-01-01 00:00:00 +0000 UTC   \n            \nOK\n",
       "",
       0,
       {"GET /v1/workspaces/ws-1/actions"}},
      {"one activity",
       {"workspace", "action", "--id", "ws-1", "--act-id", "a-1"},
       {{"GET", "/v1/workspaces/ws-1/actions/a-1",
         JsonReply(200, R"({"action_id":"a-1","name":"PLAN","status":"COMPLETED",)"
                        R"("message":["done","well"],"templates":[{"template_id":"t-1",)"
                        R"("template_type":"terraform_v0.12","status":"COMPLETED"}]})")}},
       {},
       "                    \nAction ID        a-1   \nName             PLAN   \nStatus           "
       "COMPLETED   \nStatus Message   done well   \nPerformed By        \nPerformed At     "
       "0001-01-01 00:00:00 +0000 UTC   \n                 \nTemplates:\nTemplate ID   Template "
       "Type     Start Time                      End Time                        Status      "
       "Message   \nt-1           terraform_v0.12   0001-01-01 00:00:00 +0000 UTC   0001-01-01 "
       "00:00:00 +0000 UTC   COMPLETED      \n              \nOK\n",
       "",
       0,
       {"GET /v1/workspaces/ws-1/actions/a-1"}},
      {"activities fail with the workspace message",
       {"workspace", "action", "--id", "ws-1", "-a", ""},
       {{"GET", "/v1/workspaces/ws-1/actions/", JsonReply(404, R"({"error":"none"})")}},
       {},
       "",
       "FAILED\nCould not get the workspace information. Please verify that your request is "
       "correct. If the problem persists, contact Torvane Cloud support.\n\nerror:\tnone\n\n",
       1,
       {"GET /v1/workspaces/ws-1/actions/"}},
      {"activities without the workspace id",
       {"workspace", "action", "--act-id", "a-1"},
       {},
       {},
       kIncorrectUsage + "<help of action>",
       "",
       0,
       {}},
      {"update without its file",
       {"workspace", "update", "--id", "ws-1"},
       {},
       {},
       kIncorrectUsage + "<help of update>",
       "",
       0,
       {}},
      {"upload without its file",
       {"workspace", "upload", "--id", "ws-1", "--template", "t-1"},
       {},
       {},
       kIncorrectUsage + "<help of upload>",
       "",
       0,
       {}},
      {"taint with options",
       {"workspace", "taint", "--id", " ws-1 ", "--address", " arvex_instance.web ", "--options",
        "-allow-missing  -lock=false"},
       {{"PUT", "/v1/workspaces/ws-1/commands", JsonReply(202, R"({"activityid":"act-7"})")}},
       {},
       "Job request submitted and here is the activity ID. Please check activity logs\n            "
       "     \nActivity ID   act-7   \n                 \nOK\n",
       "",
       0,
       {"PUT /v1/workspaces/ws-1/commands {\"operation_name\":\"taint "
        "operation\",\"commands\":[{\"command\":\"taint\",\"command_params\":\"-allow-missing,-"
        "lock=false,arvex_instance.web\",\"command_name\":\"taint\"}]}"}},
      {"untaint",
       {"workspace", "untaint", "--id", "ws-1", "--address", "r.a", "--options", " \t"},
       {{"PUT", "/v1/workspaces/ws-1/commands", JsonReply(202, R"({"activityid":"act-7"})")}},
       {},
       "Job request submitted and here is the activity ID. Please check activity logs\n            "
       "     \nActivity ID   act-7   \n                 \nOK\n",
       "",
       0,
       {"PUT /v1/workspaces/ws-1/commands {\"operation_name\":\"untaint "
        "operation\",\"commands\":[{\"command\":\"untaint\",\"command_params\":\",r.a\",\"command_"
        "name\":\"untaint\"}]}"}},
      {"state show",
       {"workspace", "state", "show", "--id", "ws-1", "--address", "r.a"},
       {{"PUT", "/v1/workspaces/ws-1/commands", JsonReply(202, R"({"activityid":"act-7"})")}},
       {},
       "Job request submitted and here is the activity ID. Please check activity logs\n            "
       "     \nActivity ID   act-7   \n                 \nOK\n",
       "",
       0,
       {"PUT /v1/workspaces/ws-1/commands {\"operation_name\":\"state show "
        "operation\",\"commands\":[{\"command\":\"state "
        "show\",\"command_params\":\"r.a\",\"command_name\":\"state show\"}]}"}},
      {"state rm",
       {"workspace", "state", "rm", "--id", "ws-1", "--address", "r.a", "-o", "-x"},
       {{"PUT", "/v1/workspaces/ws-1/commands", JsonReply(202, R"({"activityid":"act-7"})")}},
       {},
       "Job request submitted and here is the activity ID. Please check activity logs\n            "
       "     \nActivity ID   act-7   \n                 \nOK\n",
       "",
       0,
       {"PUT /v1/workspaces/ws-1/commands {\"operation_name\":\"state rm "
        "operation\",\"commands\":[{\"command\":\"state "
        "rm\",\"command_params\":\"-x,r.a\",\"command_name\":\"state rm\"}]}"}},
      {"state mv keeps the blanks of the source",
       {"workspace", "state", "mv", "--id", "ws-1", "--source", " r.a ", "--destination", " r.b "},
       {{"PUT", "/v1/workspaces/ws-1/commands", JsonReply(202, R"({"activityid":"act-7"})")}},
       {},
       "Job request submitted and here is the activity ID. Please check activity logs\n            "
       "     \nActivity ID   act-7   \n                 \nOK\n",
       "",
       0,
       {"PUT /v1/workspaces/ws-1/commands {\"operation_name\":\"state mv "
        "operation\",\"commands\":[{\"command\":\"state mv\",\"command_params\":\" r.a "
        ",r.b\",\"command_name\":\"state mv\"}]}"}},
      {"state list with a blank option list",
       {"workspace", "state", "list", "--id", "ws-1", "--options", " ", "--address", "r.a"},
       {{"PUT", "/v1/workspaces/ws-1/commands", JsonReply(202, R"({"activityid":"act-7"})")}},
       {},
       "Job request submitted and here is the activity ID. Please check activity logs\n            "
       "     \nActivity ID   act-7   \n                 \nOK\n",
       "",
       0,
       {"PUT /v1/workspaces/ws-1/commands {\"operation_name\":\"state list "
        "operation\",\"commands\":[{\"command\":\"state "
        "list\",\"command_params\":\"r.a\",\"command_name\":\"state list\"}]}"}},
      {"state list with the id alone",
       {"workspace", "state", "list", "--id", "ws-1"},
       {{"PUT", "/v1/workspaces/ws-1/commands", JsonReply(202, R"({"activityid":"act-7"})")}},
       {},
       "Job request submitted and here is the activity ID. Please check activity logs\n            "
       "     \nActivity ID   act-7   \n                 \nOK\n",
       "",
       0,
       {"PUT /v1/workspaces/ws-1/commands {\"operation_name\":\"state list "
        "operation\",\"commands\":[{\"command\":\"state list\",\"command_name\":\"state "
        "list\"}]}"}},
      {"output with a blank option list and an empty name",
       {"workspace", "output", "--id", "ws-1", "--options", " ", "--name", ""},
       {{"PUT", "/v1/workspaces/ws-1/commands", JsonReply(202, R"({"activityid":"act-7"})")}},
       {},
       "Job request submitted and here is the activity ID. Please check activity logs\n            "
       "     \nActivity ID   act-7   \n                 \nOK\n",
       "",
       0,
       {"PUT /v1/workspaces/ws-1/commands {\"operation_name\":\"output "
        "operation\",\"commands\":[{\"command\":\"output\",\"command_name\":\"output\"}]}"}},
      {"output with a name",
       {"workspace", "output", "--id", "ws-1", "--options", "-json", "--name", "ip"},
       {{"PUT", "/v1/workspaces/ws-1/commands", JsonReply(202, R"({"activityid":"act-7"})")}},
       {},
       "Job request submitted and here is the activity ID. Please check activity logs\n            "
       "     \nActivity ID   act-7   \n                 \nOK\n",
       "",
       0,
       {"PUT /v1/workspaces/ws-1/commands {\"operation_name\":\"output "
        "operation\",\"commands\":[{\"command\":\"output\",\"command_params\":\"-json,ip\","
        "\"command_name\":\"output\"}]}"}},
      {"import",
       {"workspace", "import", "--id", "ws-1", "--address", "r.a", "--resourceID", "i-1",
        "--options", "-lock=false"},
       {{"PUT", "/v1/workspaces/ws-1/commands", JsonReply(202, R"({"activityid":"act-7"})")}},
       {},
       "Job request submitted and here is the activity ID. Please check activity logs\n            "
       "     \nActivity ID   act-7   \n                 \nOK\n",
       "",
       0,
       {"PUT /v1/workspaces/ws-1/commands {\"operation_name\":\"import "
        "operation\",\"commands\":[{\"command\":\"import\",\"command_params\":\"-lock=false,r.a,i-"
        "1\",\"command_name\":\"import\"}]}"}},
      {"pass-through fails",
       {"workspace", "taint", "--id", "ws-1", "--address", "r.a"},
       {{"PUT", "/v1/workspaces/ws-1/commands", JsonReply(500, R"({"error":"busy"})")}},
       {},
       "",
       "FAILED\nFailed executing the action.\n\nerror:\tbusy\n\n",
       1,
       {"PUT /v1/workspaces/ws-1/commands {\"operation_name\":\"taint "
        "operation\",\"commands\":[{\"command\":\"taint\",\"command_params\":\"r.a\",\"command_"
        "name\":\"taint\"}]}"}},
      {"taint without its address",
       {"workspace", "taint", "--id", "ws-1"},
       {},
       {},
       kIncorrectUsage + "<help of taint>",
       "",
       0,
       {}},
      {"a blank workspace id",
       {"workspace", "taint", "--id", "  ", "--address", "r.a"},
       {},
       {},
       kIncorrectUsage + "<help of taint>",
       "",
       0,
       {}},
      {"an empty option list",
       {"workspace", "taint", "--id", "ws-1", "--address", "r.a", "--options", ""},
       {},
       {},
       kIncorrectUsage + "<help of taint>",
       "",
       0,
       {}},
      {"no JSON option on the pass-through",
       {"workspace", "taint", "--id", "ws-1", "--address", "r.a", "--json"},
       {},
       {},
       "Incorrect usage. Check the command syntax and retry your request.\nNAME:\n   voreradadozo "
       "orbitra workspace - Create and manage workspaces. workspaces let you define the source "
       "control repository that contains your Terraform configuration and pass workspace-specific "
       "variables.\n\nUSAGE:\n   voreradadozo orbitra workspace command [arguments...] "
       "[options...]\n\nCOMMANDS:\n   new\t Create an workspace in Torvane Cloud Orbitra to work "
       "with your Terraform configuration in source control.\n   update\t Update the details of an "
       "existing workspace.\n   list\t List all existing workspaces in this account.\n   get\t Get "
       "information about an workspace.\n   action\t List all or a particular action performed on "
       "Workspace\n   delete\t Delete a workspace from the Torvane Cloud Orbitra service. If you "
       "delete your workspace before destroying your resources, you will have orphaned resources "
       "that you will need to manage from their individual service dashboards.\n   upload\t Upload "
       "a tar file to a workspace from the Torvane Cloud Orbitra service.\n   commands\t Run one "
       "or more terraform commands\n   taint\t Marks a Terraform-managed resource as tainted, "
       "forcing it to be destroyed and recreated on the next apply\n   untaint\t Unmarks a "
       "Terraform-managed resource as tainted, restoring it as the primary instance in the state\n "
       "  state\t Advanced state management\n   output\t Extract the value of an output variable "
       "from the state file\n   import\t Import existing resources into Terraform\n   \n",
       "",
       0,
       {}},
  };
  // Rows with an empty request list also script no reply: wrong usage, a declined delete and
  // `--limit 0` must all finish without contacting the service. A negative offset is different.
  // There the request is sent, but without an offset, and the hint counts from the start: one row
  // of three gives `[1-1] of [3]` and `--offset=1`.
  RunRows(rows);
}

// A service holding `total` workspaces ws-0, ws-1, ... that answers pages of at most the asked
// limit from the asked offset; `honour_offset` false answers every page from the start.
Responder PagedWorkspaces(int total, bool honour_offset = true) {
  // Both values are captured by copy, because the responder is called long after this function has
  // returned.
  return [total, honour_offset](const RecordedRequest& request) {
    // The values used when the query does not name them. The first request of a listing carries
    // `limit=200` and no offset, so it is answered from workspace 0.
    int offset = 0;
    int limit = 200;
    // Ties each query key to the variable it fills, so one loop body parses both. The order of the
    // keys in the query does not matter.
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, int*>>{{"offset=", &offset}, {"limit=", &limit}}) {
      const std::size_t at = request.query.find(key);
      // `std::stoi` stops at the first character that is not a digit, so the rest of the query may
      // follow the number: for `limit=200&offset=400` the text after `limit=` is `200&offset=400`
      // and gives 200. A key with no number after it would throw.
      if (at != std::string::npos) *value = std::stoi(request.query.substr(at + key.size()));
    }
    // Done after parsing, so the offset asked for is overridden in both the rows and the reply's
    // head. The service then repeats its first page and says that it starts at 0.
    if (!honour_offset) offset = 0;
    std::string items;
    // Both bounds are needed. With 450 workspaces, offset 400 and limit 200, `total` ends the page
    // after ws-400 to ws-449, which is 50 rows. An offset at or past the total gives no rows at
    // all.
    for (int i = offset; i < total && i < offset + limit; ++i) {
      // `items` is empty only before the first row, so a comma goes between rows and never at
      // either end.
      if (!items.empty()) items += ",";
      items += R"({"id":"ws-)" + std::to_string(i) + R"(","name":"n)" + std::to_string(i) + R"("})";
    }
    // `count` is the number of workspaces the service holds, not the rows on this page: the 50-row
    // page above still says 450. A page without rows is sent as an empty list, not as null.
    return JsonReply(200, R"({"offset":)" + std::to_string(offset) + R"(,"limit":)" +
                              std::to_string(limit) + R"(,"count":)" + std::to_string(total) +
                              R"(,"workspaces":[)" + items + "]}");
  };
}

// Runs `workspace list` with no limit against services of different sizes and checks the exact
// sequence of requests, the single connection, the number of rows printed and the end of the
// output.
TEST_F(WorkspaceCommandsTest, ListWithoutALimitFetchesEveryPage) {
  struct Paging {
    const char* name;
    std::vector<std::string> extra_args;
    int total;
    bool honour_offset;
    // The expected requests in the order they are sent, so a page that is skipped, repeated or
    // fetched out of turn fails the case.
    std::vector<std::string> wire;
    // How many workspaces the table should print, which differs from `total` when the listing
    // starts at an offset or the service repeats itself.
    int rows;
  };
  // The first request of a listing from the start. An offset of 0 is left out of the query instead
  // of being sent as `offset=0`.
  const std::string page = "GET /v1/workspaces?limit=200";
  // A page shorter than 200 rows ends the listing: 450 workspaces take offsets 0, 200 and 400, and
  // the 50 rows of the third page stop it. The reply's `count` does not: with exactly 200
  // workspaces the first page is full, so a second request goes out at offset 200 and brings
  // nothing. From offset 100 the pages hold 200 and 150 rows, 350 in all. A service stuck on its
  // first page is left after the second request, with 200 rows printed out of 1000.
  const std::vector<Paging> cases = {
      {"three pages", {}, 450, true, {page, page + "&offset=200", page + "&offset=400"}, 450},
      {"a full last page asks once more", {}, 200, true, {page, page + "&offset=200"}, 200},
      {"from an offset",
       {"--offset", "100"},
       450,
       true,
       {page + "&offset=100", page + "&offset=300"},
       350},
      {"a page that brings nothing new ends the loop",
       {},
       1000,
       false,
       {page, page + "&offset=200"},
       200},
      {"no workspaces", {}, 0, true, {page}, 0},
  };
  for (const Paging& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's service is shared by the cases, so without this the requests and connections
    // checked below would include those of earlier cases.
    service_.ClearRequests();
    service_.Route("GET", "/v1/workspaces", PagedWorkspaces(c.total, c.honour_offset));
    std::vector<std::string> args = {"workspace", "list"};
    args.insert(args.end(), c.extra_args.begin(), c.extra_args.end());
    const RunResult r = Run(args);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Wire(), c.wire);
    // The pages go over one connection.
    std::set<int> connections;
    // The client's port identifies its connection: requests sent over one kept-alive connection
    // share the port, while a new connection would normally come from another. The set therefore
    // holds one entry however many pages were fetched.
    for (const RecordedRequest& request : service_.Requests()) {
      connections.insert(request.remote_port);
    }
    EXPECT_EQ(connections.size(), 1u);
    int rows = 0;
    // Counts rows by the `ws-` that starts each id. This works because the names are `n0`, `n1`
    // and so on, and neither the heading nor the closing lines contain that text. Searching again
    // from `at + 1` keeps the same match from being counted twice.
    for (std::size_t at = r.out.find("ws-"); at != std::string::npos;
         at = r.out.find("ws-", at + 1)) {
      ++rows;
    }
    EXPECT_EQ(rows, c.rows);
    // A service that keeps answering the first page still claims more: the hint says so.
    if (c.honour_offset) {
      // A listing that reached the end has no next page to offer, so it must close with OK and no
      // hint. This holds for the case starting at offset 100 too, although it prints 350 rows of a
      // count of 450.
      EXPECT_EQ(r.out.find("Listing"), std::string::npos);
      EXPECT_TRUE(r.out.ends_with("OK\n")) << r.out;
    }
  }
}

// A workspace with nested members (tags, a template with variables, a time), for listings whose
// JSON form is written page by page.
std::string RichWorkspace(int i) {
  // The number goes into the id, name, description, first tag, template id and variable value, so
  // a workspace that is lost, doubled or out of order changes the printed document in several
  // places.
  const std::string n = std::to_string(i);
  return R"({"id":"ws-)" + n + R"(","name":"n)" + n + R"(","description":"<desc> & \u2028 )" + n +
         R"(","tags":["a:)" + n + R"(","b"],"created_at":"2024-05-0)" + std::to_string(1 + i % 9) +
         R"(T10:20:30.5Z","workspace_status":{"frozen":)" + (i % 2 ? "true" : "false") +
         R"(},"template_data":[{"id":"t)" + n + R"(","variablestore":[{"name":"v","value":")" + n +
         R"("}]}]})";
}

// A reply of one page: its head and the workspaces [from, to) (`items` verbatim when given).
Reply ListPage(int offset, int limit, int count, int from, int to,
               std::optional<std::string> items = std::nullopt) {
  // Given text is used as it stands, which is how a case sends `null` in place of a list.
  // Otherwise the list is built here, and `from == to` gives `[]`.
  if (!items) {
    items = "[";
    for (int i = from; i < to; ++i) *items += (i > from ? "," : "") + RichWorkspace(i);
    *items += "]";
  }
  // The head is written as asked and is not checked against the rows. The tests need this:
  // `ListPage(400, 200, 450, 0, 450)` has the head of the third page but the rows of all three.
  return JsonReply(200, R"({"offset":)" + std::to_string(offset) + R"(,"limit":)" +
                            std::to_string(limit) + R"(,"count":)" + std::to_string(count) +
                            R"(,"workspaces":)" + *items + "}");
}

// Every page as JSON: the document is the one a single reply with the last page's head and every
// workspace gathered prints, byte for byte, for several pages, a page of nothing new, an empty
// last page and an empty first page; a failing later page prints nothing on stdout.
TEST_F(WorkspaceCommandsTest, EveryPageAsJSONPrintsTheDocumentOfOneReply) {
  // `pages` is what the service answers request by request, and `whole` is the single reply used
  // to produce the expected text. The program's own output for `whole` serves as the reference, so
  // no document of several hundred workspaces has to be spelled out here.
  struct Paging {
    const char* name;
    std::vector<Reply> pages;  // by request
    Reply whole;               // one reply holding what the pages gathered
  };
  // The head of `whole` has to be that of the last page, since that is the one the gathered
  // document prints: three pages end with offset 400, so `whole` says 400 while holding rows 0 to
  // 449. When the second page repeats the first, its rows must not be printed twice. An empty
  // first page is compared with a reply whose list is `null`, so a listing that gathered nothing
  // prints null although the service sent `[]`.
  const std::vector<Paging> cases = {
      {"three pages",
       {ListPage(0, 200, 450, 0, 200), ListPage(200, 200, 450, 200, 400),
        ListPage(400, 200, 450, 400, 450)},
       ListPage(400, 200, 450, 0, 450)},
      {"one page", {ListPage(0, 200, 3, 0, 3)}, ListPage(0, 200, 3, 0, 3)},
      {"a page of nothing new ends the listing",
       {ListPage(0, 200, 900, 0, 200), ListPage(0, 200, 900, 0, 200)},
       ListPage(0, 200, 900, 0, 200)},
      {"an empty last page",
       {ListPage(0, 200, 400, 0, 200), ListPage(200, 200, 400, 200, 400),
        ListPage(400, 200, 400, 0, 0)},
       ListPage(400, 200, 400, 0, 400)},
      {"an empty first page", {ListPage(0, 200, 0, 0, 0)}, ListPage(0, 200, 0, 0, 0, "null")},
      {"a null first page", {ListPage(7, 200, 5, 0, 0, "null")}, ListPage(7, 200, 5, 0, 0, "null")},
  };
  // Placed freely, and held to one core, where the pages' text is written on the reading thread.
  for (bool one_core : {false, true}) {
    // The cases run twice with the same expected text, so the document may not depend on how many
    // cores the program can use.
    SCOPED_TRACE(one_core ? "one core" : "placed freely");
    for (const Paging& c : cases) {
      SCOPED_TRACE(c.name);
      // The reference run comes first and outside the one-core hold, so in both rounds the
      // expected document is made by a freely placed process. The explicit limit keeps the run to
      // one request.
      service_.Route("GET", "/v1/workspaces", c.whole);
      const RunResult one = Run({"workspace", "list", "--json", "--limit", "200"});
      // The counter is shared with the responder, so it can still be read here after the responder
      // has been handed to the service, even if the service works on a copy of it.
      auto served = std::make_shared<std::size_t>(0);
      service_.Route("GET", "/v1/workspaces", [&c, served](const RecordedRequest&) {
        // Answers by request number, and any request beyond the script gets the last page again
        // instead of an index out of range. The counter still rises: with three pages a fourth
        // request reads index 2 and leaves 4 behind, which the check on the number of requests
        // then reports.
        return c.pages[std::min(c.pages.size() - 1, (*served)++)];
      });
      // An optional, so that the hold exists only in the one-core round and can be ended early. If
      // the assertion below leaves the test, the optional's destructor still restores the mask.
      std::optional<OneCore> held;
      if (one_core) {
        ASSERT_TRUE(held.emplace().held());
      }
      const RunResult all = Run({"workspace", "list", "--output", "json"});
      // Frees the thread as soon as the command has finished, so neither the checks nor the next
      // reference run are held to one core.
      held.reset();
      // Equality catches both mistakes: stopping before the last scripted page and asking again
      // after it.
      EXPECT_EQ(*served, c.pages.size());
      EXPECT_EQ(all.exit_code, 0);
      EXPECT_EQ(all.err, "");
      // An assertion rather than an expectation, because the next step cuts the reference at its
      // closing brace. On output without one, the search would find nothing and the cut would
      // leave a meaningless two-character prefix to compare with. Nested braces are indented, so
      // the first `}` alone at the start of a line is the end of the document.
      ASSERT_TRUE(one.out.starts_with("{\n")) << one.out;
      // The single reply's listing may end with the next-page hint; the document ends at "}\n".
      const std::string document = one.out.substr(0, one.out.find("\n}\n") + 3);
      // Compares only as many bytes as the document has, because the two runs need not agree on
      // the hint after it: one was given a limit and the other was not.
      EXPECT_EQ(all.out.substr(0, document.size()), document);
      // The start is capped because `substr` throws when it lies past the end. If the gathered
      // output is too short, the comparison above reports that and this line yields an empty
      // string.
      const std::string after = all.out.substr(std::min(document.size(), all.out.size()));
      EXPECT_TRUE(after.empty() || after.starts_with("Listing [")) << after;
    }

    // A later page that fails: the failure, and nothing of what the pages before brought.
    auto served = std::make_shared<int>(0);
    // The first page is full and claims 450 workspaces, so the client has to ask for a second one,
    // and that request fails.
    service_.Route("GET", "/v1/workspaces", [served](const RecordedRequest&) {
      return (*served)++ == 0 ? ListPage(0, 200, 450, 0, 200)
                              : JsonReply(500, R"({"message":"x"})");
    });
    // The failure is also checked in both rounds, because pages that are written out while others
    // are being read could reach standard output in one placement and not in the other.
    std::optional<OneCore> held;
    if (one_core) {
      ASSERT_TRUE(held.emplace().held());
    }
    const RunResult failed = Run({"workspace", "list", "--output", "json"});
    held.reset();
    // By the time the second request fails, 200 complete workspaces have arrived. Empty standard
    // output therefore means that nothing is printed until the last page is in, so a script never
    // gets half a JSON document.
    EXPECT_EQ(failed.out, "");
    // Only the start of the report is compared here. The rest of a failed listing's message is
    // fixed by the table of command rows.
    EXPECT_TRUE(failed.err.starts_with("FAILED\nCould not get the list of workspaces."))
        << failed.err;
    EXPECT_EQ(failed.exit_code, 1);
    // Two requests exactly: the failing page is neither asked for again nor skipped in favour of
    // the next one.
    EXPECT_EQ(*served, 2);
  }
}

// With an explicit limit and more workspaces left, the hint follows the JSON on standard output,
// so the output as a whole is not one JSON document. Whoever parses it has to stop at the closing
// brace.
TEST_F(WorkspaceCommandsTest, ListAsJSONIsFollowedByTheNextPageHint) {
  // The service sends only an id and a name for each workspace, so everything else in the expected
  // text is the value printed for an absent member.
  service_.Route("GET", "/v1/workspaces", PagedWorkspaces(12));
  const RunResult r = Run({"workspace", "list", "--json", "--limit", "2"});
  // The hint counts rows from 1 but offsets from 0: the two rows at offsets 0 and 1 are shown as
  // `[1-2] of [12]`, and the next page starts at offset 0 + 2 = 2.
  EXPECT_EQ(
      r.out,
      "{\n  \"offset\": 0,\n  \"limit\": 2,\n  \"count\": 12,\n  \"workspaces\": [\n    {\n      "
      "\"id\": \"ws-0\",\n      \"name\": \"n0\",\n      \"description\": \"\",\n      "
      "\"resource_group\": \"\",\n      \"tags\": null,\n      \"created_at\": "
      "\"0001-01-01T00:00:00Z\",\n      \"created_by\": \"\",\n      \"status\": \"\",\n      "
      "\"failure_reason\": \"\",\n      \"workspace_status\": {\n        \"frozen\": false,\n      "
      "  \"locked\": false\n      },\n      \"template_repo\": {\n        "
      "\"has_uploadedgitrepotar\": false\n      },\n      \"template_data\": null,\n      "
      "\"runtime_data\": null,\n      \"applied_shareddata_ids\": null,\n      \"updated_at\": "
      "\"0001-01-01T00:00:00Z\",\n      \"last_health_check_at\": \"0001-01-01T00:00:00Z\",\n      "
      "\"cart_id\": \"\"\n    },\n    {\n      \"id\": \"ws-1\",\n      \"name\": \"n1\",\n      "
      "\"description\": \"\",\n      \"resource_group\": \"\",\n      \"tags\": null,\n      "
      "\"created_at\": \"0001-01-01T00:00:00Z\",\n      \"created_by\": \"\",\n      \"status\": "
      "\"\",\n      \"failure_reason\": \"\",\n      \"workspace_status\": {\n        \"frozen\": "
      "false,\n        \"locked\": false\n      },\n      \"template_repo\": {\n        "
      "\"has_uploadedgitrepotar\": false\n      },\n      \"template_data\": null,\n      "
      "\"runtime_data\": null,\n      \"applied_shareddata_ids\": null,\n      \"updated_at\": "
      "\"0001-01-01T00:00:00Z\",\n      \"last_health_check_at\": \"0001-01-01T00:00:00Z\",\n      "
      "\"cart_id\": \"\"\n    }\n  ]\n}\nListing [1-2] of [12] (to view next: --offset=2)\n");
  EXPECT_EQ(r.exit_code, 0);
  // A given limit means a single request, even though ten workspaces remain. Fetching page after
  // page is only for listings without a limit.
  EXPECT_EQ(Wire(), std::vector<std::string>{"GET /v1/workspaces?limit=2"});
}

// A command that reads input files, with the one reply it may need. `{dir}` in the arguments and
// in the expected standard error stands for the test's file directory, whose real path is not
// known when the table is written.
struct FileCommand {
  const char* name;
  std::vector<std::string> args;
  std::string method;  // the one scripted route; empty for none
  std::string path;
  // Used only when `method` is set. Rows that must fail before any request leave it as `{}`.
  Reply reply;
  std::string out;
  std::string err;
  int exit_code;
  // The expected requests with their bodies. An empty list is a check of its own: a file that
  // cannot be used must be found out before anything is sent.
  std::vector<std::string> wire;
};

// The input files are written once and shared by the rows, which only read them. Among them are
// paths that must be refused by kind or size: reading `/dev/zero` would never end, and opening a
// pipe that has no writer would normally block, so a program that tried either would hang instead
// of reporting an error.
TEST_F(WorkspaceCommandsTest, CommandsThatReadFilesSendWhatTheFilesHold) {
  // One file that covers several rules for `new`. The type `Terraform_V0.12 ` is accepted despite
  // its capitals and trailing blank and is sent unchanged, and `unknown_key` is dropped. The first
  // template's `old` state is replaced by the `--state` file, or removed when none is given, while
  // the second template keeps `kept`.
  WriteFile(files_.Join("ws.json"),
            R"({"name":"alpha","type":["Terraform_V0.12 "],"resource_group":"default",)"
            R"("unknown_key":1,"template_data":[{"folder":".","type":"terraform_v0.12",)"
            R"("init_state_file":"old"},{"folder":"b","type":"terraform_v0.13.2",)"
            R"("init_state_file":"kept"}]})");
  // Its text is sent as a JSON string, not as a nested object, so its quotes appear escaped in the
  // expected request.
  WriteFile(files_.Join("state.tfstate"), R"({"version":4})");
  // The same type as in `update.json`. `new` refuses it before sending anything, while `update`
  // passes it on, so the pair shows that only `new` checks types.
  WriteFile(files_.Join("old.json"), R"({"name":"alpha","type":["terraform_v0.14"]})");
  // Has no workspace type at all, so the refusal can only come from the type inside the template.
  WriteFile(files_.Join("old-template.json"),
            R"({"name":"alpha","template_data":[{"folder":".","type":"terraform_v0.10"}]})");
  // Ends right after the colon, which gives the parser's `unexpected end of input` rather than a
  // complaint about a member.
  WriteFile(files_.Join("bad.json"), R"({"name":)");
  // Also shows that `update` sends only the members the file has. `new` instead fills in
  // `location`, `workspace_status` and `applied_shareddata_ids` when they are absent.
  WriteFile(files_.Join("update.json"), R"({"name":"beta","type":["terraform_v0.14"]})");
  // The unknown member `extra` is dropped and `command_onError` is kept. The commands go out
  // without a `command_name`, which the single pass-through commands do add.
  WriteFile(files_.Join("commands.json"),
            R"({"operation_name":"two","extra":true,"commands":[{"command":"state list"},)"
            R"({"command":"output","command_params":"-json","command_onError":"continue"}]})");
  // The bytes are expected unchanged as the one part of a multipart form, under the file's base
  // name and without its directory.
  WriteFile(files_.Join("a.tar"), "tar bytes");
  // Written for the sake of its parent: `folder` is the path that rows pass where a file is
  // expected.
  WriteFile(files_.Join("folder/x"), "");
  // Input files that are never read whole: a device, a pipe, and one above 256 MiB (sparse).
  ::mkfifo(files_.Join("pipe.tar").c_str(), 0600);
  ::symlink("/dev/zero", files_.Join("zero.json").c_str());
  {
    const int fd = ::open(files_.Join("huge.tfstate").c_str(), O_CREAT | O_WRONLY, 0600);
    // Extends the empty file to 268435457 bytes, one more than 256 MiB, so the row tests the limit
    // at its edge. Nothing is written, so on a file system with sparse files it takes up next to
    // no space.
    EXPECT_EQ(::ftruncate(fd, (off_t{256} << 20) + 1), 0);
    ::close(fd);
  }
  // A single string where the record wants a list of strings. It is valid JSON, so this reaches
  // the check on member kinds, which `bad.json` never does.
  WriteFile(files_.Join("wrong-kind.json"), R"({"name":"alpha","type":"terraform_v0.12"})");
  // The first variable is sound and the second has a number for its name, so the message must
  // point to `template_data[0].variablestore[1].name`, with both positions counted from 0.
  WriteFile(files_.Join("nested.json"),
            R"({"name":"alpha","template_data":[{"folder":".","type":"terraform_v0.12",)"
            R"("variablestore":[{"name":"a","value":"1"},{"name":7}]}]})");

  // A missing `--file` option is wrong usage, reported on standard output with exit code 0, but a
  // file that is named and cannot be used is a failure, reported on standard error with exit code
  // 1. An unusable file for `upload` is reported under the upload's own message, whereas `new` and
  // `commands` say that the file could not be read. The row for `commands` puts blanks around its
  // path to show that they are trimmed.
  const std::vector<FileCommand> commands = {
      {"new with a state file",
       {"workspace", "new", "--file", "{dir}/ws.json", "--state", "{dir}/state.tfstate"},
       "POST",
       "/v1/workspaces",
       JsonReply(201, kWorkspace),
       "                   \nCreation Time   Mon Jan 1 00:00:00   \nDescription     first "
       "workspace   \nFrozen          false   \nID              ws-1   \nName            alpha   "
       "\nStatus          ACTIVE   \n                   \nOK\n",
       "",
       0,
       {"POST /v1/workspaces {\"name\":\"alpha\",\"type\":[\"Terraform_V0.12 "
        "\"],\"resource_group\":\"default\",\"location\":null,\"template_data\":[{\"folder\":\".\","
        "\"type\":\"terraform_v0.12\",\"init_state_file\":\"{\\\"version\\\":4}\"},{\"folder\":"
        "\"b\",\"type\":\"terraform_v0.13.2\",\"init_state_file\":\"kept\"}],\"workspace_status\":{"
        "\"frozen\":false},\"applied_shareddata_ids\":null}"}},
      {"new without a state file drops the first template's state",
       {"workspace", "new", "--file", "{dir}/ws.json", "--json"},
       "POST",
       "/v1/workspaces",
       JsonReply(201, kWorkspace),
       "{\n  \"id\": \"ws-1\",\n  \"name\": \"alpha\",\n  \"description\": \"first workspace\",\n  "
       "\"resource_group\": \"\",\n  \"tags\": null,\n  \"created_at\": "
       "\"0001-01-01T00:00:00Z\",\n  \"created_by\": \"\",\n  \"status\": \"ACTIVE\",\n  "
       "\"failure_reason\": \"\",\n  \"workspace_status\": {\n    \"frozen\": false,\n    "
       "\"locked\": false\n  },\n  \"template_repo\": {\n    \"has_uploadedgitrepotar\": false\n  "
       "},\n  \"template_data\": null,\n  \"runtime_data\": null,\n  \"applied_shareddata_ids\": "
       "null,\n  \"updated_at\": \"0001-01-01T00:00:00Z\",\n  \"last_health_check_at\": "
       "\"0001-01-01T00:00:00Z\",\n  \"cart_id\": \"\"\n}\n",
       "",
       0,
       {"POST /v1/workspaces {\"name\":\"alpha\",\"type\":[\"Terraform_V0.12 "
        "\"],\"resource_group\":\"default\",\"location\":null,\"template_data\":[{\"folder\":\".\","
        "\"type\":\"terraform_v0.12\"},{\"folder\":\"b\",\"type\":\"terraform_v0.13.2\",\"init_"
        "state_file\":\"kept\"}],\"workspace_status\":{\"frozen\":false},\"applied_shareddata_"
        "ids\":null}"}},
      {"new with an unsupported workspace type",
       {"workspace", "new", "-f", "{dir}/old.json"},
       "",
       "",
       {},
       "",
       "FAILED\nInvalid payload type mentioned. Valid types are 'terraform_v0.11.*', "
       "'terraform_v0.12.*', 'terraform_v0.13.*'.\n\n",
       1,
       {}},
      {"new with an unsupported template type",
       {"workspace", "new", "-f", "{dir}/old-template.json"},
       "",
       "",
       {},
       "",
       "FAILED\nInvalid payload type mentioned. Valid types are 'terraform_v0.11.*', "
       "'terraform_v0.12.*', 'terraform_v0.13.*'.\n\n",
       1,
       {}},
      {"new with a state file that cannot be read",
       {"workspace", "new", "--file", "{dir}/ws.json", "--state", "{dir}/folder"},
       "",
       "",
       {},
       "",
       "FAILED\nCould not read the file\n\nNot a file. Retry your request with a valid file.\n",
       1,
       {}},
      {"new with a state file that is missing",
       {"workspace", "new", "--file", "{dir}/ws.json", "--state", "{dir}/none"},
       "",
       "",
       {},
       "",
       "FAILED\nCould not read the file\n\nNo such file or directory: {dir}/none\n",
       1,
       {}},
      {"new with a file that is not JSON",
       {"workspace", "new", "--file", "{dir}/bad.json"},
       "",
       "",
       {},
       "",
       "FAILED\nCould not read the JSON. Check that the information you entered is complete and "
       "formatted correctly in JSON\n\nunexpected end of input\n",
       1,
       {}},
      {"new without its file",
       {"workspace", "new", "--state", "{dir}/state.tfstate"},
       "",
       "",
       {},
       kIncorrectUsage + "<help of new>",
       "",
       0,
       {}},
      {"new fails",
       {"workspace", "new", "--file", "{dir}/ws.json"},
       "POST",
       "/v1/workspaces",
       JsonReply(400, R"({"error":"bad"})"),
       "",
       "FAILED\nCould not create the workspace. Please verify that your request is correct. If the "
       "problem persists, contact Torvane Cloud support.\n\nerror:\tbad\n\n",
       1,
       {"POST /v1/workspaces {\"name\":\"alpha\",\"type\":[\"Terraform_V0.12 "
        "\"],\"resource_group\":\"default\",\"location\":null,\"template_data\":[{\"folder\":\".\","
        "\"type\":\"terraform_v0.12\"},{\"folder\":\"b\",\"type\":\"terraform_v0.13.2\",\"init_"
        "state_file\":\"kept\"}],\"workspace_status\":{\"frozen\":false},\"applied_shareddata_"
        "ids\":null}"}},
      {"update sends its types unchecked",
       {"workspace", "update", "--id", "ws-1", "--file", "{dir}/update.json", "-g", "gh-secret"},
       "PUT",
       "/v1/workspaces/ws-1",
       JsonReply(200, kWorkspace),
       "                   \nCreation Time   Mon Jan 1 00:00:00   \nDescription     first "
       "workspace   \nFrozen          false   \nID              ws-1   \nName            alpha   "
       "\nStatus          ACTIVE   \n                   \nOK\n",
       "",
       0,
       {"PUT /v1/workspaces/ws-1 [X-Github-Token: gh-secret] "
        "{\"name\":\"beta\",\"type\":[\"terraform_v0.14\"]}"}},
      {"update fails",
       {"workspace", "update", "--id", "ws-1", "--file", "{dir}/update.json"},
       "PUT",
       "/v1/workspaces/ws-1",
       JsonReply(500, R"({"error":"down"})"),
       "",
       "FAILED\nCould not update the workspace. Please verify that your request is correct. If the "
       "problem persists, contact Torvane Cloud support.\n\nerror:\tdown\n\n",
       1,
       {"PUT /v1/workspaces/ws-1 {\"name\":\"beta\",\"type\":[\"terraform_v0.14\"]}"}},
      {"a file of Terraform commands",
       {"workspace", "commands", "--id", "ws-1", "--file", " {dir}/commands.json "},
       "PUT",
       "/v1/workspaces/ws-1/commands",
       JsonReply(202, R"({"activityid":"act-8"})"),
       "Job request submitted and here is the activity ID. Please check activity logs\n            "
       "     \nActivity ID   act-8   \n                 \nOK\n",
       "",
       0,
       {"PUT /v1/workspaces/ws-1/commands "
        "{\"operation_name\":\"two\",\"commands\":[{\"command\":\"state "
        "list\"},{\"command\":\"output\",\"command_params\":\"-json\",\"command_onError\":"
        "\"continue\"}]}"}},
      {"a file of Terraform commands that is a folder",
       {"workspace", "commands", "--id", "ws-1", "--file", "{dir}/folder"},
       "",
       "",
       {},
       "",
       "FAILED\nCould not read the file\n\nNot a file. Retry your request with a valid file.\n",
       1,
       {}},
      {"upload",
       {"workspace", "upload", "--id", "ws-1", "--template", "t-1", "--file", "{dir}/a.tar"},
       "PUT",
       "/v1/workspaces/ws-1/template_data/t-1/template_repo_upload",
       JsonReply(200, R"({"id":"t-1","file_value":"a.tar","has_received_file":true})"),
       "                   \nID              t-1   \nFile Name       a.tar   \nUpload Status   "
       "true   \n                   \nOK\n",
       "",
       0,
       {"PUT /v1/workspaces/ws-1/template_data/t-1/template_repo_upload "
        "--BOUNDARY\r\nContent-Disposition: form-data; name=\"file\"; "
        "filename=\"a.tar\"\r\nContent-Type: application/octet-stream\r\n\r\ntar "
        "bytes\r\n--BOUNDARY--\r\n"}},
      {"new with a file that is a device",
       {"workspace", "new", "--file", "{dir}/zero.json"},
       "",
       "",
       {},
       "",
       "FAILED\nCould not read the file\n\ncannot read {dir}/zero.json: not a regular file\n",
       1,
       {}},
      {"new with a state file above 256 MiB",
       {"workspace", "new", "--file", "{dir}/ws.json", "--state", "{dir}/huge.tfstate"},
       "",
       "",
       {},
       "",
       "FAILED\nCould not read the file\n\ncannot read {dir}/huge.tfstate: larger than 256 MiB\n",
       1,
       {}},
      {"new with a member of the wrong kind",
       {"workspace", "new", "--file", "{dir}/wrong-kind.json"},
       "",
       "",
       {},
       "",
       "FAILED\nCould not read the JSON. Check that the information you entered is complete and "
       "formatted correctly in JSON\n\ncannot read a string into WorkspaceCreateRequest.type, a "
       "list of strings\n",
       1,
       {}},
      {"new with a wrong member inside a nested list",
       {"workspace", "new", "--file", "{dir}/nested.json"},
       "",
       "",
       {},
       "",
       "FAILED\nCould not read the JSON. Check that the information you entered is complete and "
       "formatted correctly in JSON\n\ncannot read a number into WorkspaceVariableRequest.name "
       "(WorkspaceCreateRequest.template_data[0].variablestore[1].name), a string\n",
       1,
       {}},
      {"upload of a pipe",
       {"workspace", "upload", "--id", "ws-1", "--template", "t-1", "--file", "{dir}/pipe.tar"},
       "",
       "",
       {},
       "",
       "FAILED\nCould not upload the tar file to the workspace. Please verify that your request is "
       "correct. If the problem persists, contact Torvane Cloud support.\n\ncannot read "
       "{dir}/pipe.tar: not a regular file\n",
       1,
       {}},
      {"upload of a missing file",
       {"workspace", "upload", "--id", "ws-1", "--template", "t-1", "--file", "{dir}/none.tar"},
       "",
       "",
       {},
       "",
       "FAILED\nCould not upload the tar file to the workspace. Please verify that your request is "
       "correct. If the problem persists, contact Torvane Cloud support.\n\ncannot read "
       "{dir}/none.tar: No such file or directory\n",
       1,
       {}},
  };
  for (const FileCommand& command : commands) {
    SCOPED_TRACE(command.name);
    service_.ClearRequests();
    // Rows without a method register nothing. They are expected to stop at their input file or
    // their options, and the empty request list confirms it.
    if (!command.method.empty()) service_.Route(command.method, command.path, command.reply);
    const RunResult r = Run(command.args);
    std::string err = r.err;
    // Puts `{dir}` back in place of the directory's real path, which the messages quote, so they
    // can be compared with fixed text. Searching from the start after each replacement is enough,
    // because the inserted text does not contain the path and every pass removes one occurrence.
    for (std::size_t at = err.find(files_.path()); at != std::string::npos;
         at = err.find(files_.path())) {
      err.replace(at, files_.path().size(), "{dir}");
    }
    // Standard output goes through the fixture's helper rather than a plain comparison, because
    // the expected text may hold a marker such as `<help of new>`.
    ExpectOutput(r.out, command.out);
    EXPECT_EQ(err, command.err);
    EXPECT_EQ(r.exit_code, command.exit_code);
    std::vector<std::string> wire = Wire();
    // Compared for failing rows too: when `new` is answered with 400 the body must still have been
    // sent once and in full.
    EXPECT_EQ(wire, command.wire);
  }
}

// A reply that does not fit its record names the record, the member and the kinds, for one
// record, for a list page and inside nested lists.
TEST_F(WorkspaceCommandsTest, RepliesThatDoNotDecodeNameTheMemberAndTheKinds) {
  // A command, the body it is answered with at `path`, and the whole expected standard error.
  // These replies are valid JSON that does not fit the record.
  struct Case {
    std::vector<std::string> args;
    std::string path;
    std::string body;
    std::string err;
  };
  // The same headline as when the service itself refuses a `get`. Only the line after the blank
  // one tells that the reply could not be decoded.
  const std::string kGetFailed =
      "FAILED\nCould not get the workspace information. Please verify that your request is "
      "correct. If the problem persists, contact Torvane Cloud support.\n\n";
  const std::string kListFailed =
      "FAILED\nCould not get the list of workspaces. Please verify that your request is correct. "
      "If the problem persists, contact Torvane Cloud support.\n\n";
  // A member of the outermost record is named by record and member alone, as in
  // `WorkspaceResponse.name`. One further in is named by its own record, with the path from the
  // outermost record in brackets: `workspaces[1]` is the second workspace. Kinds are not
  // converted, so `"5"` is refused as a count. A number of the right kind but out of range is
  // quoted, and 100000 digits come out as 64 followed by `...`.
  const Case cases[] = {
      {{"workspace", "get", "--id", "ws-1"},
       "/v1/workspaces/ws-1",
       R"({"id":"ws-1","name":5})",
       kGetFailed + "cannot read a number into WorkspaceResponse.name, a string\n"},
      {{"workspace", "list"},
       "/v1/workspaces",
       R"({"count":"5","workspaces":[]})",
       kListFailed + "cannot read a string into WorkspaceResponseList.count, an integer\n"},
      // A value the reply sent is quoted up to 64 bytes: one line, however long the value.
      {{"workspace", "list"},
       "/v1/workspaces",
       R"({"count":)" + std::string(100000, '1') + R"(,"workspaces":[]})",
       kListFailed + "cannot read the number " + std::string(64, '1') +
           "... into WorkspaceResponseList.count, an integer from -9223372036854775808 to "
           "9223372036854775807\n"},
      {{"workspace", "list"},
       "/v1/workspaces",
       R"({"count":1,"workspaces":[{"id":"a"},{"id":"b","workspace_status":{"frozen":"no"}}]})",
       kListFailed + "cannot read a string into WorkspaceStatusResponse.frozen "
                     "(WorkspaceResponseList.workspaces[1].workspace_status.frozen), a boolean\n"},
      {{"workspace", "get", "--id", "ws-1"},
       "/v1/workspaces/ws-1",
       R"({"id":"ws-1","template_data":[{"id":"t","variablestore":[{"name":"a"},{"name":1.5}]}]})",
       kGetFailed + "cannot read a number into WorkspaceVariableResponse.name "
                    "(WorkspaceResponse.template_data[0].variablestore[1].name), a string\n"},
  };
  for (const Case& c : cases) {
    // The trace shows only the first 80 characters, since one of the bodies is longer than 100000.
    SCOPED_TRACE(c.body.substr(0, 80));
    // The status is 200 throughout, so the failure can only come from reading the body and not
    // from the handling of error replies.
    service_.Route("GET", c.path, JsonReply(200, c.body));
    const RunResult r = Run(c.args);
    // Also holds for the list whose first workspace is sound and whose second is not: no table is
    // begun with the rows that could be read.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    // A reply that cannot be read ends the run with 1, as an error status from the service does,
    // so a script need not tell the two apart.
    EXPECT_EQ(r.exit_code, 1);
  }
}

}  // namespace
}  // namespace support
