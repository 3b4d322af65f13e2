/*
 * Checks which date-time texts are accepted, how they are written back and how a failure reads.
 * Tables of cases run through ParseDateTime, and the accepted ones go on through FormatDateTime,
 * so one expected text covers both the reading and the conversion to UTC. The last test takes the
 * JSON codec's path instead, where decoding returns an error that tests true when it failed.
 */
#include "core/datetime.h"

#include <gtest/gtest.h>

namespace core {
namespace {

// The number after a case is the place of its layout in the accepted list. An offset is taken off
// the written time, so 05:06:07 at -01:30 becomes 06:36:07 in UTC, and fraction digits after the
// third are cut.
TEST(DateTime, ReadsEveryLayoutAndWritesUTCWithMilliseconds) {
  struct Case {
    std::string text;
    std::string written;
  };
  // clang-format off
  const Case cases[] = {
      {"2021-03-04T05:06:07.123456+01:00", "2021-03-04T04:06:07.123Z"},   // 1
      {"2021-03-04T05:06:07.123456+0100", "2021-03-04T04:06:07.123Z"},    // 2
      {"2021-03-04T05:06:07.123-01:30", "2021-03-04T06:36:07.123Z"},      // 3
      {"2021-03-04T05:06:07.123+0100", "2021-03-04T04:06:07.123Z"},       // 4
      {"2021-03-04T05:06:07Z", "2021-03-04T05:06:07.000Z"},               // 5
      {"2021-03-04T05:06:07.5+01:00", "2021-03-04T04:06:07.500Z"},        // 6
      {"2021-03-04T05:06:07", "2021-03-04T05:06:07.000Z"},                // 7
      {"2021-03-04T05:06Z", "2021-03-04T05:06:00.000Z"},                  // 8
      {"2021-03-04T05:06", "2021-03-04T05:06:00.000Z"},                   // 9
      {"2021-03-04 05:06:07", "2021-03-04T05:06:07.000Z"},                // 10, 18
      {"2021-03-04T05:06:07.123+01", "2021-03-04T04:06:07.123Z"},         // 11
      {"2021-03-04T05:06:07.1234567890123Z", "2021-03-04T05:06:07.123Z"}, // 12: any fraction
      {"2021-03-04T05:06:07+0100", "2021-03-04T04:06:07.000Z"},           // 13
      {"2021-03-04T05:06:07-02", "2021-03-04T07:06:07.000Z"},             // 14
      {"2021-03-04T05:06+01:00", "2021-03-04T04:06:00.000Z"},             // 15
      {"2021-03-04T05:06+0100", "2021-03-04T04:06:00.000Z"},              // 16
      {"2021-03-04T05:06+01", "2021-03-04T04:06:00.000Z"},                // 17
      {"2021-03-04 05:06:07.25", "2021-03-04T05:06:07.250Z"},             // 18 with a fraction
      {"", "1970-01-01T00:00:00.000Z"},
  };
  // clang-format on
  for (const Case& c : cases) {
    auto time = ParseDateTime(c.text);
    // This must end the test on failure, because the next line takes the value out of the result.
    ASSERT_TRUE(time.ok()) << c.text << ": " << time.error().Message();
    EXPECT_EQ(FormatDateTime(*time), c.written) << c.text;
  }
}

TEST(DateTime, TextsThatFitNoLayoutFail) {
  // In order: month 13, 30 February, a date without a time, a point without digits, hour 25 and a
  // plain word.
  for (const char* text : {"2021-13-04T05:06:07Z", "2021-02-30 05:06:07", "2021-03-04",
                           "2021-03-04T05:06:07.Z", "2021-03-04T25:06", "yesterday"}) {
    EXPECT_FALSE(ParseDateTime(text).ok()) << text;
  }
  // The text has the shape of the last layout, so the message can name the month and not just say
  // that it does not fit.
  EXPECT_EQ(ParseDateTime("2021-13-04 05:06:07").error().Message(),
            "cannot read \"2021-13-04 05:06:07\" as a date-time: month out of range (layout "
            "YYYY-MM-DD hh:mm:ss)");
}

TEST(DateTime, AFailureQuotesAtMostSixtyFourBytesOfTheText) {
  const std::string a64(64, 'a');
  struct Case {
    std::string text, quoted;
  } cases[] = {
      {a64, "\"" + a64 + "\""},
      {a64 + "a", "\"" + a64 + "\"..."},
      // "é" takes bytes 63 and 64: it is left out whole.
      {std::string(63, 'a') + "\u00e9" + std::string(100000, 'b'),
       "\"" + std::string(63, 'a') + "\"..."},
  };
  // The limit counts bytes: 64 are quoted whole, 65 are cut and marked with dots. In the third
  // case 63 + 2 = 65 would pass the limit, so the quote stops at 63.
  for (const Case& c : cases) {
    EXPECT_EQ(
        ParseDateTime(c.text).error().Message(),
        "cannot read " + c.quoted + " as a date-time: does not fit (layout YYYY-MM-DD hh:mm:ss)");
  }
}

TEST(DateTime, IsAJsonTextOfTheRecordFacility) {
  DateTime value;
  ASSERT_FALSE(base::DecodeJson("\"2021-03-04T05:06+0100\"", value));
  EXPECT_EQ(*base::EncodeJson(value), "\"2021-03-04T04:06:00.000Z\"");
  ASSERT_FALSE(base::DecodeJson("null", value));
  EXPECT_EQ(*base::EncodeJson(value), "\"2021-03-04T04:06:00.000Z\"");
  EXPECT_TRUE(base::DecodeJson("5", value));
}

}  // namespace
}  // namespace core
