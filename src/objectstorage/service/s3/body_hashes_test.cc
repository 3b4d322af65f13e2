/*
 * Checks the two S3 body digests, the base64 Content-Md5 and the hex X-Amz-Content-Sha256, by
 * calling the handlers directly and by building or sending whole requests through a test client.
 * Request returns a Body that keeps the stream's state beside the request, so a test can look at
 * the position and the seek count once a handler has run. The handlers return nothing: their
 * results are read from the request's headers and its Error. The signing test adds a V4 signing
 * handler to the client and compares what was sent with the canonical request in the log.
 */
#include "objectstorage/service/s3/body_hashes.h"

#include <gtest/gtest.h>

#include "base/format/format.h"
#include "base/strings/encoding.h"
#include "base/time/clock.h"
#include "objectstorage/arvex/signer/v4/v4.h"
#include "objectstorage/internal/crypto/crypto.h"
#include "tests/support/objectstorage/s3_client.h"
#include "tests/support/objectstorage/streams.h"

// Cases name only the settings they change.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace objectstorage::s3 {
namespace {

namespace fake = support::objectstorage;

// Both constants are digests of the five bytes "hello", in the encodings the headers carry, so
// they fit only the tests that use that text.
constexpr char kHelloMD5[] = "XUFAKrxLKna5cZ2REBfFkg==";
constexpr char kHelloSHA256[] = "2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824";

// The stream attached to the request works on this same state, so a field changed later, such as a
// planned seek failure, still reaches the stream that the handler reads.
struct Body {
  std::shared_ptr<fake::StreamState> state = std::make_shared<fake::StreamState>();
  std::shared_ptr<request::Request> r;
};

// A request of the operation whose body is the text, read from `at`, through a stream of the
// capabilities.
Body Request(const std::string& op, std::string text, std::int64_t at = 0,
             std::string_view caps = "rs", arvex::Config cfg = {}) {
  fake::S3TestClient client({.config = std::move(cfg)});
  Body b;
  b.state->data = std::move(text);
  b.state->position = at;
  b.r = client.NewRequest(op, std::make_shared<fake::S3Input>());
  b.r->SetReaderBody(fake::NewStream(caps, b.state));
  return b;
}

// Turns a null error into text as well, so a failed comparison prints both messages.
std::string Text(const arvexerr::Err& err) { return err ? err->Error() : "<none>"; }

// The digests cover the bytes from the current position to the end, and the position is put back
// afterwards, because the same body still has to be sent.
TEST(S3BodyHashesTest, BothDigestsFromTheBodysPosition) {
  Body hello = Request("PutObject", "hello");
  computeBodyHashes(*hello.r);
  // Values is used here instead of Get so that a second value added beside the first would fail
  // the check.
  EXPECT_EQ(hello.r->HTTPRequest->Header.Values("Content-Md5"),
            std::vector<std::string>{kHelloMD5});
  EXPECT_EQ(hello.r->HTTPRequest->Header.Values("X-Amz-Content-Sha256"),
            std::vector<std::string>{kHelloSHA256});
  EXPECT_EQ(hello.state->position, 0);

  // The text runs through a to z again and again, so the 90 bytes from position 10 begin with 'k'.
  // Hashing from position 0 by mistake would give different digests.
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += static_cast<char>('a' + i % 26);
  Body middle = Request("PutObject", hundred, 10);
  computeBodyHashes(*middle.r);
  const std::string tail = hundred.substr(10);
  EXPECT_EQ(middle.r->HTTPRequest->Header.Get("Content-Md5"),
            base::Base64Encode(crypto::MD5(tail).value()));
  EXPECT_EQ(middle.r->HTTPRequest->Header.Get("X-Amz-Content-Sha256"),
            crypto::Hex(crypto::SHA256(tail)));
  EXPECT_EQ(middle.state->position, 10);
}

// A digest the caller set is kept and only the missing one is computed, so one header can hold the
// caller's value while the other holds a computed one.
TEST(S3BodyHashesTest, WhatTheCallerSetAndWhenNothingIsComputed) {
  Body md5_set = Request("PutObject", "hello");
  md5_set.r->HTTPRequest->Header.Set("Content-Md5", "mine");
  computeBodyHashes(*md5_set.r);
  EXPECT_EQ(md5_set.r->HTTPRequest->Header.Get("Content-Md5"), "mine");
  EXPECT_EQ(md5_set.r->HTTPRequest->Header.Get("X-Amz-Content-Sha256"), kHelloSHA256);

  Body both_set = Request("PutObject", "hello");
  both_set.r->HTTPRequest->Header.Set("Content-Md5", "mine");
  both_set.r->HTTPRequest->Header.Set("X-Amz-Content-Sha256", "ours");
  // Read after the body was attached, so that the comparison counts just the handler's own seeks.
  // Equal counts show that with both headers present the body is not touched at all.
  const int seeks = both_set.state->seeks;
  computeBodyHashes(*both_set.r);
  EXPECT_EQ(both_set.state->seeks, seeks);
  EXPECT_EQ(both_set.state->position, 0);

  Body presigned = Request("PutObject", "hello");
  presigned.r->ExpireTime = std::chrono::minutes(1);
  Body disabled = Request("PutObject", "hello", 0, "rs",
                          arvex::Config().WithS3DisableContentMD5Validation(true));
  Body failed = Request("PutObject", "hello");
  failed.r->Error = arvexerr::New("Earlier", "failure", nullptr);
  Body unseekable = Request("PutObject", "hello", 0, "r");
  // Each of these bodies differs from one that would be hashed in a single respect: an expiry
  // time, the disabling setting, an earlier error, or a stream without the seek capability. Each
  // condition must therefore be enough by itself to skip both headers.
  for (Body* b : {&presigned, &disabled, &failed, &unseekable}) {
    computeBodyHashes(*b->r);
    EXPECT_EQ(b->r->HTTPRequest->Header.Get("Content-Md5"), "");
    EXPECT_EQ(b->r->HTTPRequest->Header.Get("X-Amz-Content-Sha256"), "");
  }
}

// Unlike computeBodyHashes, contentMD5 replaces a digest that the caller set.
TEST(S3BodyHashesTest, ContentMD5) {
  Body set = Request("DeleteObjects", "hello");
  set.r->HTTPRequest->Header.Set("Content-Md5", "mine");
  contentMD5(*set.r);
  EXPECT_EQ(set.r->HTTPRequest->Header.Values("Content-Md5"), std::vector<std::string>{kHelloMD5});
  EXPECT_EQ(set.r->Error, nullptr);

  auto logger = std::make_shared<fake::RecordingLogger>();
  // Without "s" the stream cannot seek. The handler then leaves the header out and logs a line
  // naming the operation, but the request does not fail.
  Body unseekable = Request("DeleteObjects", "hello", 0, "r", arvex::Config().WithLogger(logger));
  contentMD5(*unseekable.r);
  EXPECT_EQ(unseekable.r->Error, nullptr);
  EXPECT_EQ(unseekable.r->HTTPRequest->Header.Get("Content-Md5"), "");
  EXPECT_EQ(logger->Texts(),
            std::vector<std::string>{"Unable to compute Content-MD5 for unseekable body, "
                                     "S3.DeleteObjects"});
}

// Each handler wraps the seek failure under its own error code and must leave both headers unset,
// so that no partial digest remains on a failed request.
TEST(S3BodyHashesTest, StreamFailuresFailTheRequest) {
  struct Case {
    void (*handler)(request::Request&);
    std::string error;
  };
  const Case cases[] = {
      {computeBodyHashes, "BodyHashError: failed to compute body hashes\ncaused by: seek failed"},
      {contentMD5, "ContentMD5: failed to compute body MD5\ncaused by: seek failed"},
  };
  for (const Case& c : cases) {
    Body b = Request("PutObject", "hello");
    // The next seek is the handler's first.
    b.state->fail_seek_at = b.state->seeks + 1;
    c.handler(*b.r);
    EXPECT_EQ(Text(b.r->Error), c.error);
    EXPECT_EQ(b.r->HTTPRequest->Header.Get("Content-Md5"), "");
    EXPECT_EQ(b.r->HTTPRequest->Header.Get("X-Amz-Content-Sha256"), "");
  }
}

// Here the handler is not called directly: Build reaches it through the request's own list, where
// the request hook puts computeBodyHashes for PutObject. This covers the installation as well as
// the hashing.
TEST(S3BodyHashesTest, APutObjectRequestCarriesBothDigests) {
  fake::S3TestClient client({});
  auto r = client.NewRequest("PutObject", std::make_shared<fake::S3Input>());
  auto state = std::make_shared<fake::StreamState>();
  state->data = "hello";
  r->SetReaderBody(fake::NewStream("rs", state));
  ASSERT_EQ(r->Build(), nullptr);
  EXPECT_EQ(r->HTTPRequest->Header.Get("Content-Md5"), kHelloMD5);
  EXPECT_EQ(r->HTTPRequest->Header.Get("X-Amz-Content-Sha256"), kHelloSHA256);
  EXPECT_EQ(state->position, 0);
}

// A body that can be read only once is never signed as empty: without the caller's digest or an
// unsigned payload the signing fails and nothing is sent; a seekable body is hashed as before.
TEST(S3BodyHashesTest, ABodyReadOnlyOnceIsSignedOnlyWithAGivenDigestOrUnsigned) {
  // The defaults describe a one-shot stream with no digest given, so a row states only what
  // differs. A row fills either error or signed_digest, not both.
  struct Case {
    const char* name;
    bool streaming = true;      // SetStreamingBody, else SetReaderBody
    std::string caps = "rc";    // of the body's stream
    std::string digest_header;  // what the caller sets, if anything
    bool unsigned_payload = false;
    std::string error;          // the signing's failure; "" when the request goes out
    std::string signed_digest;  // the last line of the canonical request
  };
  // The placeholder takes the type name of the body as the signer sees it: a streaming body shows
  // the name of its wrapper, a reader body that of the stream itself.
  const std::string unseekable =
      "cannot use unseekable request body %s, for signed request with body";
  const Case cases[] = {
      {.name = "stream", .error = base::Sprintf(unseekable, "arvex.ReaderSeekerCloser")},
      {.name = "reader that cannot seek",
       .streaming = false,
       .error = base::Sprintf(unseekable, "*support.TestStream")},
      {.name = "stream with the caller's digest",
       .digest_header = kHelloSHA256,
       .signed_digest = kHelloSHA256},
      {.name = "stream, unsigned payload",
       .unsigned_payload = true,
       .signed_digest = "UNSIGNED-PAYLOAD"},
      {.name = "seekable body", .streaming = false, .caps = "rs", .signed_digest = kHelloSHA256},
  };
  // A fixed time keeps the signing independent of when the test runs.
  const base::FixedClock clock(base::Time::Unix(1577934245));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log level set below makes the signer write out its canonical request, and the end of the
    // loop reads it back from this logger.
    auto logger = std::make_shared<fake::RecordingLogger>();
    fake::S3TestClient client(
        {.config = arvex::Config()
                       .WithCredentials(credentials::NewStaticCredentials("AKID", "SECRET", ""))
                       .WithLogger(logger)
                       .WithLogLevel(arvex::LogDebugWithSigning)});
    // A simple lambda capture takes a variable but not a member such as c.unsigned_payload, hence
    // the local copy.
    const bool unsigned_payload = c.unsigned_payload;
    // Added before NewRequest, because a request gets its own copy of the client's lists and would
    // not see a handler pushed onto the client later.
    client.Client.Handlers.Sign.PushBackNamed(
        {"v4.SignRequestHandler", [&clock, unsigned_payload](request::Request& r) {
           v4::SignSDKRequestWithCurrentTime(r, clock, {[unsigned_payload](v4::Signer& s) {
                                               s.UnsignedPayload = unsigned_payload;
                                             }});
         }});
    auto input = std::make_shared<fake::S3Input>();
    input->Bucket = "bkt";
    auto r = client.NewRequest("PutObject", input);
    if (c.streaming) {
      r->SetStreamingBody(fake::NewStream(c.caps, "hello"));
    } else {
      r->SetReaderBody(fake::NewStream(c.caps, "hello"));
    }
    if (!c.digest_header.empty()) {
      r->HTTPRequest->Header.Set("X-Amz-Content-Sha256", c.digest_header);
    }

    arvexerr::Err err = r->Send();
    const std::vector<fake::SentRequest> sent = client.Exchange->Sent();
    if (!c.error.empty()) {
      EXPECT_EQ(Text(err), c.error);
      EXPECT_TRUE(sent.empty());
      continue;
    }
    EXPECT_EQ(err, nullptr);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, "hello");
    EXPECT_EQ(sent[0].header.Get("X-Amz-Content-Sha256"), c.signed_digest);
    // The header's name in Authorization shows that the digest header is itself among the signed
    // headers.
    EXPECT_NE(sent[0].header.Get("Authorization").find("x-amz-content-sha256"), std::string::npos);
    // The canonical request, as the signing logs it, ends with the digest that was signed.
    std::vector<std::string> logged = logger->Texts();
    ASSERT_FALSE(logged.empty());
    // The first log entry holds the canonical request followed by a section that opens with "---[
    // STRING". Cutting there makes the digest the last line, so the text after the final newline
    // can be compared with it.
    const std::string canonical = logged.front().substr(0, logged.front().find("\n---[ STRING"));
    EXPECT_EQ(canonical.substr(canonical.rfind('\n') + 1), c.signed_digest);
  }
}

}  // namespace
}  // namespace objectstorage::s3
