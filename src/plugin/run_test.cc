/*
 * Tests how a failure text turns into a process exit status: a text that is wholly a signed 64-bit
 * decimal integer is the code, and other texts end the process with 1. The exiting calls run as
 * death tests in a child process, so the test binary itself survives them.
 */
#include <gtest/gtest.h>

#include "plugin/plugin.h"

namespace plugin {
namespace {

TEST(ParseExitCodeText, OnlyABareDecimalIntegerIsAnExitCode) {
  struct Case {
    std::string text;
    bool isCode;
    long long code;
  } cases[] = {
      {"3", true, 3},
      {"-1", true, -1},
      {"+7", true, 7},
      {"0", true, 0},
      {"9223372036854775807", true, 9223372036854775807LL},
      {"9223372036854775808", false, 0},
      {"3 apples", false, 0},
      {"3a", false, 0},
      {" 3", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"configuration error: x", false, 0},
  };
  for (const Case& c : cases) {
    long long code = 0;
    EXPECT_EQ(ParseExitCodeText(c.text, &code), c.isCode) << c.text;
    // The code of a rejected text is left unchecked.
    if (c.isCode) {
      EXPECT_EQ(code, c.code) << c.text;
    }
  }
}

TEST(HandleFailure, EndsTheProcessWithTheTextsCodeOrPrintsItAndEndsWithOne) {
  EXPECT_EXIT(HandleFailure("3"), ::testing::ExitedWithCode(3), "");
  // 256 parses as an integer, but an exit status keeps its low eight bits, which are 0 here and
  // would read as success; 1 is expected instead.
  EXPECT_EXIT(HandleFailure("256"), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(HandleFailure("3 apples"), ::testing::ExitedWithCode(1), "");
}

TEST(ReportOutOfMemory, PrintsOutOfMemoryAfterTheFailedLineAndEndsWithOne) {
  EXPECT_EXIT(ReportOutOfMemory(), ::testing::ExitedWithCode(1), "^FAILED\nout of memory\n\n$");
}

}  // namespace
}  // namespace plugin
