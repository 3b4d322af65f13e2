#include "platform/transport.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <istream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/env.h"
#include "tests/support/fake_service.h"
#include "tests/support/fault_server.h"
#include "tests/support/host_config.h"

namespace platform {
namespace {

using support::Answer;
using support::FakeService;
using support::FaultServer;

// Limits lowered for a test, so that one fires within its time.
TransportLimits Stall(int ms) {
  TransportLimits limits;
  limits.Stall = std::chrono::milliseconds(ms);
  return limits;
}
TransportLimits Connect(int ms) {
  TransportLimits limits;
  limits.Connect = std::chrono::milliseconds(ms);
  return limits;
}
TransportLimits Body(int mib) {
  TransportLimits limits;
  limits.ReplyBody = static_cast<size_t>(mib) << 20;
  return limits;
}
ExchangeSettings Limited(const TransportLimits& limits) {
  ExchangeSettings settings;
  settings.Transport.Limits = limits;
  return settings;
}

base::Result<ExchangeReply> Send(const std::string& method, const std::string& url,
                                 const std::string* body = nullptr,
                                 const ExchangeSettings& settings = {}) {
  ExchangeRequest request;
  request.method = method;
  request.url = url;
  request.body = body;
  return Exchange(std::move(request), settings);
}

TEST(RedactedURL, ShowsNeitherUserNorPassword) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://user:pw@host/v1/x", "http://***:***@host/v1/x"},
      {"https://user@host:8443", "https://***@host:8443"},
      {"http://us%40er:p@ss@host?a=b@c", "http://***:***@host?a=b@c"},
      {"user:pw@host/path", "***:***@host/path"},
      {"http://host/path?q=a%40b", "http://host/path?q=a%40b"},
      {"http://host", "http://host"},
      {"", ""},
      // An "@" after the first "/", "?" or "#": a password may hold one of these, and then what
      // comes before it can pass for a host and port. All up to the last "@" is hidden.
      {"http://user:pa/PWSECRET789@127.0.0.1:9/v1/x", "http://***@127.0.0.1:9/v1/x"},
      {"http://u:12/34@h/x", "http://***@h/x"},
      {"https://u:p?w@h/x?q=1", "https://***@h/x?q=1"},
      {"http://u:p#w@h", "http://***@h"},
      {"http://pa/ss@h", "http://***@h"},
      {"http://u:p/a@b@h:1/x", "http://***@h:1/x"},
      {"http://host/path@with/at?q=@", "http://***@"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(RedactedURL(in), out) << in;
}

TEST(Exchange, ErrorsShowTheURLWithoutItsUserAndPassword) {
  FaultServer silent(FaultServer::Fault::kSilence);
  const std::string url = silent.BaseUrl();
  auto reply = Send("GET", url.substr(0, 7) + "alice:s3cret@" + url.substr(7) + "/v1/x", nullptr,
                    Limited(Stall(300)));
  ASSERT_FALSE(reply.ok());
  EXPECT_EQ(reply.error().Message(), "cannot reach http://***:***@" + url.substr(7) +
                                         "/v1/x: stalled: less than 1 byte a second for 300 ms");
  EXPECT_EQ(reply.error().get()->TypeName(), "*rest.TransportError");
}

TEST(Exchange, HeaderNamesThatAreNoHTTPTokensAndValuesWithLineBreaksAreRefusedBeforeSending) {
  FakeService service;
  service.Route("GET", "/x", Answer(200, "{}"));
  const std::string bad_name = "refused to send a header whose name is not an HTTP token";
  struct Case {
    std::string name, value;
    std::string error;  // "" when sent
  };
  const Case cases[] = {
      {"X-Good", "v", ""},
      {"!#$%&'*+-.^_`|~09azAZ", "v", ""},
      {"X-Empty", "", ""},
      {"X-Tab", "a\tb", ""},
      {"", "v", bad_name},
      {"X Bad", "v", bad_name},
      {" X", "v", bad_name},
      {"X-Bad:", "v", bad_name},
      {"Authorization: Bearer secret", "", bad_name},
      {"X\tY", "v", bad_name},
      {std::string("X\x01"), "v", bad_name},
      {"X\x7f", "v", bad_name},
      {"X\r\nY", "v", bad_name},
      {std::string("X\0Y", 3), "v", bad_name},
      {"X(Y)", "v", bad_name},
      {"X\"Y", "v", bad_name},
      {"X/Y", "v", bad_name},
      {"X@Y", "v", bad_name},
      {"X{Y}", "v", bad_name},
      {"X[Y]", "v", bad_name},
      {"X,Y;Z=?", "v", bad_name},
      {"X\\Y", "v", bad_name},
      {"\xc3\x84", "v", bad_name},
      {"X-Value", "a\r\nX-Injected: 1",
       "refused to send header X-Value: its value holds CR, LF or NUL"},
      {"X-Value", std::string("a\0b", 3),
       "refused to send header X-Value: its value holds CR, LF or NUL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service.ClearRequests();
    EXPECT_EQ(CheckHeaderLines({{c.name, c.value}}).Message(), c.error);
    ExchangeRequest request;
    request.method = "GET";
    request.url = service.BaseUrl() + "/x";
    request.header = {{"X-First", "1"}, {c.name, c.value}};
    auto reply = Exchange(std::move(request), {});
    if (!c.error.empty()) {
      ASSERT_FALSE(reply.ok());
      EXPECT_EQ(reply.error().Message(), c.error);
      EXPECT_TRUE(service.Requests().empty());
      continue;
    }
    ASSERT_TRUE(reply.ok()) << reply.error().Message();
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(service.Requests()[0].Header(c.name), c.value);
  }
}

// The proxy variables of the run's environment, each with a stand-in proxy that records the
// request lines it receives: libcurl's rule for them, and the upper-case HTTP_PROXY for plain HTTP,
// which a CGI environment (REQUEST_METHOD set) may have taken from a request's "Proxy" header.
// The process environment has no say.
TEST(Exchange, ProxiesComeFromTheEnvironment) {
  FaultServer proxy(FaultServer::Fault::kProxy);
  FakeService plain;
  plain.Route("GET", "/x", Answer(200, "[]"));
  FakeService secure(FakeService::Options{true});
  secure.Route("GET", "/x", Answer(200, "[]"));
  const std::string p = proxy.BaseUrl();
  const std::string refused = "http://127.0.0.1:1";  // nothing listens there
  const std::string secure_port = std::to_string(secure.port());
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> variables;
    bool https;
    bool proxied;
  };
  const Case cases[] = {
      {"none", {}, false, false},
      {"http_proxy", {{"http_proxy", p}}, false, true},
      {"HTTP_PROXY", {{"HTTP_PROXY", p}}, false, true},
      {"http_proxy before HTTP_PROXY", {{"http_proxy", p}, {"HTTP_PROXY", refused}}, false, true},
      {"HTTP_PROXY under CGI", {{"HTTP_PROXY", p}, {"REQUEST_METHOD", "GET"}}, false, false},
      {"http_proxy under CGI", {{"http_proxy", p}, {"REQUEST_METHOD", "GET"}}, false, true},
      {"NO_PROXY", {{"HTTP_PROXY", p}, {"NO_PROXY", "127.0.0.1"}}, false, false},
      {"no_proxy", {{"http_proxy", p}, {"no_proxy", "127.0.0.1"}}, false, false},
      {"HTTP_PROXY is not for https", {{"HTTP_PROXY", p}}, true, false},
      {"https_proxy", {{"https_proxy", p}}, true, true},
      {"HTTPS_PROXY", {{"HTTPS_PROXY", p}}, true, true},
      {"HTTPS_PROXY under CGI", {{"HTTPS_PROXY", p}, {"REQUEST_METHOD", "GET"}}, true, true},
      {"NO_PROXY with https", {{"HTTPS_PROXY", p}, {"NO_PROXY", "127.0.0.1"}}, true, false},
      {"https_proxy is not for http", {{"https_proxy", p}}, false, false},
      {"all_proxy for http", {{"all_proxy", p}}, false, true},
      {"ALL_PROXY for https", {{"ALL_PROXY", p}}, true, true},
      {"a scheme's own proxy before all_proxy",
       {{"all_proxy", refused}, {"HTTP_PROXY", p}},
       false,
       true},
      {"an empty https_proxy falls through", {{"https_proxy", ""}, {"HTTPS_PROXY", p}}, true, true},
  };
  size_t seen = proxy.Requests().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeService& service = c.https ? secure : plain;
    service.ClearRequests();
    ExchangeSettings settings;
    settings.Transport = TransportSettingsOf(EnvSnapshot(c.variables));
    settings.CACertificatePEM = secure.CertificatePem();
    const std::string url = service.BaseUrl() + "/x";
    auto reply = Send("GET", url, nullptr, settings);
    const auto heads = proxy.Requests();
    if (!c.proxied) {
      EXPECT_EQ(heads.size(), seen);
      ASSERT_TRUE(reply.ok()) << reply.error().Message();
      EXPECT_EQ(reply->body, "[]");
      EXPECT_EQ(service.Requests().size(), 1u);
      continue;
    }
    ASSERT_EQ(heads.size(), seen + 1);
    const std::string line = heads.back().substr(0, heads.back().find("\r\n"));
    ++seen;
    EXPECT_TRUE(service.Requests().empty());
    if (c.https) {
      EXPECT_EQ(line, "CONNECT 127.0.0.1:" + secure_port + " HTTP/1.1");
      ASSERT_FALSE(reply.ok());
      EXPECT_EQ(reply.error().Message(),
                "cannot reach " + url + ": CONNECT tunnel failed, response 403");
    } else {
      EXPECT_EQ(line, "GET " + url + " HTTP/1.1");
      ASSERT_TRUE(reply.ok()) << reply.error().Message();
      EXPECT_EQ(reply->body, "{}");
    }
  }
}

// A body that a 307 or 308 would resend goes to the same origin only; without a body the redirect
// is followed anywhere (with the credentials dropped).
TEST(Exchange, ARedirectThatWouldResendABodyToAnotherOriginIsRefused) {
  FakeService other;
  other.RoutePrefix("*", "/", [](const support::RecordedRequest&) { return Answer(200, "{}"); });
  FakeService service;
  service.Route("*", "/same", Answer(200, "{}"));
  struct Case {
    int status;
    std::string method;
    std::string body;
    bool elsewhere;
    std::string error;  // "" when followed
  };
  const std::string away = other.BaseUrl();
  const std::string origin = "http://127.0.0.1:" + std::to_string(other.port());
  const Case cases[] = {
      {307, "POST", "refresh_token=secret", true,
       "refused a 307 redirect to another origin (" + origin +
           "), which would resend the request body"},
      {308, "PUT", "{}", true,
       "refused a 308 redirect to another origin (" + origin +
           "), which would resend the request body"},
      {307, "POST", "refresh_token=secret", false, ""},
      {308, "GET", "", true, ""},
  };
  for (const Case& c : cases) {
    const std::string target = c.elsewhere ? away + "/landing" : "/same";
    service.Route("*", "/from", Answer(c.status, "", "text/plain", {{"Location", target}}));
    other.ClearRequests();
    service.ClearRequests();
    auto reply = Send(c.method, service.BaseUrl() + "/from", c.body.empty() ? nullptr : &c.body);
    SCOPED_TRACE(std::to_string(c.status) + " " + c.method + " " + target);
    if (!c.error.empty()) {
      ASSERT_FALSE(reply.ok());
      EXPECT_EQ(reply.error().Message(), "cannot reach " + service.BaseUrl() + "/from: " + c.error);
      EXPECT_TRUE(other.Requests().empty());
      continue;
    }
    ASSERT_TRUE(reply.ok()) << reply.error().Message();
    EXPECT_EQ(reply->status, 200);
    const auto landed = c.elsewhere ? other.Requests() : service.Requests();
    ASSERT_FALSE(landed.empty());
    EXPECT_EQ(landed.back().method, c.method);
    EXPECT_EQ(landed.back().body, c.body);
  }
}

// The header limits are libcurl's (a line of 100 KiB, a block of 300 KiB, which it holds before
// a line reaches the transport); the texts name the limit that was passed.
TEST(Exchange, AReplyHeadBeyondTheHeaderLimitsIsRefusedWithATextNamingTheLimit) {
  std::string block = "HTTP/1.1 200 OK\r\n";
  for (int i = 0; i < 480; ++i)
    block += "X-H" + std::to_string(10000 + i) + ": " + std::string(990, 'b') + "\r\n";
  struct Case {
    const char* name;
    std::function<std::unique_ptr<FaultServer>()> server;
    std::string reason;
  };
  const Case cases[] = {
      {"a line of 150,000 bytes",
       [] {
         return std::make_unique<FaultServer>(
             "HTTP/1.1 200 OK\r\nX-Big: " + std::string(150000, 'a') +
             "\r\nContent-Length: 2\r\n\r\n{}");
       },
       "reply header line longer than 100 KiB"},
      {"a block of 480 lines of 1,000 bytes",
       [&block] { return std::make_unique<FaultServer>(block + "Content-Length: 2\r\n\r\n{}"); },
       "reply headers larger than 300 KiB"},
      {"a block of 2 MiB",
       [] { return std::make_unique<FaultServer>(FaultServer::Fault::kHugeHeader); },
       "reply headers larger than 300 KiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto server = c.server();
    auto reply = Send("GET", server->BaseUrl() + "/x");
    ASSERT_FALSE(reply.ok());
    EXPECT_EQ(reply.error().Message(), "cannot reach " + server->BaseUrl() + "/x: " + c.reason);
  }
}

// What a reply that is no HTTP reply, or one compressed although the request did not ask for it,
// reads as; a body compressed as asked for is passed on as it came, and so is a head without a
// body. Only a scheme that is not sent at all is an unsupported scheme.
TEST(Exchange, TransportTextsSayWhatHappened) {
  const std::string gzip(
      "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xab\xae\x05\x00\x43\xbf\xa6\xa3\x02\x00\x00\x00",
      22);
  const std::string gzip_head =
      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: gzip\r\n"
      "Content-Length: 22\r\n\r\n";
  const std::string malformed = "malformed reply: the first line is not an HTTP status line";
  struct Case {
    const char* name;
    std::string reply;  // "" for no server: the URL is ftp://
    std::string method;
    HeaderLines header;
    std::string error;  // "" when it is a reply
    FailureKind kind;
  };
  const Case cases[] = {
      {"another protocol's greeting",
       "SSH-2.0-OpenSSH_9.2\r\n",
       "GET",
       {},
       malformed,
       FailureKind::kOther},
      {"a line of text", "hello there\r\n\r\n", "GET", {}, malformed, FailureKind::kOther},
      {"an HTTP version that does not exist",
       "HTTP/4.0 200 OK\r\nContent-Length: 2\r\n\r\n{}",
       "GET",
       {},
       malformed,
       FailureKind::kOther},
      {"gzip not asked for",
       gzip_head + gzip,
       "GET",
       {},
       "compressed reply that was not asked for (Content-Encoding: gzip)",
       FailureKind::kOther},
      {"a coding that is no token",
       "HTTP/1.1 200 OK\r\nContent-Encoding: gzip, br\r\nContent-Length: 2\r\n\r\n{}",
       "GET",
       {},
       "compressed reply that was not asked for",
       FailureKind::kOther},
      {"gzip asked for",
       gzip_head + gzip,
       "GET",
       {{"Accept-Encoding", "gzip"}},
       "",
       FailureKind::kOther},
      {"identity",
       "HTTP/1.1 200 OK\r\nContent-Encoding: identity\r\nContent-Length: 2\r\n\r\n{}",
       "GET",
       {},
       "",
       FailureKind::kOther},
      {"gzip without a body",
       "HTTP/1.1 204 No Content\r\nContent-Encoding: gzip\r\n\r\n",
       "GET",
       {},
       "",
       FailureKind::kOther},
      {"a Location that does not parse, quoted up to 64 bytes",
       "HTTP/1.1 302 Found\r\nLocation: http://[" + std::string(80, 'z') +
           "]/\r\nContent-Length: 0\r\n\r\n",
       "GET",
       {},
       "failed to parse Location header \"http://[" + std::string(56, 'z') + "\"...",
       FailureKind::kOther},
      {"an unsupported scheme",
       "",
       "GET",
       {},
       "unsupported protocol scheme \"ftp\"",
       FailureKind::kUnsupportedScheme},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<FaultServer> server;
    std::string url = "ftp://127.0.0.1/x";
    if (!c.reply.empty()) {
      server = std::make_unique<FaultServer>(c.reply);
      url = server->BaseUrl() + "/x";
    }
    ExchangeRequest request;
    request.method = c.method;
    request.url = url;
    request.header = c.header;
    auto reply = Exchange(std::move(request), {});
    if (c.error.empty()) {
      ASSERT_TRUE(reply.ok()) << reply.error().Message();
      EXPECT_EQ(reply->body, c.reply.substr(c.reply.find("\r\n\r\n") + 4));
      continue;
    }
    ASSERT_FALSE(reply.ok());
    EXPECT_EQ(reply.error().Message(), "cannot reach " + url + ": " + c.error);
    ASSERT_NE(reply.error().As<TransportError>(), nullptr);
    EXPECT_EQ(reply.error().As<TransportError>()->kind(), c.kind);
  }
}

TEST(Exchange, APeerBeyondTheLimitsEndsTheExchangeWithATextNamingTheLimit) {
  struct Case {
    FaultServer::Fault fault;
    TransportLimits limits;
    std::string reason;
  };
  const Case cases[] = {
      {FaultServer::Fault::kSilence, Stall(300), "stalled: less than 1 byte a second for 300 ms"},
      {FaultServer::Fault::kEndlessBody, Body(1), "reply body larger than 1 MiB"},
  };
  for (const Case& c : cases) {
    FaultServer server(c.fault);
    auto reply = Send("GET", server.BaseUrl() + "/x", nullptr, Limited(c.limits));
    ASSERT_FALSE(reply.ok()) << c.reason;
    EXPECT_EQ(reply.error().Message(), "cannot reach " + server.BaseUrl() + "/x: " + c.reason);
  }
}

TEST(Exchange, ACallersLowerBodyLimitRefusesADeclaredLengthAndAnUndeclaredOne) {
  FakeService service;
  const std::string big((1 << 20) + 1, ' ');
  service.Route("GET", "/declared", Answer(200, big));
  FaultServer endless(FaultServer::Fault::kEndlessBody);
  ExchangeSettings settings;
  settings.MaxReplyBody = 1 << 20;
  for (const std::string& url : {service.BaseUrl() + "/declared", endless.BaseUrl() + "/x"}) {
    auto reply = Send("GET", url, nullptr, settings);
    ASSERT_FALSE(reply.ok()) << url;
    EXPECT_EQ(reply.error().Message(), "cannot reach " + url + ": reply body larger than 1 MiB");
  }
  service.Route("GET", "/fits", Answer(200, std::string(1 << 20, ' ')));
  auto fits = Send("GET", service.BaseUrl() + "/fits", nullptr, settings);
  ASSERT_TRUE(fits.ok()) << fits.error().Message();
  EXPECT_EQ(fits->body.size(), size_t{1} << 20);
}

// After an upload the reply is waited on, and the bytes sent before it do not hold the limit off:
// it fires once the limit has passed since the last byte moved, well before twice the limit.
TEST(Exchange, TheStallLimitCountsFromTheLastByteInTheDirectionWaitedOn) {
  FaultServer silent(FaultServer::Fault::kSilence);
  const std::string body(64 * 1024, 'b');
  const auto start = std::chrono::steady_clock::now();
  auto reply = Send("POST", silent.BaseUrl() + "/x", &body, Limited(Stall(1500)));
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(reply.ok());
  EXPECT_EQ(reply.error().Message(), "cannot reach " + silent.BaseUrl() +
                                         "/x: stalled: less than 1 byte a second for 1500 ms");
  // Twice the limit is where the old count fired; the margin below it is for a busy machine.
  EXPECT_LT(took, std::chrono::milliseconds(2800));
}

// Header bytes count as they arrive, not when their line is whole: a header line trickled in at
// more than a byte a second over more than the window is no stall.
TEST(Exchange, AHeaderLineTrickledInFasterThanAByteASecondIsNoStall) {
  FaultServer server("HTTP/1.1 200 OK\r\n",
                     "X-Trickled: 0123456789abcdefghij\r\nContent-Length: 2\r\n\r\n{}",
                     std::chrono::milliseconds(25));
  auto reply = Send("GET", server.BaseUrl() + "/x", nullptr, Limited(Stall(500)));
  ASSERT_TRUE(reply.ok()) << reply.error().Message();
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->header,
            (HeaderLines{{"X-Trickled", "0123456789abcdefghij"}, {"Content-Length", "2"}}));
  EXPECT_EQ(reply->body, "{}");
}

// The certificates of the file SSL_CERT_FILE names, or of the folder SSL_CERT_DIR names (by
// subject hash), are trusted in place of the system's; verification stays on.
TEST(Exchange, HTTPSTrustsTheCertificatesThatTheEnvironmentNames) {
  FakeService secure(FakeService::Options{true, true});
  secure.Route("GET", "/x", Answer(200, "{}"));
  support::TempDir dir;
  support::WriteFile(dir.Join("ca.crt"), secure.AuthorityPem());
  std::filesystem::create_directories(dir.Join("certs"));
  support::WriteFile(dir.Join("certs/" + support::CertificateHashName(secure.AuthorityPem())),
                     secure.AuthorityPem());
  std::filesystem::create_directories(dir.Join("empty"));
  const std::string unknown = "SSL certificate problem: unable to get local issuer certificate";
  struct Case {
    std::vector<std::pair<std::string, std::string>> variables;
    std::string error;  // "" when it is a reply
  };
  const Case cases[] = {
      {{}, unknown},
      {{{"SSL_CERT_FILE", dir.Join("ca.crt")}}, ""},
      {{{"SSL_CERT_DIR", dir.Join("certs")}}, ""},
      {{{"SSL_CERT_DIR", dir.Join("empty") + ":" + dir.Join("certs")}}, ""},
      {{{"SSL_CERT_DIR", dir.Join("empty")}}, unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variables.empty() ? "none" : c.variables[0].second);
    ExchangeSettings settings;
    settings.Transport = TransportSettingsOf(EnvSnapshot(c.variables));
    auto reply = Send("GET", secure.BaseUrl() + "/x", nullptr, settings);
    if (c.error.empty()) {
      ASSERT_TRUE(reply.ok()) << reply.error().Message();
      EXPECT_EQ(reply->body, "{}");
      continue;
    }
    ASSERT_FALSE(reply.ok());
    EXPECT_EQ(reply.error().Message(), "cannot reach " + secure.BaseUrl() + "/x: " + c.error);
    EXPECT_EQ(reply.error().As<TransportError>()->kind(), FailureKind::kCertificate);
  }
}

// A listener whose queue is full and never accepted from: a connection attempt gets no answer.
TEST(Exchange, AConnectionThatIsNotMadeWithinTheConnectLimitFails) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  ASSERT_EQ(listen(listener, 0), 0);
  std::vector<int> queued;
  for (int i = 0; i < 4; ++i) {  // fills the queue; later attempts wait for an answer
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    (void)connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    queued.push_back(fd);
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";
  auto reply = Send("GET", url, nullptr, Limited(Connect(300)));
  for (int fd : queued) close(fd);
  close(listener);
  ASSERT_FALSE(reply.ok());
  EXPECT_EQ(reply.error().Message(), "cannot reach " + url + ": no connection within 300 ms");
}

// Of the transport's body limit and the caller's, the lower one holds.
TEST(Exchange, TheLowerOfTheTransportsAndTheCallersBodyLimitHolds) {
  FakeService service;
  service.Route("GET", "/x", Answer(200, std::string((2 << 20) + 1, ' ')));
  const std::pair<int, const char*> cases[] = {{4096, "2 MiB"}, {3, "2 MiB"}, {1, "1 MiB"}};
  for (const auto& [transport_mib, limit] : cases) {
    ExchangeSettings settings = Limited(Body(transport_mib));
    settings.MaxReplyBody = 2 << 20;
    auto reply = Send("GET", service.BaseUrl() + "/x", nullptr, settings);
    ASSERT_FALSE(reply.ok()) << transport_mib;
    EXPECT_EQ(reply.error().Message(), "cannot reach " + service.BaseUrl() +
                                           "/x: reply body larger than " + std::string(limit))
        << transport_mib;
  }
}

// The request's wait-time work is done once the request is out and before its reply comes: the
// service answers only once the work is done (or, failing that, late).
TEST(Exchange, WhileWaitingIsDoneOnceWhileTheReplyIsAwaited) {
  std::promise<void> worked[2];
  const std::shared_future<void> done[2] = {worked[0].get_future().share(),
                                            worked[1].get_future().share()};
  std::atomic<int> answered{0};
  FakeService service;
  service.Route("GET", "/x", [&done, &answered](const support::RecordedRequest&) {
    const std::shared_future<void>& mine = done[answered++ % 2];
    const bool first = mine.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    return support::JsonReply(200, first ? "worked first" : "answered first");
  });
  ExchangeSettings settings;
  settings.Connections = std::make_shared<ConnectionCache>();
  for (int exchange = 0; exchange < 2; ++exchange) {  // a new connection, then the one kept
    SCOPED_TRACE(exchange);
    int times = 0;
    ExchangeRequest request;
    request.method = "GET";
    request.url = service.BaseUrl() + "/x";
    request.while_waiting = [&worked, &times, exchange] {
      if (times++ == 0) worked[exchange].set_value();
    };
    auto reply = Exchange(std::move(request), settings);
    ASSERT_TRUE(reply.ok()) << reply.error().Message();
    EXPECT_EQ(reply->body, "worked first");
    EXPECT_EQ(times, 1);
  }
  std::set<int> ports;
  for (const auto& request : service.Requests()) ports.insert(request.remote_port);
  EXPECT_EQ(ports.size(), 1u);
}

// Without a wait to do it in, the work is done before the exchange returns, whatever its outcome.
TEST(Exchange, WhileWaitingIsDoneOnceWhenNoWaitComes) {
  std::string gone;
  {
    FakeService service;
    gone = service.BaseUrl();
  }
  FakeService service;
  service.Route("GET", "/x", Answer(200, "{}"));
  struct Case {
    const char* name;
    std::string url;
    HeaderLines header;
    bool open;  // OpenExchange, which returns once the head is in
    bool ok;
  };
  const Case cases[] = {
      {"a refused header", service.BaseUrl() + "/x", {{"X Bad", "v"}}, false, false},
      {"nothing listening", gone + "/x", {}, false, false},
      {"an unsupported scheme", "ftp://127.0.0.1/x", {}, false, false},
      {"an open reply", service.BaseUrl() + "/x", {}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int times = 0;
    ExchangeRequest request;
    request.method = "GET";
    request.url = c.url;
    request.header = c.header;
    request.while_waiting = [&times] { ++times; };
    if (c.open) {
      auto reply = OpenExchange(std::move(request), {});
      EXPECT_EQ(reply.ok(), c.ok);
      EXPECT_EQ(times, 1);  // by the time the head is in
    } else {
      EXPECT_EQ(Exchange(std::move(request), {}).ok(), c.ok);
    }
    EXPECT_EQ(times, 1);
  }
}

// The declared length of each reply body, once, as it starts; nothing for a body without one.
TEST(Exchange, OnBodyStartIsToldTheDeclaredLengthOfTheReplyBody) {
  FakeService service;
  service.Route("GET", "/x", Answer(200, R"({"a":[1,2,3]})"));
  service.Route("GET", "/none", Answer(200, ""));
  FaultServer chunked(
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Type: application/json\r\n\r\n"
      "2\r\n{}\r\n0\r\n\r\n");
  struct Case {
    std::string url;
    std::vector<size_t> told;
  };
  const Case cases[] = {
      {service.BaseUrl() + "/x", {13}},
      {service.BaseUrl() + "/none", {}},
      {chunked.BaseUrl() + "/x", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::vector<size_t> told;
    ExchangeRequest request;
    request.method = "GET";
    request.url = c.url;
    request.on_body_start = [&told](size_t bytes) { told.push_back(bytes); };
    auto reply = Exchange(std::move(request), {});
    ASSERT_TRUE(reply.ok()) << reply.error().Message();
    EXPECT_EQ(told, c.told);
  }
}

base::Result<OpenReply> Open(const std::string& url, const ExchangeSettings& settings = {}) {
  ExchangeRequest request;
  request.method = "GET";
  request.url = url;
  return OpenExchange(std::move(request), settings);
}

// Reads an open body to its end: the bytes, and the failure that ended it.
std::pair<std::string, base::Error> ReadToEnd(ReplyBody& body) {
  std::istream in(&body);
  std::string out;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    out.append(buffer, static_cast<size_t>(in.gcount()));
  }
  return {out, in.bad() ? body.error() : base::Error()};
}

const char kHead[] =
    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n";

TEST(OpenExchange, GivesTheHeadFirstAndTheBodyAsItIsRead) {
  FaultServer server(kHead, "{}");
  auto reply = Open(server.BaseUrl() + "/x");
  ASSERT_TRUE(reply.ok()) << reply.error().Message();
  EXPECT_FALSE(server.HeldSent());
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->reason, "OK");
  EXPECT_EQ(reply->header,
            (HeaderLines{{"Content-Type", "application/json"}, {"Content-Length", "2"}}));
  server.Release();
  const auto [body, error] = ReadToEnd(*reply->body);
  EXPECT_EQ(body, "{}");
  EXPECT_FALSE(error) << error.Message();
}

TEST(OpenExchange, AnOpenBodyIsHeldToTheLimitsOfAWholeOne) {
  struct Case {
    std::function<std::unique_ptr<FaultServer>()> server;
    TransportLimits limits;
    std::string reason;
  };
  const Case cases[] = {
      {[] { return std::make_unique<FaultServer>(FaultServer::Fault::kEndlessBody); }, Body(1),
       "reply body larger than 1 MiB"},
      {[] { return std::make_unique<FaultServer>(kHead, "{}"); }, Stall(300),
       "stalled: less than 1 byte a second for 300 ms"},
      {[] {
         return std::make_unique<FaultServer>(
             "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"a\"");
       },
       {},
       "transfer closed with 96 bytes remaining to read"},
      {[] {
         return std::make_unique<FaultServer>(
             "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 2\r\n\r\n{}");
       },
       {},
       "compressed reply that was not asked for (Content-Encoding: gzip)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    auto server = c.server();
    auto reply = Open(server->BaseUrl() + "/x", Limited(c.limits));
    ASSERT_TRUE(reply.ok()) << reply.error().Message();
    EXPECT_EQ(reply->status, 200);
    const auto [body, error] = ReadToEnd(*reply->body);
    EXPECT_EQ(error.Message(), "cannot reach " + server->BaseUrl() + "/x: " + c.reason);
  }
}

// The time the reader spends away from the body is not the peer's silence.
TEST(OpenExchange, TheStallLimitRunsOnlyWhileTheBodyIsWaitedOn) {
  FaultServer server(kHead, "{}");
  auto reply = Open(server.BaseUrl() + "/x", Limited(Stall(500)));
  ASSERT_TRUE(reply.ok()) << reply.error().Message();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  server.Release();
  const auto [body, error] = ReadToEnd(*reply->body);
  EXPECT_EQ(body, "{}");
  EXPECT_FALSE(error) << error.Message();
}

// A byte now and then does not hold the stall limit off: fewer bytes than the window has seconds
// within it is a stall, whether the reply arrives whole or is read as it comes, and it fires about
// when the window has passed since the reply began (the trickle would go on for 12 s).
TEST(Exchange, APeerThatTricklesLessThanAByteASecondIsAStall) {
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "an open reply" : "a whole reply");
    FaultServer server(FaultServer::Fault::kTrickle);
    const std::string url = server.BaseUrl() + "/x";
    const auto start = std::chrono::steady_clock::now();
    base::Error error;
    if (open) {
      auto reply = Open(url, Limited(Stall(2000)));
      ASSERT_TRUE(reply.ok()) << reply.error().Message();
      error = ReadToEnd(*reply->body).second;
    } else {
      auto reply = Send("GET", url, nullptr, Limited(Stall(2000)));
      ASSERT_FALSE(reply.ok());
      error = reply.error();
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(error.Message(),
              "cannot reach " + url + ": stalled: less than 1 byte a second for 2 s");
    EXPECT_LT(took, std::chrono::milliseconds(3500));
  }
}

// A redirect's body is read and dropped on the way; a body read to its end gives its connection
// back for the next exchange, and one dropped before its end closes it.
TEST(OpenExchange, AConnectionIsKeptOnlyOnceItsBodyHasBeenReadToTheEnd) {
  FakeService service;
  service.Route("GET", "/from", Answer(302, "moved", "text/plain", {{"Location", "/to"}}));
  service.Route("GET", "/to", Answer(200, "landed"));
  ExchangeSettings settings;
  settings.Connections = std::make_shared<ConnectionCache>();
  auto reply = Open(service.BaseUrl() + "/from", settings);
  ASSERT_TRUE(reply.ok()) << reply.error().Message();
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(ReadToEnd(*reply->body).first, "landed");
  reply->body.reset();
  auto again = Send("GET", service.BaseUrl() + "/to", nullptr, settings);
  ASSERT_TRUE(again.ok()) << again.error().Message();
  std::set<int> ports;
  for (const auto& request : service.Requests()) ports.insert(request.remote_port);
  EXPECT_EQ(service.Requests().size(), 3u);
  EXPECT_EQ(ports.size(), 1u);
  void* kept = settings.Connections->Take();
  ASSERT_NE(kept, nullptr);
  settings.Connections->Give(kept);

  FaultServer held(kHead, "{}");
  auto unread = Open(held.BaseUrl() + "/x", settings);  // on the handle kept
  ASSERT_TRUE(unread.ok()) << unread.error().Message();
  unread->body.reset();
  EXPECT_EQ(settings.Connections->Take(), nullptr);
}

}  // namespace
}  // namespace platform
