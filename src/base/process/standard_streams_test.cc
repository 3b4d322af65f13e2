/*
 * Checks that the base streams behave like the standard ones: order shared with C stdio, ties,
 * flags and errno. Write failures are provoked in death-test children whose descriptor 1 points at
 * /dev/full, so the test process keeps its own output. Each child hands the recorded errno back as
 * its exit status.
 */
#include "base/process/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace base {
namespace {

TEST(StandardStreamsTest, OutputKeepsItsOrderWithCStdioAndTheStandardStream) {
  ::testing::internal::CaptureStdout();
  StandardOutput() << "one ";
  std::printf("two ");
  std::cout << "three ";
  StandardOutput() << 4 << '\n';
  std::fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "one two three 4\n");
}

TEST(StandardStreamsTest, TiedAndFlushedAsTheStandardStreamsAre) {
  EXPECT_EQ(StandardInput().tie(), &StandardOutput());
  EXPECT_EQ(StandardError().tie(), &StandardOutput());
  EXPECT_EQ(StandardOutput().flags(), std::cout.flags());
  // Includes unitbuf, which makes standard error flush after every write.
  EXPECT_EQ(StandardError().flags(), std::cerr.flags());
  EXPECT_EQ(StandardInput().flags(), std::cin.flags());
}

// Runs in a death-test child: standard output on /dev/full, then `work`; the child ends with the
// errno value FlushStandardStreams reports for standard output.
template <class Work>
[[noreturn]] void EndWithOutputFailure(Work work) {
  const int full = ::open("/dev/full", O_WRONLY);
  ::dup2(full, STDOUT_FILENO);
  work();
  // _Exit skips the exit-time flush and destructors, so the status comes from this one flush
  // alone.
  std::_Exit(FlushStandardStreams().output);
}

TEST(StandardStreamsTest, AFailedWriteIsNamedByItsErrnoWhenTheStreamsAreFlushed) {
  EXPECT_EXIT(EndWithOutputFailure([] { StandardOutput() << "lost"; }),
              ::testing::ExitedWithCode(ENOSPC), "");
  // These bytes bypass OutputBuffer and wait in stdio's buffer, so the failure shows only in the
  // fflush of FlushStandardStreams.
  EXPECT_EXIT(EndWithOutputFailure([] { std::fputs("lost through C stdio", stdout); }),
              ::testing::ExitedWithCode(ENOSPC), "");
  EXPECT_EXIT(EndWithOutputFailure([] {}), ::testing::ExitedWithCode(0), "");
}

TEST(StandardStreamsTest, TheFirstFailureIsKeptAfterTheOutputWorksAgain) {
  EXPECT_EXIT(EndWithOutputFailure([] {
                // 65536 bytes overflow the buffer, so the write fails here, before descriptor 1 is
                // redirected; the later success must not clear the stored ENOSPC.
                StandardOutput() << std::string(1 << 16, 'x');  // more than stdio buffers
                const int null = ::open("/dev/null", O_WRONLY);
                ::dup2(null, STDOUT_FILENO);
                StandardOutput() << "written" << std::flush;
              }),
              ::testing::ExitedWithCode(ENOSPC), "");
}

TEST(StandardStreamsTest, AWriteThatSucceedsLeavesErrnoAsItWas) {
  ::testing::internal::CaptureStdout();
  // A non-zero marker: the buffer sets errno to 0 around each write and has to put this value
  // back.
  errno = EEXIST;
  StandardOutput() << "kept" << std::flush;
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "kept");
  EXPECT_EQ(FlushStandardStreams().output, 0);
}

}  // namespace
}  // namespace base
