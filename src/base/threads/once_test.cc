/*
 * Exercises CallOnce with an OnceFlag, first on one thread and then with eight callers racing on
 * one flag. A body that returns marks the flag done, while one that throws leaves it open, so a
 * later or waiting caller runs its own body. The run counters tell these cases apart.
 */
#include "base/threads/once.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

namespace base {
namespace {

TEST(OnceTest, TheBodyRunsOnceAndLaterCallsReturnAtOnce) {
  OnceFlag flag;
  int runs = 0;
  EXPECT_FALSE(flag.Done());
  for (int i = 0; i < 3; ++i) CallOnce(flag, [&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(flag.Done());
}

TEST(OnceTest, AnExceptionInTheBodyReachesTheCallerAndALaterCallRunsTheBodyAgain) {
  OnceFlag flag;
  int runs = 0;
  EXPECT_THROW(CallOnce(flag,
                        [&] {
                          ++runs;
                          throw std::bad_alloc();
                        }),
               std::bad_alloc);
  EXPECT_FALSE(flag.Done());
  EXPECT_THROW(CallOnce(flag,
                        [&] {
                          ++runs;
                          throw std::runtime_error("still failing");
                        }),
               std::runtime_error);
  EXPECT_FALSE(flag.Done());
  CallOnce(flag, [&] { ++runs; });
  CallOnce(flag, [&] { ++runs; });
  // Two throwing runs and the first one that returned make 3; the fourth call found the flag done.
  EXPECT_EQ(runs, 3);
  EXPECT_TRUE(flag.Done());
}

void CountRun(int* runs) { ++*runs; }

TEST(OnceTest, TakesFunctionsAndCallablesWithArgumentsBound) {
  OnceFlag flag;
  int runs = 0;
  CallOnce(flag, [&runs] { CountRun(&runs); });
  CallOnce(flag, [&runs] { CountRun(&runs); });
  EXPECT_EQ(runs, 1);

  static constinit OnceFlag function_flag;
  // Static because the lambda below captures nothing, which is what lets `+` turn it into a plain
  // function pointer.
  static int function_runs = 0;
  CallOnce(
      function_flag, +[] { ++function_runs; });
  EXPECT_EQ(function_runs, 1);
}

TEST(OnceTest, ConcurrentCallersWaitForTheOneRunAndSeeItsEffects) {
  OnceFlag flag;
  std::atomic<int> runs{0};
  std::atomic<int> failures{0};
  // Not atomic on purpose: the reads after CallOnce are free of a race only if CallOnce orders the
  // write before every return.
  int value = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      try {
        CallOnce(flag, [&] {
          // The first body fails; one of the callers that waited runs it again.
          if (runs.fetch_add(1) == 0) throw std::bad_alloc();
          value = 42;
        });
        EXPECT_EQ(value, 42);
      } catch (const std::bad_alloc&) {
        failures.fetch_add(1);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Of eight callers, the first throws and the second stores 42; the other six run nothing, and
  // only the thrower sees the exception.
  EXPECT_EQ(runs.load(), 2);
  EXPECT_EQ(failures.load(), 1);
  EXPECT_TRUE(flag.Done());
}

}  // namespace
}  // namespace base
