/*
 * Checks expiry against a clock set by hand, so that no test waits for an hour to pass, and the
 * timer thread against real time by polling. The tests of one process share the one timer, whose
 * tasks go on after the test that added them. What those tasks use is therefore leaked or shared,
 * and the refused thread is tried in a child process.
 */
#include "serverlibs/expiring_cache.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "base/threads/thread_start.h"

namespace serverlibs {
namespace {

using std::chrono::minutes;

const base::Time kT0 = base::Time::Date(2021, 3, 4, 5, 0, 0);

base::Time At(minutes offset) { return base::Time::Unix(kT0.UnixSeconds() + offset.count() * 60); }

std::string Text(const std::optional<std::any>& value) {
  return value ? std::any_cast<std::string>(*value) : "<absent>";
}

TEST(ExpiringCache, AnEntryLivesTheDefaultExpiryFromItsLastStore) {
  base::FixedClock clock(kT0);
  ExpiringCache cache(std::chrono::hours(1), clock);
  cache.Set("crna1", std::string("crn:1"));
  struct Case {
    minutes now;
    bool storeAgain;
    std::string found;
  };
  // The rows run in order on one cache. The first store expires at minute 60; the third row sets
  // the clock back to 50 and stores again, so the entry then lasts to minute 110: found at 109,
  // gone at 111.
  const Case cases[] = {
      {minutes(59), false, "crn:1"},     {minutes(61), false, "<absent>"},
      {minutes(50), true, "crn:1"},      {minutes(109), false, "crn:1"},
      {minutes(111), false, "<absent>"},
  };
  for (const Case& c : cases) {
    clock.Set(At(c.now));
    if (c.storeAgain) cache.Set("crna1", std::string("crn:1"));
    EXPECT_EQ(Text(cache.Get("crna1")), c.found) << c.now.count();
  }
  // Expired entries stay until something removes them.
  EXPECT_EQ(cache.ItemCount(), 1u);
  cache.DeleteExpired();
  EXPECT_EQ(cache.ItemCount(), 0u);
}

TEST(ExpiringCache, StoresReplaceAndRemovalsOfMissingKeysDoNothing) {
  base::FixedClock clock(kT0);
  ExpiringCache cache(std::chrono::hours(1), clock);
  cache.Set("a", std::string("1"));
  cache.Set("a", std::string("2"));
  cache.Set("b", std::string("3"), std::chrono::minutes(5));
  cache.Delete("missing");
  EXPECT_EQ(cache.ItemCount(), 2u);
  clock.Set(At(minutes(6)));
  EXPECT_EQ(Text(cache.Get("a")), "2");
  EXPECT_EQ(Text(cache.Get("b")), "<absent>");
  cache.Delete("a");
  EXPECT_EQ(Text(cache.Get("a")), "<absent>");
  cache.Flush();
  EXPECT_EQ(cache.ItemCount(), 0u);
}

// Clean-up tasks run for the rest of the process, so what they touch is never destroyed.
template <class Done>
bool Eventually(Done done) {
  // At most 500 waits of 10 ms, about 5 seconds, and then one last check.
  for (int i = 0; i < 500 && !done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return done();
}

TEST(ExpiringCache, TheCleanupTaskRemovesExpiredEntriesByItself) {
  auto* clock = new base::FixedClock(kT0);
  auto* cache = new ExpiringCache(std::chrono::hours(1), *clock);
  cache->Set("old", std::string("x"));
  clock->Set(At(minutes(61)));
  // Stored at minute 61, so it lasts to 121, while the old entry ended at 60; the clean-up must
  // leave just this one.
  cache->Set("fresh", std::string("y"));
  StartCleanup(*cache, std::chrono::milliseconds(10));
  EXPECT_TRUE(Eventually([&] { return cache->ItemCount() == 1; }));
  EXPECT_EQ(Text(cache->Get("fresh")), "y");
}

TEST(ExpiringCache, TasksRunWithTheInterruptSignalsBlocked) {
  // The value -1 means that the task has not run yet. The task holds its own share of the number
  // because it outlives this test.
  auto blocked = std::make_shared<std::atomic<int>>(-1);
  RunEvery(std::chrono::milliseconds(10), [blocked] {
    sigset_t mask;
    // With a null new set the call only reads the mask. Each sigismember below gives 1 for a
    // blocked signal, so 3 means that all three are blocked.
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    blocked->store(sigismember(&mask, SIGINT) + sigismember(&mask, SIGTERM) +
                   sigismember(&mask, SIGHUP));
  });
  EXPECT_TRUE(Eventually([&] { return blocked->load() != -1; }));
  EXPECT_EQ(blocked->load(), 3);
  // The thread that started it keeps its own mask.
  sigset_t mine;
  pthread_sigmask(SIG_BLOCK, nullptr, &mine);
  EXPECT_EQ(sigismember(&mine, SIGINT), 0);
}

// The timer's thread refused for a process limit is reported as a refusal, not as memory, with the
// caller's signal mask as it was. A process of its own: the timer's thread, once started, stays.
TEST(ExpiringCacheDeathTest, ARefusedTimerThreadIsReportedAsSuch) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  // This style runs the test binary afresh for the child, so the timer there has no thread yet,
  // even when earlier tests started one here.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto start = [] {
    const base::ThreadStartLimitForTest refused(0);
    try {
      RunEvery(std::chrono::hours(1), [] {});
    } catch (const base::ThreadRefused& refusal) {
      sigset_t mine;
      pthread_sigmask(SIG_BLOCK, nullptr, &mine);
      std::fprintf(stderr, "%s; SIGINT blocked: %d\n", refusal.what(), sigismember(&mine, SIGINT));
      // Code 2 is reached only through the refusal; a thread that did start would lead to code 0
      // and fail the expectation.
      std::_Exit(2);
    }
    std::_Exit(0);
  };
  EXPECT_EXIT(start(), ::testing::ExitedWithCode(2),
              "^cannot start a thread: Resource temporarily unavailable; SIGINT blocked: 0\n$");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
}  // namespace serverlibs
