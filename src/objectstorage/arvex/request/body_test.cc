/*
 * Checks how a request hands its body to the HTTP request, across resets, empty bodies, one-time
 * streams and failing seeks. Each test sets a body on a fresh request, which already performs a
 * first reset, then reads or compares the HTTP request's body. The readers handed out share the
 * underlying stream and its position, so the order of reading and resetting matters. The last test
 * drives the offset reader alone.
 */
#include <gtest/gtest.h>

#include "objectstorage/arvex/request/request.h"
#include "tests/support/objectstorage/streams.h"

namespace objectstorage::request {
namespace {

namespace fake = support::objectstorage;

std::shared_ptr<Request> NewRequest(std::string method = "PUT") {
  auto op = std::make_shared<Operation>();
  op->Name = "Op";
  op->HTTPMethod = std::move(method);
  metadata::ClientInfo info;
  info.Endpoint = "https://h";
  return Request::New({}, info, {}, nullptr, op, nullptr, nullptr);
}

// Reads from the current position to the end, so a second call needs a reset first. A stream that
// cannot be read yields a marker text, which fails the comparison.
std::string ReadAll(const sdkio::StreamPtr& s) {
  auto reader = sdkio::As<sdkio::Reader>(s);
  return reader ? sdkio::ReadAll(*reader).value() : "<not a reader>";
}

TEST(BodyTest, AResetYieldsTheBodyAgainAndEndsTheOldReader) {
  auto r = NewRequest();
  r->SetStringBody("abc");
  EXPECT_EQ(r->BodyStart, 0);
  sdkio::StreamPtr first = r->HTTPRequest->Body;
  EXPECT_EQ(ReadAll(first), "abc");
  r->ResetBody();
  EXPECT_EQ(ReadAll(r->HTTPRequest->Body), "abc");
  char buffer[4];
  sdkio::ReadResult old = sdkio::As<sdkio::Reader>(first)->Read(buffer);
  EXPECT_EQ(*old, 0u);
  // The old reader reports the end although the stream it shares still exists, because the reset
  // closed it.
  EXPECT_EQ(old.error(), sdkio::EndOfStream());
  // The body factory does the same.
  http::BodyResult again = r->HTTPRequest->GetBody();
  ASSERT_EQ(again.error(), nullptr);
  EXPECT_EQ(ReadAll(*again), "abc");
  // The body is seekable, so GetBody returns the reader made last, here the one from the factory.
  EXPECT_EQ(r->GetBody(), *again);
}

TEST(BodyTest, AStartInsideTheStreamIsKept) {
  auto state = std::make_shared<fake::StreamState>();
  state->data = "01234";
  state->position = 2;
  auto r = NewRequest();
  r->SetReaderBody(fake::NewStream("rs", state));
  // The start is the position at the time the body is set: 2 in "01234" leaves "234" for every
  // attempt.
  EXPECT_EQ(r->BodyStart, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ReadAll(r->HTTPRequest->Body), "234");
    r->ResetBody();
  }
}

TEST(BodyTest, TheEmptyBodyByLengthAndMethod) {
  struct Case {
    const char* method;
    const char* caps;  // "rs": length known by seeking; "r": unknown
    std::string data;
    bool empty;
  };
  // An unknown length counts as empty for GET, HEAD and DELETE, matched by case, so "get" keeps
  // its body. A known length decides by itself: 0 is empty even for PUT, 1 is sent even for GET.
  const Case cases[] = {
      {"GET", "r", "x", true},  {"HEAD", "r", "x", true},  {"DELETE", "r", "x", true},
      {"PUT", "r", "x", false}, {"POST", "r", "x", false}, {"get", "r", "x", false},
      {"PUT", "rs", "", true},  {"GET", "rs", "x", false},
  };
  for (const Case& c : cases) {
    auto r = NewRequest(c.method);
    r->SetReaderBody(fake::NewStream(c.caps, c.data));
    EXPECT_EQ(r->Error, nullptr);
    EXPECT_EQ(r->HTTPRequest->Body == http::NoBody(), c.empty) << c.method << " " << c.caps;
  }
}

TEST(BodyTest, AStreamingBodyIsHandedOverAsItIs) {
  auto state = std::make_shared<fake::StreamState>();
  state->data = "stream";
  auto stream = fake::NewStream("rc", state);
  auto r = NewRequest();
  r->SetStreamingBody(stream);
  EXPECT_EQ(r->HTTPRequest->Body, stream);
  r->ResetBody();
  EXPECT_EQ(r->HTTPRequest->Body, stream);
  EXPECT_FALSE(state->closed);
}

TEST(BodyTest, FailingSeeks) {
  struct Case {
    const char* name;
    // Which seek fails, counted from 1 in the order that setting a body performs them.
    int fail_at;
    std::string error;
  };
  const Case cases[] = {
      {"finding the start", 1,
       "SerializationError: failed to determine start of request body\ncaused by: seek failed"},
      {"positioning the reader", 2,
       "SerializationError: failed to reset request body\ncaused by: SerializationError: failed to "
       "get next request body reader\ncaused by: seek failed"},
      {"measuring the length", 3,
       "SerializationError: failed to reset request body\ncaused by: SerializationError: failed to "
       "compute request body size\ncaused by: seek failed"},
  };
  for (const Case& c : cases) {
    auto r = NewRequest();
    sdkio::StreamPtr before = r->HTTPRequest->Body;
    auto state = std::make_shared<fake::StreamState>();
    state->data = "abc";
    state->fail_seek_at = c.fail_at;
    r->SetReaderBody(fake::NewStream("rs", state));
    ASSERT_NE(r->Error, nullptr) << c.name;
    EXPECT_EQ(r->Error->Error(), c.error) << c.name;
    // The error returns before the new reader is assigned, so the earlier HTTP body stays.
    EXPECT_EQ(r->HTTPRequest->Body, before) << c.name;
  }
}

TEST(OffsetReaderTest, CloseEndsReadingButNotSeeking) {
  auto stream = std::make_shared<sdkio::BytesReader>("abcdef");
  offsetReader::Made made = newOffsetReader(stream, 2);
  ASSERT_EQ(made.error(), nullptr);
  EXPECT_EQ((*made)->Close(), nullptr);
  EXPECT_EQ((*made)->Close(), nullptr);
  EXPECT_EQ(*(*made)->Seek(4, sdkio::SeekStart), 4);
  // The seek went through the closed reader to the shared stream: position 4 of 6 leaves 2.
  EXPECT_EQ(stream->Len(), 2);
  offsetReader::Made copy = (*made)->CloseAndCopy(1);
  ASSERT_EQ(copy.error(), nullptr);
  EXPECT_EQ(ReadAll(*copy), "bcdef");
}

}  // namespace
}  // namespace objectstorage::request
