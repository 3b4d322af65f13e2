/*
 * Runs the template operations through one table of rows: each row holds a call on the service
 * client and, as its case needs, a canned reply, the request expected to go out and the result or
 * error expected back. The option records are built first and captured by reference, so they must
 * stay alive and unchanged until the table has run. Replies cover plain text, JSON text and JSON
 * objects, along with malformed ones that must fail with a message naming the property at fault.
 * One upload stream is looked at again after the table has run, to see how far it was read.
 */
#include "orbitraserviceapiv1/template_operations.h"

#include <gtest/gtest.h>

#include <sstream>

#include "orbitraserviceapiv1/operation_table_test.h"

namespace orbitraserviceapiv1 {
namespace {

using testing::Row;
using testing::Take;

TEST(TemplateOperations, SendTheirFieldsAndReadTheirResults) {
  // The explicit length keeps the zero byte inside the string. Built from the literal alone it
  // would stop at "a", and the upload rows would no longer show that binary content passes through
  // whole.
  const std::string tar("a\0b", 3);
  // The header block both upload rows expect. The typed row appends a Content-Type line to it,
  // while the untyped row expects exactly this text, so no type may be made up when none was set.
  const std::string disposition =
      "Content-Disposition: form-data; name=\"tar_file_name\"; filename=\"filename\"\r\n";
  // Held in a variable of its own because the options share the stream and its state is checked
  // once the rows have run.
  auto typed = std::make_shared<std::istringstream>(tar);
  UploadTemplateTarOptions upload;
  upload.SetWID("w").SetTID("t").SetTarFileName(typed).SetTarFileNameContentType(
      "application/x-tar");
  UploadTemplateTarOptions untyped;
  // This record needs a second stream: the first is at its end once its row has run, and a part
  // read from it again would be empty.
  untyped.SetWID("w").SetTID("t").SetTarFileName(std::make_shared<std::istringstream>(tar));

  GetWorkspaceReadmeOptions readme;
  // The fields are set as ref, then formatted, yet the expected target is
  // "?formatted=md&ref=main": query parameters are ordered by name, not by the order of the
  // setters.
  readme.SetWID("w").SetRef("main").SetFormatted("md");

  // One variable with two members set. The false must survive as "use_default":false, since a set
  // false differs from an unset member, while the members left unset do not appear in the expected
  // body.
  auto variables = std::make_shared<std::vector<WorkspaceVariableRequest>>(1);
  (*variables)[0].Name = "a";
  (*variables)[0].UseDefault = false;
  ReplaceWorkspaceInputsOptions inputs;
  // The list of environment values is empty but its pointer is set, so the body carries
  // "env_values":[] instead of dropping the key.
  inputs.SetWID("w")
      .SetTID("t")
      .SetEnvValues(std::make_shared<std::vector<JsonValue>>())
      .SetVariablestore(variables);

  // Shared by the four GetAllWorkspaceInputs rows, which differ in the reply and in what must come
  // of it.
  auto all_inputs = [](const OrbitraServiceApiV1& c) {
    // The options are a temporary, and get() lends a raw pointer to it. That holds because the
    // temporary lives until the end of the full expression, after the call has returned.
    return Take(c.GetAllWorkspaceInputs(c.NewGetAllWorkspaceInputsOptions("w").get()));
  };
  const std::string all_inputs_target = "/v1/workspaces/w/templates/values";
  // Common start of the two decoding errors. Each row appends the path inward, for example
  // 'shared_data' as its model and then 'worker_count', so the text shows where in the nesting the
  // value was refused.
  const std::string template_values =
      "error unmarshalling orbitraserviceapiv1.WorkspaceTemplateValuesResponse: error "
      "unmarshalling property ";
  // Designated initializers must follow the order in which Row declares its members, so a new
  // entry has to keep the sequence used here. Expected JSON results have their object keys sorted:
  // a reply of {"b":1,"a":2} is compared as {"a":2,"b":1}.
  const Row rows[] = {
      {.name = "UploadTemplateTar",
       .call = [&](const auto& c) { return Take(c.UploadTemplateTar(&upload)); },
       .reply = support::Answer(200, R"({"file_value":"f","has_received_file":true})"),
       .method = "PUT",
       .target = "/v1/workspaces/w/template_data/t/template_repo_upload",
       .headers = {{"Accept", "application/json"}},
       .check = testing::OneFormPart(disposition + "Content-Type: application/x-tar\r\n", tar),
       .result = R"({"file_value":"f","has_received_file":true})"},
      {.name = "UploadTemplateTar without a type",
       .call = [&](const auto& c) { return Take(c.UploadTemplateTar(&untyped)); },
       .method = "PUT",
       .target = "/v1/workspaces/w/template_data/t/template_repo_upload",
       .check = testing::OneFormPart(disposition, tar),
       .result = "{}"},
      {.name = "UploadTemplateTar without a stream",
       .call =
           [](const auto& c) {
             // The helper takes no stream, so TarFileName stays unset and the call must fail by
             // naming that field. The row therefore lists no method or target.
             return Take(c.UploadTemplateTar(c.NewUploadTemplateTarOptions("w", "t").get()));
           },
       .error = "tarFileName must be supplied"},
      {.name = "GetWorkspaceReadme",
       .call = [&](const auto& c) { return Take(c.GetWorkspaceReadme(&readme)); },
       .reply = support::Answer(200, R"({"readme":"# r"})"),
       .method = "GET",
       .target = "/v1/workspaces/w/templates/readme?formatted=md&ref=main",
       .result = R"({"readme":"# r"})"},
      {.name = "GetWorkspaceInputs",
       .call =
           [](const auto& c) {
             // A text/plain body comes back as it is, without being parsed as JSON.
             return Take(c.GetWorkspaceInputs(c.NewGetWorkspaceInputsOptions("w", "t").get()));
           },
       .reply = support::Answer(200, "abc", "text/plain"),
       .method = "GET",
       .target = "/v1/workspaces/w/template_data/t/values",
       .result = "abc"},
      {.name = "ReplaceWorkspaceInputs",
       .call = [&](const auto& c) { return Take(c.ReplaceWorkspaceInputs(&inputs)); },
       .reply =
           support::Answer(200, R"({"values":"","variablestore":[{"name":"a","secure":false}]})"),
       .method = "PUT",
       .target = "/v1/workspaces/w/template_data/t/values",
       .body = "{\"env_values\":[],\"variablestore\":[{\"name\":\"a\",\"use_default\":false}]}\n",
       .headers = {{"Content-Type", "application/json"}},
       .result = R"({"values":"","variablestore":[{"name":"a","secure":false}]})"},
      {.name = "GetAllWorkspaceInputs",
       .call = all_inputs,
       .reply = support::Answer(200, R"({"runtime_data":[{"resources":[[1,{"b":1,"a":2}],[]]}]})"),
       .method = "GET",
       .target = all_inputs_target,
       .result = R"({"runtime_data":[{"resources":[[1,{"a":2,"b":1}],[]]}]})"},
      {.name = "GetAllWorkspaceInputs: a null template",
       .call = all_inputs,
       .reply = support::Answer(200, R"({"template_data":[null]})"),
       .method = "GET",
       .target = all_inputs_target,
       .result = R"({"template_data":[{}]})"},
      {.name = "GetAllWorkspaceInputs: resources that are no lists",
       .call = all_inputs,
       .reply = support::Answer(200, R"({"runtime_data":[{"resources":[1]}]})"),
       .method = "GET",
       .target = all_inputs_target,
       .error = template_values +
                "'runtime_data' as []orbitraserviceapiv1.TemplateRunTimeDataResponse: error "
                "unmarshalling property 'resources': "},
      {.name = "GetAllWorkspaceInputs: a text for a count",
       .call = all_inputs,
       .reply = support::Answer(200, R"({"shared_data":{"worker_count":"3"}})"),
       .method = "GET",
       .target = all_inputs_target,
       .error = template_values +
                "'shared_data' as orbitraserviceapiv1.SharedTargetData: error unmarshalling "
                "property 'worker_count': "},
      {.name = "GetWorkspaceInputMetadata",
       .call =
           [](const auto& c) {
             // A null element stays null here, whereas a null in template_data above comes back as
             // an empty object.
             return Take(c.GetWorkspaceInputMetadata(
                 c.NewGetWorkspaceInputMetadataOptions("w", "t").get()));
           },
       .reply = support::Answer(200, R"({"metadata":[{"type":"x","name":"n"},null]})"),
       .method = "GET",
       .target = "/v1/workspaces/w/template_data/t/values_metadata",
       .result = R"({"metadata":[{"name":"n","type":"x"},null]})"},
      {.name = "GetWorkspaceOutputs answered with a list",
       .call =
           [](const auto& c) {
             // The reply is valid JSON, but a list at the top level does not fit the expected
             // result and fails the whole body.
             return Take(c.GetWorkspaceOutputs(c.NewGetWorkspaceOutputsOptions("w").get()));
           },
       .reply = support::Answer(200, R"([{"id":"o"}])"),
       .method = "GET",
       .target = "/v1/workspaces/w/output_values",
       .error = "An error occurred while unmarshalling the response body: "},
      {.name = "GetWorkspaceResources",
       .call =
           [](const auto& c) {
             // The zero count must come back in the result: zero is a set value, not an absent
             // one.
             return Take(c.GetWorkspaceResources(c.NewGetWorkspaceResourcesOptions("w").get()));
           },
       .reply = support::Answer(200, R"({"resources":[{"id":"r","resources_count":0}]})"),
       .method = "GET",
       .target = "/v1/workspaces/w/resources",
       .result = R"({"resources":[{"id":"r","resources_count":0}]})"},
      {.name = "GetWorkspaceState: one bad element fails the whole list",
       .call =
           [](const auto& c) {
             // The first element is sound and the second has a number for its URL. The caller gets
             // the error, not a list of one.
             return Take(c.GetWorkspaceState(c.NewGetWorkspaceStateOptions("w").get()));
           },
       .reply = support::Answer(200, R"({"runtime_data":[{"id":"a"},{"state_store_url":1}]})"),
       .method = "GET",
       .target = "/v1/workspaces/w/state_stores",
       .error = "error unmarshalling orbitraserviceapiv1.StateStoreResponseList: error "
                "unmarshalling property 'runtime_data' as "
                "[]orbitraserviceapiv1.StateStoreResponse: error unmarshalling property "
                "'state_store_url': "},
      {.name = "GetWorkspaceTemplateState",
       .call =
           [](const auto& c) {
             // The reply is a JSON string with its quotes, and the result is the text inside them.
             return Take(c.GetWorkspaceTemplateState(
                 c.NewGetWorkspaceTemplateStateOptions("w", "t").get()));
           },
       .reply = support::Answer(200, R"("state")"),
       .method = "GET",
       .target = "/v1/workspaces/w/runtime_data/t/state_store",
       .result = "state"},
  };
  testing::RunRows(rows);
  // eof() turns true when a read runs into the end, not when the last byte is taken, so this holds
  // after a read past the third byte and must come after the rows.
  EXPECT_TRUE(typed->eof());  // read to its end, left open for the caller
}

}  // namespace
}  // namespace orbitraserviceapiv1
