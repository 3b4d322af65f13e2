// The inventory commands run as the host runs the plug-in against a local fake service: the
// prompts for missing values, what is printed, the exit code and the requests on the wire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/command_rows.h"

namespace support {
namespace {

// Drives the create, update, get, list and delete subcommands through tables of rows and compares
// the outcome with fixed texts. A test first writes the files its options name, then describes the
// fake service's replies, and then hands its rows to RunRows; the help test calls Run itself. The
// constants below tie the rows together: one inventory as the service sends it, and the table and
// JSON expected from it. Since that one reply serves create, update and get alike, a change in how
// an inventory is printed belongs in those constants and not in the single rows.
class InventoryCommandsTest : public CommandRowsTest {};

// The reply differs from the commands on purpose: its id is iv-1 while the rows ask for X, so a
// table that shows iv-1 was printed from the reply and not from the options. It has no dates and
// carries a key named unknown, which is absent from both expected outputs. The \n inside the raw
// string is a JSON escape of two characters, and it becomes a line break only when the reply is
// parsed.
const char kInventory[] =
    R"({"id":"iv-1","name":"web","description":"web hosts","location":"us","resource_group":"R",)"
    R"("inventories_ini":"[web]\nh1\nh2\n","resource_queries":["q1","q2"],"unknown":1})";
// The collection's path. Rows for a single inventory append the id, as in kRoute + "/X", and this
// works with a plain literal because kRoute is a std::string.
const std::string kRoute = "/v2/inventories";

// The INI text's lines stand on rows of their own.
const std::string kInventoryTable =
    "                     \nID                iv-1   \nName              web   \nDescription       "
    "web hosts   \nResource Group    R   \nInventories INI   [web]   \n                  h1   \n   "
    "               h2   \n                     \nResource Query    q1, q2   \n                  "
    "   \n";
// The members stand in an order of their own, with name before id, although the reply begins with
// id. Both dates appear as year 1 because the reply has none: a missing time is printed as the
// zero time and is not left out. No OK line follows this text, unlike the table.
const std::string kInventoryJSON =
    "{\n  \"name\": \"web\",\n  \"id\": \"iv-1\",\n  \"description\": \"web hosts\",\n  "
    "\"location\": \"us\",\n  \"resource_group\": \"R\",\n  \"created_at\": "
    "\"0001-01-01T00:00:00Z\",\n  \"updated_at\": \"0001-01-01T00:00:00Z\",\n  "
    "\"inventories_ini\": \"[web]\\nh1\\nh2\\n\",\n  \"resource_queries\": [\n    \"q1\",\n    "
    "\"q2\"\n  ]\n}\n";
// Expected after kIncorrectUsage when no subcommand runs: for the group alone, for an unknown
// word, and for create with an option it does not have. All three rows end with exit code 0 and an
// empty error text.
const std::string kSubcommands =
    "NAME:\n   voreradadozo orbitra inventory - Create and manage Orbitra Inventories. Inventory "
    "let you define host group that can contain INI or Resource Query id's\n\nUSAGE:\n   "
    "voreradadozo orbitra inventory command [arguments...] [options...]\n\nCOMMANDS:\n   "
    "create\t Create an Inventory in Torvane Cloud Orbitra to pass to Orbitra action for target "
    "host groups\n   update\t Update an Inventory in Torvane Cloud Orbitra with all new detail\n   "
    "get\t Get information about an inventory\n   list\t List all existing inventories in "
    "targeted account\n   delete\t Delete an inventory from the Torvane Cloud Orbitra service\n   "
    "\n";
// Create and update share this text word for word. The rows that use it expect no prompt and no
// request, so the check on the two sources has to come before both.
const std::string kBothSources =
    "FAILED\nPassing inventories-ini and resource-query together cause failure. Please pass any "
    "one of these options\n\nCannot set inventories-ini and resource-query flags together\n";
// What def.json, written in the test below, looks like on the wire. The file's extra key x is
// missing here, so the definition is parsed and written anew and the file's bytes are not
// forwarded. Change the file and this constant together.
const std::string kDefinition = R"({"name":"from-file","resource_queries":["q9"]})";

// The rows fix the order of the steps. Create refuses two sources before it asks anything, unless
// --file is given, which makes the other options irrelevant: the row with none.ini succeeds
// although no such file is written. A blank name stops create at once, with no question about the
// location. Update settles the id first: without one it fails on the id even though none.json does
// not exist either.
TEST_F(InventoryCommandsTest, CreateAndUpdateBuildTheDefinition) {
  // The text has to arrive complete, with its last line break, as "[web]\nh1\n" in the request. It
  // lacks the h2 of the service's reply, so the printed table cannot be mistaken for an echo of
  // this file.
  WriteFile(files_.Join("h.ini"), "[web]\nh1\n");
  WriteFile(files_.Join("def.json"), R"({"name":"from-file","resource_queries":["q9"],"x":1})");
  // A lone opening brace makes the parser run out of text, which gives the message "unexpected end
  // of input". Other broken JSON could be reported in other words.
  WriteFile(files_.Join("bad.json"), "{");
  // Rows that must fail before sending get this route as well. An unwanted POST would therefore be
  // answered normally, and it is the empty request list at the end of the row that rules it out.
  const std::vector<ScriptedRoute> created = {{"POST", kRoute, JsonReply(201, kInventory)}};
  // The path is bound to the id X, so the id has to reach it from --id or from the answer to the
  // prompt.
  const std::vector<ScriptedRoute> updated = {{"PUT", kRoute + "/X", JsonReply(200, kInventory)}};
  // A row holds its title, the arguments, the routes, the typed input, the printed text, the error
  // text, the exit code and the requests. Input {} is used where no question is expected, while ""
  // is input that ends at the first question. An option given empty differs from an empty answer:
  // --name "" passes the check for a name and sends {}, but blanks typed at the prompt count as a
  // missing name. The values "a,b" and "c" for --resource-query stay two entries and do not become
  // three.
  const std::vector<CommandRow> rows = {
      {"an INI file and resource queries together, before any question",
       {"iv", "create", "--inventories-ini", "{dir}/h.ini", "--resource-query", "q1"},
       created,
       {},
       "",
       kBothSources,
       1,
       {}},
      {"a file makes both sources and the name needless",
       {"iv", "create", "--inventories-ini", "{dir}/none.ini", "--resource-query", "q1", "--file",
        "{dir}/def.json"},
       created,
       {},
       kInventoryTable + "OK\n",
       "",
       0,
       {"POST /v2/inventories " + kDefinition}},
      {"no name with --no-prompt",
       {"iv", "create", "--no-prompt", "--location", "us"},
       created,
       {},
       kIncorrectUsage + "<help of create>",
       "FAILED\nMissing required field(name) or pass complete payload in file\n\n",
       1,
       {}},
      {"the name alone with --no-prompt asks nothing",
       {"iv", "create", "--name", "web", "--no-prompt"},
       created,
       {},
       kInventoryTable + "OK\n",
       "",
       0,
       {R"(POST /v2/inventories {"name":"web"})"}},
      {"--no-prompt counts by its presence",
       {"iv", "create", "--name", "web", "--no-prompt=false"},
       created,
       {},
       kInventoryTable + "OK\n",
       "",
       0,
       {R"(POST /v2/inventories {"name":"web"})"}},
      {"location and resource group are asked for, and empty answers leave them out",
       {"iv", "create", "--name", "web"},
       created,
       "\n\n",
       "Enter location> \nEnter resource-group> \n" + kInventoryTable + "OK\n",
       "",
       0,
       {R"(POST /v2/inventories {"name":"web"})"}},
      {"every value asked for",
       {"iv", "create", "--description", "d"},
       created,
       "web\nus\nR\n",
       "Enter name> web\nEnter location> us\nEnter resource-group> R\n" + kInventoryTable + "OK\n",
       "",
       0,
       {R"(POST /v2/inventories {"name":"web","description":"d","location":"us",)"
        R"("resource_group":"R"})"}},
      {"an answer of blanks for the name",
       {"iv", "create"},
       created,
       "  \n",
       "Enter name> \n" + kIncorrectUsage + "<help of create>",
       "FAILED\nMissing required field(name) or pass complete payload in file\n\n",
       1,
       {}},
      {"input that ends at the first question",
       {"iv", "create"},
       created,
       "",
       "Enter name> \n",
       kEOF,
       1,
       {}},
      {"the INI file's whole text",
       {"iv", "create", "--name", "web", "--inventories-ini", "{dir}/h.ini", "--no-prompt"},
       created,
       {},
       kInventoryTable + "OK\n",
       "",
       0,
       {R"(POST /v2/inventories {"name":"web","inventories_ini":"[web]\nh1\n"})"}},
      {"resource queries in the order given, never split",
       {"iv", "create", "--name", "web", "--resource-query", "a,b", "--resource-query", "c",
        "--no-prompt"},
       created,
       {},
       kInventoryTable + "OK\n",
       "",
       0,
       {R"(POST /v2/inventories {"name":"web","resource_queries":["a,b","c"]})"}},
      {"an empty name given is sent as nothing",
       {"iv", "create", "--name", "", "--no-prompt"},
       created,
       {},
       kInventoryTable + "OK\n",
       "",
       0,
       {"POST /v2/inventories {}"}},
      {"a missing INI file",
       {"iv", "create", "--name", "web", "--inventories-ini", "{dir}/m", "--no-prompt"},
       created,
       {},
       "",
       "FAILED\nCould not read the file\n\nNo such file or directory: {dir}/m\n",
       1,
       {}},
      {"a request file that is no JSON",
       {"iv", "create", "--file", "{dir}/bad.json"},
       created,
       {},
       "",
       "FAILED\nCould not read the JSON. Check that the information you entered is complete and "
       "formatted correctly in JSON\n\nunexpected end of input\n",
       1,
       {}},
      {"create fails",
       {"iv", "create", "--name", "web", "--no-prompt"},
       {{"POST", kRoute, JsonReply(400, R"({"error":"bad"})")}},
       {},
       "",
       "FAILED\nCould not create the inventory. Please verify that your request is correct. If the "
       "problem persists, contact Torvane Cloud support\n\nerror:\tbad\n\n",
       1,
       {R"(POST /v2/inventories {"name":"web"})"}},
      {"create as JSON",
       {"iv", "create", "--name", "web", "--no-prompt", "--output", "json"},
       created,
       {},
       kInventoryJSON,
       "",
       0,
       {R"(POST /v2/inventories {"name":"web"})"}},
      {"JSON in capitals warns and prints the table",
       {"iv", "create", "--name", "web", "--no-prompt", "--output", "JSON"},
       created,
       {},
       kFormatWarning + kInventoryTable + "OK\n",
       "",
       0,
       {R"(POST /v2/inventories {"name":"web"})"}},
      {"create has no --json",
       {"iv", "create", "--name", "web", "--json"},
       created,
       {},
       kIncorrectUsage + kSubcommands,
       "",
       0,
       {}},
      {"update asks for the id before it reads the file",
       {"iv", "update", "--file", "{dir}/def.json"},
       updated,
       "X\n",
       "Enter id> X\n" + kInventoryTable + "OK\n",
       "",
       0,
       {"PUT /v2/inventories/X " + kDefinition}},
      {"update without an id under --no-prompt reads no file",
       {"iv", "update", "--file", "{dir}/none.json", "--no-prompt"},
       updated,
       {},
       kIncorrectUsage + "<help of update>",
       "FAILED\nMissing required field 'id' to update the inventory\n\n",
       1,
       {}},
      {"update asks for name, location and resource group",
       {"iv", "update", "--id", "X", "--resource-query", "q1"},
       updated,
       "M\n\nR\n",
       "Enter name> M\nEnter location> \nEnter resource-group> R\n" + kInventoryTable + "OK\n",
       "",
       0,
       {R"(PUT /v2/inventories/X {"name":"M","resource_group":"R","resource_queries":["q1"]})"}},
      {"update with the values given",
       {"iv", "update", "--id", "X", "--no-prompt", "--description", "d", "--location", "eu"},
       updated,
       {},
       kInventoryTable + "OK\n",
       "",
       0,
       {R"(PUT /v2/inventories/X {"description":"d","location":"eu"})"}},
      {"update refuses both sources before its questions",
       {"iv", "update", "--id", "X", "--inventories-ini", "{dir}/h.ini", "--resource-query", "q"},
       updated,
       {},
       "",
       kBothSources,
       1,
       {}},
      {"update fails",
       {"iv", "update", "--id", "X", "--no-prompt"},
       {{"PUT", kRoute + "/X", JsonReply(500, R"({"error":"down"})")}},
       {},
       "",
       "FAILED\nCould not update the inventory. Please verify that your request is correct. If the "
       "problem persists, contact Torvane Cloud support\n\nerror:\tdown\n\n",
       1,
       {"PUT /v2/inventories/X {}"}},
  };
  // This has to come after the WriteFile calls, because the rows name h.ini, def.json and bad.json
  // under {dir}. The files m, none.ini and none.json are left unwritten on purpose.
  RunRows(rows);
}

// Get and delete settle the id alike, from --id or from a prompt, and fail if --no-prompt forbids
// the question. Delete then asks for confirmation, which --no-prompt does not suppress; only a
// true --force does. So --force=false still asks, whereas create treats --no-prompt=false as
// given.
TEST_F(InventoryCommandsTest, GetListAndDelete) {
  // The first piece is wrapped in std::string because a literal and a char array cannot be joined
  // with +. The item is the same inventory as above, so total_count has to stay 1.
  const std::string list_body =
      std::string(R"({"total_count":1,"limit":200,"offset":0,"inventories":[)") + kInventory + "]}";
  // The route names the path alone, yet the requests expected for it carry a query such as
  // ?limit=200. The query is therefore checked through the request list and not through the route.
  const ScriptedRoute list = {"GET", kRoute, JsonReply(200, list_body)};
  // One reply serves both profiles, so the two get rows print the same table and differ only in
  // the request: detailed is sent as ?profile=detailed, summary is not sent.
  const ScriptedRoute got = {"GET", kRoute + "/X", JsonReply(200, kInventory)};
  // The reply has no created_at, so the creation time is the zero time, printed without its year:
  // 1 January of year 1 falls on a Monday. The OK line is not part of this text.
  const std::string kListTable =
      "Name   ID     Description   Creation Time        Location   Resource Group   \nweb    iv-1  "
      " web hosts     Mon Jan 1 00:00:00   us         R   \n       \n";
  // The rows in which delete is declined, or has no id, set up no route at all, since nothing may
  // be sent. The failure texts differ too: get and list show the error member of the reply, while
  // delete shows the status code and the raw body.
  const std::vector<CommandRow> rows = {
      {"get the summary",
       {"iv", "get", "--id", "X", "--profile", "summary"},
       {got},
       {},
       kInventoryTable + "OK\n",
       "",
       0,
       {"GET /v2/inventories/X"}},
      {"get the detailed form",
       {"iv", "get", "--id", "X", "--profile", "detailed"},
       {got},
       {},
       kInventoryTable + "OK\n",
       "",
       0,
       {"GET /v2/inventories/X?profile=detailed"}},
      {"get with the id asked for",
       {"iv", "get"},
       {got},
       "X\n",
       "Enter id> X\n" + kInventoryTable + "OK\n",
       "",
       0,
       {"GET /v2/inventories/X"}},
      {"get without an id and prompts",
       {"iv", "get", "--no-prompt"},
       {got},
       {},
       kIncorrectUsage + "<help of get>",
       "FAILED\nMissing required field 'id' to get the inventory\n\n",
       1,
       {}},
      {"get fails",
       {"iv", "get", "--id", "X"},
       {{"GET", kRoute + "/X", JsonReply(404, R"({"error":"none"})")}},
       {},
       "",
       "FAILED\nCould not get the inventory information. Please verify that your request is "
       "correct. If the problem persists, contact Torvane Cloud support\n\nerror:\tnone\n\n",
       1,
       {"GET /v2/inventories/X"}},
      {"list has no --profile",
       {"iv", "list", "--profile", "ids"},
       {list},
       {},
       kIncorrectUsage + "'ids' is not a registered command. See 'sk orbitra help'.\n",
       "",
       0,
       {}},
      {"list fails",
       {"iv", "list"},
       {{"GET", kRoute, JsonReply(500, R"({"error":"down"})")}},
       {},
       "",
       "FAILED\nCould not get the list of inventories. Please verify that your request is "
       "correct. If the problem persists, contact Torvane Cloud support\n\nerror:\tdown\n\n",
       1,
       {"GET /v2/inventories?limit=200"}},
      {"forced delete",
       {"iv", "delete", "--id", "x", "--force"},
       {{"DELETE", kRoute + "/x", JsonReply(200, "{}")}},
       {},
       "Successfully deleted the inventory\nOK\n",
       "",
       0,
       {"DELETE /v2/inventories/x"}},
      {"delete asks even with --no-prompt; an empty answer aborts",
       {"iv", "delete", "--id", "x", "--no-prompt"},
       {},
       "\n",
       "Do you really want to delete the inventory x? [y/N]> \nABORT\n",
       "",
       0,
       {}},
      {"--force counts by its value",
       {"iv", "delete", "--id", "x", "--force=false"},
       {},
       "no\n",
       "Do you really want to delete the inventory x? [y/N]> no\nABORT\n",
       "",
       0,
       {}},
      {"delete with the id asked for",
       {"iv", "delete"},
       {{"DELETE", kRoute + "/x", JsonReply(200, "{}")}},
       "x\ny\n",
       "Enter id> x\nDo you really want to delete the inventory x? [y/N]> y\nSuccessfully deleted "
       "the inventory\nOK\n",
       "",
       0,
       {"DELETE /v2/inventories/x"}},
      {"delete without an id and prompts",
       {"iv", "delete", "--no-prompt"},
       {},
       {},
       kIncorrectUsage + "<help of delete>",
       "FAILED\nMissing required field 'id' to delete the inventory\n\n",
       1,
       {}},
      {"delete fails",
       {"iv", "delete", "--id", "x", "-f"},
       {{"DELETE", kRoute + "/x", JsonReply(409, R"({"error":"locked"})")}},
       {},
       "",
       "FAILED\nCould not delete the inventory. Please verify that your request is correct. If the "
       "problem persists, contact Cloud support.\n\nStatus Code: \t409\nMessage: "
       "\t{\"error\":\"locked\"}\n\n",
       1,
       {"DELETE /v2/inventories/x"}},
      {"the group alone", {"iv"}, {}, {}, kIncorrectUsage + kSubcommands, "", 0, {}},
      {"a word that names no subcommand",
       {"inventory", "show"},
       {},
       {},
       kIncorrectUsage + kSubcommands,
       "",
       0,
       {}},
  };
  RunRows(rows);
  // The paging cases come from a shared builder, which takes the command word, the path, the list
  // route, the table for one item and the text for an empty list. Only what is particular to this
  // list, the missing --profile and the failure message, stands in the rows above.
  RunRows(ListPageRows("iv", kRoute, list, kListTable, "No Inventory found\n\n"));
}

// Uses the long word inventory where most rows use iv, so the help is also reached by the full
// name.
TEST_F(InventoryCommandsTest, UpdateHasItsHelp) {
  const RunResult help = Run({"inventory", "update", "--help"});
  // The whole text is compared, so the order of the options and the spacing count, including the
  // two blanks after "tc" and after "update". Adding or rewording an option of update means
  // changing this text.
  EXPECT_EQ(
      help.out,
      "NAME:\n   update - Update an Inventory in Torvane Cloud Orbitra with all new detail\n\n"
      "USAGE:\n   tc  orbitra inventory update  --id ID --name INVENTORY_NAME [--description "
      "DESCRIPTION] [--location GEOGRAPHY] [--resource-group RESOURCE_GROUP] [--inventories-ini "
      "INVENTORY_INI_FILE] [--resource-query RESOURCE_QUERY_ID] [--file FILE_NAME ] [--output "
      "OUTPUT] [--no-prompt]\n\n"
      "OPTIONS:\n"
      "   --id value, -i value\tPass Inventory ID\n"
      "   --name value, -n value\tName of the inventory, which should be unique\n"
      "   --description value, -d value\tShort description of the inventory\n"
      "   --location value, -l value\tGeographic locations supported by Torvane Cloud Orbitra "
      "service like us-south/us-east/eu-de/eu-gb.\n"
      "   --resource-group value, -r value\tResource-group name for the Action.\n"
      "   --inventories-ini value, -y value\tFile path of INI format file that contains the host "
      "details\n"
      "   --resource-query value\tPass resource query id. To pass multiple id's use it like: "
      "--resource-query id1 --resource-query id2 ...\n"
      "   --file value, -f value\tPath to the JSON file containing the definition of the "
      "inventory\n"
      "   --output value, -o value\tSpecify output format, only 'JSON' is supported\n"
      "   --no-prompt\tSet this flag to stop interactive CLI session i.e. prompting user for "
      "input a field value on terminal\n\n");
  // An expectation of its own, so the exit code is still reported when the text above differs.
  EXPECT_EQ(help.exit_code, 0);
}

}  // namespace
}  // namespace support
