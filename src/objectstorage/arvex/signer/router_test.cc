/*
 * Drives the router through its public handler with fake credentials and a recording logger, then
 * looks at the error, the Authorization header and the log lines left behind. Route builds a fresh
 * request for each call, while the router and the default table behind it are statics shared by
 * the whole process. The test that edits the table must therefore put it back before it ends.
 */
#include "objectstorage/arvex/signer/router.h"

#include <gtest/gtest.h>

#include "objectstorage/arvex/credentials/credentials.h"
#include "tests/support/objectstorage/credentials.h"
#include "tests/support/objectstorage/requests.h"

namespace objectstorage::signer {
namespace {

namespace fake = support::objectstorage;

struct Routed {
  std::string error;
  std::string authorization;
  std::vector<std::string> log;
};

// Sends one GET request through the shared handler. A failure comes back as text in error, with an
// empty string for success, so the cases compare plain strings.
Routed Route(std::shared_ptr<credentials::Credentials> creds, bool debug = true) {
  auto logger = std::make_shared<fake::RecordingLogger>();
  request::Request r;
  r.Config.WithCredentials(std::move(creds)).WithLogger(logger);
  // Without this call the level stays as the configuration has it by default, at which the tests
  // expect an empty log.
  if (debug) r.Config.WithLogLevel(arvex::LogDebug);
  r.ClientInfo.ServiceName = "svc";
  r.HTTPRequest = std::make_shared<http::HttpRequest>();
  r.HTTPRequest->Method = "GET";
  r.HTTPRequest->URL = std::make_shared<http::Url>(http::ParseUrl("https://h.example/").value());
  SignRequestHandler().Fn(r);
  return {r.Error ? r.Error->Error() : "", r.HTTPRequest->Header.Get("Authorization"),
          logger->Texts()};
}

// Fills in both a key pair and a bearer token, so the provider type alone decides which kind of
// signature comes out.
std::shared_ptr<credentials::Credentials> OfType(std::string type) {
  credentials::Value v;
  v.AccessKeyID = "AKID";
  v.SecretAccessKey = "SECRET";
  v.ProviderType = std::move(type);
  v.Token = {"tok", "", "Bearer", 0, 0};
  return fake::FixedCredentials(v);
}

TEST(SignerRouterTest, HandsTheRequestToTheSignerOfTheProviderType) {
  struct Case {
    std::string type;
    std::string authorization_prefix;
    std::string error;
    std::string delegated;  // the log line naming the handler, or the failure
  };
  // The lookup is exact, case included: OAuth and V4 find no handler although oauth and v4 do.
  const Case cases[] = {
      {"", "ARVEX4-HMAC-SHA256 Credential=AKID/", "",
       "<DEBUG> SignerRouter Delegating to v4.SignRequestHandler"},
      {"v4", "ARVEX4-HMAC-SHA256 Credential=AKID/", "",
       "<DEBUG> SignerRouter Delegating to v4.SignRequestHandler"},
      {"oauth", "Bearer tok", "",
       "<DEBUG> SignerRouter Delegating to torvaneiam.SignRequestHandler"},
      {"OAuth", "", "SignerRouterMissingHandler: No Handler Found for Type OAuth",
       "<DEBUG> SignerRouter No Handler Found SignerRouterMissingHandler: No Handler Found for "
       "Type "
       "OAuth"},
      {"V4", "", "SignerRouterMissingHandler: No Handler Found for Type V4",
       "<DEBUG> SignerRouter No Handler Found SignerRouterMissingHandler: No Handler Found for "
       "Type "
       "V4"},
  };
  for (const Case& c : cases) {
    Routed routed = Route(OfType(c.type));
    EXPECT_EQ(routed.error, c.error) << c.type;
    // Compares only the beginning, since what follows the access key in a v4 header depends on the
    // time of signing.
    EXPECT_EQ(routed.authorization.substr(0, c.authorization_prefix.size()), c.authorization_prefix)
        << c.type;
    // Asserted, not just expected, because the next two lines index into the log.
    ASSERT_GE(routed.log.size(), 2u) << c.type;
    EXPECT_EQ(routed.log[0], "<DEBUG> SignerRouter Provider Type " + c.type);
    EXPECT_EQ(routed.log[1], c.delegated);
  }
}

TEST(SignerRouterTest, AnonymousFailingAndMissingCredentials) {
  Routed anonymous = Route(credentials::AnonymousCredentials());
  EXPECT_EQ(anonymous.error, "");
  EXPECT_EQ(anonymous.authorization, "");
  EXPECT_EQ(anonymous.log, std::vector<std::string>{"<DEBUG> SignerRouter AnonymousCredentials"});

  // Equal to the anonymous credentials, but another object: fetched, and the fetch fails.
  Routed empty = Route(credentials::NewStaticCredentials("", "", ""));
  EXPECT_EQ(empty.error, "EmptyStaticCreds: static credentials are empty");
  EXPECT_EQ(empty.log, std::vector<std::string>{
                           "<DEBUG> SignerRouter CREDENTIAL GET ERROR EmptyStaticCreds: static "
                           "credentials are empty"});

  EXPECT_EQ(Route(nullptr).error, "MissingCredentials: request has no credentials");
  // The type x fails and the empty type signs, yet neither logs below debug level.
  EXPECT_TRUE(Route(OfType("x"), false).log.empty());
  EXPECT_TRUE(Route(OfType(""), false).log.empty());
}

TEST(SignerRouterTest, TheRouterKeepsItsOwnCopyOfTheTable) {
  // Makes sure the shared router exists, with its copy taken, before the table is edited below.
  const request::NamedHandler& router = SignRequestHandler();
  EXPECT_EQ(router.Name, "signer.requestsignerrouter");
  SignerTable& table = DefaultSignerHandlerForProviderType();
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table.at("").Name, "v4.SignRequestHandler");
  EXPECT_EQ(table.at("oauth").Name, "torvaneiam.SignRequestHandler");
  SignerTable saved = table;
  table.erase("");
  table["x"] = table.at("v4");
  EXPECT_EQ(Route(OfType("")).error, "");
  EXPECT_EQ(Route(OfType("x")).error, "SignerRouterMissingHandler: No Handler Found for Type x");
  // A router made now copies the table as it is now.
  request::NamedHandler fresh = defaultRequestSignerRouter();
  // Restores the shared table for other tests; fresh keeps its copy without the empty type.
  table = saved;
  request::Request r;
  r.Config.WithCredentials(OfType(""));
  // No URL is needed, as the lookup fails before a signer runs.
  r.HTTPRequest = std::make_shared<http::HttpRequest>();
  fresh.Fn(r);
  EXPECT_EQ(r.Error->Error(), "SignerRouterMissingHandler: No Handler Found for Type ");
}

}  // namespace
}  // namespace objectstorage::signer
