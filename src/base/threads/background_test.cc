#include "base/threads/background.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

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

TEST(Background, WaitWithoutAJobAndAnUnusedBackgroundReturnAtOnce) {
  Background unused;
  unused.Wait();
}

}  // namespace
}  // namespace base
