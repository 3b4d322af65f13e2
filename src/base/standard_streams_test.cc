/*
 * Captures standard output to check that text written by three routes comes out in writing order,
 * then compares ties and format flags with the standard streams' own.
 */
#include "base/standard_streams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>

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
  // The unitbuf bit is among these flags, so equality also covers flushing after every write.
  EXPECT_EQ(StandardError().flags(), std::cerr.flags());
  EXPECT_EQ(StandardInput().flags(), std::cin.flags());
}

}  // namespace
}  // namespace base
