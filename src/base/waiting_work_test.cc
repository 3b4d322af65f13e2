/*
 * Checks who runs the work and how often: a wait, Finish or the constructor of newer work,
 * whichever comes first. Counters and a list of numbers captured by the lambdas record the runs
 * and their order.
 */
#include "base/waiting_work.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace base {
namespace {

TEST(WorkWhileWaiting, IsDoneOnceByTheWaitOrElseByFinish) {
  int done = 0;
  {
    WorkWhileWaiting work([&done] { ++done; });
    EXPECT_TRUE(HasWorkWhileWaiting());
    DoWorkWhileWaiting();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(HasWorkWhileWaiting());
    // The slot is empty by now and the work is marked done, so neither this wait nor Finish raises
    // the count to 2.
    DoWorkWhileWaiting();
    work.Finish();
    EXPECT_EQ(done, 1);
  }
  {
    WorkWhileWaiting work([&done] { ++done; });
    work.Finish();  // no wait came
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(HasWorkWhileWaiting());
  }
  // Work left unfinished is left undone, and the thread's next wait finds none.
  {
    WorkWhileWaiting work([&done] { ++done; });
  }
  EXPECT_FALSE(HasWorkWhileWaiting());
  DoWorkWhileWaiting();
  EXPECT_EQ(done, 2);
}

TEST(WorkWhileWaiting, WhatTheWorkThrewInTheWaitIsThrownByFinishOnce) {
  WorkWhileWaiting work([] { throw std::runtime_error("no room"); });
  DoWorkWhileWaiting();  // the wait goes on
  EXPECT_THROW(work.Finish(), std::runtime_error);
  // The first Finish took the stored exception out, leaving nothing to throw again.
  EXPECT_NO_THROW(work.Finish());
}

TEST(WorkWhileWaiting, NewWorkDoesTheWorkBeforeAndEachThreadWaitsForItsOwn) {
  std::vector<int> done;
  std::optional<WorkWhileWaiting> first(std::in_place, [&done] { done.push_back(1); });
  // The slot is thread-local, so the new thread sees none although `first` is set on this one.
  std::thread([] { EXPECT_FALSE(HasWorkWhileWaiting()); }).join();
  WorkWhileWaiting second([&done] { done.push_back(2); });
  EXPECT_EQ(done, std::vector<int>{1});
  first.reset();  // done already: the second stays set
  DoWorkWhileWaiting();
  EXPECT_EQ(done, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace base
