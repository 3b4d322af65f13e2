/*
 * Runs ParallelFor at several widths and checks what must hold at each: one call per index, the
 * lowest failing index's exception, and nested loops kept in order on one thread. The width set
 * for a test outlasts it, so it is put back with 0 afterwards.
 */
#include "base/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace base {
namespace {

class ParallelForTest : public ::testing::TestWithParam<size_t> {
 protected:
  void SetUp() override { SetParallelWidthForTest(GetParam()); }
  void TearDown() override { SetParallelWidthForTest(0); }
};

TEST_P(ParallelForTest, CallsEveryIndexOnce) {
  for (size_t count : {0, 1, 2, 7, 1000}) {
    // Atomic, since calls may come from several threads; for a count of 0 there is no element that
    // a call could touch.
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
      // Whichever of the three throws first in time, 17 must come out, and the 100 calls show that
      // a failure skips no index.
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
      // Needs no lock: each outer index has its own vector, filled by one thread.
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
    // An unguarded push_back is sound only because width 1 keeps the calls on this thread.
    order.push_back(i);
  });
  SetParallelWidthForTest(0);
  EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_GE(ParallelWidth(), 1u);
  EXPECT_LE(ParallelWidth(), kMaxParallelWidth);
}

}  // namespace
}  // namespace base
