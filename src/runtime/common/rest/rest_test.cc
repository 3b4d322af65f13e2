/*
 * Runs the REST client against local servers and checks both ends of an exchange: what the server
 * received and what Do gave back. A typical case registers routes on the recording service, sends
 * through Send and then reads the request with Only, in that order, because Send empties the
 * record first. Do takes one destination for the body of a success and one for that of a failure,
 * and its Result can hold an error and a response side by side. The redirect, time limit and
 * header cases rest on the rules that Exchange applies to every hop. Cases that need raw bytes or
 * TLS set up a server of their own.
 */
#include "runtime/common/rest/rest.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>

#include "tests/support/fake_service.h"

namespace runtime::common::rest {
namespace {

using support::Answer;
using support::FakeService;
using support::RecordedRequest;
using support::Reply;

// Googletest builds a new fixture for each case, so routes, recorded requests and default headers
// set in one case do not reach the next.
class RestClientTest : public ::testing::Test {
 protected:
  std::string Url(const std::string& path) const { return service_.BaseUrl() + path; }
  // Uses EXPECT because ASSERT cannot stand in a function that returns a value. With nothing
  // recorded it returns an empty request, so the caller's checks fail instead of reading past an
  // empty vector.
  RecordedRequest Only() const {
    auto requests = service_.Requests();
    EXPECT_EQ(requests.size(), 1u);
    return requests.empty() ? RecordedRequest() : requests.back();
  }
  // Clearing first makes Only count the requests of this call alone, so one fixture can serve a
  // whole table of cases. A redirect within the service still records two.
  base::Result<std::optional<Response>> Send(const Request& r, const Destination& result = {},
                                             const Destination& errorValue = {}) {
    service_.ClearRequests();
    return client_.Do(r, result, errorValue);
  }

  // Declared before the client, so it is destroyed after it.
  FakeService service_;
  Client client_ = NewClient();
};

TEST_F(RestClientTest, JsonDefaultsAreSetOnEveryMethodWhereAbsentOrEmpty) {
  // One route answers all three methods of the table. A 204 has no body, and no destination is
  // given, so nothing is decoded.
  service_.RoutePrefix("*", "/", [](const RecordedRequest&) { return Answer(204); });
  struct Case {
    Request request;
    const char* accept;
    const char* content_type;
  };
  // The fourth row shows that an Accept set to "" counts as absent and gets the default. In the
  // last row the lower-case "accept" must still be recognised as the caller's own and keep
  // "text/csv".
  const Case cases[] = {
      {GetRequest(Url("/get")), "application/json", "application/json"},
      {NewRequest(Url("/del")).Method("DELETE"), "application/json", "application/json"},
      {PostRequest(Url("/post")), "application/json", "application/json"},
      {GetRequest(Url("/empty")).Set("Accept", ""), "application/json", "application/json"},
      {PostRequest(Url("/text")).Set("Content-Type", "text/plain").Set("accept", "text/csv"),
       "text/csv", "text/plain"},
  };
  for (const Case& c : cases) {
    auto resp = Send(c.request);
    ASSERT_TRUE(resp.ok()) << resp.error().Message();
    // The star opens the Result, the arrow the optional response inside it.
    EXPECT_EQ((*resp)->StatusCode, 204);
    const RecordedRequest r = Only();
    EXPECT_EQ(r.method, c.request.method()) << r.path;
    EXPECT_EQ(r.Header("Accept"), c.accept) << r.path;
    EXPECT_EQ(r.Header("Content-Type"), c.content_type) << r.path;
  }
}

TEST_F(RestClientTest, HeaderNamesGoOutCanonicalAndEmptyValuesAreSent) {
  service_.Route("GET", "/h", Answer(200, "{}"));
  // Add keeps both X-Multi lines, while a default such as x-kept gives way to a request header of
  // the same name in any case.
  client_.DefaultHeader.Add("accept-language", "en-US");
  client_.DefaultHeader.Add("X-Multi", "1");
  client_.DefaultHeader.Add("X-Multi", "2");
  client_.DefaultHeader.Add("x-kept", "default");
  ASSERT_TRUE(Send(GetRequest(Url("/h"))
                       .Set("refresh_token", "r")
                       .Set("torvane-orbitra-requestid", "id-1")
                       .Set("X-KEPT", "mine")
                       .Set("X-Empty", ""))
                  .ok());
  const RecordedRequest r = Only();
  const auto names = r.HeaderNames();
  // std::find compares byte for byte, so the spelling itself is checked. A capital follows a
  // hyphen but not an underscore: "refresh_token" becomes "Refresh_token", not "Refresh_Token".
  for (const char* name :
       {"Refresh_token", "Torvane-Orbitra-Requestid", "Accept-Language", "X-Kept"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  EXPECT_EQ(r.Header("X-Kept"), "mine");
  EXPECT_EQ(std::count(names.begin(), names.end(), "X-Multi"), 2);
}

// The recording service drops empty header values on reading, so this one reads the raw bytes.
TEST(RestClientWire, EmptyHeaderValuesAreSentNotDropped) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0 from the braces, so bind picks a free one; getsockname then writes it back
  // into address, where the URL below takes it from.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  // Listening starts before the thread and the client do, so a connection made before accept runs
  // waits in the queue instead of being refused.
  ASSERT_EQ(listen(listener, 1), 0);
  std::string received;
  std::thread server([&] {
    const int connection = accept(listener, nullptr, nullptr);
    char buffer[4096];
    // A read may return any part of the request, so the search covers all the text so far: a blank
    // line split over two reads is still found. A GET has no body to wait for after it.
    while (received.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = read(connection, buffer, sizeof buffer);
      if (n <= 0) break;
      received.append(buffer, static_cast<size_t>(n));
    }
    // The array's size counts the terminating NUL, which is why one byte less is written.
    const char reply[] = "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n";
    (void)!write(connection, reply, sizeof reply - 1);
    close(connection);
  });
  auto resp =
      NewClient().Do(GetRequest("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/")
                         .Set("x-empty", ""));
  // The thread fills received without a lock; joining it first makes the reads below well defined.
  server.join();
  close(listener);
  EXPECT_TRUE(resp.ok()) << resp.error().Message();
  // The line break right after the colon proves the value empty, and the one in front that the
  // name is whole. SendOnce gets this line from libcurl by passing it as "X-Empty;".
  EXPECT_NE(received.find("\r\nX-Empty:\r\n"), std::string::npos) << received;
}

TEST_F(RestClientTest, QueryValuesMergeIntoTheUrlSortedByName) {
  service_.RoutePrefix("GET", "/q", [](const RecordedRequest&) { return Answer(200, "{}"); });
  struct Case {
    Request request;
    const char* target;
  };
  // In the first row the URL's own b=2 stays ahead of the added b=3, and a sorts before both. The
  // second row adds nothing, so neither the order z, a nor the escape %41 changes. In the third a
  // space becomes "+", "&" and "/" are escaped and "~" is not.
  const Case cases[] = {
      {GetRequest(Url("/q?b=2")).Query("a", "1").Query("b", "3"), "/q?a=1&b=2&b=3"},
      {GetRequest(Url("/q?z=1&a=%41")), "/q?z=1&a=%41"},
      {GetRequest(Url("/q")).Query("name", "a b&c/~").Query("limit", "10"),
       "/q?limit=10&name=a+b%26c%2F~"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Send(c.request).ok());
    EXPECT_EQ(Only().target, c.target);
  }
}

// The URL is parsed (strictly) only when query values are added to it; a failure sends nothing
// and shows no password.
TEST_F(RestClientTest, AURLThatDoesNotParseFailsWhenQueryValuesAreAdded) {
  service_.RoutePrefix("GET", "/q", [](const RecordedRequest&) { return Answer(200, "{}"); });
  const std::string host = service_.BaseUrl().substr(7);  // 127.0.0.1:<port>
  // In the last row the "?" would end the authority, leaving "user:12" to pass for host and port
  // and the rest of the password for a query. It names the recording service after the "@", so a
  // request that did go out would be noticed.
  const std::pair<std::string, std::string> cases[] = {
      {"http://[::1/q", "unclosed \"[\" in the host in \"http://[::1/q\""},
      {"http://a b/q", "invalid character in the host in \"http://a b/q\""},
      {"http://h/q\x01", "control character in \"http://h/q\\x01\""},
      {"http://user:12?PW@" + host + "/q", "a \"?\" before \"@\" in \"http://***@" + host + "/q\""},
  };
  for (const auto& [url, error] : cases) {
    EXPECT_EQ(Send(GetRequest(url).Query("a", "1")).error().Message(), error) << url;
    EXPECT_TRUE(service_.Requests().empty());
  }
  ASSERT_TRUE(Send(GetRequest(Url("/q?e=a@b"))).ok());  // no values added: sent as it is
  EXPECT_EQ(Only().target, "/q?e=a@b");
}

TEST_F(RestClientTest, BodiesTakeTheFirstRuleThatApplies) {
  service_.RoutePrefix("POST", "/b", [](const RecordedRequest&) { return Answer(200, "{}"); });
  struct Case {
    Request request;
    const char* content_type;
    const char* body;
  };
  // Form fields win over Body and replace the JSON content type; they go out sorted, with the
  // space as "+". The JSON row shows "<", "&" and ">" escaped, and a number that is odd and above
  // 2^53, so passing it through a double would change its last digit.
  const Case cases[] = {
      {PostRequest(Url("/b")).Field("b", "2 3").Field("a", "1").Body(std::string("ignored")),
       "application/x-www-form-urlencoded", "a=1&b=2+3"},
      {PostRequest(Url("/b")).Body(std::string("raw\x01bytes")), "application/json",
       "raw\x01bytes"},
      {PostRequest(Url("/b")).JSONBody(base::Json{{"html", "<a&b>"}, {"n", 12345678901234567}}),
       "application/json", "{\"html\":\"\\u003ca\\u0026b\\u003e\",\"n\":12345678901234567}"},
      {PostRequest(Url("/b")).Body(std::make_shared<std::istringstream>("streamed")),
       "application/json", "streamed"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Send(c.request).ok());
    const RecordedRequest r = Only();
    EXPECT_EQ(r.Header("Content-Type"), c.content_type);
    EXPECT_EQ(r.body, c.body);
  }
}

TEST_F(RestClientTest, FilesMakeAMultipartBodyWithTheFormValuesAsFurtherParts) {
  service_.Route("POST", "/upload", Answer(200, "{}"));
  ASSERT_TRUE(
      Send(PostRequest(Url("/upload"))
               .File("file", File{"a\"b\\c.tar", std::make_shared<std::istringstream>("TAR"), ""})
               .Field("note", "hi"))
          .ok());
  const RecordedRequest r = Only();
  const std::string type = r.Header("Content-Type");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  ASSERT_EQ(type.rfind("multipart/form-data; boundary=", 0), 0u) << type;
  // The body must use the very boundary the header announces, so the expected text is built from
  // it.
  const std::string boundary = type.substr(type.find('=') + 1);
  EXPECT_EQ(boundary.size(), 60u);
  // The file part comes before the form value. The name a"b\c.tar has its quote and backslash
  // escaped, and the empty last member of File leads to application/octet-stream.
  EXPECT_EQ(r.body,
            "--" + boundary + "\r\n" +
                "Content-Disposition: form-data; name=\"file\"; filename=\"a\\\"b\\\\c.tar\"\r\n"
                "Content-Type: application/octet-stream\r\n\r\nTAR\r\n--" +
                boundary + "\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nhi\r\n--" +
                boundary + "--\r\n");

  // A line break in the file name would begin a new header line within the part, so the request
  // must fail before anything is sent.
  auto refused =
      Send(PostRequest(Url("/upload"))
               .File("file", File{"evil\r\nX: y", std::make_shared<std::istringstream>(""), ""}));
  EXPECT_FALSE(refused.ok());
  // The Result holds an empty optional beside the error, as no reply exists; a failure status, by
  // contrast, comes with its response.
  EXPECT_FALSE(refused->has_value());
  EXPECT_TRUE(service_.Requests().empty());
}

TEST_F(RestClientTest, FailureBodiesFillTheErrorValueOrBecomeAnErrorResponse) {
  struct Case {
    int status;
    std::string body;
    bool with_error_value;
    std::string error;   // "" for no error
    std::string filled;  // the error value afterwards, as JSON
  };
  // A body that decodes into the error value leaves no error, even for status 400, so such a
  // caller has to look at StatusCode. Without a destination, or with an empty or non-JSON body,
  // the error carries the text as received. "null" decodes but fills nothing.
  const Case cases[] = {
      {400, R"({"error":"x"})", true, "", R"({"error":"x"})"},
      {400, R"({"error":"x"})", false,
       R"(Error response from server. Status code: 400; message: {"error":"x"})", "{}"},
      {500, "", true, "Error response from server. Status code: 500; message: ", "{}"},
      {404, "not json", true, "Error response from server. Status code: 404; message: not json",
       "{}"},
      {409, "null", true, "", "{}"},
  };
  for (const Case& c : cases) {
    service_.Route("GET", "/fail", Answer(c.status, c.body));
    // New on each pass, so "{}" afterwards means that this reply filled nothing.
    std::map<std::string, std::string> error_value;
    auto resp = Send(GetRequest(Url("/fail")), {},
                     c.with_error_value ? Destination::Into(&error_value) : Destination());
    EXPECT_EQ(resp.error().Message(), c.error) << c.body;
    // The response is there even when an error is reported, so the caller can still read the
    // status.
    ASSERT_TRUE(resp->has_value());
    EXPECT_EQ((*resp)->StatusCode, c.status);
    EXPECT_EQ(base::Json(error_value).dump(), c.filled) << c.body;
    if (!c.error.empty()) {
      // The typed error keeps the status and the bare body apart, without the sentence that
      // Message puts around them.
      const auto* response = resp.error().As<ErrorResponse>();
      ASSERT_NE(response, nullptr);
      EXPECT_EQ(response->ToJSON().dump(),
                base::Json({{"StatusCode", c.status}, {"Message", c.body}}).dump());
    }
  }
}

TEST_F(RestClientTest, SuccessBodiesDecodeIntoTheResult) {
  struct Case {
    std::string body;
    std::string error;
    std::string result;  // the map afterwards, as JSON
  };
  // Text after the first JSON value is ignored. An empty or blank body is an error and "null" is
  // not, yet both leave the result as it was.
  const Case cases[] = {
      {R"({"a":"1"} trailing)", "", R"({"a":"1"})"},
      {"", "empty response body", R"({"keep":"me"})"},
      {"  \n", "empty response body", R"({"keep":"me"})"},
      {"null", "", R"({"keep":"me"})"},
  };
  for (const Case& c : cases) {
    service_.Route("GET", "/ok", Answer(200, c.body));
    // The seeded entry shows whether a body that yields no value left the map alone.
    std::map<std::string, std::string> result{{"keep", "me"}};
    auto resp = Send(GetRequest(Url("/ok")), Destination::Into(&result));
    EXPECT_EQ(resp.error().Message(), c.error) << c.body;
    // Lets the check pass whether decoding an object adds to the map or replaces it; erasing a
    // missing key does nothing.
    if (c.body.starts_with("{")) result.erase("keep");
    EXPECT_EQ(base::Json(result).dump(), c.result) << c.body;
  }
  // Raw bytes have no form to violate, so the empty body that fails for JSON succeeds here.
  service_.Route("GET", "/raw", Answer(200, ""));
  std::string bytes;
  EXPECT_TRUE(Send(GetRequest(Url("/raw")), Destination::Bytes(&bytes)).ok());
  EXPECT_EQ(bytes, "");
  service_.Route("GET", "/raw", Answer(200, "log line\n"));
  EXPECT_TRUE(Send(GetRequest(Url("/raw")), Destination::Bytes(&bytes)).ok());
  EXPECT_EQ(bytes, "log line\n");
}

// The body-start hook (the JSON reader's threads) is set only for a result read as JSON.
TEST(Destination, OnlyDecodersAndValuesReadTheBodyAsJSON) {
  std::string bytes;
  std::ostringstream stream;
  std::map<std::string, std::string> value;
  // The destinations point at the locals above, but only reads_json is asked, so nothing is
  // written to them.
  const std::pair<Destination, bool> cases[] = {
      {Destination(), false},
      {Destination::Bytes(&bytes), false},
      {Destination::Stream(&stream), false},
      {Destination::JSON([](const base::Json&) { return base::Error(); }), true},
      {Destination::Into(&value), true},
      {Destination::Replacing(&value), true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].first.reads_json(), cases[i].second) << i;
  }
}

// The wait-time work is done once, by the exchange or, when the request cannot even be built,
// before Do returns.
TEST_F(RestClientTest, WhileWaitingIsDoneOnceWhetherOrNotTheRequestGoesOut) {
  service_.Route("GET", "/x", Answer(200, "{}"));
  // Both elements must be std::string for the list's type to be deduced. The second URL fails to
  // parse because the Query call below adds a value to it.
  for (const std::string& url : {Url("/x"), std::string("http://[::1/q")}) {
    SCOPED_TRACE(url);
    int times = 0;
    std::map<std::string, std::string> result;
    // Calls Do directly, since Send has no parameter for the waiting work.
    const bool sent = client_
                          .Do(GetRequest(url).Query("a", "1"), Destination::Into(&result), {},
                              [&times] { ++times; })
                          .ok();
    EXPECT_EQ(sent, url == Url("/x"));
    // For the good URL, Perform can run the work once bytes of the request's head are out; for the
    // bad one no exchange begins, so Do has to run it itself.
    EXPECT_EQ(times, 1);
  }
}

TEST_F(RestClientTest, HeadersWithLineBreaksOrNulOrNamesThatAreNoTokensAreRefusedBeforeSending) {
  service_.Route("GET", "/x", Answer(200, "{}"));
  // The NUL row gives the length 3, as a plain literal would end at "a". The last row passes a
  // whole header line as the name, which is why CheckHeaderLines does not quote a refused name in
  // its error.
  const Request cases[] = {
      GetRequest(Url("/x")).Set("Authorization", "Bearer a\r\nX-Injected: 1"),
      GetRequest(Url("/x")).Set("X-Bad\nName", "v"),
      GetRequest(Url("/x")).Set("X-Nul", std::string("a\0b", 3)),
      GetRequest(Url("/x")).Set("X Bad", "v"),
      GetRequest(Url("/x")).Set("X-Bad:", "v"),
      GetRequest(Url("/x")).Set("X\x01", "v"),
      GetRequest(Url("/x")).Set("Authorization: Bearer a", "v"),
  };
  for (const Request& r : cases) {
    auto resp = Send(r);
    EXPECT_FALSE(resp.ok());
    EXPECT_EQ(resp.error().Message().find("Bearer a"), std::string::npos);  // no secret shown
  }
  EXPECT_TRUE(service_.Requests().empty());
}

TEST_F(RestClientTest, TheClientsTimeLimitEndsASlowExchange) {
  service_.Route("GET", "/slow",
                 Answer(200, "{}", "application/json", {}, std::chrono::milliseconds(1500)));
  // HTTP is a shared pointer, so the limit goes on a new object rather than on one that others may
  // hold.
  client_.HTTP = std::make_shared<HTTPClient>();
  client_.HTTP->Timeout = std::chrono::milliseconds(200);
  auto resp = Send(GetRequest(Url("/slow")));
  // The reply is due after 1500 ms and the limit is 200 ms, a gap wide enough for a slow machine.
  // Exchange turns the limit into one deadline and gives each hop what is left of it.
  EXPECT_FALSE(resp.ok());
  EXPECT_FALSE(resp->has_value());
}

TEST_F(RestClientTest, CredentialsDoNotFollowARedirectToAnotherOrigin) {
  // A second service has a port of its own, and a different port alone makes another origin.
  FakeService other;
  other.Route("GET", "/landing", Answer(200, "{}"));
  service_.Route("GET", "/same", Answer(200, "{}"));
  service_.Route("GET", "/away",
                 Answer(302, "", "text/plain", {{"Location", other.BaseUrl() + "/landing"}}));
  // The relative Location is resolved against the URL of the hop that sent it, so it stays within
  // the origin.
  service_.Route("GET", "/here", Answer(307, "", "text/plain", {{"Location", "/same"}}));
  const auto with_credentials = [&](const std::string& path) {
    return GetRequest(Url(path))
        .Set("Authorization", "secret")
        .Set("refresh_token", "r")
        .Set("X-Github-Token", "g")
        .Set("Cookie", "c=1")
        .Set("X-Other", "kept");
  };
  ASSERT_TRUE(Send(with_credentials("/away")).ok());
  // Only reads service_, which saw the first hop; the landing is recorded by the other service.
  ASSERT_EQ(other.Requests().size(), 1u);
  const RecordedRequest landed = other.Requests()[0];
  // The headers are dropped by name regardless of case, so the "refresh_token" set above is
  // covered too.
  for (const char* name : {"Authorization", "Refresh_token", "X-Github-Token", "Cookie"}) {
    EXPECT_FALSE(landed.HasHeader(name)) << name;
  }
  EXPECT_EQ(landed.Header("X-Other"), "kept");

  ASSERT_TRUE(Send(with_credentials("/here")).ok());
  const auto requests = service_.Requests();
  // Both hops reach the same service: /here first, then /same, which must still carry the
  // credentials.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].path, "/same");
  EXPECT_EQ(requests[1].Header("Authorization"), "secret");
}

TEST(RestClientHttps, NeverFollowsARedirectFromHttpsToHttp) {
  FakeService plain;
  plain.Route("GET", "/landing", Answer(200, "{}"));
  FakeService secure(FakeService::Options{true});
  secure.Route("GET", "/down",
               Answer(301, "", "text/plain", {{"Location", plain.BaseUrl() + "/landing"}}));
  secure.Route("GET", "/fine", Answer(200, R"({"ok":"yes"})"));
  Client client = NewClient();
  client.HTTP = std::make_shared<HTTPClient>();
  // Verification stays on, so the client needs the service's own certificate as its authority or
  // the TLS handshake fails.
  client.HTTP->CACertificatePEM = secure.CertificatePem();
  std::map<std::string, std::string> result;
  // Succeeding here first shows that TLS works, so the failure of /down below comes from the
  // redirect and not from the certificate.
  auto fine = client.Do(GetRequest(secure.BaseUrl() + "/fine"), Destination::Into(&result));
  ASSERT_TRUE(fine.ok()) << fine.error().Message();
  EXPECT_EQ(result["ok"], "yes");
  auto down = client.Do(GetRequest(secure.BaseUrl() + "/down").Set("Authorization", "secret"));
  EXPECT_FALSE(down.ok());
  // Dropping the credentials, as for another origin, is not enough here: Exchange gives up before
  // the second hop, so the plain service sees no request at all.
  EXPECT_TRUE(plain.Requests().empty());
}

}  // namespace
}  // namespace runtime::common::rest
