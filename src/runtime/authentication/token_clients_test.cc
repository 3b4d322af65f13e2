/*
 * Tests the token request, the Basic header and the IAM and UAA clients directly, without host
 * files or a plugin context. The client tests start a fake service, give it a canned answer and
 * build a client from the default configuration for that service's address. They then check the
 * decoded result or error, the request the service recorded, or both. A new fake service for each
 * case keeps the recorded requests apart.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/authentication/iam/iam.h"
#include "runtime/authentication/uaa/uaa.h"
#include "tests/support/fake_service.h"

namespace runtime::authentication {
namespace {

using support::Answer;
using support::FakeService;
using support::RecordedRequest;
using support::Reply;

TEST(TokenRequest, SetValueJoinsResponseTypesAndLetsParametersReplaceFields) {
  TokenRequest request = RefreshTokenRequest("R");
  request.SetResponseType({kCloudIAMResponse, kUAAResponse});
  // Names a field that the request fills in itself; the parameter is written later and wins, so
  // "other" replaces refresh_token as the grant type.
  request.SetTokenParam("grant_type", "other");
  platform::Values v;
  request.SetValue(v);
  // The comma between the two types is part of one value, so it is encoded as %2C.
  EXPECT_EQ(platform::EncodeValues(v),
            "grant_type=other&refresh_token=R&response_type=cloud_iam%2Cuaa");
}

TEST(BasicAuthorization, IsTheStandardBase64OfIdColonSecret) {
  // The inputs cover each padding length: "sk:" has 3 bytes and needs none, "cf:ab" has 5 and
  // needs one sign, "ab:c" has 4 and needs two.
  EXPECT_EQ(BasicAuthorization("sk", ""), "Basic c2s6");
  EXPECT_EQ(BasicAuthorization("cf", "ab"), "Basic Y2Y6YWI=");
  EXPECT_EQ(BasicAuthorization("ab", "c"), "Basic YWI6Yw==");
  // Bytes outside ASCII must pass through unchanged. The result also contains "/", which the
  // URL-safe alphabet would write as "_".
  EXPECT_EQ(BasicAuthorization("\xff\xfe", "\xfd"), "Basic //46/Q==");
}

TEST(IAMClient, RefreshPostsTheFormWithBasicAuthenticationAndDecodesTheReply) {
  FakeService iam;
  iam.Route("POST", "/identity/token",
            Answer(200, R"({"access_token":"A","refresh_token":"R2","token_type":"Bearer",)"
                        R"("expiration":1700000000,"krelton_user_id":12345678901})"));
  auto client = iam::NewClient(iam::DefaultConfig(iam.BaseUrl()), common::rest::NewClient());
  auto token = client->GetToken(iam::RefreshTokenRequest("R"));
  ASSERT_TRUE(token.ok()) << token.error().Message();
  EXPECT_EQ(token->AccessToken, "A");
  EXPECT_EQ(token->RefreshToken, "R2");
  EXPECT_EQ(token->TokenType, "Bearer");
  EXPECT_EQ(token->Expiry.Time().UnixSeconds(), 1700000000);
  // 12345678901 does not fit in 32 bits, so a narrower field or parser would fail here.
  EXPECT_EQ(token->KreltonUserID, 12345678901);

  const auto requests = iam.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].body, "grant_type=refresh_token&refresh_token=R&response_type=cloud_iam");
  // Compared with the default credentials instead of a fixed text, because they are build-time
  // settings.
  EXPECT_EQ(requests[0].Header("Authorization"),
            BasicAuthorization(iam::DefaultClientID(), iam::DefaultClientSecret()));
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[0].Header("Accept"), "application/json");
}

TEST(IAMClient, UAAResponseTypeAddsTheUAAClient) {
  FakeService iam;
  iam.Route("POST", "/identity/token", Answer(200, R"({"access_token":"A"})"));
  auto client = iam::NewClient(iam::DefaultConfig(iam.BaseUrl()), common::rest::NewClient());
  TokenRequest request = iam::RefreshTokenRequest("R");
  // The UAA type is listed twice on purpose: both entries appear in response_type, but the UAA
  // client fields are sent once.
  request.SetResponseType({kCloudIAMResponse, kUAAResponse, kUAAResponse});
  ASSERT_TRUE(client->GetToken(request).ok());
  // The empty UAA secret is still sent as a field and not left out.
  EXPECT_EQ(iam.Requests().at(0).body,
            "grant_type=refresh_token&refresh_token=R&response_type=cloud_iam%2Cuaa%2Cuaa"
            "&uaa_client_id=cf&uaa_client_secret=");
}

TEST(IAMClient, ErrorRepliesMapOntoTheTokenErrors) {
  struct Case {
    int status;
    std::string body;
    std::string message;
    std::string type;
  };
  // The first three cases reach the typed errors: empty details fall back to the message, the
  // external error reads the nested requirements, and filled details win over the message. An
  // empty code or a body that is not JSON keeps the REST error with the raw body. The last case is
  // a success status that still fails, because there is nothing to decode.
  const Case cases[] = {
      {400, R"({"errorCode":"SKNIM0407E","errorMessage":"expired","errorDetails":""})",
       "Invalid token: expired", "*authentication.InvalidTokenError"},
      {400,
       R"({"errorCode":"SKNIM0400E","errorMessage":"m","requirements":{"code":"R1","error":"phone"}})",
       "External authentication failed. Error code: R1, message: phone",
       "*authentication.ExternalAuthenticationError"},
      {503, R"({"errorCode":"BXNIM0001E","errorMessage":"m","errorDetails":"details"})",
       "Remote server error. Status code: 503, error code: BXNIM0001E, message: details",
       "*authentication.ServerError"},
      {400, R"({"errorCode":"","errorMessage":"m"})",
       R"(Error response from server. Status code: 400; message: {"errorCode":"","errorMessage":"m"})",
       "*rest.ErrorResponse"},
      {502, "Bad gateway", "Error response from server. Status code: 502; message: Bad gateway",
       "*rest.ErrorResponse"},
      {200, "", "empty response body", "*errors.errorString"},
  };
  for (const Case& c : cases) {
    FakeService iam;
    iam.Route("POST", "/identity/token", Answer(c.status, c.body));
    auto client = iam::NewClient(iam::DefaultConfig(iam.BaseUrl()), common::rest::NewClient());
    auto token = client->GetToken(iam::RefreshTokenRequest("R"));
    EXPECT_EQ(token.error().Message(), c.message) << c.body;
    // Stops the test before the pointer is dereferenced on the next line.
    ASSERT_NE(token.error().get(), nullptr);
    EXPECT_EQ(token.error().get()->TypeName(), c.type) << c.body;
  }
}

TEST(UAAClient, RefreshAlwaysSendsAnEmptyScopeAndReadsTheLifetime) {
  FakeService uaa;
  uaa.Route(
      "POST", "/oauth/token",
      Answer(
          200,
          R"({"access_token":"U","refresh_token":"UR","token_type":"bearer","expires_in":600})"));
  // The reply gives a lifetime and not a point in time, so the expiry depends on the clock. With
  // the clock fixed at 1600000000, a lifetime of 600 seconds gives 1600000600.
  const base::FixedClock clock(base::Time::Unix(1600000000));
  auto client = uaa::NewClient(uaa::DefaultConfig(uaa.BaseUrl()), common::rest::NewClient(), clock);
  auto token = client->GetToken(uaa::RefreshTokenRequest("R"));
  ASSERT_TRUE(token.ok()) << token.error().Message();
  EXPECT_EQ(token->AccessToken, "U");
  EXPECT_EQ(token->Expiry.UnixSeconds(), 1600000600);
  const auto request = uaa.Requests().at(0);
  EXPECT_EQ(request.body, "grant_type=refresh_token&refresh_token=R&response_type=uaa&scope=");
  // "Y2Y6" is the Base64 form of "cf:", the UAA client id with an empty secret.
  EXPECT_EQ(request.Header("Authorization"), "Basic Y2Y6");
}

TEST(UAAClient, ErrorRepliesMapOntoTheTokenErrors) {
  struct Case {
    std::string body;
    std::string message;
  };
  // The code is read from "error": invalid-token is spelled with a hyphen and invalid_grant with
  // an underscore, and other codes become a server error with the status. Without an "error" key
  // the REST error stays.
  const Case cases[] = {
      {R"({"error":"invalid-token","error_description":"gone"})", "Invalid token: gone"},
      {R"({"error":"invalid_grant","error_description":"bad"})", "Invalid grant type: bad"},
      {R"({"error":"unauthorized","error_description":"no"})",
       "Remote server error. Status code: 401, error code: unauthorized, message: no"},
      {R"({"error_description":"no"})",
       R"(Error response from server. Status code: 401; message: {"error_description":"no"})"},
  };
  for (const Case& c : cases) {
    FakeService uaa;
    uaa.Route("POST", "/oauth/token", Answer(401, c.body));
    auto client = uaa::NewClient(uaa::DefaultConfig(uaa.BaseUrl()), common::rest::NewClient());
    EXPECT_EQ(client->GetToken(uaa::RefreshTokenRequest("R")).error().Message(), c.message);
  }
  FakeService uaa;
  // The status and the access token are good, but expires_in is a text where a number is needed,
  // so the whole reply is refused.
  uaa.Route("POST", "/oauth/token", Answer(200, R"({"access_token":"U","expires_in":"soon"})"));
  auto client = uaa::NewClient(uaa::DefaultConfig(uaa.BaseUrl()), common::rest::NewClient());
  EXPECT_FALSE(client->GetToken(uaa::RefreshTokenRequest("R")).ok());
}

TEST(UAAClient, DisconnectSendsTheTokenUnchanged) {
  FakeService uaa;
  // An empty body counts as success here, as no token is expected back.
  uaa.Route("POST", "/oauth/token/disconnect", Answer(200, ""));
  auto client = uaa::NewClient(uaa::DefaultConfig(uaa.BaseUrl()), common::rest::NewClient());
  // The argument already includes its type, so the header must not gain a second "bearer" prefix.
  EXPECT_TRUE(client->DisconnectIAM("bearer U").ok());
  EXPECT_EQ(uaa.Requests().at(0).Header("Authorization"), "bearer U");
}

}  // namespace
}  // namespace runtime::authentication
