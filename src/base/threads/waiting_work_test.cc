/*
 * Covers who does the work, the wait or Finish, and where its exception surfaces.
 */
#include "base/threads/waiting_work.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace base {
namespace {

TEST(WorkWhileWaiting, IsDoneOnceByTheWaitOrElseByFinish) {
  int done = 0;
  {
    WorkWhileWaiting work([&done] { ++done; });
    work.Do();  // the wait
    EXPECT_EQ(done, 1);
    work.Do();
    work.Finish();
    EXPECT_EQ(done, 1);
  }
  {
    WorkWhileWaiting work([&done] { ++done; });
    work.Finish();  // no wait came
    // The counter outlives both blocks: 1 from the first, 2 after this one.
    EXPECT_EQ(done, 2);
  }
}

TEST(WorkWhileWaiting, WhatTheWorkThrewInTheWaitIsThrownByFinishOnce) {
  WorkWhileWaiting work([] { throw std::runtime_error("no room"); });
  work.Do();  // the wait goes on
  EXPECT_THROW(work.Finish(), std::runtime_error);
  // The first Finish took the stored exception out, and the work does not run again.
  EXPECT_NO_THROW(work.Finish());
}

#ifndef NDEBUG
// The check is an assert, which NDEBUG compiles out.
TEST(WorkWhileWaitingDeathTest, WorkNeverDoneIsCaughtInDebugBuilds) {
  EXPECT_DEATH({ WorkWhileWaiting work([] {}); }, "never done");
}
#endif

}  // namespace
}  // namespace base
