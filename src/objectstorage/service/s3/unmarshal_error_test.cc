/*
 * Tests how S3 error replies become request errors, at three depths. The first two tests run the
 * unmarshal handlers alone on a reply assembled by Answered, the third adds the wrapper that
 * appends the host ID, and the last sends requests through a client with one scripted response.
 * The expected texts are exact, so they also fix the wording, the order of the parts and the form
 * of the cause. StreamState is shared between a test and its stream, which lets the test see how
 * far the body was read and whether it was closed.
 */
#include "objectstorage/service/s3/unmarshal_error.h"

#include <gtest/gtest.h>

#include "objectstorage/internal/s3err/error.h"
#include "tests/support/objectstorage/s3_client.h"
#include "tests/support/objectstorage/streams.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace objectstorage::s3 {
namespace {

namespace fake = support::objectstorage;

// Region and endpoint are optional so that a case can leave the configuration unset, which the 301
// message shows as ''.
struct Reply {
  int status = 200;
  std::string body;
  http::Header header;
  std::optional<std::string> region;
  std::optional<std::string> endpoint;
};

// Builds an answered request without a client, so no other handler has touched it. The request ID
// is set by hand to "R".
std::shared_ptr<request::Request> Answered(const Reply& reply,
                                           std::shared_ptr<fake::StreamState> state = nullptr) {
  auto r = std::make_shared<request::Request>();
  if (reply.region) r->Config.WithRegion(*reply.region);
  if (reply.endpoint) r->Config.WithEndpoint(*reply.endpoint);
  r->RequestID = "R";
  r->HTTPResponse = std::make_shared<http::HttpResponse>();
  r->HTTPResponse->StatusCode = reply.status;
  r->HTTPResponse->Header = reply.header;
  // A state passed by the caller must already hold the body, since reply.body is copied only into
  // a state made here.
  if (!state) {
    state = std::make_shared<fake::StreamState>();
    state->data = reply.body;
  }
  r->HTTPResponse->Body = fake::NewStream("rsc", state);
  return r;
}

std::string ErrorText(const arvexerr::Err& err) { return err ? err->Error() : "<none>"; }

// "<code>: <message>" of a coded error.
std::string CodeAndMessage(const arvexerr::Err& err) {
  // Leaves out the status, request ID and cause that the full error text would add; an error
  // without a code falls back to its whole text.
  auto coded = arvexerr::As<arvexerr::CodedError>(err);
  return coded ? coded->Code() + ": " + coded->Message() : ErrorText(err);
}

TEST(S3UnmarshalErrorTest, ErrorRepliesBecomeRequestFailures) {
  struct Case {
    const char* name;
    Reply reply;
    std::string error;  // code and message
    std::string cause;
  };
  // The rows follow the order of decisions in the handler: 301 first, then the XML document, then
  // the status phrase. Malformed XML and a wrong root share one code and message and differ only
  // in the cause, which starts with a hex dump of the body: "<html" is the five bytes 3c 68 74 6d
  // 6c. A region header of 65 bytes is cut to 64, with "..." after the closing quote. Statuses
  // 599, 418 and 306 have no phrase here, so code and message are empty and only ": " remains.
  const Case cases[] = {
      {"404 without body", {.status = 404}, "NotFound: Not Found"},
      {"429 without body", {.status = 429}, "TooManyRequests: Too Many Requests"},
      {"403 with a document",
       {.status = 403,
        .body = "<?xml version=\"1.0\"?><Error><Code>AccessDenied</Code><Message>Access "
                "Denied</Message><RequestId>x</RequestId></Error>"},
       "AccessDenied: Access Denied"},
      {"500 not XML",
       {.status = 500, .body = "<html"},
       "SerializationError: failed to unmarshal error message",
       "UnmarshalError: failed to unmarshal error message\n\t00000000  3c 68 74 6d 6c"
       "                                    |<html|\n\ncaused by: XML syntax error at byte 4: "
       "Error "
       "parsing start element tag"},
      {"another root",
       {.status = 400, .body = "<Oops/>"},
       "SerializationError: failed to unmarshal error message",
       "UnmarshalError: failed to unmarshal error message\n\t00000000  3c 4f 6f 70 73 2f 3e"
       "                              |<Oops/>|\n\ncaused by: the root element is <Oops>, not "
       "<Error>"},
      {"301 with the bucket's region",
       {.status = 301, .header = {{"X-Amz-Bucket-Region", {"eu-west-1"}}}, .region = "us-west-2"},
       "BucketRegionError: incorrect region, the bucket is not in 'us-west-2' region at endpoint "
       "'', bucket is in 'eu-west-1' region"},
      {"301 with a region header of 65 bytes",
       {.status = 301, .header = {{"X-Amz-Bucket-Region", {std::string(65, 'r')}}}},
       "BucketRegionError: incorrect region, the bucket is not in '' region at endpoint '', "
       "bucket is in '" +
           std::string(64, 'r') + "'... region"},
      {"301 without it",
       {.status = 301, .region = "us-west-2", .endpoint = "https://e.example"},
       "BucketRegionError: incorrect region, the bucket is not in 'us-west-2' region at endpoint "
       "'https://e.example'"},
      {"no reason phrase", {.status = 599}, ": "},
      {"418, unused", {.status = 418}, ": "},
      {"306, unused", {.status = 306}, ": "},
  };
  for (const Case& c : cases) {
    // The test keeps its own hold on the state to inspect the stream after the handler has
    // finished with it.
    auto state = std::make_shared<fake::StreamState>();
    state->data = c.reply.body;
    auto r = Answered(c.reply, state);
    unmarshalError(*r);
    auto failure = arvexerr::As<arvexerr::RequestFailure>(r->Error);
    // Stops the test here, because the checks below dereference the failure.
    ASSERT_NE(failure, nullptr) << c.name;
    EXPECT_EQ(failure->StatusCode(), c.reply.status) << c.name;
    EXPECT_EQ(failure->RequestID(), "R") << c.name;
    EXPECT_EQ(CodeAndMessage(r->Error), c.error) << c.name;
    // Rows that name no cause expect an empty text, which stands for a null OrigErr.
    EXPECT_EQ(failure->OrigErr() ? failure->OrigErr()->Error() : "", c.cause) << c.name;
    // Read to its end and closed, whatever the outcome.
    EXPECT_EQ(state->position, static_cast<std::int64_t>(c.reply.body.size())) << c.name;
    EXPECT_TRUE(state->closed) << c.name;
  }
}

TEST(S3UnmarshalErrorTest, ErrorsInsideSuccessfulCopyReplies) {
  struct Case {
    const char* name;
    std::string body;
    std::string error;
    int status_after;
  };
  // A copy result has another root than Error, so its parse failure is dropped and the status
  // stays 200. The blank body is not empty: its four bytes reach the parser, yield no code, and
  // the phrase of status 200 then makes "OK: OK" with the status raised to 503.
  const Case cases[] = {
      {"error document",
       "<Error><Code>InternalError</Code><Message>We encountered an internal "
       "error.</Message></Error>",
       "InternalError: We encountered an internal error.", 503},
      {"result document", "<CopyObjectResult><ETag>e</ETag></CopyObjectResult>", "<none>", 200},
      {"empty", "", "<none>", 200},
      {"only blanks", "  \n ", "OK: OK", 503},
  };
  for (const Case& c : cases) {
    auto r = Answered({.body = c.body});
    copyMultipartStatusOKUnmarhsalError(*r);
    EXPECT_EQ(CodeAndMessage(r->Error), c.error) << c.name;
    EXPECT_EQ(r->HTTPResponse->StatusCode, c.status_after) << c.name;
    if (auto failure = arvexerr::As<arvexerr::RequestFailure>(r->Error)) {
      // The error was made before the response's status was raised to 503, so it must still report
      // 200.
      EXPECT_EQ(failure->StatusCode(), 200) << c.name;
    }
    auto body = sdkio::As<sdkio::Reader>(r->HTTPResponse->Body);
    ASSERT_NE(body, nullptr);
    // The body must read in full from its start, also after parsing has consumed it, because a
    // later handler decodes the result from it.
    EXPECT_EQ(sdkio::ReadAll(*body).value(), c.body) << c.name;
  }
}

// The wrapper needs the request failure that unmarshalError leaves in r->Error, so it has to run
// second. It takes the host ID from the X-Amz-Id-2 header.
TEST(S3UnmarshalErrorTest, TheWrapperAddsTheHostId) {
  auto r = Answered({.status = 404, .header = {{"X-Amz-Id-2", {"H"}}}});
  unmarshalError(*r);
  s3err::RequestFailureWrapperHandler().Fn(*r);
  auto wrapped = arvexerr::As<s3err::RequestFailure>(r->Error);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_EQ(wrapped->HostID(), "H");
  EXPECT_EQ(ErrorText(r->Error),
            "NotFound: Not Found\n\tstatus code: 404, request id: R, host id: H");
  EXPECT_EQ(s3err::RequestFailureWrapperHandler().Name, "arvexsdk.s3.errorHandler");

  // Without an X-Amz-Id-2 header the host ID is empty but its label stays, and the cause follows
  // on a new line.
  auto with_cause = Answered({.status = 500, .body = "<x"});
  unmarshalError(*with_cause);
  s3err::RequestFailureWrapperHandler().Fn(*with_cause);
  // rfind with position 0 can match only at the start, so this checks a prefix and leaves the
  // parser's own wording open.
  EXPECT_EQ(ErrorText(with_cause->Error)
                .rfind("SerializationError: failed to unmarshal error message\n\t"
                       "status code: 500, request id: R, host id: \ncaused by: ",
                       0),
            0u);

  // Errors that are no request failures, and no error, pass unchanged.
  auto build = Answered({});
  arvexerr::Err plain = arvexerr::New("Build", "failed", nullptr);
  build->Error = plain;
  s3err::RequestFailureWrapperHandler().Fn(*build);
  EXPECT_EQ(build->Error, plain);
  auto none = Answered({});
  s3err::RequestFailureWrapperHandler().Fn(*none);
  EXPECT_EQ(none->Error, nullptr);
}

// Covers the handlers as the client wires them: which operations treat a 200 reply as a possible
// error, and that the wrapper has run by the time Send returns.
TEST(S3UnmarshalErrorTest, RepliesThroughTheClient) {
  struct Case {
    std::string op;
    fake::ScriptedResponse reply;
    std::string error;
    int status_after;
  };
  const std::string doc = "<Error><Code>SlowDown</Code><Message>Reduce</Message></Error>";
  // The request ID now comes from a header of the reply. The 301 row leaves these headers out and
  // so expects both IDs empty.
  const http::Header ids = {{"X-Amz-Request-Id", {"R"}}, {"X-Amz-Id-2", {"H"}}};
  // For the three copy and multipart operations a 200 may turn into 503, but only with a non-empty
  // body. The GetObject rows keep their received status.
  const Case cases[] = {
      {"CopyObject",
       {.status = 200, .header = ids, .body = doc},
       "SlowDown: Reduce\n\tstatus code: 200, request id: R, host id: H",
       503},
      {"UploadPartCopy",
       {.status = 200, .header = ids, .body = "  "},
       "OK: OK\n\tstatus code: 200, request id: R, host id: H",
       503},
      {"CompleteMultipartUpload", {.status = 200, .header = ids, .body = ""}, "<none>", 200},
      {"GetObject",
       {.status = 301, .header = {{"X-Amz-Bucket-Region", {"eu-west-1"}}}},
       "BucketRegionError: incorrect region, the bucket is not in 'us-west-2' region at endpoint "
       "'', bucket is in 'eu-west-1' region\n\tstatus code: 301, request id: , host id: ",
       301},
      {"GetObject",
       {.status = 418, .header = ids},
       ": \n\tstatus code: 418, request id: R, host id: H",
       418},
      {"GetObject",
       {.status = 306, .header = ids},
       ": \n\tstatus code: 306, request id: R, host id: H",
       306},
  };
  for (const Case& c : cases) {
    // The region set here is the one quoted in the 301 message; no endpoint is configured, so that
    // part reads ''.
    fake::S3TestClient client(
        {.config = arvex::Config().WithRegion("us-west-2"), .responses = {c.reply}});
    auto input = std::make_shared<fake::S3Input>();
    input->Bucket = "bkt";
    auto r = client.NewRequest(c.op, input);
    EXPECT_EQ(ErrorText(r->Send()), c.error) << c.op;
    EXPECT_EQ(r->HTTPResponse->StatusCode, c.status_after) << c.op;
    if (c.op == "CopyObject") {
      // The error keeps the status of the reply, whose body is still there from its start.
      EXPECT_EQ(arvexerr::As<arvexerr::RequestFailure>(r->Error)->StatusCode(), 200);
      auto body = sdkio::As<sdkio::Reader>(r->HTTPResponse->Body);
      ASSERT_NE(body, nullptr);
      EXPECT_EQ(sdkio::ReadAll(*body).value(), doc);
    }
  }
}

}  // namespace
}  // namespace objectstorage::s3
