/*
 * Runs Sign directly on hand-built requests, without the router, and checks what it leaves in the
 * headers, the error, the signed header values and the log. The first test walks through the ways
 * of signing and failing; the second compares the exact log lines for several log levels. Each
 * case gets a fresh request, so no case sees the headers of another.
 */
#include "objectstorage/arvex/signer/torvaneiam/sign.h"

#include <gtest/gtest.h>

#include "objectstorage/arvex/credentials/credentials.h"
#include "tests/support/objectstorage/credentials.h"
#include "tests/support/objectstorage/requests.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace objectstorage::torvaneiam {
namespace {

namespace fake = support::objectstorage;

// Puts a token in credentials without a key pair; the instance is optional and stays empty unless
// a case needs it.
std::shared_ptr<credentials::Credentials> Bearer(std::string type, std::string access,
                                                 std::string instance = "") {
  credentials::Value v;
  v.ProviderType = "oauth";
  v.Token.TokenType = std::move(type);
  v.Token.AccessToken = std::move(access);
  v.ServiceInstanceID = std::move(instance);
  return fake::FixedCredentials(v);
}

TEST(BearerSignerTest, SetsTheHeadersOrFails) {
  struct Case {
    const char* name;
    std::shared_ptr<credentials::Credentials> creds;
    std::string instance_on_request;
    std::string authorization;  // after signing; the request starts with "old"
    std::string instance;       // the service-instance header after signing
    std::string error;
  };
  // Fields a case leaves out are empty, and in the last case the credentials pointer is null. The
  // first case shows that blanks in the token are kept: the type, the joining blank and a token
  // that itself starts with a blank give two blanks in a row.
  const Case cases[] = {
      {.name = "token with its type, instance from the credentials",
       .creds = Bearer("Bearer", " tok en ", "inst-1"),
       .authorization = "Bearer  tok en ",
       .instance = "inst-1"},
      {.name = "the request's instance stays",
       .creds = Bearer("Bearer", "tok", "inst-1"),
       .instance_on_request = "mine",
       .authorization = "Bearer tok",
       .instance = "mine"},
      {.name = "no instance anywhere",
       .creds = Bearer("Bearer", "tok"),
       .authorization = "Bearer tok"},
      {.name = "no token type",
       .creds = Bearer("", "tok"),
       .authorization = "old",
       .error = "torvaneiam.SignRequestHandler: Token Type Not Set"},
      {.name = "neither",
       .creds = Bearer("", ""),
       .authorization = "old",
       .error = "torvaneiam.SignRequestHandler: Token Type Not Set"},
      {.name = "no access token",
       .creds = Bearer("Bearer", ""),
       .authorization = "old",
       .error = "torvaneiam.SignRequestHandler: Access Token Not Set"},
      {.name = "keys only",
       .creds = credentials::NewStaticCredentials("AKID", "SECRET", ""),
       .authorization = "old",
       .error = "torvaneiam.SignRequestHandler: Token Type Not Set"},
      {.name = "anonymous is not special here",
       .creds = credentials::AnonymousCredentials(),
       .authorization = "old",
       .error = "EmptyStaticCreds: static credentials are empty"},
      {.name = "no credentials",
       .authorization = "old",
       .error = "MissingCredentials: request has no credentials"},
  };
  for (const Case& c : cases) {
    request::Request r;
    r.Config.Credentials = c.creds;
    r.HTTPRequest = std::make_shared<http::HttpRequest>();
    // An earlier value shows both effects: success replaces it, failure leaves it alone.
    r.HTTPRequest->Header.Set("Authorization", "old");
    if (!c.instance_on_request.empty()) {
      // Written in another case than the constant Sign uses, so this also covers lookup without
      // regard to case.
      r.HTTPRequest->Header.Set("Torvane-Service-Instance-Id", c.instance_on_request);
    }
    // Seeded so that the check below can tell a cleared map from an untouched one: success keeps
    // the entry, failure drops it.
    r.SignedHeaderVals = {{"x", {"y"}}};
    Sign(r);
    EXPECT_EQ(r.Error ? r.Error->Error() : "", c.error) << c.name;
    EXPECT_EQ(r.HTTPRequest->Header.Get("Authorization"), c.authorization) << c.name;
    EXPECT_EQ(r.HTTPRequest->Header.Get("torvane-service-instance-id"), c.instance) << c.name;
    EXPECT_EQ(r.SignedHeaderVals.empty(), !c.error.empty()) << c.name;
  }
}

TEST(BearerSignerTest, LogsAtDebugLevelWithoutTheToken) {
  struct Case {
    std::optional<arvex::LogLevelType> level;
    std::shared_ptr<credentials::Credentials> creds;
    std::vector<std::string> lines;
  };
  // The token never appears in the expected lines; only its type, Bearer, does. An unset level and
  // LogOff both expect an empty log although signing has all it needs.
  const Case cases[] = {
      {std::nullopt, Bearer("Bearer", "secret-token", "i"), {}},
      {arvex::LogOff, Bearer("Bearer", "secret-token", "i"), {}},
      {arvex::LogDebug,
       Bearer("Bearer", "secret-token", "i"),
       {"<DEBUG> Setting the 'torvane-service-instance-id' from the Credentials",
        "<DEBUG> torvaneiam.SignRequestHandler Set Header Authorization Bearer"}},
      {arvex::LogDebugWithSigning,
       Bearer("", "secret-token"),
       {"<DEBUG> torvaneiam.SignRequestHandler: Token Type Not Set"}},
      {arvex::LogDebug,
       credentials::NewStaticCredentials("", "", ""),
       {"<DEBUG> torvaneiam.SignRequestHandler CREDENTIAL GET ERROR EmptyStaticCreds: static "
        "credentials are empty"}},
  };
  for (const Case& c : cases) {
    auto logger = std::make_shared<fake::RecordingLogger>();
    request::Request r;
    r.Config.WithCredentials(c.creds).WithLogger(logger);
    // An unset level leaves the configuration untouched, which is a different case from LogOff.
    if (c.level) r.Config.WithLogLevel(*c.level);
    r.HTTPRequest = std::make_shared<http::HttpRequest>();
    Sign(r);
    EXPECT_EQ(logger->Texts(), c.lines);
  }
  EXPECT_EQ(SignRequestHandler().Name, "torvaneiam.SignRequestHandler");
}

}  // namespace
}  // namespace objectstorage::torvaneiam
