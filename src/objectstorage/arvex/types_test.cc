/*
 * Checks the length and rewind probes and the wrapper against test streams whose capability
 * letters choose what they offer. Where side effects matter, the test keeps the StreamState behind
 * the stream and looks at its position, seek count or closed flag after the call.
 */
#include "objectstorage/arvex/types.h"

#include <gtest/gtest.h>

#include "tests/support/objectstorage/streams.h"

namespace objectstorage::arvex {
namespace {

using support::objectstorage::NewStream;
using support::objectstorage::StreamState;

std::shared_ptr<StreamState> State(std::string data, std::int64_t position = 0) {
  auto state = std::make_shared<StreamState>();
  state->data = std::move(data);
  state->position = position;
  return state;
}

// The seek count tells the paths apart: 3 when the length is measured, 0 when it is reported or
// cannot be known.
TEST(SeekerLenTest, MeasuresWhatIsLeftAndKeepsThePosition) {
  struct Case {
    const char* name;
    const char* caps;
    std::int64_t reported;
    bool wrapped;
    std::int64_t len;
    int seeks;
  };
  // 100 bytes from position 10 leave 90. A reported 7 wins over that measure although the stream
  // can seek, and -1 without an error marks an unknown length.
  const Case cases[] = {
      {"seekable at 10 of 100", "rs", 0, false, 90, 3},
      {"wrapper over seekable at 10 of 100", "rs", 0, true, 90, 3},
      {"wrapper over a stream reporting 7", "rsl", 7, true, 7, 0},
      {"wrapper over a stream that neither reports nor seeks", "r", 0, true, -1, 0},
      {"neither reports nor seeks", "r", 0, false, -1, 0},
  };
  for (const Case& c : cases) {
    // Each row gets its own state, so seeks counted for one row do not add to the next.
    auto state = State(std::string(100, 'x'), 10);
    state->reported = c.reported;
    sdkio::StreamPtr stream = NewStream(c.caps, state);
    if (c.wrapped) stream = ReadSeekCloser(stream);
    sdkio::SeekResult r = SeekerLen(stream);
    EXPECT_EQ(*r, c.len) << c.name;
    EXPECT_EQ(r.error(), nullptr) << c.name;
    EXPECT_EQ(state->position, 10) << c.name;
    EXPECT_EQ(state->seeks, c.seeks) << c.name;
  }
}

TEST(SeekerLenTest, AFailingSeekAtAnyStepGivesZeroAndItsError) {
  // The steps are the three seeks of seekerLen in order: read the position, go to the end, go
  // back.
  for (int step = 1; step <= 3; ++step) {
    auto state = State("abcdef", 2);
    state->fail_seek_at = step;
    sdkio::SeekResult r = SeekerLen(NewStream("rs", state));
    EXPECT_EQ(*r, 0) << step;
    ASSERT_NE(r.error(), nullptr) << step;
    EXPECT_EQ(r.error()->Error(), support::objectstorage::kSeekFailure) << step;
  }
}

TEST(ReaderSeekerCloserTest, AsksItsStreamForEachCapability) {
  EXPECT_TRUE(IsReaderSeekable(NewStream("rs", "abc")));
  EXPECT_FALSE(IsReaderSeekable(NewStream("r", "abc")));
  // Seeking alone is not enough: IsReaderSeekable wants a stream that can also be read.
  EXPECT_FALSE(IsReaderSeekable(NewStream("s", "abc")));
  EXPECT_TRUE(IsReaderSeekable(ReadSeekCloser(NewStream("rs", "abc"))));

  // A wrapper over a stream that cannot seek has Seek, but is not seekable and moves nothing.
  auto state = State("abc", 1);
  auto wrapper = ReadSeekCloser(NewStream("rc", state));
  EXPECT_FALSE(IsReaderSeekable(wrapper));
  // The position starts at 1, so a seek that got through to the stream would show as 2 below.
  sdkio::SeekResult seek = wrapper->Seek(2, sdkio::SeekStart);
  EXPECT_EQ(*seek, 0);
  EXPECT_EQ(seek.error(), nullptr);
  EXPECT_EQ(state->position, 1);
  EXPECT_EQ(wrapper->Close(), nullptr);
  EXPECT_TRUE(state->closed);

  // A stream that cannot close stays open.
  auto open = State("abc");
  EXPECT_EQ(ReadSeekCloser(NewStream("rs", open))->Close(), nullptr);
  EXPECT_FALSE(open->closed);

  // Without a stream: nothing to read, nothing to close.
  ReaderSeekerCloser empty(nullptr);
  char buffer[4];
  sdkio::ReadResult read = empty.Read(buffer);
  EXPECT_EQ(*read, 0u);
  EXPECT_EQ(read.error(), nullptr);
  EXPECT_EQ(empty.Close(), nullptr);
}

}  // namespace
}  // namespace objectstorage::arvex
