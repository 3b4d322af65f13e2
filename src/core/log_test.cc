/*
 * Pins the exact text loggers write through a dated output with a fixed clock, and which levels
 * each logger suppresses. The loggers of the first test share one output and one stream, which is
 * emptied between checks.
 */
#include "core/log.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <sstream>

namespace core {
namespace {

TEST(Logger, PrintsLinesAtOrBelowItsLevelWithTheDateAndTime) {
  // Fixes the process's time zone, so the expected hour does not depend on the machine.
  setenv("TZ", "UTC", 1);
  tzset();
  std::ostringstream out;
  const base::FixedClock clock(base::Time::Date(2021, 3, 4, 5, 6, 7));
  auto output = NewDatedOutput(out, clock);
  auto logger = NewLogger(LevelError, output.get());
  logger->Error("x");
  logger->Debug("hidden %d", 1);
  logger->Warn("hidden");
  EXPECT_EQ(out.str(), "2021/03/04 05:06:07 [Error] x\n");
  out.str("");
  auto debug = NewLogger(LevelDebug, output.get());
  debug->Info("%s=%d", "n", 5);
  // Log writes the bare message, without the bracketed level.
  debug->Log(LevelDebug, "plain", {});
  EXPECT_EQ(out.str(), "2021/03/04 05:06:07 [Info] n=5\n2021/03/04 05:06:07 plain\n");
  auto silent = NewLogger(LevelNone, output.get());
  out.str("");
  silent->Error("x");
  EXPECT_EQ(out.str(), "");
}

TEST(Logger, ThePackageLoggerPrintsNothingBelowErrors) {
  testing::internal::CaptureStdout();
  GetLogger().Debug("not shown");
  GetLogger().Info("not shown");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace core
