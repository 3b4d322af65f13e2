#include "base/threads/thread_pool.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/threads/thread_start.h"

namespace base {
namespace {

class ParallelForTest : public ::testing::TestWithParam<size_t> {
 protected:
  void SetUp() override { SetParallelWidthForTest(GetParam()); }
  void TearDown() override { SetParallelWidthForTest(0); }
};

TEST_P(ParallelForTest, CallsEveryIndexOnce) {
  for (size_t count : {0, 1, 2, 7, 1000}) {
    std::vector<std::atomic<int>> calls(count);
    ParallelFor(count, [&](size_t i) { calls[i].fetch_add(1); });
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(calls[i].load(), 1) << i << " of " << count;
  }
}

TEST_P(ParallelForTest, ThrowsTheLowestFailureAfterEveryCall) {
  std::atomic<int> calls{0};
  try {
    ParallelFor(100, [&](size_t i) {
      calls.fetch_add(1);
      if (i == 17 || i == 60 || i == 99) throw std::runtime_error(std::to_string(i));
    });
    FAIL() << "nothing thrown";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "17");
  }
  EXPECT_EQ(calls.load(), 100);
}

TEST_P(ParallelForTest, WorkInsideWorkRunsOnItsOwnThread) {
  std::vector<std::vector<size_t>> order(8);
  ParallelFor(8, [&](size_t i) {
    const std::thread::id self = std::this_thread::get_id();
    ParallelFor(5, [&](size_t j) {
      EXPECT_EQ(std::this_thread::get_id(), self);
      order[i].push_back(j);
    });
  });
  for (const auto& inner : order) EXPECT_EQ(inner, (std::vector<size_t>{0, 1, 2, 3, 4}));
}

INSTANTIATE_TEST_SUITE_P(Widths, ParallelForTest, ::testing::Values(1, 2, 4, kMaxParallelWidth));

TEST(ParallelWidthTest, OneRunsInOrderOnTheCallingThread) {
  SetParallelWidthForTest(1);
  std::vector<size_t> order;
  const std::thread::id self = std::this_thread::get_id();
  ParallelFor(6, [&](size_t i) {
    EXPECT_EQ(std::this_thread::get_id(), self);
    order.push_back(i);
  });
  SetParallelWidthForTest(0);
  EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_GE(ParallelWidth(), 1u);
  EXPECT_LE(ParallelWidth(), kMaxParallelWidth);
}

// A process held to one core (as `taskset -c N` holds it) does its work on the calling thread: pool
// threads would only take turns on that core. The width is taken once per process, so the check
// runs in a process of its own.
TEST(ParallelWidthDeathTest, HeldToOneCoreIsOneWide) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto check = [] {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) std::_Exit(1);
    int core = 0;
    while (!CPU_ISSET(core, &set)) ++core;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0) std::_Exit(1);
    std::fprintf(stderr, "width %zu\n", ParallelWidth());
    std::_Exit(0);
  };
  EXPECT_EXIT(check(), ::testing::ExitedWithCode(0), "^width 1\n$");
  GTEST_FLAG_SET(death_test_style, style);
}

// Threads started ahead (a long reply on its way) take the work of the next ParallelFor.
TEST(ParallelWidthTest, ThreadsStartedAheadTakeTheWork) {
  SetParallelWidthForTest(4);
  WarmParallel();
  WarmParallel();  // once is enough; again does nothing
  std::vector<std::atomic<int>> calls(200);
  std::mutex mu;
  std::set<std::thread::id> threads;
  ParallelFor(calls.size(), [&](size_t i) {
    calls[i].fetch_add(1);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    std::lock_guard<std::mutex> lock(mu);
    threads.insert(std::this_thread::get_id());
  });
  SetParallelWidthForTest(0);
  for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].load(), 1) << i;
  EXPECT_GT(threads.size(), 1u);
}

// Pool threads the system refuses (none of them, or all but some) are done without: every call is
// made once, on the threads there are, and the lowest failure is thrown. The pool keeps the
// threads it once started, so each row runs in a process of its own, and says what went wrong on
// its standard error.
TEST(ParallelRefusedThreadsDeathTest, TheThreadsThereMakeEveryCall) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Row {
    size_t starts;  // the threads the system gives
    bool warm;
  };
  for (const Row row : {Row{0, false}, Row{0, true}, Row{1, true}, Row{3, false}}) {
    const auto check = [row] {
      const ThreadStartLimitForTest limit(row.starts);
      SetParallelWidthForTest(kMaxParallelWidth);
      if (row.warm) WarmParallel();
      std::vector<std::atomic<int>> calls(2000);
      std::mutex mu;
      std::set<std::thread::id> threads;
      ParallelFor(calls.size(), [&](size_t i) {
        calls[i].fetch_add(1);
        std::lock_guard<std::mutex> lock(mu);
        threads.insert(std::this_thread::get_id());
      });
      for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].load() != 1)
          std::fprintf(stderr, "call %zu made %d times\n", i, calls[i].load());
      }
      if (threads.size() > row.starts + 1) std::fprintf(stderr, "%zu threads\n", threads.size());
      try {
        ParallelFor(100, [](size_t i) {
          if (i == 17 || i == 60) throw std::runtime_error(std::to_string(i));
        });
        std::fputs("nothing thrown\n", stderr);
      } catch (const std::runtime_error& e) {
        if (std::string(e.what()) != "17") std::fprintf(stderr, "%s thrown\n", e.what());
      }
      std::fputs("done\n", stderr);
      std::_Exit(0);
    };
    EXPECT_EXIT(check(), ::testing::ExitedWithCode(0), "^done\n$") << row.starts;
  }
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
}  // namespace base
