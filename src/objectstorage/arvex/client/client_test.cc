/*
 * Sends requests through a scripted exchange and compares the texts that reach a recording logger
 * with the exact dumps expected, and what was sent with the original bodies and headers. That
 * shows both sides of the debug handlers: what they print, and that they leave the traffic
 * unchanged. The last test stands apart and covers the user agent text, the status code pattern
 * and the random source.
 */
#include "objectstorage/arvex/client/client.h"

#include <gtest/gtest.h>
#include <re2/re2.h>

#include "objectstorage/arvex/corehandlers/user_agent.h"
#include "objectstorage/arvex/types.h"
#include "objectstorage/internal/sdkrand/locked_source.h"
#include "tests/support/objectstorage/requests.h"
#include "tests/support/objectstorage/streams.h"

namespace objectstorage::client {
namespace {

namespace fake = support::objectstorage;

// A client whose Send list holds the scripted exchange in place of a network call. Unless a test
// passes its own script, there is one response: status 200 with the body "reply".
struct Fixture {
  std::shared_ptr<fake::RecordingLogger> logger = std::make_shared<fake::RecordingLogger>();
  std::shared_ptr<fake::ScriptedExchange> exchange;
  Client client;

  explicit Fixture(std::optional<arvex::LogLevelType> level,
                   std::vector<fake::ScriptedResponse> responses = {{200, {}, "reply", nullptr}}) {
    exchange = std::make_shared<fake::ScriptedExchange>(std::move(responses));
    client.ClientInfo.ServiceName = "svc";
    client.ClientInfo.Endpoint = "https://h";
    client.Config.WithLogger(logger);
    if (level) client.Config.WithLogLevel(*level);
    // The exchange goes in before the debug handlers, which place themselves around it; in the
    // other order the response dump would run before there is a response.
    client.Handlers.Send.PushBackNamed(exchange->Handler());
    client.AddDebugHandlers();
  }

  std::shared_ptr<request::Request> NewRequest(const char* path = "/x") {
    auto op = std::make_shared<request::Operation>();
    op->Name = "Op";
    op->HTTPMethod = "POST";
    op->HTTPPath = path;
    return client.NewRequest(op, nullptr, nullptr);
  }
};

// The names in list order, which shows where the debug handlers stand relative to the exchange.
std::vector<std::string> SendNames(const Client& c) {
  std::vector<std::string> names;
  for (const auto& h : c.Handlers.Send.entries()) names.push_back(h.Name);
  return names;
}

// These texts are written out in full, so a change to the templates or the rule lengths in
// client.cc fails here.
const std::string kRequestHeading =
    "DEBUG: Request svc/Op Details:\n---[ REQUEST POST-SIGN ]-----------------------------\n";
const std::string kRequestClosing = "\n-----------------------------------------------------";
// The dump ends after the empty header block even when the response has a body; body bytes are
// expected as a text of their own.
const std::string kResponseDump =
    "DEBUG: Response svc/Op Details:\n---[ RESPONSE ]--------------------------------------\n"
    "HTTP/1.1 200 OK\r\n\r\n\n-----------------------------------------------------";

TEST(DebugLoggingTest, HandlersFromLogDebugOn) {
  struct Case {
    std::optional<arvex::LogLevelType> level;
    bool added;
  };
  // The cases sit on both sides of the threshold: 0x0FFF is one below it and adds nothing, 0x1000
  // is the first level that does. No level at all counts as below.
  const Case cases[] = {{std::nullopt, false}, {0x0FFF, false}, {0x1000, true}, {0x2000, true}};
  for (const Case& c : cases) {
    Fixture f(c.level);
    std::vector<std::string> want = {"support.ScriptedExchange"};
    if (c.added)
      want = {"arvexsdk.client.LogRequest", "support.ScriptedExchange",
              "arvexsdk.client.LogResponse"};
    EXPECT_EQ(SendNames(f.client), want);
  }
  Fixture twice(arvex::LogDebug);
  twice.client.AddDebugHandlers();
  // One exchange and two handlers from each of the two calls: 1 + 2 + 2 = 5.
  EXPECT_EQ(twice.client.Handlers.Send.Len(), 5u);
}

TEST(DebugLoggingTest, DumpsWithBodiesAndSecretsMasked) {
  Fixture f(arvex::LogDebugWithHTTPBody);
  auto r = f.NewRequest("/x?X-Amz-Security-Token=tok&a=1");
  r->SetStringBody("payload");
  // Reads three of the five bytes of "reply", so the last text must be "rep". The logging handler
  // joins this list during Send and therefore runs after this one.
  r->Handlers.Unmarshal.PushBack([](request::Request& req) {
    auto reader = sdkio::As<sdkio::Reader>(req.HTTPResponse->Body);
    char buffer[3];
    EXPECT_TRUE(reader->Read(buffer).ok());  // only the first part is decoded
  });
  r->HTTPRequest->Header.Set("Authorization", "secret-signature");
  r->HTTPRequest->Header.Set("X-Amz-Server-Side-Encryption-Customer-Key", "key");
  // A header outside the masked list, to show that the others are printed as they are.
  r->HTTPRequest->Header.Set("X-Other", "shown");
  ASSERT_EQ(r->Send(), nullptr);
  EXPECT_EQ(f.logger->Texts(),
            (std::vector<std::string>{
                kRequestHeading +
                    "POST /x?X-Amz-Security-Token=[REDACTED]&a=1 HTTP/1.1\r\nHost: h\r\n"
                    "Authorization: [REDACTED]\r\nX-Amz-Server-Side-Encryption-Customer-Key: "
                    "[REDACTED]\r\nX-Other: shown\r\n\r\npayload" +
                    kRequestClosing,
                kResponseDump, "rep"}));
  // What was sent carries the real values and the whole body.
  std::vector<fake::SentRequest> sent = f.exchange->Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].header.Get("Authorization"), "secret-signature");
  EXPECT_EQ(sent[0].body, "payload");
}

TEST(DebugLoggingTest, WithoutBodyLoggingNoBodies) {
  // This level is high enough for both dumps but does not ask for bodies, so "payload" is missing
  // from the log and still sent.
  Fixture f(0x2000);
  auto r = f.NewRequest();
  r->SetStringBody("payload");
  ASSERT_EQ(r->Send(), nullptr);
  EXPECT_EQ(f.logger->Texts(),
            (std::vector<std::string>{
                kRequestHeading + "POST /x HTTP/1.1\r\nHost: h\r\n\r\n" + kRequestClosing,
                kResponseDump}));
  EXPECT_EQ(f.exchange->Sent()[0].body, "payload");
}

TEST(DebugLoggingTest, ABodyThatCannotSeekIsLoggedAndStillSent) {
  Fixture f(arvex::LogDebugWithHTTPBody);
  auto r = f.NewRequest();
  // Dumping reads this stream, which cannot be rewound, so the exchange sees the bytes only if the
  // request was given a replacement body.
  r->SetStreamingBody(fake::NewStream("rc", "streamed"));
  ASSERT_EQ(r->Send(), nullptr);
  EXPECT_EQ(f.logger->Texts()[0],
            kRequestHeading + "POST /x HTTP/1.1\r\nHost: h\r\n\r\nstreamed" + kRequestClosing);
  EXPECT_EQ(f.exchange->Sent()[0].body, "streamed");
  // The body is now the seekable replacement and no longer the stream set above.
  EXPECT_TRUE(arvex::IsReaderSeekable(r->Body));
}

TEST(DebugLoggingTest, NoResponseIsOneDumpError) {
  // The scripted error leaves the request without a response. Two texts are expected: the request
  // dump, then the response dump error.
  Fixture f(arvex::LogDebug, {{0, {}, "", arvexerr::NewPlain("unreachable")}});
  auto r = f.NewRequest();
  EXPECT_NE(r->Send(), nullptr);
  std::vector<std::string> texts = f.logger->Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(
      texts[1],
      "DEBUG ERROR: Response svc/Op:\n---[ RESPONSE DUMP ERROR ]-----------------------------"
      "\nrequest's HTTPResponse is nil\n-----------------------------------------------------");
  // The response handler returned before registering anything, so both lists are still empty.
  EXPECT_EQ(r->Handlers.Unmarshal.Len(), 0u);
  EXPECT_EQ(r->Handlers.UnmarshalError.Len(), 0u);
}

TEST(DebugLoggingTest, TwoAttemptsLeaveOneResponseBodyHandlerPerList) {
  Fixture f(arvex::LogDebug, {{500, {}, "", nullptr}, {200, {}, "", nullptr}});
  auto r = f.NewRequest();
  int failures = 0;
  r->Handlers.ValidateResponse.PushBack([&](request::Request& req) {
    // Only the first 500 is turned into an error; the second response, a 200, passes.
    if (req.HTTPResponse->StatusCode == 500 && ++failures == 1) {
      req.Error = arvexerr::New("InternalError", "boom", nullptr);
    }
  });
  // Clearing the error and marking the request retryable makes Send try again, which runs the
  // response handler a second time.
  r->Handlers.Retry.PushBack([](request::Request& req) {
    req.Error = nullptr;
    req.Retryable = true;
  });
  ASSERT_EQ(r->Send(), nullptr);
  EXPECT_EQ(f.exchange->Sent().size(), 2u);
  for (const request::HandlerList* l : {&r->Handlers.Unmarshal, &r->Handlers.UnmarshalError}) {
    // Appending on each attempt would give 2 here; setting by name keeps it at 1.
    ASSERT_EQ(l->Len(), 1u);
    EXPECT_EQ(l->entries()[0].Name, kLogResponseBodyHandlerName);
  }
}

TEST(DebugLoggingTest, ADebugLevelWithoutLoggerLogsNothing) {
  Fixture f(arvex::LogDebugWithHTTPBody);
  // The debug handlers are already in Send, since the fixture added them while a logger was set,
  // so they do run here and have to return without touching the request.
  f.client.Config.Logger = nullptr;
  auto r = f.NewRequest();
  r->SetStringBody("payload");
  EXPECT_EQ(r->Send(), nullptr);
  EXPECT_EQ(f.exchange->Sent()[0].body, "payload");
}

TEST(CoreHandlersTest, UserAgentStatusCodeAndRandomSource) {
  EXPECT_TRUE(RE2::FullMatch(corehandlers::SDKVersionUserAgent(),
                             R"(quarra-sdk/1\.6\.1 \((gcc|clang)-\d+\.\d+\.\d+; linux; amd64\))"))
      << corehandlers::SDKVersionUserAgent();
  request::Request r;
  r.HTTPRequest = std::make_shared<http::HttpRequest>();
  r.HTTPRequest->Header.Set("User-Agent", "app/1");
  // An existing User-Agent is kept, with the SDK's text added after a space.
  corehandlers::SDKVersionUserAgentHandler().Fn(r);
  EXPECT_EQ(r.HTTPRequest->Header.Get("User-Agent"),
            "app/1 " + corehandlers::SDKVersionUserAgent());
  EXPECT_EQ(corehandlers::SDKVersionUserAgentHandler().Name, "core.SDKVersionUserAgentHandler");

  std::string code;
  EXPECT_TRUE(RE2::PartialMatch("404 Not Found", corehandlers::reStatusCode(), &code));
  EXPECT_EQ(code, "404");
  // The digits must stand at the start of the text: "404 Not Found" matches, "x404" does not.
  EXPECT_FALSE(RE2::PartialMatch("x404", corehandlers::reStatusCode()));

  // Two sources with the same seed must give the same first number, and none of the numbers drawn
  // here may be negative.
  sdkrand::lockedSource a, b;
  a.Seed(7);
  b.Seed(7);
  std::int64_t first = a.Int63();
  EXPECT_EQ(first, b.Int63());
  EXPECT_GE(first, 0);
  EXPECT_GE(sdkrand::SeededRand().Int63(), 0);
}

}  // namespace
}  // namespace objectstorage::client
