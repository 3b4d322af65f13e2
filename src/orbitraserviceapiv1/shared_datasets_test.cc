/*
 * Checks the shared dataset operations and models against fixed JSON. The first test is a table:
 * each row makes one client call and states the request it should produce, the canned reply where
 * one matters, and the decoded result or the error text. Take turns the differently typed outcomes
 * into one form, so that all rows fit the same table. The second test needs no client and passes
 * JSON straight through the model decoders and back.
 */
#include "orbitraserviceapiv1/shared_datasets.h"

#include <gtest/gtest.h>

#include "orbitraserviceapiv1/operation_table_test.h"

namespace orbitraserviceapiv1 {
namespace {

using testing::Decoded;
using testing::Row;
using testing::Take;

// The rows cover both directions at once: which fields reach the path, body and headers, and how
// the reply is read. Rows that give an error but no method or target describe calls refused before
// a request is made.
TEST(SharedDatasets, SendTheirFieldsAndReadTheirResults) {
  // One variable with a set false and an empty list. The expected body keeps "hidden":false,
  // because the optional holds a value, but has no "options", because models leave out empty
  // lists.
  auto data = std::make_shared<std::vector<SharedDatasetData>>(1);
  (*data)[0].VarName = "v";
  (*data)[0].Options = base::List<std::string>::Empty();
  (*data)[0].Hidden = false;
  // An options record treats an empty list differently from a model: the empty SharedDatasetType
  // set here appears in the body as "shared_dataset_type":[], since setting it is what counts. The
  // false flag is sent for the same reason.
  CreateSharedDatasetOptions create;
  create.SetAutoPropagateChange(false)
      .SetSharedDatasetType(std::make_shared<std::vector<std::string>>())
      .SetSharedDatasetData(data);
  ReplaceSharedDatasetOptions replace;
  replace.SetSdID("s")
      .SetVersion("1")
      .SetSharedDatasetSourceName("src")
      .SetDescription("<d>")
      .SetEffectedWorkspaceIds(
          std::make_shared<std::vector<std::string>>(std::vector<std::string>{"w1", "w2"}));
  // Shared by the row that succeeds and the one whose count is a text, which differ only in the
  // reply.
  auto list = [](const OrbitraServiceApiV1& c) {
    return Take(c.ListSharedDatasets(c.NewListSharedDatasetsOptions().get()));
  };
  // Designated initialisers must follow the declaration order of Row's members. The rows for
  // create and replace capture those records by reference, so both must outlive the RunRows call
  // below.
  const Row rows[] = {
      {.name = "ListSharedDatasets",
       .call = list,
       .reply = support::Answer(200, R"({"count":2,"shared_datasets":[null,{"state":"ok"}]})"),
       .method = "GET",
       .target = "/v2/shared_datasets",
       .body = "",
       .absent = {"Content-Type"},
       .result = R"({"count":2,"shared_datasets":[{},{"state":"ok"}]})"},
      {.name = "ListSharedDatasets: a text for the count",
       .call = list,
       .reply = support::Answer(200, R"({"count":"2"})"),
       .method = "GET",
       .target = "/v2/shared_datasets",
       .error = "error unmarshalling orbitraserviceapiv1.SharedDatasetResponseList: error "
                "unmarshalling property 'count': "},
      {.name = "ListSharedDatasets without a record",
       .call = [](const auto& c) { return Take(c.ListSharedDatasets(nullptr)); },
       .error = "listSharedDatasetsOptions cannot be nil"},
      {.name = "CreateSharedDataset",
       .call = [&](const auto& c) { return Take(c.CreateSharedDataset(&create)); },
       .reply = support::Answer(200, R"({"shared_dataset_id":"s","shared_dataset_source_name":"x",)"
                                     R"("auto_propagate_change":true,"shared_dataset_type":[]})"),
       .method = "POST",
       .target = "/v2/shared_datasets",
       .body = "{\"auto_propagate_change\":false,\"shared_dataset_data\":[{\"hidden\":false,"
               "\"var_name\":\"v\"}],\"shared_dataset_type\":[]}\n",
       .headers = {{"Content-Type", "application/json"}},
       .result = R"({"shared_dataset_id":"s"})"},
      {.name = "CreateSharedDataset with nothing set",
       .call =
           [](const auto& c) {
             // The temporary shared pointer lives until the end of the full expression, so get()
             // stays valid for the whole call. Storing the raw pointer in a variable first would
             // leave it dangling.
             return Take(c.CreateSharedDataset(c.NewCreateSharedDatasetOptions().get()));
           },
       .method = "POST",
       .target = "/v2/shared_datasets",
       .body = "{}\n",
       .result = "{}"},
      {.name = "GetSharedDataset",
       .call =
           [](const auto& c) {
             // The reply lists the variables before the date, but the result is written with
             // created_at first. The date also gains milliseconds: 05:06:07Z becomes
             // 05:06:07.000Z.
             return Take(c.GetSharedDataset(c.NewGetSharedDatasetOptions("s").get()));
           },
       .reply =
           support::Answer(200, R"({"shared_dataset_data":[{"max_value":"9","options":["a"]}],)"
                                R"("created_at":"2021-03-04T05:06:07Z"})"),
       .method = "GET",
       .target = "/v2/shared_datasets/s",
       .result = R"({"created_at":"2021-03-04T05:06:07.000Z",)"
                 R"("shared_dataset_data":[{"max_value":"9","options":["a"]}]})"},
      {.name = "GetSharedDataset with an empty identifier",
       .call =
           [](const auto& c) {
             // Making the record succeeds; the call is what reports the empty identifier, by its
             // position among the path parameters.
             return Take(c.GetSharedDataset(c.NewGetSharedDatasetOptions("").get()));
           },
       .error = "path parameter '[0]' is empty"},
      {.name = "ReplaceSharedDataset",
       .call = [&](const auto& c) { return Take(c.ReplaceSharedDataset(&replace)); },
       .method = "PUT",
       .target = "/v2/shared_datasets/s",
       .body = "{\"description\":\"\\u003cd\\u003e\",\"effected_workspace_ids\":[\"w1\",\"w2\"],"
               "\"shared_dataset_source_name\":\"src\",\"version\":\"1\"}\n",
       .result = "{}"},
      {.name = "DeleteSharedDataset asks for JSON and decodes the reply",
       .call =
           [](const auto& c) {
             return Take(c.DeleteSharedDataset(c.NewDeleteSharedDatasetOptions("s").get()));
           },
       .reply = support::Answer(200, R"({"shared_dataset_id":"s","version":"2"})"),
       .method = "DELETE",
       .target = "/v2/shared_datasets/s",
       .headers = {{"Accept", "application/json"}},
       .absent = {"Content-Type"},
       .result = R"({"shared_dataset_id":"s","version":"2"})"},
  };
  testing::RunRows(rows);
}

// Missing and empty lists both write back as {}, so a round trip does not tell them apart. A set
// false and the text "0" survive, and the keys come out in table order whatever order they arrived
// in.
TEST(SharedDatasets, ModelsReadAndWriteBack) {
  const std::pair<std::string, std::string> cases[] = {
      {Decoded<SharedDatasetResponseList>("{}"), "{}"},
      {Decoded<SharedDatasetResponseList>(R"({"shared_datasets":[]})"), "{}"},
      {Decoded<SharedDatasetData>(R"({"secure":false,"var_aliases":[],"min_value_len":"0"})"),
       R"({"min_value_len":"0","secure":false})"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
  // A number is not converted to text for max_value. Searching backwards from position 0 can match
  // only at the start, so this is a prefix check that leaves the rest of the message open.
  EXPECT_EQ(Decoded<SharedDatasetData>(R"({"max_value":9})")
                .rfind("error unmarshalling property 'max_value': ", 0),
            0u);
}

}  // namespace
}  // namespace orbitraserviceapiv1
