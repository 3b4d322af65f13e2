/*
 * Tests the logger's helpers alone and then whole entries written by a logger with a fixed clock,
 * a capturing sink and the zone set to UTC, which makes the text of an entry predictable.
 */
#include "serverlibs/shared/logger.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <vector>

#include "serverlibs/shared/captured_sink_test.h"

namespace serverlibs::shared {
namespace {

// Changes the zone of the whole process, with tzset making the C library read TZ again. The
// destructor sets UTC and does not bring back an earlier value.
class ScopedZone {
 public:
  explicit ScopedZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedZone() {
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

TEST(StructuredLogger, EntryTimesAreLocalWithMillisecondsAndAFourDigitOffset) {
  const base::Time t = base::Time::Date(2021, 3, 4, 5, 6, 7, 123456789);
  struct Case {
    const char* zone;
    const char* text;
  };
  // POSIX zone texts count westward, so "CET-1" is one hour ahead of UTC and "XST+5:30" is behind
  // it: 05:06 less 5:30 is 23:36 on the day before.
  for (const Case& c :
       {Case{"UTC", "2021-03-04T05:06:07.123Z"}, Case{"CET-1", "2021-03-04T06:06:07.123+0100"},
        Case{"XST+5:30", "2021-03-03T23:36:07.123-0530"}}) {
    ScopedZone zone(c.zone);
    EXPECT_EQ(FormatEntryTime(t), c.text) << c.zone;
  }
}

TEST(StructuredLogger, CallersAreTheLastFolderTheFileAndTheLine) {
  EXPECT_EQ(ShortCaller("/src/serverlibs/shared/account_cache.cc", 42),
            "shared/account_cache.cc:42");
  EXPECT_EQ(ShortCaller("shared/x.cc", 1), "shared/x.cc:1");
  EXPECT_EQ(ShortCaller("x.cc", 7), "x.cc:7");
}

// The logger keeps pointers to the sink and the clock, so both are declared before it and are
// destroyed after it.
class StructuredLoggerTest : public ::testing::Test {
 protected:
  StructuredLoggerTest() : zone_("UTC") {
    Configuration c = newProductionConfig(LoggerConfig{});
    c.output = &sink_;
    c.clock = &clock_;
    logger_ = *Build(c);
  }
  ScopedZone zone_;
  base::FixedClock clock_{base::Time::Date(2021, 3, 4, 5, 6, 7)};
  Captured sink_;
  std::shared_ptr<Logger> logger_;
};

TEST_F(StructuredLoggerTest, KeysFollowTheFixedOrderAndValuesKeepTheirKinds) {
  const auto child = logger_->With({Field::String("component", "C")});
  // Must stay directly above the Warn call, whose line number the entry records as its caller.
  const int line = __LINE__ + 1;
  child->Warn("m \"q\" <b>", {Field::Int("n", -3), Field::Bool("b", true),
                              Field::Json("r", R"({"z":1,"a":[true]})")});
  ASSERT_EQ(sink_.lines.size(), 1u);
  EXPECT_EQ(
      sink_.lines[0],
      R"({"level":"warn","utc_date":"2021-03-04T05:06:07.000Z","caller":"shared/logger_test.cc:)" +
          std::to_string(line) +
          R"(","msg":"m \"q\" <b>","component":"C","n":-3,"b":true,"r":{"z":1,"a":[true]}})"
          "\n");
  // The child's fields stay its own.
  logger_->Info("plain");
  EXPECT_EQ(sink_.lines[1].find("component"), std::string::npos);
}

TEST_F(StructuredLoggerTest, ErrorsCarryAStackTraceAndTheLevelCellIsShared) {
  // The default settings carry level -1, so even the debug entry is written; only the error entry
  // reaches the stack-trace level.
  logger_->Debug("d");
  logger_->Error("e");
  ASSERT_EQ(sink_.lines.size(), 2u);
  EXPECT_EQ(sink_.lines[0].find("stacktrace"), std::string::npos);
  EXPECT_NE(sink_.lines[1].find(R"(,"msg":"e","stacktrace":")"), std::string::npos);
  const auto child = logger_->With({});
  // Set through the child, the level also applies to the parent: both info calls below fall under
  // warn, and the count stays at two.
  child->SetLevel(static_cast<std::int8_t>(Level::kWarn));
  logger_->Info("dropped");
  child->Info("dropped");
  EXPECT_EQ(sink_.lines.size(), 2u);
}

TEST(StructuredLogger, OnlyTheJsonEncodingIsKnown) {
  Configuration c;
  c.encoding = "console";
  EXPECT_FALSE(Build(c).ok());
  EXPECT_TRUE(NewLogger().ok());
  EXPECT_EQ(LevelName(Level::kDPanic), "dpanic");
}

}  // namespace
}  // namespace serverlibs::shared
