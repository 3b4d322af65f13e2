/*
 * Checks the three service-information operations through a table of rows, each pairing one call
 * with the reply to serve and the request, result or error to expect. The shared row runner
 * carries out the calls, and Take brings outcomes with different models into one form that a row
 * can hold. Results are compared as JSON text, so a row covers both decoding the reply and writing
 * the model back.
 */
#include "orbitraserviceapiv1/service_info.h"

#include <gtest/gtest.h>

#include "orbitraserviceapiv1/operation_table_test.h"

namespace orbitraserviceapiv1 {
namespace {

using testing::Row;
using testing::Take;

TEST(ServiceInfo, OperationsReadOneObjectEach) {
  const Row rows[] = {
      {.name = "ListOrbitraLocation",
       .call =
           [](const auto& c) {
             // The temporary record lives until the end of the full expression, so the raw pointer
             // stays valid throughout the call.
             return Take(c.ListOrbitraLocation(c.NewListOrbitraLocationOptions().get()));
           },
       .reply = support::Answer(200, R"({"name":"x","kind":"region"})"),
       .method = "GET",
       .target = "/v1/locations",
       .body = "",
       .headers = {{"Accept", "application/json"}, {"Authorization", "Bearer tok"}},
       .absent = {"Content-Type"},
       .result = R"({"kind":"region","name":"x"})"},
      {.name = "ListOrbitraLocation without a record",
       .call = [](const auto& c) { return Take(c.ListOrbitraLocation(nullptr)); },
       .error = "listOrbitraLocationOptions cannot be nil"},
      {.name = "ListOrbitraLocation answered with a list",
       .call =
           [](const auto& c) {
             // The request is valid and is sent; only the reply has the wrong shape. The expected
             // error ends at the colon, before the detail.
             return Take(c.ListOrbitraLocation(c.NewListOrbitraLocationOptions().get()));
           },
       .reply = support::Answer(200, R"([{"name":"x"}])"),
       .method = "GET",
       .target = "/v1/locations",
       .error = "An error occurred while unmarshalling the response body: "},
      {.name = "ListEsourceGroup",
       .call =
           [](const auto& c) {
             // False and the empty text are set values and must both survive in the result.
             return Take(c.ListEsourceGroup(c.NewListEsourceGroupOptions().get()));
           },
       .reply = support::Answer(200, R"({"default":false,"name":""})"),
       .method = "GET",
       .target = "/v1/resource_groups",
       .result = R"({"default":false,"name":""})"},
      {.name = "ListEsourceGroup with a text for a flag",
       .call =
           [](const auto& c) {
             return Take(c.ListEsourceGroup(c.NewListEsourceGroupOptions().get()));
           },
       .reply = support::Answer(200, R"({"default":"yes"})"),
       .method = "GET",
       .target = "/v1/resource_groups",
       .error =
           "error unmarshalling orbitraserviceapiv1.ResourceGroupResponse: error unmarshalling "
           "property 'default': "},
      {.name = "GetOrbitraVersion",
       .call =
           [](const auto& c) {
             // The large number is beyond the signed 64-bit range and would be rounded as a
             // double, so it shows that the digits are kept as received. Object keys come back
             // sorted, "a" before "z", while array order stays.
             return Take(c.GetOrbitraVersion(c.NewGetOrbitraVersionOptions().get()));
           },
       .reply = support::Answer(
           200,
           R"({"buildno":"7","supported_template_types":{"z":["t"],"a":[1,12345678901234567890]}})"),
       .method = "GET",
       .target = "/v1/version",
       .result =
           R"({"buildno":"7","supported_template_types":{"a":[1,12345678901234567890],"z":["t"]}})"},
      {.name = "GetOrbitraVersion with null template types",
       .call =
           [](const auto& c) {
             // Null leaves nothing to write, so the model comes back as an empty object.
             return Take(c.GetOrbitraVersion(c.NewGetOrbitraVersionOptions().get()));
           },
       .reply = support::Answer(200, R"({"supported_template_types":null})"),
       .method = "GET",
       .target = "/v1/version",
       .result = "{}"},
  };
  testing::RunRows(rows);
}

}  // namespace
}  // namespace orbitraserviceapiv1
