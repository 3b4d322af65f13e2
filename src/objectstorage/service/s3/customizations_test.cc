/*
 * Checks which handlers the S3 hooks install and in what order, and what the 100-continue and
 * bucket location handlers do to a request. The test client runs the client hook when it is made
 * and the request hook in its own NewRequest, so most tests just inspect the result. Lists are
 * compared by handler name, and a handler pushed without one appears as "__anonymous".
 */
#include "objectstorage/service/s3/customizations.h"

#include <gtest/gtest.h>

#include "tests/support/objectstorage/s3_client.h"
#include "tests/support/objectstorage/streams.h"

// Cases name only the settings they change.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace objectstorage::s3 {
namespace {

namespace fake = support::objectstorage;

// Keeps the list order, since the position decides when a handler runs.
std::vector<std::string> Names(const request::HandlerList& list) {
  std::vector<std::string> names;
  for (const request::NamedHandler& h : list.entries()) names.push_back(h.Name);
  return names;
}

std::shared_ptr<request::Request> Request(const std::string& op, arvex::Config cfg = {},
                                          std::vector<fake::ScriptedResponse> responses = {{}}) {
  fake::S3TestClient client({.config = std::move(cfg), .responses = std::move(responses)});
  auto input = std::make_shared<fake::S3Input>();
  input->Bucket = "bkt";
  return client.NewRequest(op, input);
}

TEST(S3HooksTest, TheClientHookReplacesTheErrorReader) {
  fake::S3TestClient client({});
  // The test client's own reader ("s3test.UnmarshalError") is gone.
  EXPECT_EQ(Names(client.Client.Handlers.UnmarshalError),
            (std::vector<std::string>{"__anonymous", "arvexsdk.s3.errorHandler"}));
  EXPECT_EQ(Names(client.Client.Handlers.Validate), std::vector<std::string>{"__anonymous"});
  // The first anonymous entry is endpointHandler, ahead of the marshaler. The last two are
  // computeSSEKeyMD5 and computeCopySourceSSEKeyMD5, behind it.
  EXPECT_EQ(Names(client.Client.Handlers.Build),
            (std::vector<std::string>{"__anonymous", "s3test.Marshal", "s3test.BuildContentLength",
                                      "__anonymous", "__anonymous"}));
}

TEST(S3HooksTest, TheRequestHookFollowsTheOperation) {
  struct Case {
    std::string op;
    size_t extra_build;  // beyond the client's
    std::vector<std::string> sign, unmarshal;
  };
  const std::vector<std::string> copy = {"__anonymous", "arvexsdk.s3.errorHandler"};
  // CompleteMultipartUpload is the one row with both an extra Build handler and the copy handlers,
  // and its empty sign list shows that it is not a PUT. GetObject shows an operation to which the
  // request hook adds nothing.
  const Case cases[] = {
      {"CompleteMultipartUpload", 1, {}, copy},      {"CopyObject", 0, {"__anonymous"}, copy},
      {"UploadPartCopy", 0, {"__anonymous"}, copy},  {"PutObject", 1, {"__anonymous"}, {}},
      {"UploadPart", 1, {"__anonymous"}, {}},        {"DeleteObjects", 1, {}, {}},
      {"GetBucketLocation", 0, {}, {"__anonymous"}}, {"GetObject", 0, {}, {}},
      {"CreateBucket", 0, {"__anonymous"}, {}},
  };
  // Measured on a real client, so the rows stay valid when the number of client-wide Build
  // handlers changes.
  const size_t client_build = fake::S3TestClient({}).Client.Handlers.Build.Len();
  for (const Case& c : cases) {
    auto r = Request(c.op);
    EXPECT_EQ(r->Handlers.Build.Len(), client_build + c.extra_build) << c.op;
    EXPECT_EQ(Names(r->Handlers.Sign), c.sign) << c.op;
    EXPECT_EQ(Names(r->Handlers.Unmarshal), c.unmarshal) << c.op;
  }

  // A name that differs in letter case gets nothing.
  fake::S3TestClient client({});
  // Only the name is altered; the operation is otherwise the real one. The request comes from the
  // inner client, which does not run the S3 request hook, so the test calls initRequest itself.
  auto op = fake::S3Operation("CompleteMultipartUpload");
  op->Name = "completeMultipartUpload";
  auto r = client.Client.NewRequest(op, std::make_shared<fake::S3Input>(), nullptr);
  initRequest(*r);
  EXPECT_EQ(r->Handlers.Build.Len(), client_build);
  EXPECT_TRUE(r->Handlers.Unmarshal.entries().empty());
}

TEST(S3HooksTest, OneHundredContinueFromTwoMebibytes) {
  struct Case {
    const char* name;
    std::string op;
    std::int64_t size;
    std::string caps;
    bool disabled;
    std::string expect;
  };
  // 2097152 is 2 * 1024 * 1024. The "r" row holds just as many bytes, but its stream cannot seek
  // to find its length, so the threshold is not reached. The last row is long enough but uses
  // another HTTP method.
  const Case cases[] = {
      {"2 MiB", "PutObject", 2097152, "rs", false, "100-Continue"},
      {"one byte less", "PutObject", 2097151, "rs", false, ""},
      {"unknown length", "PutObject", 2097152, "r", false, ""},
      {"disabled", "PutObject", 2097152, "rs", true, ""},
      {"not a PUT", "CompleteMultipartUpload", 2097152, "rs", false, ""},
  };
  for (const Case& c : cases) {
    arvex::Config cfg;
    if (c.disabled) cfg.WithS3Disable100Continue(true);
    auto r = Request(c.op, cfg);
    r->SetReaderBody(fake::NewStream(c.caps, std::string(static_cast<size_t>(c.size), 'x')));
    // Signing builds the request first, and that sets the content length the handler compares.
    ASSERT_EQ(r->Sign(), nullptr) << c.name;
    EXPECT_EQ(r->HTTPRequest->Header.Get("Expect"), c.expect) << c.name;
  }
}

TEST(S3HooksTest, BucketLocation) {
  struct Case {
    std::string body;
    std::optional<std::string> location;
  };
  // The empty element in the second row must leave the location unset, not set it to an empty
  // string, which is why the expected value is optional.
  const Case cases[] = {
      {"<?xml version=\"1.0\"?>\n<LocationConstraint xmlns=\"x\">EU</LocationConstraint>", "EU"},
      {"<LocationConstraint xmlns=\"x\"></LocationConstraint>", std::nullopt},
      {"<LocationConstraint>eu-west-1</LocationConstraint>", "eu-west-1"},
  };
  for (const Case& c : cases) {
    fake::S3TestClient client({.responses = {{.body = c.body}}});
    auto input = std::make_shared<fake::S3Input>();
    input->Bucket = "bkt";
    auto out = std::make_shared<GetBucketLocationOutput>();
    auto r = client.NewRequest("GetBucketLocation", input, out);
    ASSERT_EQ(r->Send(), nullptr) << c.body;
    EXPECT_EQ(out->LocationConstraint ? std::optional(*out->LocationConstraint) : std::nullopt,
              c.location)
        << c.body;
    // The bucket stays in the path because GetBucketLocation is exempt from host style. Another
    // operation with this bucket would have "bkt" at the start of the host.
    EXPECT_EQ(client.Exchange->Sent().back().url, "https://s3.us-west-2.arvex.example/bkt");
  }
  // A reply body that cannot be read.
  struct FailingBody final : sdkio::Reader {
    std::string TypeName() const override { return "failingBody"; }
    sdkio::ReadResult Read(std::span<char>) override { return {0, arvexerr::NewPlain("reset")}; }
  };
  // This request is not sent: its output record and reply are set by hand so that the handler can
  // be called alone with a body that fails on the first read.
  auto r = Request("GetBucketLocation");
  r->Data = std::make_shared<GetBucketLocationOutput>();
  r->HTTPResponse = std::make_shared<http::HttpResponse>();
  r->HTTPResponse->Body = std::make_shared<FailingBody>();
  buildGetBucketLocation(*r);
  ASSERT_NE(r->Error, nullptr);
  EXPECT_EQ(r->Error->Error(),
            "SerializationError: failed reading response body\ncaused by: reset");
  // The handler stores an error without reply details. Turning it into a RequestFailure is left to
  // other handlers, which do not run here.
  EXPECT_EQ(arvexerr::As<arvexerr::RequestFailure>(r->Error), nullptr);

  GetBucketLocationOutput chained;
  // Equal addresses show that the setter returns the object itself and not a copy, so chained
  // calls change one record.
  EXPECT_EQ(&chained.SetLocationConstraint("a"), &chained);
  ASSERT_NE(chained.LocationConstraint, nullptr);
  EXPECT_EQ(*chained.LocationConstraint, "a");
}

TEST(S3HooksTest, BucketLocationOutputTextForms) {
  GetBucketLocationOutput unset;
  // With no field set, the braces enclose a single blank line.
  EXPECT_EQ(unset.String(), "{\n\n}");
  GetBucketLocationOutput eu;
  eu.SetLocationConstraint("EU");
  EXPECT_EQ(eu.String(), "{\n  LocationConstraint: \"EU\"\n}");
  EXPECT_EQ(eu.GoString(), eu.String());
}

}  // namespace
}  // namespace objectstorage::s3
