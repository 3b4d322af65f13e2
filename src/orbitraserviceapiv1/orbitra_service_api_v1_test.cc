/*
 * Drives the typed client against a fake service and checks both ends of a call: the request the
 * fake recorded and the outcome the caller receives. Each test makes its own fake, so recorded
 * requests and routes never carry over from one test to another. Within a test the order matters:
 * a route is set before the call whose reply it shapes, and the request is read from the end of
 * the recorded list after the call. Where a refusal is expected, the test ends by checking that
 * this list is empty.
 */
#include "orbitraserviceapiv1/orbitra_service_api_v1.h"

#include <gtest/gtest.h>

#include "core/bearer_token_authenticator.h"
#include "orbitraserviceapiv1/common/headers.h"
#include "tests/support/fake_service.h"

namespace orbitraserviceapiv1 {
namespace {

using support::Answer;
using support::FakeService;

// A failure is reported with EXPECT because ASSERT returns without a value and so can't be used in
// a function that returns one. The token "tok" is what later shows up as "Bearer tok" in the
// Authorization header.
std::shared_ptr<OrbitraServiceApiV1> Client(const std::string& url) {
  OrbitraServiceApiV1Options options;
  options.URL = url;
  options.Authenticator = core::NewBearerTokenAuthenticator("tok");
  auto client = NewOrbitraServiceApiV1(&options);
  EXPECT_TRUE(client.ok()) << client.error().Message();
  return *client;
}

TEST(NewOrbitraServiceApiV1, RefusesBadOptionsAndSendsNothing) {
  FakeService fake;
  struct Case {
    std::string url;
    std::shared_ptr<core::Authenticator> authenticator;
    std::string error;
  };
  // The message itself contains a double quote, hence the escape before the last word.
  const std::string url_error =
      "The URL property is invalid. Please remove any surrounding {, }, or \" characters.";
  // A row has one fault only: the first two pair a bad URL with a good token, the last two a good
  // URL with a bad authenticator. The empty token is reported when the client is built, not when
  // the authenticator is made, and its message differs from the one for a null authenticator.
  const Case cases[] = {
      {"\"http://h\"", core::NewBearerTokenAuthenticator("t"), url_error},
      {"{x}", core::NewBearerTokenAuthenticator("t"), url_error},
      {fake.BaseUrl(), core::NewBearerTokenAuthenticator(""),
       "The BearerToken property is required but was not specified."},
      {fake.BaseUrl(), nullptr, "Authentication information was not properly configured."},
  };
  for (const Case& c : cases) {
    OrbitraServiceApiV1Options options{"", c.url, c.authenticator, {}};
    auto client = NewOrbitraServiceApiV1(&options);
    EXPECT_EQ(client.error().Message(), c.error) << c.url;
    // A refused client can still be read from the outcome; it is a null pointer beside the error.
    EXPECT_FALSE(*client);
  }
  // An empty URL is not an error, unlike a malformed one: the client falls back to the default
  // address.
  OrbitraServiceApiV1Options defaults{"", "", core::NewBearerTokenAuthenticator("t"), {}};
  EXPECT_EQ((*NewOrbitraServiceApiV1(&defaults))->Service->GetServiceURL(), kDefaultServiceURL);
  // Two of the refused rows point at the fake, so a request sent while building those clients
  // would show up here.
  EXPECT_TRUE(fake.Requests().empty());
}

TEST(Operations, RecordsAreCheckedBeforeAnythingIsSent) {
  FakeService fake;
  auto client = Client(fake.BaseUrl());
  struct Case {
    Outcome<KMSSettings> settings;
    Outcome<KMSDiscovery> discovery;
    std::string error;
  };
  // Both required fields are unset, so one call must report two failures, a line for each field,
  // rather than stop at the first.
  GetDiscoveredKmsInstancesOptions empty;
  const std::string discovery_lines =
      "getDiscoveredKmsInstancesOptions failed validation:\n"
      "Key: 'GetDiscoveredKmsInstancesOptions.EncryptionScheme' Error:Field validation for "
      "'EncryptionScheme' failed on the 'required' tag\n"
      "Key: 'GetDiscoveredKmsInstancesOptions.Location' Error:Field validation for 'Location' "
      "failed on the 'required' tag";
  // The calls run while this array is being built; the loop below only inspects their outcomes.
  const std::pair<Outcome<KMSSettings>, std::string> settings[] = {
      {client->GetKmsSettings(nullptr), "getKmsSettingsOptions cannot be nil"},
      {client->ReplaceKmsSettings(nullptr), "replaceKmsSettingsOptions cannot be nil"},
  };
  for (const auto& [outcome, error] : settings) {
    EXPECT_EQ(outcome.Err.Message(), error);
    EXPECT_FALSE(outcome.Result);
    // No response exists because nothing was sent. A reply that fails to decode is different: it
    // leaves a response beside the error.
    EXPECT_FALSE(outcome.Response);
  }
  const std::pair<Outcome<KMSDiscovery>, std::string> discovery[] = {
      {client->GetDiscoveredKmsInstances(nullptr),
       "getDiscoveredKmsInstancesOptions cannot be nil"},
      {client->GetDiscoveredKmsInstances(&empty), discovery_lines},
  };
  for (const auto& [outcome, error] : discovery) {
    EXPECT_EQ(outcome.Err.Message(), error);
    EXPECT_FALSE(outcome.Result);
    EXPECT_FALSE(outcome.Response);
  }
  EXPECT_TRUE(fake.Requests().empty());
}

// What an operation put on the wire.
struct Wire {
  std::string method;
  // Path and query as sent, still encoded, for example "/v2/settings/kms?location=a+b%26c".
  std::string target;
  std::string body;
  std::string content_type;  // "-" when the request had none
};

// Needs at least one recorded request, since back() on an empty list is undefined. The "-" keeps a
// missing Content-Type apart from one sent with an empty value.
Wire Sent(const FakeService& fake) {
  const support::RecordedRequest r = fake.Requests().back();
  return {r.method, r.target, r.body, r.HasHeader("Content-Type") ? r.Header("Content-Type") : "-"};
}

TEST(Operations, PlaceSetFieldsInTheQueryOrTheBody) {
  FakeService fake;
  // Answers any method and path with an empty object, so a wrong target shows up as a failed
  // comparison below and not as a failed call.
  fake.RoutePrefix("*", "/", [](const support::RecordedRequest&) { return Answer(200, "{}"); });
  auto client = Client(fake.BaseUrl());
  // This base URL has a path and a query of its own. The operation's path must follow "/base", and
  // "tenant=t" must survive beside the operation's parameters.
  auto based = Client(fake.BaseUrl() + "/base?tenant=t");

  auto crk = std::make_shared<KMSSettingsPrimaryCrk>();
  crk->KeyCrn = "k";
  ReplaceKmsSettingsOptions filled;
  filled.SetResourceGroup("R&D").SetPrimaryCrk(crk);
  GetDiscoveredKmsInstancesOptions discovery;
  // Zero is a set value and must be sent as "limit=0". The setters run in a different order from
  // the expected query, which is sorted by parameter name.
  discovery.SetEncryptionScheme("byok").SetLocation("eu-de").SetLimit(0).SetSort("n");

  struct Case {
    // Returns only the error, so operations with different result types fit in one table. The call
    // is deferred until the loop runs it, so its request is the latest one when it is checked.
    std::function<base::Error()> call;
    Wire wire;
  };
  const Case cases[] = {
      {[&] { return client->GetKmsSettings(client->NewGetKmsSettingsOptions("a b&c").get()).Err; },
       {"GET", "/v2/settings/kms?location=a+b%26c", "", "-"}},
      {[&] { return client->GetKmsSettings(client->NewGetKmsSettingsOptions("").get()).Err; },
       {"GET", "/v2/settings/kms?location=", "", "-"}},
      {[&] { return client->GetDiscoveredKmsInstances(&discovery).Err; },
       {"GET", "/v2/settings/kms_instances?encryption_scheme=byok&limit=0&location=eu-de&sort=n",
        "", "-"}},
      {[&] { return based->GetKmsSettings(based->NewGetKmsSettingsOptions("x").get()).Err; },
       {"GET", "/base/v2/settings/kms?location=x&tenant=t", "", "-"}},
      {[&] { return client->ReplaceKmsSettings(client->NewReplaceKmsSettingsOptions().get()).Err; },
       {"PUT", "/v2/settings/kms", "{}\n", "application/json"}},
      {[&] { return client->ReplaceKmsSettings(&filled).Err; },
       {"PUT", "/v2/settings/kms",
        "{\"primary_crk\":{\"key_crn\":\"k\"},\"resource_group\":\"R\\u0026D\"}\n",
        "application/json"}},
  };
  for (const Case& c : cases) {
    // Stops at the first failed call, because Sent could otherwise read the request of the row
    // before.
    ASSERT_FALSE(c.call()) << c.wire.target;
    const Wire wire = Sent(fake);
    EXPECT_EQ(wire.method, c.wire.method);
    EXPECT_EQ(wire.target, c.wire.target);
    EXPECT_EQ(wire.body, c.wire.body) << c.wire.target;
    EXPECT_EQ(wire.content_type, c.wire.content_type) << c.wire.target;
  }
}

TEST(Operations, SendTheClientsHeadersOverTheRecordsAndShareWhatTheyHold) {
  FakeService fake;
  fake.Route("*", "/v2/settings/kms", Answer(200, "{}"));
  auto client = Client(fake.BaseUrl());
  // "Accept" and "accept" are separate keys in this map, and both reach the wire. Only the exact
  // spellings that the client sets itself are replaced; "accept" and "X-Trace" pass through.
  auto headers = std::make_shared<HeaderMap>(HeaderMap{{"Accept", "text/plain"},
                                                       {"accept", "mine"},
                                                       {"User-Agent", "me"},
                                                       {"Authorization", "Basic x"},
                                                       {"X-Trace", "t1"}});
  auto crk = std::make_shared<KMSSettingsPrimaryCrk>();
  std::string group = "before";
  ReplaceKmsSettingsOptions options;
  options.SetResourceGroup(group).SetPrimaryCrk(crk).SetHeaders(headers);
  crk->KmsName = "changed";  // shared: sent as it is now
  group = "after";           // copied: sent as it was
  (*headers)["X-Trace"] = "t2";
  ASSERT_FALSE(client->ReplaceKmsSettings(&options).Err);
  const support::RecordedRequest sent = fake.Requests().back();
  std::vector<std::pair<std::string, std::string>> wanted = {
      {"Accept", "application/json"},
      {"accept", "mine"},
      {"User-Agent", std::string(common::userAgent)},
      {"X-Trace", "t2"},
      {"Authorization", "Bearer tok"},
      {"Content-Type", "application/json"}};
  // Counts exact spellings, so a client value added beside the record's value, instead of
  // replacing it, would fail with a count of 2.
  for (const auto& [name, value] : wanted) {
    int count = 0;
    for (const auto& [sent_name, sent_value] : sent.headers) {
      if (sent_name != name) continue;
      ++count;
      EXPECT_EQ(sent_value, value) << name;
    }
    EXPECT_EQ(count, 1) << name;
  }
  EXPECT_EQ(sent.body,
            "{\"primary_crk\":{\"kms_name\":\"changed\"},\"resource_group\":\"before\"}\n");
  // The first 25 characters end at the opening bracket; what follows it is left unchecked.
  EXPECT_EQ(common::userAgent.substr(0, 25), "orbitra-typed-sdk/0.0.1 (");
}

TEST(Operations, DecodeTheReplyIntoTheModel) {
  FakeService fake;
  auto client = Client(fake.BaseUrl());
  auto settings = client->NewGetKmsSettingsOptions("l");

  // The unknown member "zzz" is ignored, and a null "primary_crk" leaves the field unset without
  // an error.
  fake.Route("GET", "/v2/settings/kms",
             Answer(200, R"({"location":"l","primary_crk":null,"zzz":1})"));
  auto ok = client->GetKmsSettings(settings.get());
  ASSERT_FALSE(ok.Err) << ok.Err.Message();
  ASSERT_TRUE(ok.Result && ok.Response);
  EXPECT_EQ(ok.Result->Location, "l");
  EXPECT_FALSE(ok.Result->PrimaryCrk);
  // Comparing shared pointers shows that both places hold the same object, not equal copies. The
  // cast throws if the stored type is not exactly this one.
  EXPECT_EQ(std::any_cast<std::shared_ptr<KMSSettings>>(ok.Response->Result), ok.Result);

  struct Case {
    support::Reply reply;
    std::string error;  // "" for no error and no model
    int status;
  };
  // A success reply that isn't JSON, or is a bare null, gives neither error nor model. For the 404
  // the error text comes from the first entry of "errors" in the body.
  const Case cases[] = {
      {Answer(200, R"({"primary_crk":"x"})"),
       "error unmarshalling orbitraserviceapiv1.KMSSettings: error unmarshalling property "
       "'primary_crk' as orbitraserviceapiv1.KMSSettingsPrimaryCrk: ",
       200},
      {Answer(200, "<html></html>", "text/html"), "", 200},
      {Answer(200, "null"), "", 200},
      {Answer(404, R"({"errors":[{"message":"no settings"}]})"), "no settings", 404},
  };
  for (const Case& c : cases) {
    fake.Route("GET", "/v2/settings/kms", c.reply);
    auto outcome = client->GetKmsSettings(settings.get());
    // Compares only the leading part, as long as the expected text. With an empty expected text
    // this holds for any message, so the next check is the one that proves there was no error.
    EXPECT_EQ(outcome.Err.Message().substr(0, c.error.size()), c.error) << c.reply.body;
    EXPECT_EQ(outcome.Err.ok(), c.error.empty()) << c.reply.body;
    EXPECT_FALSE(outcome.Result) << c.reply.body;
    ASSERT_TRUE(outcome.Response) << c.reply.body;
    EXPECT_EQ(outcome.Response->StatusCode, c.status);
  }

  auto discovery = client->NewGetDiscoveredKmsInstancesOptions("byok", "l");
  fake.Route("GET", "/v2/settings/kms_instances", Answer(200, R"({"offset":1.5})"));
  auto bad = client->GetDiscoveredKmsInstances(discovery.get());
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(bad.Err.Message().rfind("error unmarshalling orbitraserviceapiv1.KMSDiscovery: error "
                                    "unmarshalling property 'offset': ",
                                    0),
            0u)
      << bad.Err.Message();
  EXPECT_FALSE(bad.Result);
  // When the model can't be decoded, the response still holds the raw JSON members. The pointer
  // form of the cast gives null on a wrong type instead of throwing.
  EXPECT_TRUE(std::any_cast<core::RawMap>(&bad.Response->Result));
  fake.Route("GET", "/v2/settings/kms_instances",
             Answer(200, R"({"kms_instances":[{"kms_name":"kp","keys":[{"name":"k1"}]},null]})"));
  auto found = client->GetDiscoveredKmsInstances(discovery.get());
  ASSERT_TRUE(found.Result) << found.Err.Message();
  // Must stop the test on a mismatch, as the lines below index both elements. The null entry keeps
  // its place in the list as a model with nothing set.
  ASSERT_EQ(found.Result->KmsInstances.size(), 2u);
  EXPECT_EQ(found.Result->KmsInstances[0].Keys[0].Name, "k1");
  EXPECT_FALSE(found.Result->KmsInstances[1].KmsName);
}

}  // namespace
}  // namespace orbitraserviceapiv1
