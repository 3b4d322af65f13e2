#include "base/threads/background.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/threads/thread_start.h"

namespace base {
namespace {

TEST(Background, RunsJobsInOrderOffTheCallingThread) {
  std::vector<int> done;
  std::thread::id ran_on;
  {
    Background background;
    for (int i = 0; i < 50; ++i) {
      background.Run([&done, &ran_on, i] {
        done.push_back(i);  // one job at a time: no lock needed
        ran_on = std::this_thread::get_id();
      });
    }
    background.Wait();
    EXPECT_NE(ran_on, std::this_thread::get_id());
    background.Run([&done] { done.push_back(50); });
  }  // the destructor waits for the last job
  ASSERT_EQ(done.size(), 51u);
  for (int i = 0; i <= 50; ++i) EXPECT_EQ(done[static_cast<size_t>(i)], i);
}

TEST(Background, AFailureIsThrownOnceAndTheNextJobIsNotStarted) {
  Background background;
  std::atomic<bool> second_ran{false};
  background.Run([] { throw std::runtime_error("job failed"); });
  EXPECT_THROW(background.Run([&] { second_ran = true; }), std::runtime_error);
  background.Wait();  // thrown once only
  EXPECT_FALSE(second_ran);

  background.Run([] { throw std::runtime_error("again"); });
  EXPECT_THROW(background.Wait(), std::runtime_error);
  background.Run([&] { second_ran = true; });
  background.Wait();
  EXPECT_TRUE(second_ran);
}

// A thread the system refuses: each job runs inside its Run, in order, a failure is thrown at
// the same calls as from the thread, and the destructor has nothing to wait for. A later Run asks
// for the thread again.
TEST(Background, WithoutAThreadJobsRunInOrderOnTheCallingThread) {
  std::vector<int> done;
  std::vector<std::thread::id> ran_on;
  const auto job = [&](int i) {
    return [&done, &ran_on, i] {
      done.push_back(i);
      ran_on.push_back(std::this_thread::get_id());
    };
  };
  {
    Background background;
    {
      ThreadStartLimitForTest refused(0);
      for (int i = 0; i < 3; ++i) background.Run(job(i));
      background.Run([] { throw std::runtime_error("job failed"); });
      EXPECT_THROW(background.Run(job(-1)), std::runtime_error);
      background.Wait();  // thrown once only
      background.Run(job(3));
      background.Run([] { throw std::runtime_error("again"); });
      EXPECT_THROW(background.Wait(), std::runtime_error);
    }
    background.Run(job(4));
    background.Wait();
    background.Run(job(5));
  }
  EXPECT_EQ(done, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  ASSERT_EQ(ran_on.size(), 6u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(ran_on[i], std::this_thread::get_id()) << i;
  EXPECT_NE(ran_on[4], std::this_thread::get_id());
  EXPECT_EQ(ran_on[5], ran_on[4]);
}

TEST(Background, WaitWithoutAJobAndAnUnusedBackgroundReturnAtOnce) {
  Background unused;
  unused.Wait();
}

}  // namespace
}  // namespace base
