/*
 * Checks the JSON text of a response for several kinds of result, and that bearer authentication
 * leaves exactly one Authorization header.
 */
#include "core/detailed_response.h"

#include <gtest/gtest.h>

#include "core/bearer_token_authenticator.h"

namespace core {
namespace {

TEST(DetailedResponse, StringIsIndentedJson) {
  DetailedResponse response;
  response.StatusCode = 200;
  response.Headers = {{"Content-Type", {"application/json"}}};
  EXPECT_EQ(response.String(),
            "{\n    \"StatusCode\": 200,\n    \"Headers\": {\n        \"Content-Type\": [\n"
            "            \"application/json\"\n        ]\n    },\n    \"Result\": null,\n"
            "    \"RawResult\": null\n}\n");
  response.Result = base::Json{{"a", "<b>"}};
  response.RawResult = "hi";
  EXPECT_NE(response.String().find("\"a\": \"\\u003cb\\u003e\""), std::string::npos);
  // The raw body is written as Base64: the two bytes of "hi" give "aGk=".
  EXPECT_NE(response.String().find("\"RawResult\": \"aGk=\""), std::string::npos);
  EXPECT_TRUE(response.GetResultAsMap());
  response.Result = Bytes{"x"};
  EXPECT_FALSE(response.GetResultAsMap());
  // An int is none of the kinds the writer knows, so the error text must come back. Finding it at
  // position 0 means the output starts with it.
  response.Result = 5;
  EXPECT_EQ(response.String().rfind("Error marshalling DetailedResponse instance: ", 0), 0u);
}

TEST(BearerTokenAuthenticator, SetsOneAuthorization) {
  BearerTokenAuthenticator auth("tok");
  HTTPRequest request;
  // Header keys are case-sensitive, so these are two separate entries, and both must give way to
  // the new one.
  request.Header["authorization"] = {"old"};
  request.Header["Authorization"] = {"older", "oldest"};
  EXPECT_FALSE(auth.Authenticate(request));
  EXPECT_EQ(request.Header, (Header{{"Authorization", {"Bearer tok"}}}));
  EXPECT_EQ(auth.AuthenticationType(), "bearerToken");
}

}  // namespace
}  // namespace core
