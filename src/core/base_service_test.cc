/*
 * Sends requests through a BaseService to local test servers and checks the error text, the
 * DetailedResponse and the destination that come out. A test gives a server its reply, builds a
 * service and a request for the same address, and calls `Request`; the result is read for both its
 * value and its error, since a failed call may still carry a response. One kind of server answers
 * with routed replies and records what it received, the other writes given bytes so that a reply
 * can be malformed or cut short. The retry tests first turn retries on and then replace the
 * sleeper and clock inside the retrying client, so that waits are recorded instead of slept. The
 * two retry policies are also called directly.
 */
#include "core/base_service.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/bearer_token_authenticator.h"
#include "core/log.h"
#include "core/request_builder.h"
#include "tests/support/fake_service.h"
#include "tests/support/fault_server.h"

namespace core {
namespace {

using support::Answer;
using support::FakeService;
using support::FaultServer;
using support::Reply;

std::shared_ptr<BaseService> Service(const std::string& url, const std::string& token = "tok") {
  auto options = std::make_shared<ServiceOptions>();
  options->URL = url;
  options->Authenticator = NewBearerTokenAuthenticator(token);
  auto service = NewBaseService(options);
  EXPECT_TRUE(service.ok()) << service.error().Message();
  return *service;
}

// The path segment "v1/x" joined to the base URL gives the "/v1/x" that the tests route on the
// server. A base::Error converts to true when it holds a failure, hence EXPECT_FALSE.
HTTPRequest To(const std::string& method, const std::string& url) {
  RequestBuilder builder(method);
  EXPECT_FALSE(builder.ConstructHTTPURL(url, {"v1/x"}));
  return *builder.Build();
}

HTTPRequest Get(const std::string& url) { return To("GET", url); }

// The rows follow the search order for the text. An empty "errors" list, or one that is no list,
// falls through to the later names, but a first element without a "message" ends the search with
// an empty text, so the third row gives "" and not "bad". A value that is not a text, such as
// {"error":5}, counts as absent and the reason phrase is used.
TEST(BaseServiceRequest, FailureRepliesGiveTheServersMessageOrTheReasonPhrase) {
  struct Case {
    Reply reply;
    std::string error;
    bool object;  // Result holds the JSON object, else RawResult the body
  };
  // clang-format off
  const Case cases[] = {
      {Answer(404, R"({"errors":[{"message":"not found"}],"error":"other"})"), "not found", true},
      {Answer(400, R"({"errors":[],"message":"bad"})"), "bad", true},
      {Answer(400, R"({"errors":[{"code":1}],"message":"bad"})"), "", true},
      {Answer(400, R"({"errors":"x","errorMessage":"em"})"), "em", true},
      {Answer(500, R"({"error":5})"), "Internal Server Error", true},
      {Answer(502, "<html>down</html>", "text/html"), "Bad Gateway", false},
      {Answer(409, R"({"message":"100% used"})"), "100% used", true},
      {Answer(400, "null"), "Bad Request", true},
      {Answer(403, ""), "Forbidden", false},
      {Answer(400, "[1]"), "Bad Request", false},
      // A code the registry marks unused has no reason phrase: the text stays empty.
      {Answer(418, ""), "", false},
      {Answer(306, R"({"error":5})"), "", true},
  };
  // clang-format on
  FakeService fake;
  // One service and one server do for all rows, because each pass routes its own reply before
  // sending.
  auto service = Service(fake.BaseUrl());
  for (const Case& c : cases) {
    fake.Route("GET", "/v1/x", c.reply);
    base::Json ignored;
    auto response = service->Request(Get(fake.BaseUrl()), Destination::Json(&ignored));
    // The response must be present beside the error: a failed status still hands the caller its
    // status, headers and body.
    ASSERT_TRUE(*response) << c.reply.body;
    EXPECT_EQ(response.error().Message(), c.error) << c.reply.body;
    EXPECT_EQ((*response)->StatusCode, c.reply.status);
    if (c.object) {
      ASSERT_TRUE((*response)->GetResultAsMap()) << c.reply.body;
      auto expected = base::ParseJson(c.reply.body);
      // A body of null is reported as an empty object, so the map is present even though the
      // server sent no members.
      EXPECT_EQ(*(*response)->GetResultAsMap(),
                expected->is_null() ? base::Json::object() : *expected);
    } else {
      EXPECT_FALSE((*response)->Result.has_value());
      // The "-" stands for an absent RawResult. An empty body must leave it unset; a RawResult
      // holding "" would give "" here and fail the comparison.
      EXPECT_EQ((*response)->RawResult.value_or("-"), c.reply.body.empty() ? "-" : c.reply.body);
    }
  }
}

// The content type decides whether the body is decoded, and the destination decides what the
// result becomes. When decoding fails, the body is kept in RawResult; when it succeeds, RawResult
// stays unset.
TEST(BaseServiceRequest, SuccessBodiesGoToTheDestinationByContentType) {
  FakeService fake;
  auto service = Service(fake.BaseUrl());
  {  // no body and no JSON type: empty bytes, or an empty text
    fake.Route("GET", "/v1/x", Answer(204, "", "text/plain"));
    RawMap raw;
    auto r = service->Request(Get(fake.BaseUrl()), Destination::Raw(&raw));
    ASSERT_TRUE(r.ok()) << r.error().Message();
    // The raw map is not used for a body without a JSON type: Result holds the body's bytes
    // instead, here an empty sequence, and there is no error.
    EXPECT_EQ(std::any_cast<Bytes>((*r)->Result), Bytes{});
    std::optional<std::string> text;
    r = service->Request(Get(fake.BaseUrl()), Destination::OptionalText(&text));
    ASSERT_TRUE(r.ok());
    // The optional is set to an empty text rather than left unset, so a caller can tell an empty
    // body from a call that wrote nothing.
    EXPECT_EQ(text, "");
    EXPECT_EQ(std::any_cast<std::string>((*r)->Result), "");
  }
  {  // an empty JSON body fails to decode, and is kept
    fake.Route("GET", "/v1/x", Answer(200, "", "application/json; charset=utf-8"));
    RawMap raw;
    auto r = service->Request(Get(fake.BaseUrl()), Destination::Raw(&raw));
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the message begins with this prefix. The decoder's own reason after it is left open.
    EXPECT_EQ(
        r.error().Message().rfind("An error occurred while unmarshalling the response body: ", 0),
        0u)
        << r.error().Message();
    // Comparing the optional with "" also requires it to be set, unlike the empty body of a failed
    // status, which leaves RawResult unset.
    EXPECT_EQ((*r)->RawResult, "");
  }
  {  // the type is compared without case; what follows the first value is ignored
    fake.Route("GET", "/v1/x", Answer(200, R"({"a":1,"b":null} trailing)", "APPLICATION/JSON"));
    RawMap raw;
    auto r = service->Request(Get(fake.BaseUrl()), Destination::Raw(&raw));
    ASSERT_TRUE(r.ok()) << r.error().Message();
    // Each member keeps its undecoded JSON text: the number 1 is held as "1" and null as "null".
    EXPECT_EQ(raw, (RawMap{{"a", "1"}, {"b", "null"}}));
    EXPECT_EQ(std::any_cast<RawMap>((*r)->Result), raw);
    EXPECT_FALSE((*r)->RawResult);
  }
  {  // null decodes into no map at all
    fake.Route("GET", "/v1/x", Answer(200, "null"));
    RawMap raw;
    auto r = service->Request(Get(fake.BaseUrl()), Destination::Raw(&raw));
    ASSERT_TRUE(r.ok()) << r.error().Message();
    // A successful call can thus have an empty Result, so a caller has to test for a value before
    // casting it.
    EXPECT_FALSE((*r)->Result.has_value());
    EXPECT_FALSE((*r)->RawResult);
  }
  {  // a JSON text that is no object does not fit a raw map
    fake.Route("GET", "/v1/x", Answer(200, R"("text")"));
    RawMap raw;
    auto r = service->Request(Get(fake.BaseUrl()), Destination::Raw(&raw));
    EXPECT_EQ(
        r.error().Message(),
        "An error occurred while unmarshalling the response body: cannot read a string into a "
        "map of raw JSON values");
    // The kept body is the text as received, with its quotation marks.
    EXPECT_EQ((*r)->RawResult, R"("text")");
  }
  {  // a stream destination gets the body, whatever its type
    fake.Route("GET", "/v1/x", Answer(200, "log line", "text/plain"));
    std::shared_ptr<std::istream> stream;
    auto r = service->Request(Get(fake.BaseUrl()), Destination::Stream(&stream));
    // The stream pointer is tested as well, because the next lines dereference it.
    ASSERT_TRUE(r.ok() && stream);
    std::stringstream text;
    text << stream->rdbuf();
    EXPECT_EQ(text.str(), "log line");
  }
}

// Replies written byte for byte, their bodies cut short: the response comes back with its status
// and headers, and reading the body is an error only where a destination asks for the body.
TEST(BaseServiceRequest, ABodyCutShortGivesTheResponseAndTheReadingErrorWhereItIsRead) {
  enum class Into { kNothing, kJson, kStream };
  struct Case {
    const char* name;
    std::string method;
    int status;
    std::string after_head;  // the head's last header line and blank line are written here
    Into into;
    std::string reason;  // the transport's, after `METHOD "url": `; "" for no error
  };
  // The bodies sent are 4 bytes long against a declared 100, which leaves 100 - 4 = 96. A chunked
  // reply declares no total, so its row expects a different text without a count.
  const std::string kCut = "transfer closed with 96 bytes remaining to read";
  const Case cases[] = {
      {"a 200 with 4 of 100 declared bytes", "GET", 200, "Content-Length: 100\r\n\r\n{\"a\"",
       Into::kJson, kCut},
      {"a 404 with 4 of 100 declared bytes", "GET", 404, "Content-Length: 100\r\n\r\n{\"er",
       Into::kJson, kCut},
      {"a chunked 200 cut after its first chunk", "GET", 200,
       "Transfer-Encoding: chunked\r\n\r\n4\r\n{\"a\"\r\n", Into::kJson,
       "transfer closed with outstanding read data remaining"},
      {"a stream destination, read by its owner", "GET", 200, "Content-Length: 100\r\n\r\n{\"a\"",
       Into::kStream, ""},
      {"a delete, whose body is not read", "DELETE", 200, "Content-Length: 100\r\n\r\n{\"a\"",
       Into::kNothing, ""},
      {"a delete with a cut chunked body", "DELETE", 202,
       "Transfer-Encoding: chunked\r\n\r\n4\r\n{\"a\"\r\n", Into::kNothing, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The status line and two fixed headers come first, and `after_head` supplies the framing
    // header, the blank line that ends the head and the start of the body. The connection then
    // ends before the body is complete.
    FaultServer server("HTTP/1.1 " + std::to_string(c.status) +
                       " Reason\r\nContent-Type: application/json\r\nX-Request-Id: r1\r\n" +
                       c.after_head);
    auto service = Service(server.BaseUrl());
    base::Json json;
    std::shared_ptr<std::istream> stream;
    // The choice of destination decides who meets the cut: a JSON destination makes `Request` read
    // the body, a stream leaves that to the caller, and the default destination leaves the body
    // unread.
    const Destination into = c.into == Into::kJson     ? Destination::Json(&json)
                             : c.into == Into::kStream ? Destination::Stream(&stream)
                                                       : Destination();
    auto r = service->Request(To(c.method, server.BaseUrl()), into);
    // The head arrived whole, so a response is due in every row, including those where reading the
    // body fails.
    ASSERT_TRUE(*r) << r.error().Message();
    EXPECT_EQ((*r)->StatusCode, c.status);
    EXPECT_EQ((*r)->Headers["X-Request-Id"], std::vector<std::string>{"r1"});
    const std::string failed = "cannot reach " + server.BaseUrl() + "/v1/x: ";
    if (c.reason.empty()) {
      EXPECT_TRUE(r.ok()) << r.error().Message();
    } else {
      EXPECT_EQ(r.error().Message(),
                "An error occurred while reading the response body: " + failed + c.reason);
    }
    // The call itself succeeded, and the failure shows only when the owner reads the stream. It is
    // then the transport's text alone, without the prefix that `Request` puts before its own
    // reading errors.
    if (c.into == Into::kStream) {
      ASSERT_TRUE(stream);
      EXPECT_EQ(ReadAll(*stream).error().Message(), failed + kCut);
    }
  }
}

// An operation without a result has its response as soon as the head is in: the server holds
// the body back until the call has returned.
TEST(BaseServiceRequest, AnOperationWithoutAResultDoesNotWaitForTheBody) {
  FaultServer server(
      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n", "{}");
  auto service = Service(server.BaseUrl());
  auto r = service->Request(To("DELETE", server.BaseUrl()));
  // This has to be checked before Release. It shows that the call returned while the two body
  // bytes were still held back; a `Request` that waited for the body would not get this far.
  EXPECT_FALSE(server.HeldSent());
  server.Release();
  ASSERT_TRUE(r.ok()) << r.error().Message();
  EXPECT_EQ((*r)->StatusCode, 200);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].rfind("DELETE /v1/x HTTP/1.1\r\n", 0), 0u);
}

// Two headers with opposite rules are set by the caller: Authorization is replaced by the
// authenticator's value, while a User-Agent of the caller's wins over the service's own.
TEST(BaseServiceRequest, HeadersGoOutAsWritten) {
  FakeService fake;
  fake.Route("GET", "/v1/x", Answer(200, "{}"));
  auto service = Service(fake.BaseUrl());
  service->SetDefaultHeaders({{"x-default", {"a", "b"}}});
  HTTPRequest request = Get(fake.BaseUrl());
  // Names with an underscore or with unusual capitals must reach the server unchanged, which is
  // why they are looked up below by exact spelling in the list of names sent.
  request.Header["refresh_token"] = {"r"};
  request.Header["X-Github-token"] = {"g"};
  request.Header["Authorization"] = {"Basic old"};
  request.Header["User-Agent"] = {"mine"};
  auto r = service->Request(request);
  ASSERT_TRUE(r.ok()) << r.error().Message();
  const auto sent = fake.Requests().back();
  std::vector<std::string> authorization, agents;
  // Walking the whole list, rather than looking up one name, would also reveal a second
  // Authorization or User-Agent line sent beside the expected one.
  for (const auto& [name, value] : sent.headers) {
    if (name == "Authorization") authorization.push_back(value);
    if (name == "User-Agent") agents.push_back(value);
  }
  EXPECT_EQ(authorization, std::vector<std::string>{"Bearer tok"});
  EXPECT_EQ(agents, std::vector<std::string>{"mine"});
  const auto names = sent.HeaderNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "refresh_token"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "X-Github-token"), names.end());
  // Both values of the default header arrive, and the lookup gives them run together as "ab".
  EXPECT_EQ(sent.Header("X-Default"), "ab");

  // `Request` takes its argument by value, so this record still holds "Basic old" and no added
  // headers. With the User-Agent removed, the built one is filled in, and the credentials replace
  // the old ones again.
  request.Header.erase("User-Agent");
  ASSERT_TRUE(service->Request(request).ok());
  EXPECT_EQ(fake.Requests().back().Header("User-Agent"), BuildUserAgent());
  EXPECT_EQ(fake.Requests().back().Header("Authorization"), "Bearer tok");
}

TEST(BaseServiceRequest, HeadersWithLineBreaksOrNamesThatAreNoTokensAreRefusedBeforeSending) {
  FakeService fake;
  auto service = Service(fake.BaseUrl());
  // The first value would end its header line and start another one; the other rows have a space,
  // a colon or a control character in the name, none of which a header name may contain.
  const std::pair<std::string, std::string> cases[] = {
      {"X-Bad", "a\r\nInjected: 1"},
      {"X Bad", "v"},
      {"X-Bad:", "v"},
      {"X\x01", "v"},
  };
  for (const auto& [name, value] : cases) {
    HTTPRequest request = Get(fake.BaseUrl());
    request.Header[name] = {value};
    auto r = service->Request(request);
    EXPECT_FALSE(r.ok()) << name;
    // No response accompanies the error, because the check comes before sending; the empty request
    // list at the end confirms that nothing reached the server.
    EXPECT_FALSE(*r);
  }
  EXPECT_TRUE(fake.Requests().empty());
}

// The same request is sent twice to a server whose certificate is not accepted. Only the
// verification setting changes in between, so the success of the second call is due to that
// setting.
TEST(BaseServiceRequest, ARefusedCertificateGivesTheHintUntilVerificationIsOff) {
  FakeService fake(FakeService::Options{true});
  fake.Route("GET", "/v1/x", Answer(200, "{}"));
  auto service = Service(fake.BaseUrl());
  EXPECT_FALSE(service->IsSSLDisabled());
  auto r = service->Request(Get(fake.BaseUrl()));
  // The constant has no line break of its own; `Request` adds one and then the transport's reason,
  // so the message must be longer than hint and break together.
  const std::string hint = std::string(kCertificateHint) + "\n";
  ASSERT_EQ(r.error().Message().substr(0, hint.size()), hint) << r.error().Message();
  EXPECT_GT(r.error().Message().size(), hint.size());
  EXPECT_FALSE(*r);
  service->DisableSSLVerification();
  EXPECT_TRUE(service->IsSSLDisabled());
  r = service->Request(Get(fake.BaseUrl()));
  EXPECT_TRUE(r.ok()) << r.error().Message();
}

// Each step mends the previous fault and leaves the next one, so a single check is met at a time:
// first the URL, then a missing authenticator, then an authenticator whose own settings are
// incomplete.
TEST(BaseService, OptionsAreCheckedAndShared) {
  auto options = std::make_shared<ServiceOptions>();
  options->URL = "\"https://x\"";
  options->Authenticator = NewBearerTokenAuthenticator("t");
  const std::string url_error =
      "The URL property is invalid. Please remove any surrounding {, }, or \" characters.";
  EXPECT_EQ(NewBaseService(options).error().Message(), url_error);
  options->URL = "https://x";
  options->Authenticator = nullptr;
  EXPECT_EQ(NewBaseService(options).error().Message(),
            "Authentication information was not properly configured.");
  options->Authenticator = NewBearerTokenAuthenticator("");
  EXPECT_EQ(NewBaseService(options).error().Message(),
            "The BearerToken property is required but was not specified.");
  options->Authenticator = NewBearerTokenAuthenticator("t");
  auto service = *NewBaseService(options);
  EXPECT_EQ(service->SetServiceURL("{https://y}").Message(), url_error);
  // An empty URL passes the check, so a service can exist without an address.
  EXPECT_FALSE(service->SetServiceURL(""));
  EXPECT_EQ(options->URL, "");  // the caller's record
  service->SetUserAgent("");
  EXPECT_EQ(service->UserAgent, BuildUserAgent());
  EXPECT_EQ(
      BuildUserAgent().rfind("torvane-sdk-core-4.10.0 (arch=amd64; os=linux; cxx-version=", 0), 0u);
  // The clone's new URL must not show in the caller's record, which still holds "", while the
  // client pointer is the same in both: replacing options on one side is private, but changing the
  // client's own settings affects both.
  auto clone = service->Clone();
  EXPECT_FALSE(clone->SetServiceURL("https://z"));
  EXPECT_EQ(options->URL, "");
  EXPECT_EQ(clone->Client, service->Client);
}

// Retries with a sleeper that only records.
struct Retrying {
  std::vector<std::chrono::nanoseconds> waits;
  base::FixedClock clock{base::Time::Date(2021, 3, 4, 5, 6, 7)};
  void Install(BaseService& service) {
    auto* retrying = dynamic_cast<RetryingClient*>(service.Client.get());
    // A failed ASSERT leaves only Install, not the test that called it.
    ASSERT_NE(retrying, nullptr);
    retrying->Client->Sleep = [this](std::chrono::nanoseconds wait, const std::stop_token&) {
      waits.push_back(wait);
      // True reports that the wait ran its full time, so the next attempt follows at once; false
      // would mean that the context was stopped.
      return true;
    };
    retrying->Client->Clock = &clock;
  }
};

using std::chrono::seconds;
using Waits = std::vector<std::chrono::nanoseconds>;

// The wait starts at 1 s and doubles up to the maximum, so a maximum of 3 s turns 1, 2, 4, 8 into
// 1, 2, 3, 3. Retry-After replaces that wait: 120 s is kept although it exceeds the usual 30 s,
// and 86400 s is cut to 600 s. The 501 and 404 rows are answered after one attempt.
TEST(BaseServiceRetries, StatusesAreRetriedWithBackoffOrNot) {
  struct Case {
    Reply reply;
    // A 0 here, as in `max_wait_seconds`, keeps the client's default, so the first row makes the
    // usual 4 retries with waits up to 30 s.
    int max_retries;
    int max_wait_seconds;
    Waits waits;
    std::string error;
  };
  // clang-format off
  const Case cases[] = {
      {Answer(503, ""), 0, 0, {seconds(1), seconds(2), seconds(4), seconds(8)}, "Service Unavailable"},
      {Answer(503, "", "application/json", {{"Retry-After", "120"}}), 1, 0, {seconds(120)}, "Service Unavailable"},
      {Answer(503, "", "application/json", {{"Retry-After", "86400"}}), 1, 0, {seconds(600)}, "Service Unavailable"},
      {Answer(429, ""), 2, 5, {seconds(1), seconds(2)}, "Too Many Requests"},
      {Answer(500, ""), 4, 3, {seconds(1), seconds(2), seconds(3), seconds(3)}, "Internal Server Error"},
      {Answer(501, ""), 0, 0, {}, "Not Implemented"},
      {Answer(404, ""), 0, 0, {}, "Not Found"},
  };
  // clang-format on
  for (const Case& c : cases) {
    FakeService fake;
    fake.Route("GET", "/v1/x", c.reply);
    auto service = Service(fake.BaseUrl());
    service->EnableRetries(c.max_retries, seconds(c.max_wait_seconds));
    // The setting must still be readable when the plain client sits inside the retrying one.
    EXPECT_FALSE(service->IsSSLDisabled());
    Retrying retrying;
    retrying.Install(*service);
    auto r = service->Request(Get(fake.BaseUrl()));
    // Once the retries are used up, the last reply is handled like any failed reply, so the text
    // is its reason phrase and says nothing of retries.
    EXPECT_EQ(r.error().Message(), c.error);
    EXPECT_EQ(retrying.waits, c.waits) << c.reply.status;
    // One request is the first attempt, and each recorded wait is followed by one more.
    EXPECT_EQ(fake.Requests().size(), c.waits.size() + 1);
  }
}

// A request body whose stream turns bad on its first read.
class BrokenBuffer : public std::streambuf {
 protected:
  // The read functions of an istream catch what its buffer throws and by default set badbit, so a
  // reader sees a bad stream rather than this exception.
  int_type underflow() override { throw std::runtime_error("disk gone"); }
};

TEST(BaseServiceRetries, ARequestBodyThatCannotBeReadIsNeverSent) {
  FakeService fake;
  fake.Route("POST", "/v1/x", Answer(200, "{}"));
  auto service = Service(fake.BaseUrl());
  // The real sleeper can stay in place: the body is read before the first attempt, so the failure
  // comes before any wait.
  service->EnableRetries(1, seconds(0));
  auto* retrying = dynamic_cast<RetryingClient*>(service->Client.get());
  ASSERT_NE(retrying, nullptr);
  struct Case {
    bool through_service;
    std::string error;
  };
  const Case cases[] = {
      {true,
       "An error occurred while creating a retryable http Request: the body could not be read"},
      {false, "the body could not be read"},  // the client's own Do
  };
  for (const Case& c : cases) {
    // The stream keeps a plain pointer to its buffer, so the buffer is declared before the request
    // that holds the stream and is destroyed after it. A new stream is made for each row because
    // badbit persists.
    BrokenBuffer buffer;
    HTTPRequest request = To("POST", fake.BaseUrl());
    request.Body = std::make_shared<std::istream>(&buffer);
    // The service goes through the client's Send, which puts its prefix before the reason, whereas
    // Do gives the reason alone.
    const base::Error error =
        c.through_service ? service->Request(request).error() : retrying->Do(request).error();
    EXPECT_EQ(error.Message(), c.error);
  }
  EXPECT_TRUE(fake.Requests().empty());
}

TEST(BaseServiceRetries, TransportFailuresAreRetriedUnlessTheyCannotSucceed) {
  FakeService https(FakeService::Options{true});
  std::string refused;
  {
    // The server lives only for this block. Its address is kept after it has gone, to give a URL
    // where nothing is expected to listen.
    FakeService gone;
    refused = gone.BaseUrl();
  }
  // A peer that answers in another protocol sends a malformed reply, which may succeed another
  // time; the unsupported-scheme pattern matches only a scheme that is not sent.
  FaultServer not_http("SSH-2.0-OpenSSH_9.2\r\n");
  struct Case {
    std::string url;
    size_t waits;
  };
  // A refused connection and a malformed reply use all 4 default retries. An unsupported scheme
  // and an unaccepted certificate would fail the same way again, so they are given up without a
  // wait.
  const Case cases[] = {{refused + "/v1/x", 4},
                        {"ftp://127.0.0.1/v1/x", 0},
                        {https.BaseUrl() + "/v1/x", 0},
                        {not_http.BaseUrl() + "/v1/x", 4}};
  for (const Case& c : cases) {
    auto service = Service("http://unused");
    service->EnableRetries(0, seconds(0));
    Retrying retrying;
    retrying.Install(*service);
    HTTPRequest request;
    request.Method = "GET";
    request.URL = c.url;
    auto r = service->Request(request);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(retrying.waits.size(), c.waits) << c.url << ": " << r.error().Message();
  }
  // This service has no retries enabled, so the transport's text is checked as it comes from a
  // single attempt.
  auto service = Service("http://unused");
  HTTPRequest request;
  request.Method = "GET";
  request.URL = "ftp://127.0.0.1/v1/x";
  EXPECT_EQ(service->Request(request).error().Message(),
            "cannot reach ftp://127.0.0.1/v1/x: unsupported protocol scheme \"ftp\"");
  request.URL = not_http.BaseUrl() + "/v1/x";
  EXPECT_EQ(service->Request(request).error().Message(),
            "cannot reach " + request.URL +
                ": malformed reply: the first line is not an HTTP status line");
}

// A body stream is used up by its first reading, so a resend that read it again would carry an
// empty body. Comparing both recorded bodies shows that the retry sends the full payload.
TEST(BaseServiceRetries, BodiesAreSentWholeOnEveryAttempt) {
  FakeService fake;
  fake.Route("POST", "/v1/x", Answer(503, ""));
  auto service = Service(fake.BaseUrl());
  service->EnableRetries(1, seconds(0));
  Retrying retrying;
  retrying.Install(*service);
  RequestBuilder builder("POST");
  ASSERT_FALSE(builder.ConstructHTTPURL(fake.BaseUrl(), {"v1/x"}));
  builder.SetBodyContentString("payload");
  EXPECT_FALSE(service->Request(*builder.Build()).ok());  // still 503 after the retry
  ASSERT_EQ(fake.Requests().size(), 2u);
  EXPECT_EQ(fake.Requests()[0].body, "payload");
  EXPECT_EQ(fake.Requests()[1].body, "payload");
}

TEST(BaseServiceRetries, AnHttpDateWaitsUntilThenWithinTheMaximum) {
  const auto now = base::Time::Date(2021, 3, 4, 5, 6, 7);
  HTTPResponse response;
  response.StatusCode = 503;
  struct Case {
    std::string retry_after;
    std::chrono::nanoseconds wait;
  };
  // The dates are measured against 05:06:07: ten seconds later gives 10 s, an hour later is
  // limited to 30 s, and seven seconds earlier gives -7 s. "soon" is neither a number nor a date,
  // so attempt 2 falls back to doubling: 1 s * 2 * 2 = 4 s.
  const Case cases[] = {
      {"Thu, 04 Mar 2021 05:06:17 GMT", seconds(10)},
      {"Thu, 04 Mar 2021 06:06:07 GMT", seconds(30)},
      {"Thu, 04 Mar 2021 05:06:00 GMT", seconds(-7)},
      {"soon", seconds(4)},
  };
  for (const Case& c : cases) {
    response.Header["Retry-After"] = {c.retry_after};
    EXPECT_EQ(VoreradAdozoSDKBackoffPolicy(seconds(1), seconds(30), 2, &response, now), c.wait)
        << c.retry_after;
  }
}

// The token is already stopped and there is neither a response nor a failure to judge, so the
// error can come only from the context.
TEST(BaseServiceRetries, AStoppedContextEndsTheCycle) {
  std::stop_source stop;
  stop.request_stop();
  EXPECT_EQ(VoreradAdozoSDKRetryPolicy(stop.get_token(), nullptr, {}).second.Message(),
            "context canceled");
}

}  // namespace
}  // namespace core
