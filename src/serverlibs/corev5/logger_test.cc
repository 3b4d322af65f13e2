/*
 * Runs the levelled logger with a fixed clock, checking which stream each level reaches, what the
 * threshold drops and that supplied line loggers replace the standard streams. Captures begin
 * before the first message, since the line loggers are made only then.
 */
#include "serverlibs/corev5/logger.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

namespace serverlibs::corev5 {
namespace {

class LoggerTest : public ::testing::Test {
 protected:
  LoggerTest() {
    // Pins local time to UTC so the expected 05:06:07 holds on any machine; `tzset` makes the C
    // library read the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
  }
  base::FixedClock clock_{base::Time::Date(2021, 3, 4, 5, 6, 7, 0, 0)};
};

TEST_F(LoggerTest, ALevelFourLoggerWritesErrorsToStandardErrorAndTheRestToStandardOutput) {
  auto logger = NewLogger(LevelDebug, nullptr, nullptr, clock_);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  logger->Debug("d %s", {"x"});
  logger->Info("i %d%%", {5});
  // The message's own line feed ends the line, and the expected text shows no blank line after it.
  logger->Warn("w\n");
  logger->Error("e %v", {true});
  logger->Log(LevelWarn, "plain");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "2021/03/04 05:06:07 [Debug] d x\n"
            "2021/03/04 05:06:07 [Info] i 5%\n"
            "2021/03/04 05:06:07 [Warn] w\n"
            "2021/03/04 05:06:07 plain\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "2021/03/04 05:06:07 [Error] e true\n");
}

TEST_F(LoggerTest, LevelsGateWhatIsWritten) {
  auto logger = NewLogger(LevelInfo, nullptr, nullptr, clock_);
  EXPECT_TRUE(logger->IsLogLevelEnabled(LevelInfo));
  EXPECT_FALSE(logger->IsLogLevelEnabled(LevelDebug));
  // None is 0, below error's 1, so even errors are dropped from here on.
  logger->SetLogLevel(LevelNone);
  EXPECT_EQ(logger->GetLogLevel(), LevelNone);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  logger->Error("e");
  logger->Info("i");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Collects messages in memory, ending each with "|" so that the number and the bounds of the calls
// show in the text.
class Lines final : public core::OutputLogger {
 public:
  void Println(std::string_view message) override { text += std::string(message) + "|"; }
  std::string text;
};

TEST_F(LoggerTest, GivenLineLoggersAreUsedAsTheyAre) {
  // Declared before the logger, which keeps bare pointers to them, so they are destroyed after it.
  Lines info, errors;
  auto logger = NewLogger(LevelWarn, &info, &errors, clock_);
  logger->Warn("w");
  logger->Error("e");
  logger->Info("hidden");
  EXPECT_EQ(info.text, "[Warn] w|");
  EXPECT_EQ(errors.text, "[Error] e|");
}

}  // namespace
}  // namespace serverlibs::corev5
