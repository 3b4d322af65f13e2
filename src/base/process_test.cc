/*
 * Checks how exit codes narrow to a status, and how Exit and Stop end the process, in children or
 * through a replaced handler.
 */
#include "base/process.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(ExitTest, CodesAreEightBitsWideAndAFailureStaysAFailure) {
  struct Row {
    long long code;
    int status;
  };
  // 256 has a low byte of 0, which would read as success, so it becomes 1; 257 gives 1 by its low
  // byte alone.
  for (const Row& row : {Row{0, 0}, Row{3, 3}, Row{255, 255}, Row{256, 1}, Row{257, 1},
                         Row{-1, 255}, Row{-256, 1}, Row{512, 1}, Row{1LL << 40, 1}}) {
    EXPECT_EQ(ExitStatus(row.code), row.status) << row.code;
  }
  EXPECT_EXIT(Exit(3), ::testing::ExitedWithCode(3), "");
  EXPECT_EXIT(Exit(256), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(Exit(0), ::testing::ExitedWithCode(0), "");
}

TEST(ExitTest, StopWritesItsLineAndEndsWithTwo) {
  EXPECT_EXIT(Stop("Could not load asset"), ::testing::ExitedWithCode(2),
              "^Could not load asset\n$");
}

struct Ended {
  int status;
};

TEST(ExitTest, ATestHandlerReplacesTheEnding) {
  // Throwing leaves Exit without ending the test process.
  SetExitHandler([](int status) { throw Ended{status}; });
  try {
    Exit(-2);
    ADD_FAILURE() << "Exit returned";
  } catch (const Ended& ended) {
    // -2 keeps its low eight bits: 256 - 2 = 254.
    EXPECT_EQ(ended.status, 254);
  }
  SetExitHandler(nullptr);
}

}  // namespace
}  // namespace base
