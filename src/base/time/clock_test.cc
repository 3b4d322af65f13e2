/*
 * Brackets one reading of the system clock between two direct ones, so the comparison needs no
 * tolerance.
 */
#include "base/time/clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace base {
namespace {

TEST(Clock, TheSystemClockTellsTheWallClockTimeInUTC) {
  const auto before = std::chrono::system_clock::now();
  const Time now = Clock::System().Now();
  const auto after = std::chrono::system_clock::now();
  EXPECT_LE(before, now.ToTimePoint());
  EXPECT_LE(now.ToTimePoint(), after);
  EXPECT_EQ(now.Zone(), "UTC");
}

}  // namespace
}  // namespace base
