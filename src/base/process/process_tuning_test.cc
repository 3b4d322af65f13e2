#include "base/process/process_tuning.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "base/process/process.h"

// This file is built twice: in base_tests with the build's setting, and with tuning off in
// base_untuned_tests, so that both settings are checked in every tuned test tree.

namespace base {
namespace {

TEST(ProcessTuningTest, TheSwitchIsTheBuildsSetting) {
  EXPECT_EQ(ProcessTuned(), ORBITRA_TUNING != 0);
}

struct DestroyCounter {
  explicit DestroyCounter(int* destroyed) : destroyed(destroyed) {}
  ~DestroyCounter() { ++*destroyed; }
  int* destroyed;
};

TEST(ProcessTuningTest, AKeptRecordIsDestroyedAtOnceOnlyWithoutTuning) {
  int destroyed = 0;
  KeepUntilExit(std::make_unique<DestroyCounter>(&destroyed));
  EXPECT_EQ(destroyed, ProcessTuned() ? 0 : 1);
  KeepUntilExit(std::unique_ptr<DestroyCounter>());
  EXPECT_EQ(destroyed, ProcessTuned() ? 0 : 1);
}

TEST(ProcessTuningTest, BothEndingsOfMainGiveTheStatusExitGives) {
  // A child started afresh rather than forked: std::exit runs the leak check of the instrumented
  // build, which in a fork of a process whose thread pool is running reports the pool's threads'
  // thread-local records as leaks.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (long long code : {0LL, 3LL, 255LL, 256LL, -1LL, -256LL}) {
    EXPECT_EXIT(std::exit(EndMain(code)), ::testing::ExitedWithCode(ExitStatus(code)), "") << code;
  }
}

}  // namespace
}  // namespace base
