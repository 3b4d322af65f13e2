// The shared-dataset commands run as the host runs the plug-in against a local fake service: what
// is printed, the exit code and the requests on the wire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/command_rows.h"

namespace support {
namespace {

class SharedDatasetCommandsTest : public CommandRowsTest {};

const char kDataset[] =
    R"({"shared_dataset_id":"sd-1","shared_dataset_name":"vars","description":"shared values",)"
    R"("created_at":"2026-03-01T09:05:07Z","state":"ACTIVE","extra":1})";
const std::string kDatasetList = std::string(R"({"count":1,"shared_datasets":[)") + kDataset + "]}";

const std::string kDatasetTable =
    "                   \nCreation Time   Sun Mar 1 09:05:07   \nDescription     shared values   "
    "\nID              sd-1   \nName            vars   \n                   \n";
const std::string kListTable =
    "ID     Name   Description   \nsd-1   vars   shared values   \n       \n";
const std::string kDatasetJSON =
    "{\n  \"shared_dataset_id\": \"sd-1\",\n  \"version\": \"\",\n  \"update_flag\": false,\n  "
    "\"shared_dataset_name\": \"vars\",\n  \"shared_dataset_type\": null,\n  \"description\": "
    "\"shared values\",\n  \"tags\": null,\n  \"resource_group\": \"\",\n  \"created_by\": \"\",\n "
    " "
    "\"created_at\": \"2026-03-01T09:05:07Z\",\n  \"updated_at\": \"0001-01-01T00:00:00Z\",\n  "
    "\"state\": \"ACTIVE\"\n}\n";
// The request file's known keys, as sent.
const std::string kRequestBody =
    R"({"shared_dataset_name":"vars","version":"1","shared_dataset_type":null,"description":"",)"
    R"("tags":null,"location":"","resource_group":"","shared_dataset_data":[{"var_name":"region",)"
    R"("var_type":"","update_flag":false,"default_value":"eu","secure":false,"hidden":false,)"
    R"("immutable":false,"min_value":"","max_value":"","min_value_len":"","max_value_len":""}]})";

TEST_F(SharedDatasetCommandsTest, EachCommandPathPrintsAndSendsWhatItShould) {
  WriteFile(files_.Join("new.json"),
            R"({"shared_dataset_name":"vars","version":"1","unknown_key":true,)"
            R"("shared_dataset_data":[{"var_name":"region","default_value":"eu"}]})");
  WriteFile(files_.Join("bad.json"), R"({"shared_dataset_name":)");
  WriteFile(files_.Join("folder/x"), "");
  const ScriptedRoute list = {"GET", "/v2/shared_datasets", JsonReply(200, kDatasetList)};
  const ScriptedRoute empty = {"GET", "/v2/shared_datasets",
                               JsonReply(200, R"({"count":0,"shared_datasets":[]})")};
  const std::vector<CommandRow> rows = {
      {"list through the alias",
       {"pre", "list"},
       {list},
       {},
       kListTable + "OK\n",
       "",
       0,
       {"GET /v2/shared_datasets"}},
      {"an empty region is not sent",
       {"shareddataset", "list", "--region", ""},
       {list},
       {},
       kListTable + "OK\n",
       "",
       0,
       {"GET /v2/shared_datasets"}},
      {"a region",
       {"pre", "list", "--region", "us"},
       {list},
       {},
       kListTable + "OK\n",
       "",
       0,
       {"GET /v2/shared_datasets?region=us"}},
      {"an empty list",
       {"pre", "list"},
       {empty},
       {},
       "No shared datas found.\n\nOK\n",
       "",
       0,
       {"GET /v2/shared_datasets"}},
      {"an empty list as JSON",
       {"pre", "list", "--json"},
       {empty},
       {},
       "{\n  \"count\": 0,\n  \"shared_datasets\": []\n}\n",
       "",
       0,
       {"GET /v2/shared_datasets"}},
      {"another output format warns and prints the table",
       {"pre", "list", "--output", "JSON"},
       {list},
       {},
       kFormatWarning + kListTable + "OK\n",
       "",
       0,
       {"GET /v2/shared_datasets"}},
      {"--json wins over --output",
       {"pre", "list", "--json", "--output", "table"},
       {empty},
       {},
       "{\n  \"count\": 0,\n  \"shared_datasets\": []\n}\n",
       "",
       0,
       {"GET /v2/shared_datasets"}},
      {"list fails",
       {"pre", "list"},
       {{"GET", "/v2/shared_datasets", JsonReply(500, R"({"error":"down"})")}},
       {},
       "",
       "FAILED\nCould not get the list of shared dataset. Please verify that your request is "
       "correct. If the problem persists, contact Torvane Cloud support.\n\nerror:\tdown\n\n",
       1,
       {"GET /v2/shared_datasets"}},
      {"get keeps the blanks of the id",
       {"pre", "get", "--id", " x "},
       {{"GET", "/v2/shared_datasets/%20x%20", JsonReply(200, kDataset)}},
       {},
       kDatasetTable + "OK\n",
       "",
       0,
       {"GET /v2/shared_datasets/%20x%20"}},
      {"get as JSON",
       {"pre", "get", "--id", "sd-1", "--output", "json"},
       {{"GET", "/v2/shared_datasets/sd-1", JsonReply(200, kDataset)}},
       {},
       kDatasetJSON,
       "",
       0,
       {"GET /v2/shared_datasets/sd-1"}},
      {"get fails",
       {"pre", "get", "--id", "sd-9"},
       {{"GET", "/v2/shared_datasets/sd-9", JsonReply(404, R"({"error":"none"})")}},
       {},
       "",
       "FAILED\nCould not get the shared dataset information. Please verify that your request is "
       "correct. If the problem persists, contact Torvane Cloud support\n\nerror:\tnone\n\n",
       1,
       {"GET /v2/shared_datasets/sd-9"}},
      {"get without its id", {"pre", "get"}, {}, {}, kIncorrectUsage + "<help of get>", "", 0, {}},
      {"new sends only the keys the request knows",
       {"pre", "new", "--file", "{dir}/new.json"},
       {{"POST", "/v2/shared_datasets", JsonReply(201, kDataset)}},
       {},
       kDatasetTable + "OK\n",
       "",
       0,
       {"POST /v2/shared_datasets " + kRequestBody}},
      {"new with an empty file name",
       {"pre", "new", "--file", ""},
       {},
       {},
       "",
       "FAILED\nCould not read the file\n\nNo such file or directory: \n",
       1,
       {}},
      {"new with a folder",
       {"pre", "new", "--file", "{dir}/folder"},
       {},
       {},
       "",
       "FAILED\nCould not read the file\n\nNot a file. Retry your request with a valid file.\n",
       1,
       {}},
      {"new with a file that is not JSON",
       {"pre", "new", "-f", "{dir}/bad.json"},
       {},
       {},
       "",
       "FAILED\nCould not read the JSON. Check that the information you entered is complete and "
       "formatted correctly in JSON\n\nunexpected end of input\n",
       1,
       {}},
      {"new fails",
       {"pre", "new", "--file", "{dir}/new.json"},
       {{"POST", "/v2/shared_datasets", JsonReply(400, R"({"error":"bad"})")}},
       {},
       "",
       "FAILED\nCould not create the shared dataset. Please verify that your request is correct. "
       "If the problem persists, contact Torvane Cloud support.\n\nerror:\tbad\n\n",
       1,
       {"POST /v2/shared_datasets " + kRequestBody}},
      {"new without its file",
       {"pre", "new", "--json"},
       {},
       {},
       kIncorrectUsage + "<help of new>",
       "",
       0,
       {}},
      {"update",
       {"pre", "update", "--id", "sd-1", "--file", "{dir}/new.json", "--json"},
       {{"PUT", "/v2/shared_datasets/sd-1", JsonReply(200, kDataset)}},
       {},
       kDatasetJSON,
       "",
       0,
       {"PUT /v2/shared_datasets/sd-1 " + kRequestBody}},
      {"update without its file reads nothing",
       {"pre", "update", "--id", "sd-1"},
       {},
       {},
       kIncorrectUsage + "<help of update>",
       "",
       0,
       {}},
      {"update fails",
       {"pre", "update", "--id", "sd-1", "--file", "{dir}/new.json"},
       {{"PUT", "/v2/shared_datasets/sd-1", JsonReply(409, R"({"error":"busy"})")}},
       {},
       "",
       "FAILED\nCould not update the shared dataset. Please verify that your request is correct. "
       "If the problem persists, contact Torvane Cloud support.\n\nerror:\tbusy\n\n",
       1,
       {"PUT /v2/shared_datasets/sd-1 " + kRequestBody}},
      {"delete declined",
       {"pre", "delete", "--id", "X"},
       {},
       "n\n",
       "Do you really want to delete the shared dataset X? [y/N]> n\nABORT\n",
       "",
       0,
       {}},
      {"delete confirmed",
       {"pre", "delete", "--id", "X"},
       {{"DELETE", "/v2/shared_datasets/X", JsonReply(200, "{}")}},
       "y\n",
       "Do you really want to delete the shared dataset X? [y/N]> y\nSuccessfully deleted the "
       "shared data.\nOK\n",
       "",
       0,
       {"DELETE /v2/shared_datasets/X"}},
      {"forced delete",
       {"pre", "delete", "--id", "X", "--force"},
       {{"DELETE", "/v2/shared_datasets/X", JsonReply(200, "{}")}},
       {},
       "Successfully deleted the shared data.\nOK\n",
       "",
       0,
       {"DELETE /v2/shared_datasets/X"}},
      {"delete with closed input",
       {"pre", "delete", "--id", "X"},
       {},
       "",
       "Do you really want to delete the shared dataset X? [y/N]> \n",
       "Could not read from input: EOF\n",
       1,
       {}},
      {"delete fails",
       {"pre", "delete", "--id", "X", "-f"},
       {{"DELETE", "/v2/shared_datasets/X", JsonReply(404, R"({"error":"gone"})")}},
       {},
       "",
       "FAILED\nCould not delete the shared dataset. Please verify that your request is correct. "
       "If the problem persists, contact Torvane Cloud support.\n\nStatus Code: \t404\nMessage: "
       "\t{\"error\":\"gone\"}\n\n",
       1,
       {"DELETE /v2/shared_datasets/X"}},
      {"delete without its id",
       {"pre", "delete", "--force"},
       {},
       {},
       kIncorrectUsage + "<help of delete>",
       "",
       0,
       {}},
  };
  RunRows(rows);
}

TEST_F(SharedDatasetCommandsTest, TheGroupAloneListsItsSubcommandsAndDeleteHasItsHelp) {
  const RunResult group = Run({"pre"});
  EXPECT_EQ(group.out,
            kIncorrectUsage +
                "NAME:\n   voreradadozo orbitra shareddataset - Create and manage shared datas. "
                "Shared datas let you define the source control pre defined variables values for "
                "Terraform configuration and pass workspace-specific variables.\n\nUSAGE:\n   "
                "voreradadozo orbitra shareddataset command [arguments...] [options...]\n\n"
                "COMMANDS:\n   new\t Create a shared data in Torvane Cloud Orbitra to work with "
                "your Terraform configuration.\n   update\t Update the details of an existing "
                "shared data.\n   list\t List all existing shared datas in this account.\n   "
                "get\t Get information about a shared data.\n   delete\t Delete shared data from "
                "the Torvane Cloud Orbitra service.\n   \n");
  EXPECT_EQ(group.exit_code, 0);
  const RunResult help = Run({"shareddataset", "delete", "--help"});
  EXPECT_EQ(help.out,
            "NAME:\n   delete - Delete shared data from the Torvane Cloud Orbitra service.\n\n"
            "USAGE:\n   tc orbitra shareddataset delete --id SHAREDDATASET_ID [--force]\n\n"
            "OPTIONS:\n   --id value, -i value\tID of the shared data to delete.\n"
            "   --force, -f\tForce deletion without confirmation.\n\n");
  EXPECT_EQ(help.exit_code, 0);
}

}  // namespace
}  // namespace support
