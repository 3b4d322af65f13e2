#include "objectstorage/arvex/signer/v4/v4.h"

#include <gtest/gtest.h>

#include "objectstorage/arvex/signer/v4/header_rules.h"
#include "tests/support/objectstorage/requests.h"
#include "tests/support/objectstorage/streams.h"

// The cases name only what they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace objectstorage::v4 {
namespace {

namespace fake = support::objectstorage;

// 2020-01-02T03:04:05Z. The expected signatures below were computed apart from this code, from
// the algorithm's definition (SHA-256 and HMAC of a scripting language's standard library).
const TimePoint kSignTime = std::chrono::system_clock::from_time_t(1577934245);
const base::FixedClock kSignClock(base::Time::Unix(1577934245));
const base::FixedClock kLaterClock(base::Time::Unix(1577934245 + 3600));

std::shared_ptr<http::HttpRequest> NewRequest(
    const std::string& method, const std::string& url,
    const std::vector<std::pair<std::string, std::string>>& headers = {}) {
  auto r = std::make_shared<http::HttpRequest>();
  r->Method = method;
  http::UrlParse parsed = http::ParseUrl(url);
  EXPECT_EQ(parsed.error(), nullptr) << url;
  r->URL = std::make_shared<http::Url>(*parsed);
  for (auto& [name, value] : headers) r->Header.Add(name, value);
  return r;
}

// A signer that logs its signing to a recording logger, with the given keys.
struct Logged {
  std::shared_ptr<fake::RecordingLogger> logger = std::make_shared<fake::RecordingLogger>();
  Signer signer;

  explicit Logged(std::string token = "", const std::vector<Option>& options = {}) {
    signer =
        NewSigner(credentials::NewStaticCredentials("AKID", "SECRET", std::move(token)), options);
    signer.Debug = arvex::LogDebugWithSigning;
    signer.Logger = logger;
    // A request that carries an Authorization header is signed with the current time.
    signer.Clock = &kSignClock;
  }

  // The canonical string of the last signing, from its log entry.
  std::string Canonical() const {
    std::vector<std::string> texts = logger->Texts();
    if (texts.empty()) return "<nothing logged>";
    const std::string& text = texts.back();
    const std::string open = "---[ CANONICAL STRING  ]-----------------------------\n";
    size_t start = text.find(open) + open.size();
    return text.substr(start, text.find("\n---[ STRING TO SIGN ]") - start);
  }
};

TEST(SignerTest, SignsInTheHeader) {
  auto r = NewRequest("GET", "https://svc.us-east-1.arvex.example/a%20b/c?q=a+b&b=2&b=1",
                      {{"Content-Type", "text/plain"}, {"X-Amz-Meta-Note", "  a   b  "}});
  Signer signer = NewSigner(credentials::NewStaticCredentials("AKID", "SECRET", ""));
  SignResult result = signer.Sign(*r, nullptr, "svc", "us-east-1", kSignTime);
  ASSERT_EQ(result.error(), nullptr);
  EXPECT_EQ(r->Header.Get("X-Amz-Date"), "20200102T030405Z");
  EXPECT_EQ(r->URL->RawQuery, "b=1&b=2&q=a%20b");
  EXPECT_FALSE(r->Header.contains("X-Amz-Content-Sha256"));
  EXPECT_EQ(r->Header.Get("Authorization"),
            "ARVEX4-HMAC-SHA256 Credential=AKID/20200102/us-east-1/svc/arvex4_request, "
            "SignedHeaders=content-type;host;x-amz-date;x-amz-meta-note, "
            "Signature=c6e102265e7497d116852ae102bac100befe2108cb248126f12a39ee7ed517d8");
  // Every signed header but the host, by lower-case name.
  EXPECT_EQ(*result, (http::Header{{"content-type", {"text/plain"}},
                                   {"x-amz-date", {"20200102T030405Z"}},
                                   {"x-amz-meta-note", {"  a   b  "}}}));
}

TEST(SignerTest, PresignsInTheQueryAndHoistsUnpinnedHeaders) {
  auto r = NewRequest("GET", "https://bucket.s3.us-east-1.arvex.example/key.txt",
                      {{"X-Amz-Acl", "private"}, {"X-Amz-Foo", "bar"}});
  Signer signer = NewSigner(credentials::NewStaticCredentials("AKID", "SECRET", "TOKEN"));
  SignResult result =
      signer.Presign(*r, nullptr, "s3", "us-east-1", std::chrono::seconds(86400), kSignTime);
  ASSERT_EQ(result.error(), nullptr);
  EXPECT_EQ(r->URL->RawQuery,
            "X-Amz-Algorithm=ARVEX4-HMAC-SHA256"
            "&X-Amz-Credential=AKID%2F20200102%2Fus-east-1%2Fs3%2Farvex4_request"
            "&X-Amz-Date=20200102T030405Z&X-Amz-Expires=86400&X-Amz-Foo=bar"
            "&X-Amz-Security-Token=TOKEN&X-Amz-SignedHeaders=host%3Bx-amz-acl"
            "&X-Amz-Signature=04d26afde2c9a24bca0ce63aac4f06a9154ad156692248f83bfe39c66862386e");
  // The hoisted header stays on the request, unsigned; nothing is signed in the header.
  EXPECT_EQ(r->Header.Get("X-Amz-Foo"), "bar");
  EXPECT_FALSE(r->Header.contains("Authorization"));
  EXPECT_FALSE(r->Header.contains("X-Amz-Content-Sha256"));
  EXPECT_FALSE(r->Header.contains("X-Amz-Security-Token"));
}

TEST(SignerTest, TheHandlerSignsAnS3RequestWithItsBodyAndSessionToken) {
  auto req = std::make_shared<request::Request>();
  req->Config.WithCredentials(credentials::NewStaticCredentials("AKID", "SECRET", "TOKEN"))
      .WithRegion("us-east-1");
  req->Config.Clock = &kSignClock;
  req->ClientInfo.ServiceName = "s3";
  req->HTTPRequest = NewRequest("PUT", "https://s3.us-east-1.arvex.example/bkt/k%20x");
  req->SetStringBody("hello");
  SignSDKRequest(*req);
  ASSERT_EQ(req->Error, nullptr);
  const http::Header& h = req->HTTPRequest->Header;
  EXPECT_EQ(h.Get("X-Amz-Content-Sha256"),
            "2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824");
  EXPECT_EQ(h.Get("X-Amz-Security-Token"), "TOKEN");
  EXPECT_EQ(h.Get("Authorization"),
            "ARVEX4-HMAC-SHA256 Credential=AKID/20200102/us-east-1/s3/arvex4_request, "
            "SignedHeaders=host;x-amz-content-sha256;x-amz-date;x-amz-security-token, "
            "Signature=445ff69e31b25736fe82f61c961a7283dd2e6ff67f864b8897f9ffd714058d72");
  EXPECT_EQ(req->LastSignedAt, kSignTime);
  EXPECT_EQ(req->SignedHeaderVals.size(), 3u);
  // The body was read for its digest and rewound; the handler never hands it over itself.
  char first;
  EXPECT_EQ(*sdkio::As<sdkio::Reader>(req->GetBody())->Read(std::span<char>(&first, 1)), 1u);
  EXPECT_EQ(first, 'h');
}

// What header signing puts into the canonical string, by case.
TEST(SignerTest, CanonicalRequests) {
  struct Case {
    const char* name;
    std::string service = "svc";
    std::string url = "https://h.example/";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // a seekable body when not empty
    std::string canonical;
    std::string content_sha256;  // the header as it is after signing
  };
  const std::string E(emptyStringSHA256);
  const std::string hello = "2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824";
  const Case cases[] = {
      {.name = "empty path",
       .url = "https://h.example",
       .canonical =
           "GET\n/\n\nhost:h.example\nx-amz-date:20200102T030405Z\n\nhost;x-amz-date\n" + E},
      {.name = "escaped twice",
       .url = "https://h.example/a%2Fb%25c",
       .canonical = "GET\n/a%252Fb%2525c\n\nhost:h.example\nx-amz-date:20200102T030405Z\n\n"
                    "host;x-amz-date\n" +
                    E},
      {.name = "blanks and tabs",
       .headers = {{"X-A", "  x  y   z  "}, {"X-B", "\tp\t q"}},
       .canonical = "GET\n/\n\nhost:h.example\nx-a: x y z\nx-amz-date:20200102T030405Z\n"
                    "x-b:\tp\t q\n\nhost;x-a;x-amz-date;x-b\n" +
                    E},
      {.name = "two values, ignored headers",
       .headers = {{"X-Multi", "a"},
                   {"X-Multi", "b"},
                   {"User-Agent", "u"},
                   {"Authorization", "old"},
                   {"X-Amzn-Trace-Id", "t"},
                   {"Accept", "*/*"}},
       .canonical = "GET\n/\n\naccept:*/*\nhost:h.example\nx-amz-date:20200102T030405Z\n"
                    "x-multi:a,b\n\naccept;host;x-amz-date;x-multi\n" +
                    E},
      {.name = "repeated query names sorted, blanks as %20",
       .url = "https://h.example/?z=1&a=c&a=b+c&a=%2B;empty=&&x",
       .canonical = "GET\n/\na=%2B&a=b%20c&a=c&empty=&x=&z=1\nhost:h.example\n"
                    "x-amz-date:20200102T030405Z\n\nhost;x-amz-date\n" +
                    E},
      {.name = "host field wins over the URL",
       .url = "https://h.example:443/",
       .canonical =
           "GET\n/\n\nhost:h.example\nx-amz-date:20200102T030405Z\n\nhost;x-amz-date\n" + E},
      {.name = "other service: body hashed, no header",
       .body = "hello",
       .canonical =
           "GET\n/\n\nhost:h.example\nx-amz-date:20200102T030405Z\n\nhost;x-amz-date\n" + hello},
      {.name = "s3: body hashed and sent",
       .service = "s3",
       .body = "hello",
       .canonical = "GET\n/\n\nhost:h.example\nx-amz-content-sha256:" + hello +
                    "\nx-amz-date:20200102T030405Z\n\nhost;x-amz-content-sha256;x-amz-date\n" +
                    hello,
       .content_sha256 = hello},
      {.name = "glacier without body",
       .service = "glacier",
       .canonical = "GET\n/\n\nhost:h.example\nx-amz-content-sha256:" + E +
                    "\nx-amz-date:20200102T030405Z\n\nhost;x-amz-content-sha256;x-amz-date\n" + E,
       .content_sha256 = E},
      {.name = "a given digest is used, the body not read",
       .service = "s3",
       .headers = {{"X-Amz-Content-Sha256", "given"}},
       .body = "hello",
       .canonical = "GET\n/\n\nhost:h.example\nx-amz-content-sha256:given\n"
                    "x-amz-date:20200102T030405Z\n\nhost;x-amz-content-sha256;x-amz-date\ngiven",
       .content_sha256 = "given"},
  };
  for (const Case& c : cases) {
    Logged logged;
    auto r = NewRequest("GET", c.url, c.headers);
    if (c.name == std::string("host field wins over the URL")) r->Host = "h.example";
    sdkio::StreamPtr body;
    if (!c.body.empty()) body = std::make_shared<sdkio::BytesReader>(c.body);
    SignResult result = logged.signer.Sign(*r, body, c.service, "us-east-1", kSignTime);
    ASSERT_EQ(result.error(), nullptr) << c.name;
    EXPECT_EQ(logged.Canonical(), c.canonical) << c.name;
    EXPECT_EQ(r->Header.Get("X-Amz-Content-Sha256"), c.content_sha256) << c.name;
    if (body) {
      EXPECT_EQ(*sdkio::As<sdkio::Seeker>(body)->Seek(0, sdkio::SeekCurrent), 0);
    }
  }
}

TEST(SignerTest, PresigningDigestsExpiryAndHoisting) {
  struct Case {
    const char* name;
    std::string service = "svc";
    bool unsigned_payload = false;
    std::chrono::nanoseconds expiry = std::chrono::seconds(90);
    std::vector<std::pair<std::string, std::string>> headers;
    std::string query;  // without the signature
    std::string signed_headers;
    std::string content_sha256;
    std::vector<std::string> still_headers;
  };
  const std::string cred =
      "X-Amz-Algorithm=ARVEX4-HMAC-SHA256&X-Amz-Credential=AKID%2F20200102%2F"
      "us-east-1%2F";
  const Case cases[] = {
      {.name = "s3: unsigned payload, no header",
       .service = "s3",
       .query = cred + "s3%2Farvex4_request&X-Amz-Date=20200102T030405Z&X-Amz-Expires=90"
                       "&X-Amz-SignedHeaders=host",
       .signed_headers = "host"},
      {.name = "another service with unsigned payload: the header is added and signed",
       .unsigned_payload = true,
       .expiry = std::chrono::milliseconds(1500),
       .query = cred + "svc%2Farvex4_request&X-Amz-Date=20200102T030405Z&X-Amz-Expires=1"
                       "&X-Amz-SignedHeaders=host%3Bx-amz-content-sha256",
       .signed_headers = "host;x-amz-content-sha256",
       .content_sha256 = "UNSIGNED-PAYLOAD"},
      {.name = "pinned headers stay, others move with all values",
       .service = "s3",
       .headers = {{"X-Amz-Acl", "private"},
                   {"X-Amz-Content-Sha256", "UNSIGNED-PAYLOAD"},
                   {"X-AMZ-META-Color", "red"},
                   {"Content-Type", "text/plain"},
                   {"X-Amz-Grant-Full-Control", "id=1"},
                   {"X-Amz-Tag", "a"},
                   {"X-Amz-Tag", "b"}},
       .query = cred +
                "s3%2Farvex4_request&X-Amz-Date=20200102T030405Z&X-Amz-Expires=90"
                "&X-Amz-Grant-Full-Control=id%3D1&X-Amz-SignedHeaders=content-type%3Bhost"
                "%3Bx-amz-acl%3Bx-amz-content-sha256%3Bx-amz-meta-color&X-Amz-Tag=a&X-Amz-Tag=b",
       .signed_headers = "content-type;host;x-amz-acl;x-amz-content-sha256;x-amz-meta-color",
       .content_sha256 = "UNSIGNED-PAYLOAD",
       .still_headers = {"X-Amz-Grant-Full-Control", "X-Amz-Tag"}},
  };
  for (const Case& c : cases) {
    Logged logged;
    logged.signer.UnsignedPayload = c.unsigned_payload;
    auto r = NewRequest("GET", "https://h.example/k", c.headers);
    SignResult result =
        logged.signer.Presign(*r, nullptr, c.service, "us-east-1", c.expiry, kSignTime);
    ASSERT_EQ(result.error(), nullptr) << c.name;
    std::string query = r->URL->RawQuery;
    size_t signature = query.find("&X-Amz-Signature=");
    ASSERT_NE(signature, std::string::npos) << c.name;
    EXPECT_EQ(query.substr(0, signature), c.query) << c.name;
    EXPECT_EQ(query.size() - signature, 17u + 64u) << c.name;
    std::string canonical = logged.Canonical();
    EXPECT_NE(canonical.find("\n\n" + c.signed_headers + "\n"), std::string::npos) << canonical;
    EXPECT_EQ(r->Header.Get("X-Amz-Content-Sha256"), c.content_sha256) << c.name;
    for (const std::string& h : c.still_headers) EXPECT_TRUE(r->Header.contains(h)) << h;
  }
}

TEST(SignerTest, TheRuleSets) {
  struct Case {
    const char* name;
    bool ignored_valid, pinned, hoisted;
  };
  const Case cases[] = {
      {"Authorization", false, false, false},
      {"User-Agent", false, false, false},
      {"X-Amzn-Trace-Id", false, false, false},
      {"Content-Type", true, true, false},
      {"content-type", true, false, false},
      {"X-Amz-Acl", true, true, false},
      {"X-Amz-Content-Sha256", true, true, false},
      {"X-Amz-Grant-Full-control", true, true, false},
      {"X-Amz-Grant-Full-Control", true, false, true},
      {"x-amz-meta-a", true, true, false},
      {"X-Amz-Meta-", true, true, false},
      {"X-Amz-Meta", true, false, true},
      {"x-amz-foo", true, false, true},
      {"X-Amz", true, false, false},
      {"Accept", true, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ignoredHeaders().IsValid(c.name), c.ignored_valid) << c.name;
    EXPECT_EQ(pinnedHeaders().IsValid(c.name), c.pinned) << c.name;
    EXPECT_EQ(allowedQueryHoisting().IsValid(c.name), c.hoisted) << c.name;
  }
  EXPECT_FALSE(rules({}).IsValid("x"));
  EXPECT_TRUE(inclusiveRules({}).IsValid("x"));
}

TEST(SignerTest, SigningAgainUsesTheCurrentTimeAndReplacesTheOldSignature) {
  Logged logged;
  logged.signer.Clock = &kLaterClock;
  auto r = NewRequest("GET", "https://h.example/");
  ASSERT_EQ(logged.signer.Sign(*r, nullptr, "s3", "us-east-1", kSignTime).error(), nullptr);
  std::string first = r->Header.Get("Authorization");
  ASSERT_EQ(logged.signer.Sign(*r, nullptr, "s3", "us-east-1", kSignTime).error(), nullptr);
  EXPECT_EQ(r->Header.Get("X-Amz-Date"), "20200102T040405Z");
  EXPECT_NE(r->Header.Get("Authorization"), first);
  EXPECT_EQ(r->Header.Values("Authorization").size(), 1u);

  // Presigned again with credentials that lost their token: the old presign values go.
  auto p = NewRequest("GET", "https://h.example/k?keep=1");
  Logged with_token("TOKEN");
  ASSERT_EQ(with_token.signer.Presign(*p, nullptr, "s3", "r", std::chrono::seconds(60), kSignTime)
                .error(),
            nullptr);
  EXPECT_NE(p->URL->RawQuery.find("X-Amz-Security-Token=TOKEN"), std::string::npos);
  Logged without_token;
  without_token.signer.Clock = &kLaterClock;
  ASSERT_EQ(
      without_token.signer.Presign(*p, nullptr, "s3", "r", std::chrono::seconds(60), kSignTime)
          .error(),
      nullptr);
  EXPECT_EQ(p->URL->RawQuery.find("X-Amz-Security-Token"), std::string::npos);
  EXPECT_EQ(p->URL->RawQuery.find("X-Amz-Signature="), p->URL->RawQuery.rfind("X-Amz-Signature="));
  EXPECT_NE(p->URL->RawQuery.find("X-Amz-Date=20200102T040405Z"), std::string::npos);
  EXPECT_NE(p->URL->RawQuery.find("keep=1"), std::string::npos);
}

TEST(SignerTest, TheLogMasksSecrets) {
  Logged header("TOKEN");
  auto r = NewRequest("GET", "https://h.example/",
                      {{"X-Amz-Server-Side-Encryption-Customer-Key", "KEY"},
                       {"X-Amz-Copy-Source-Server-Side-Encryption-Customer-Key", "KEY2"}});
  ASSERT_EQ(header.signer.Sign(*r, nullptr, "svc", "r", kSignTime).error(), nullptr);
  std::string text = header.logger->Texts().at(0);
  EXPECT_EQ(text.find("TOKEN"), std::string::npos) << text;
  EXPECT_EQ(text.find("KEY"), std::string::npos) << text;
  EXPECT_NE(text.find("\nx-amz-security-token:[REDACTED]\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nx-amz-server-side-encryption-customer-key:[REDACTED]\n"),
            std::string::npos);
  EXPECT_EQ(text.rfind("DEBUG: Request Signature:\n---[ CANONICAL STRING  ]---", 0), 0u);
  EXPECT_EQ(text.find("SIGNED URL"), std::string::npos);
  // The request itself carries the real values.
  EXPECT_EQ(r->Header.Get("X-Amz-Security-Token"), "TOKEN");

  Logged query("TOKEN");
  auto p = NewRequest("GET", "https://h.example/k");
  ASSERT_EQ(
      query.signer.Presign(*p, nullptr, "svc", "r", std::chrono::seconds(1), kSignTime).error(),
      nullptr);
  std::string presigned = query.logger->Texts().at(0);
  EXPECT_EQ(presigned.find("TOKEN"), std::string::npos) << presigned;
  EXPECT_NE(presigned.find("\n---[ SIGNED URL ]------------------------------------\n"
                           "https://h.example/k?X-Amz-Algorithm="),
            std::string::npos);
  EXPECT_NE(presigned.find("&X-Amz-Security-Token=[REDACTED]&"), std::string::npos);
  EXPECT_EQ(presigned.substr(presigned.size() - 54),
            "\n-----------------------------------------------------");
}

TEST(SignerTest, LogsOnlyWithTheSigningLevelAndALogger) {
  struct Case {
    arvex::LogLevelType level;
    bool logger;
    size_t entries;
  };
  const Case cases[] = {{arvex::LogDebug, true, 0},
                        {arvex::LogDebugWithHTTPBody, true, 0},
                        {arvex::LogDebugWithSigning, true, 1},
                        {arvex::LogDebugWithSigning, false, 0}};
  for (const Case& c : cases) {
    Logged logged;
    logged.signer.Debug = c.level;
    if (!c.logger) logged.signer.Logger = nullptr;
    auto r = NewRequest("GET", "https://h.example/");
    EXPECT_EQ(logged.signer.Sign(*r, nullptr, "svc", "r", kSignTime).error(), nullptr);
    EXPECT_EQ(logged.logger->Texts().size(), c.entries) << c.level;
  }
}

// A body that can seek but fails to read after its first byte.
class BrokenBody final : public sdkio::Reader, public sdkio::Seeker {
 public:
  std::string TypeName() const override { return "*test.BrokenBody"; }
  sdkio::ReadResult Read(std::span<char> buffer) override {
    if (pos_ > 0) return {0, arvexerr::NewPlain("disk gone")};
    buffer[0] = 'x';
    pos_ = 1;
    return {1, nullptr};
  }
  sdkio::SeekResult Seek(std::int64_t offset, int whence) override {
    if (whence == sdkio::SeekEnd) return {10, nullptr};
    if (whence == sdkio::SeekStart) pos_ = offset;
    return {pos_, nullptr};
  }

 private:
  std::int64_t pos_ = 0;
};

TEST(SignerTest, FailuresLeaveTheRequestUnsigned) {
  struct Case {
    const char* name;
    std::string url = "https://h.example/";
    std::string opaque;
    sdkio::StreamPtr body;
    std::shared_ptr<credentials::Credentials> creds =
        credentials::NewStaticCredentials("AKID", "SECRET", "");
    std::string error;
  };
  const Case cases[] = {
      {.name = "unseekable body",
       .body = fake::NewStream("r", "data"),
       .error = "cannot use unseekable request body " + fake::NewStream("r", "")->TypeName() +
                ", for signed request with body"},
      {.name = "read error while hashing",
       .body = std::make_shared<BrokenBody>(),
       .error = "disk gone"},
      {.name = "query pair that does not decode",
       .url = "https://h.example/?ok=1&X-Amz-Security-Token=%zzsecret",
       .error = "cannot sign the request: the query parameter \"X-Amz-Security-Token\" does not "
                "decode"},
      {.name = "opaque path without host", .opaque = "/only", .error = "invalid opaque URL path"},
      {.name = "no credentials",
       .creds = nullptr,
       .error = "MissingCredentials: request has no credentials"},
      {.name = "credentials that fail",
       .creds = credentials::NewStaticCredentials("", "", ""),
       .error = "EmptyStaticCreds: static credentials are empty"},
  };
  for (const Case& c : cases) {
    Signer signer = NewSigner(c.creds);
    auto r = NewRequest("PUT", "https://h.example/");
    http::UrlParse parsed = http::ParseUrl(c.url);
    ASSERT_EQ(parsed.error(), nullptr) << c.name;
    *r->URL = *parsed;
    r->URL->Opaque = c.opaque;
    const std::string raw_query = r->URL->RawQuery;
    SignResult result = signer.Sign(*r, c.body, "svc", "r", kSignTime);
    ASSERT_NE(result.error(), nullptr) << c.name;
    EXPECT_EQ(result.error()->Error(), c.error) << c.name;
    EXPECT_TRUE(r->Header.empty()) << c.name;
    EXPECT_EQ(r->URL->RawQuery, raw_query) << c.name;
  }
}

// Every part of a request that a signing may touch, as one text.
std::string Described(const http::HttpRequest& r) {
  std::string out = r.Method + " host=" + r.Host + "\n";
  const http::Url& u = *r.URL;
  out += "scheme=" + u.Scheme + " opaque=" + u.Opaque + " host=" + u.Host + " path=" + u.Path +
         " rawpath=" + u.RawPath + " forcequery=" + (u.ForceQuery ? "1" : "0") +
         " query=" + u.RawQuery + " fragment=" + u.Fragment + "\n";
  for (const auto& [name, values] : r.Header) {
    for (const std::string& value : values) out += name + ": " + value + "\n";
  }
  return out;
}

TEST(SignerTest, AFailedSigningLeavesTheRequestAsItWas) {
  const auto token = credentials::NewStaticCredentials("AKID", "SECRET", "TOKEN");
  // The default port goes from the signed host, the query is written anew in canonical order
  // and encoding, and the token, the date and the digest are set as headers: all must be undone.
  const std::string url = "https://h.example:443/a%20b/c?z=1&a=b+c";
  const std::vector<std::pair<std::string, std::string>> headers = {
      {"X-Amz-Meta-Note", "  two  blanks "}, {"Content-Type", "text/plain"}};
  // What a signing before left: signing again starts from the current time.
  const std::vector<std::pair<std::string, std::string>> signed_before = {
      {"Authorization", "ARVEX4-HMAC-SHA256 Credential=OLD"},
      {"X-Amz-Date", "20190101T000000Z"},
      {"X-Amz-Security-Token", "OLD"}};
  struct Case {
    const char* name;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string opaque;
    sdkio::StreamPtr body;
    std::shared_ptr<credentials::Credentials> creds;
    bool presign = false;
  };
  const Case cases[] = {
      {"read error while hashing", url, headers, "", std::make_shared<BrokenBody>(), token},
      {"read error, signed before", url, signed_before, "", std::make_shared<BrokenBody>(), token},
      {"unseekable body", url, headers, "", fake::NewStream("r", "data"), token},
      {"query pair that does not decode", url + "&bad=%zz", headers, "", nullptr, token},
      {"malformed opaque path", url, headers, "/only", nullptr, token},
      {"credentials that fail", url, signed_before, "", nullptr,
       credentials::NewStaticCredentials("", "", "")},
      {"presigned before, credentials that fail",
       url + "&X-Amz-Signature=abc&X-Amz-Date=20190101T000000Z&X-Amz-Expires=60", headers, "",
       nullptr, credentials::NewStaticCredentials("", "", ""), true},
      {"presign, read error while hashing", url, headers, "", std::make_shared<BrokenBody>(), token,
       true},
  };
  for (const Case& c : cases) {
    Signer signer = NewSigner(c.creds);
    signer.Clock = &kLaterClock;
    auto r = NewRequest("PUT", c.url, c.headers);
    r->URL->Opaque = c.opaque;
    const std::string before = Described(*r);
    const sdkio::StreamPtr body_before = r->Body;
    SignResult result =
        c.presign ? signer.Presign(*r, c.body, "svc", "r", std::chrono::seconds(60), kSignTime)
                  : signer.Sign(*r, c.body, "svc", "r", kSignTime);
    EXPECT_NE(result.error(), nullptr) << c.name;
    EXPECT_TRUE(result->empty()) << c.name;
    EXPECT_EQ(Described(*r), before) << c.name;
    EXPECT_EQ(r->Body, body_before) << c.name;
  }
}

TEST(SignerTest, AnOpaquePathSignsWhatFollowsTheHost) {
  Logged logged;
  auto r = NewRequest("GET", "https://h.example/");
  r->URL->Opaque = "//h.example/a b/c";
  ASSERT_EQ(logged.signer.Sign(*r, nullptr, "svc", "r", kSignTime).error(), nullptr);
  EXPECT_EQ(logged.Canonical().substr(0, 15), "GET\n/a%20b/c\n\nh");
}

TEST(SignerTest, TheHandler) {
  auto make = [](std::shared_ptr<credentials::Credentials> creds, std::string service) {
    auto req = std::make_shared<request::Request>();
    req->Config.WithCredentials(std::move(creds));
    req->ClientInfo.ServiceName = std::move(service);
    req->ClientInfo.SigningRegion = "eu-west-1";
    req->HTTPRequest = NewRequest("GET", "https://h.example/a%2Fb");
    return req;
  };
  auto keys = credentials::NewStaticCredentials("AKID", "SECRET", "");

  // Anonymous credentials: nothing changes.
  auto anonymous = make(credentials::AnonymousCredentials(), "svc");
  SignSDKRequestWithCurrentTime(*anonymous, kSignClock);
  EXPECT_EQ(anonymous->Error, nullptr);
  EXPECT_TRUE(anonymous->HTTPRequest->Header.empty());

  // No credentials at all: an error, nothing signed.
  auto none = make(nullptr, "svc");
  none->SignedHeaderVals = {{"x", {"y"}}};
  SignSDKRequestWithCurrentTime(*none, kSignClock);
  ASSERT_NE(none->Error, nullptr);
  EXPECT_EQ(none->Error->Error(), "MissingCredentials: request has no credentials");
  EXPECT_TRUE(none->SignedHeaderVals.empty());
  EXPECT_TRUE(none->HTTPRequest->Header.empty());

  // S3 keeps the escaped path; another service escapes it once more. The signing name wins over
  // the service name, the signing region over the configuration's.
  struct PathCase {
    std::string service, signing_name, path, scope;
  };
  const PathCase paths[] = {{"s3", "", "/a%2Fb", "eu-west-1/s3/"},
                            {"svc", "", "/a%252Fb", "eu-west-1/svc/"},
                            {"svc", "s3", "/a%2Fb", "eu-west-1/s3/"}};
  for (const PathCase& c : paths) {
    auto req = make(keys, c.service);
    req->ClientInfo.SigningName = c.signing_name;
    req->Config.WithRegion("us-east-1");
    auto logger = std::make_shared<fake::RecordingLogger>();
    req->Config.WithLogger(logger).WithLogLevel(arvex::LogDebugWithSigning);
    SignSDKRequestWithCurrentTime(*req, kSignClock);
    ASSERT_EQ(req->Error, nullptr);
    EXPECT_NE(logger->Texts().at(0).find("GET\n" + c.path + "\n"), std::string::npos) << c.path;
    EXPECT_NE(req->HTTPRequest->Header.Get("Authorization").find(c.scope), std::string::npos);
  }

  // A positive ExpireTime presigns; the options given see and override the handler's own.
  auto presigned = make(keys, "svc");
  presigned->ExpireTime = std::chrono::seconds(30);
  presigned->HTTPRequest->Header.Set("X-Amz-Foo", "1");
  SignSDKRequestWithCurrentTime(*presigned, kSignClock,
                                {[](Signer& s) { s.DisableHeaderHoisting = true; }});
  ASSERT_EQ(presigned->Error, nullptr);
  EXPECT_NE(presigned->HTTPRequest->URL->RawQuery.find("X-Amz-Expires=30"), std::string::npos);
  EXPECT_NE(presigned->HTTPRequest->URL->RawQuery.find("host%3Bx-amz-foo"), std::string::npos);
  EXPECT_FALSE(presigned->HTTPRequest->Header.contains("Authorization"));

  EXPECT_EQ(SignRequestHandler().Name, "v4.SignRequestHandler");
}

TEST(SignerTest, HeaderSigningHandsTheBodyToTheRequestUnlessTold) {
  auto body = std::make_shared<sdkio::BytesReader>("hello");
  auto r = NewRequest("PUT", "https://h.example/");
  Signer signer = NewSigner(credentials::NewStaticCredentials("AKID", "SECRET", ""));
  ASSERT_EQ(signer.Sign(*r, body, "svc", "r", kSignTime).error(), nullptr);
  ASSERT_NE(r->Body, nullptr);
  EXPECT_NE(sdkio::As<sdkio::Closer>(r->Body), nullptr);
  EXPECT_EQ(sdkio::ReadAll(*sdkio::As<sdkio::Reader>(r->Body)).value(), "hello");

  auto kept = NewRequest("PUT", "https://h.example/");
  kept->Body = http::NoBody();
  signer.DisableRequestBodyOverwrite = true;
  ASSERT_EQ(signer.Sign(*kept, body, "svc", "r", kSignTime).error(), nullptr);
  EXPECT_EQ(kept->Body, http::NoBody());
}

}  // namespace
}  // namespace objectstorage::v4
