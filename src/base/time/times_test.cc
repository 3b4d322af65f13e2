/*
 * Checks Time's parsing, formatting and calendar arithmetic against literal texts and against
 * texts assembled from the calendar fields. Parsing tests send strings through ParseRFC3339 and
 * ParseServiceTime and compare the resulting times, while writer tests start from Time::Date or
 * Time::Unix and go the other way. A numeric offset takes its name from the process's local zone,
 * so tests that expect particular zone names hold a LocalZone object for their whole body. That
 * object changes the TZ environment variable, which is shared by the whole process, so such tests
 * must not run at the same time on several threads.
 */
#include "base/time/times.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace base {
namespace {

// Runs a test body with the process's local zone set to `tz`.
class LocalZone {
 public:
  // Saves the current TZ before replacing it. The value is copied into old_ because the pointer
  // from getenv may no longer be valid once setenv has run.
  explicit LocalZone(const char* tz) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TZ", tz, 1);
    // The C library keeps its own copy of the zone rules, and tzset makes it read TZ again.
    tzset();
  }
  ~LocalZone() {
    // An unset TZ and an empty one mean different things to the C library, so a variable that was
    // absent is removed again instead of being set to "".
    if (had_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // True when TZ existed at construction, even with an empty value; old_ has a meaning only then.
  bool had_ = false;
  std::string old_;
};

TEST(Time, ZeroTimeIsYearOneInUTC) {
  Time zero;
  EXPECT_TRUE(zero.IsZero());
  EXPECT_EQ(FormatRFC3339(zero), "0001-01-01T00:00:00Z");
  EXPECT_EQ(FormatTableTime(zero), "Mon Jan 1 00:00:00");
  EXPECT_EQ(zero.String(), "0001-01-01 00:00:00 +0000 UTC");
  // From 0001-01-01 to 1970-01-01 there are 719162 days, and 719162 * 86400 = 62135596800 seconds,
  // negative because year 1 lies before the epoch.
  EXPECT_EQ(zero.UnixSeconds(), -62135596800);
  CivilTime c = zero.Civil();
  EXPECT_EQ(c.year, 1);
  EXPECT_EQ(c.weekday, 1);
  // The count inside Time starts in year 1, so the Unix epoch is an ordinary non-zero time.
  EXPECT_FALSE(Time::Unix(0).IsZero());
}

// One input with the three texts its parsed time must give. The rfc3339 text can differ from the
// input: ".100" comes back as ".1", and a tenth fraction digit is dropped.
struct ParseCase {
  std::string input;
  std::string rfc3339;  // written back
  std::string text;     // full time text
  std::string table;    // table time
};

TEST(Time, ParsesAndWritesRFC3339KeepingTheOffset) {
  // With UTC as the local zone, "+00:00" is given the name "UTC". "+01:00" matches no local offset
  // and stays nameless, so the full text repeats the offset, as in "+0100 +0100".
  LocalZone zone("UTC");
  const ParseCase cases[] = {
      {"2021-03-04T05:06:07Z", "2021-03-04T05:06:07Z", "2021-03-04 05:06:07 +0000 UTC",
       "Thu Mar 4 05:06:07"},
      {"2021-03-04T05:06:07.25Z", "2021-03-04T05:06:07.25Z", "2021-03-04 05:06:07.25 +0000 UTC",
       "Thu Mar 4 05:06:07"},
      {"2020-03-03T09:05:07.123456789+01:00", "2020-03-03T09:05:07.123456789+01:00",
       "2020-03-03 09:05:07.123456789 +0100 +0100", "Tue Mar 3 09:05:07"},
      {"2019-12-31T23:59:59.100-05:30", "2019-12-31T23:59:59.1-05:30",
       "2019-12-31 23:59:59.1 -0530 -0530", "Tue Dec 31 23:59:59"},
      {"2021-01-02T03:04:05.0000000001Z", "2021-01-02T03:04:05Z", "2021-01-02 03:04:05 +0000 UTC",
       "Sat Jan 2 03:04:05"},
      // An offset of zero is the local zone here (UTC), and written as Z.
      {"2021-06-01T00:00:00+00:00", "2021-06-01T00:00:00Z", "2021-06-01 00:00:00 +0000 UTC",
       "Tue Jun 1 00:00:00"},
      {"2024-02-29T12:00:00Z", "2024-02-29T12:00:00Z", "2024-02-29 12:00:00 +0000 UTC",
       "Thu Feb 29 12:00:00"},
      {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00Z", "0001-01-01 00:00:00 +0000 UTC",
       "Mon Jan 1 00:00:00"},
  };
  for (const auto& c : cases) {
    Result<Time> t = ParseRFC3339(c.input);
    ASSERT_TRUE(t.ok()) << c.input << ": " << t.error().Message();
    EXPECT_EQ(FormatRFC3339(*t), c.rfc3339) << c.input;
    EXPECT_EQ(t->String(), c.text) << c.input;
    EXPECT_EQ(FormatTimeText(*t), c.text) << c.input;
    EXPECT_EQ(FormatTableTime(*t), c.table) << c.input;
  }
  EXPECT_TRUE(ParseRFC3339("0001-01-01T00:00:00Z")->IsZero());
}

TEST(Time, AnOffsetOfTheLocalZoneReadsAsThatZone) {
  // In this notation the sign is reversed: CET-1 is one hour ahead of UTC. Summer time, CEST, runs
  // from the last Sunday of March to the last Sunday of October.
  LocalZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  Time winter = *ParseRFC3339("2021-01-10T10:00:00+01:00");
  EXPECT_EQ(winter.Zone(), "CET");
  EXPECT_EQ(winter.String(), "2021-01-10 10:00:00 +0100 CET");
  // The offset is compared with the local one at the parsed instant, not today's: +02:00 is CEST
  // in July but would match nothing in January.
  Time summer = *ParseRFC3339("2021-07-10T10:00:00+02:00");
  EXPECT_EQ(summer.String(), "2021-07-10 10:00:00 +0200 CEST");
  Time other = *ParseRFC3339("2021-07-10T10:00:00+00:00");
  // Offset 0 given in digits is not the local offset here, so it gets no name and is not called
  // UTC, although FormatRFC3339 still writes it as "Z".
  EXPECT_EQ(other.Zone(), "");
  EXPECT_EQ(other.String(), "2021-07-10 10:00:00 +0000 +0000");
  EXPECT_EQ(FormatRFC3339(other), "2021-07-10T10:00:00Z");
  Time local = Time::Unix(0).Local();
  EXPECT_EQ(local.String(), "1970-01-01 01:00:00 +0100 CET");
  EXPECT_EQ(local.UnixSeconds(), 0);
}

struct BadCase {
  std::string input;
  std::string message;
};

// A text that leaves the layout is reported with its unread rest and the layout element expected
// there: in "T0a:00:00Z" the hour is read as "0", leaving "a:00:00Z" where ":" should follow. A
// well-formed field with an impossible value is reported by its name alone, and a byte that is not
// printable appears escaped.
TEST(Time, ParseErrorsReadLikeTheSystemsTimeParser) {
  const std::string layout = R"( as "2006-01-02T15:04:05Z07:00": cannot parse )";
  const BadCase cases[] = {
      {"", "parsing time \"\"" + layout + "\"\" as \"2006\""},
      {"x", "parsing time \"x\"" + layout + "\"x\" as \"2006\""},
      {"2021/01/01", "parsing time \"2021/01/01\"" + layout + "\"/01/01\" as \"-\""},
      {"2021-1-01T00:00:00Z",
       "parsing time \"2021-1-01T00:00:00Z\"" + layout + "\"1-01T00:00:00Z\" as \"01\""},
      {"2021-01-01 00:00:00Z",
       "parsing time \"2021-01-01 00:00:00Z\"" + layout + "\" 00:00:00Z\" as \"T\""},
      {"2021-01-01T00:00:00",
       "parsing time \"2021-01-01T00:00:00\"" + layout + "\"\" as \"Z07:00\""},
      {"2021-01-01T00:00:00+0100",
       "parsing time \"2021-01-01T00:00:00+0100\"" + layout + "\"+0100\" as \"Z07:00\""},
      {"2021-13-01T00:00:00Z", "parsing time \"2021-13-01T00:00:00Z\": month out of range"},
      {"2021-02-30T00:00:00Z", "parsing time \"2021-02-30T00:00:00Z\": day out of range"},
      {"2021-01-01T24:00:00Z", "parsing time \"2021-01-01T24:00:00Z\": hour out of range"},
      {"2021-01-01T00:00:60Z", "parsing time \"2021-01-01T00:00:60Z\": second out of range"},
      {"2021-01-01T00:00:00Zjunk",
       "parsing time \"2021-01-01T00:00:00Zjunk\": extra text: \"junk\""},
      {"2021-01-01T00:00:00\xff",
       "parsing time \"2021-01-01T00:00:00\\xff\"" + layout + "\"\\xff\" as \"Z07:00\""},
      // Near misses of the service's own form.
      {"2021-01-01T00:00:00.Z",
       "parsing time \"2021-01-01T00:00:00.Z\"" + layout + "\".Z\" as \"Z07:00\""},
      {"2021-01-01T00:00:00.5xZ",
       "parsing time \"2021-01-01T00:00:00.5xZ\"" + layout + "\"xZ\" as \"Z07:00\""},
      {"2100-02-29T00:00:00Z", "parsing time \"2100-02-29T00:00:00Z\": day out of range"},
      {"2021-00-01T00:00:00Z", "parsing time \"2021-00-01T00:00:00Z\": month out of range"},
      {"2021-01-01T00:60:00Z", "parsing time \"2021-01-01T00:60:00Z\": minute out of range"},
      {"2021-01-01T0a:00:00Z",
       "parsing time \"2021-01-01T0a:00:00Z\"" + layout + "\"a:00:00Z\" as \":\""},
  };
  for (const auto& c : cases) {
    Result<Time> t = ParseRFC3339(c.input);
    ASSERT_FALSE(t.ok()) << c.input;
    EXPECT_EQ(t.error().Message(), c.message) << c.input;
  }
}

// The service's own form is read at once; the result is the one the calendar gives.
TEST(Time, TheServicesFormReadsAsItsCalendarTime) {
  // The local zone is deliberately not UTC, so a "Z" that picked up the local name or offset would
  // fail the comparisons.
  LocalZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  struct Case {
    std::string input;
    Time want;
  };
  // A comma is accepted before the fraction as well as a point. Digits after the ninth are cut,
  // not rounded, so ten nines on 29 February stay on that day instead of carrying into 1 March.
  const Case cases[] = {
      {"2026-05-06T07:08:09Z", Time::Date(2026, 5, 6, 7, 8, 9, 0, 0, "UTC")},
      {"2026-05-06T07:08:09.5Z", Time::Date(2026, 5, 6, 7, 8, 9, 500000000, 0, "UTC")},
      {"2026-05-06T07:08:09,123456789Z", Time::Date(2026, 5, 6, 7, 8, 9, 123456789, 0, "UTC")},
      {"2024-02-29T23:59:59.9999999999Z", Time::Date(2024, 2, 29, 23, 59, 59, 999999999, 0, "UTC")},
      {"1969-12-31T23:59:59Z", Time::Date(1969, 12, 31, 23, 59, 59, 0, 0, "UTC")},
      {"0000-01-01T00:00:00Z", Time::Date(0, 1, 1, 0, 0, 0, 0, 0, "UTC")},
      {"9999-12-31T23:59:59Z", Time::Date(9999, 12, 31, 23, 59, 59, 0, 0, "UTC")},
  };
  for (const auto& c : cases) {
    Result<Time> t = ParseRFC3339(c.input);
    ASSERT_TRUE(t.ok()) << c.input << ": " << t.error().Message();
    // operator== also compares offset and zone, which is stricter than Equal.
    EXPECT_EQ(*t, c.want) << c.input;
    EXPECT_EQ(t->Zone(), "UTC") << c.input;
    // Starts from another instant with the CET offset and name, so any member the parser failed to
    // overwrite would show.
    Time into = Time::Unix(5).Local();
    ASSERT_TRUE(ParseServiceTime(c.input, into)) << c.input;
    EXPECT_EQ(into, c.want) << c.input;
    EXPECT_TRUE(IsServiceTime(c.input)) << c.input;
  }
  // Texts read one after another, again and again, each as itself (those kept from the last reads
  // are told apart by every byte).
  const Case again[] = {
      {"2026-05-06T07:08:09Z", Time::Date(2026, 5, 6, 7, 8, 9, 0, 0, "UTC")},
      {"2026-05-06T07:08:19Z", Time::Date(2026, 5, 6, 7, 8, 19, 0, 0, "UTC")},
      {"2026-05-06T07:08:09.5Z", Time::Date(2026, 5, 6, 7, 8, 9, 500000000, 0, "UTC")},
      {"2016-05-06T07:08:09Z", Time::Date(2016, 5, 6, 7, 8, 9, 0, 0, "UTC")},
      {"0001-01-01T00:00:00Z", Time::Date(1, 1, 1, 0, 0, 0, 0, 0, "UTC")},
  };
  // The later rounds read texts that have been seen before. Neighbours differ in a single byte,
  // such as second 09 against 19 or year 2026 against 2016, so a mix-up between remembered texts
  // would give the wrong time.
  for (int round = 0; round < 3; ++round) {
    for (const auto& c : again) {
      Time into = Time::Unix(5).Local();
      ASSERT_TRUE(ParseServiceTime(c.input, into)) << c.input;
      EXPECT_EQ(into, c.want) << c.input << " in round " << round;
    }
  }
  // Other forms, and texts that are no time, are left to ParseRFC3339.
  for (std::string_view other : {"2021-07-10T10:00:00+02:00", "2021-02-30T00:00:00Z",
                                 "2021-01-01T00:00:00.Z", "2021-01-01T00:00:00", "x", ""}) {
    // A refused text must leave the target exactly as it was, which is checked against a copy. The
    // first text is valid RFC 3339 and is refused only because it has a numeric offset.
    Time into = Time::Unix(5).Local();
    const Time before = into;
    EXPECT_FALSE(ParseServiceTime(other, into)) << other;
    EXPECT_FALSE(IsServiceTime(other)) << other;
    EXPECT_EQ(into, before) << other;
  }
}

// 05:06:07 at +01:00 is 04:06:07 in UTC, and 4 March is day 31 + 28 + 4 = 63 of 2021. For carried
// fields, month 13 of 2020 becomes January 2021, whose day 32 is 1 February.
TEST(Time, CalendarFieldsAndArithmetic) {
  Time t = Time::Date(2021, 3, 4, 5, 6, 7, 250000000, 3600);
  CivilTime c = t.Civil();
  EXPECT_EQ(c.year, 2021);
  EXPECT_EQ(c.month, 3);
  EXPECT_EQ(c.day, 4);
  EXPECT_EQ(c.hour, 5);
  EXPECT_EQ(c.minute, 6);
  EXPECT_EQ(c.second, 7);
  EXPECT_EQ(c.nanosecond, 250000000);
  EXPECT_EQ(c.weekday, 4);
  EXPECT_EQ(c.yearday, 63);
  EXPECT_EQ(t.OffsetSeconds(), 3600);
  EXPECT_EQ(t.UnixSeconds(), 1614830767);
  EXPECT_EQ(FormatRFC3339(t.UTC()), "2021-03-04T04:06:07.25Z");
  EXPECT_TRUE(t.Equal(t.UTC()));
  // The instant is the same, but the offset and zone differ, so == is false where Equal is true.
  EXPECT_FALSE(t == t.UTC());
  EXPECT_TRUE(Time::Unix(1).After(Time::Unix(0, 999999999)));
  // Fields out of range are carried over.
  EXPECT_EQ(FormatRFC3339(Time::Date(2020, 13, 32, 0, 0, 0)), "2021-02-01T00:00:00Z");
  // The nanoseconds are added to the seconds even before 1970: -1 s + 0.5 s is half a second
  // before the epoch.
  EXPECT_EQ(FormatRFC3339(Time::Unix(-1, 500000000)), "1969-12-31T23:59:59.5Z");
}

TEST(Time, ToTimePointIsTheSameInstantWhateverTheOffset) {
  using std::chrono::nanoseconds;
  // The fractions are halves and quarters of a second, which a system clock with microsecond ticks
  // can also hold exactly.
  const struct {
    Time time;
    nanoseconds since_epoch;
  } cases[] = {
      {Time::Unix(0), nanoseconds(0)},
      {Time::Unix(-1, 500000000), nanoseconds(-500000000)},
      {Time::Date(2021, 3, 4, 5, 6, 7, 250000000, 3600), nanoseconds(1614830767250000000)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.time.ToTimePoint().time_since_epoch(), c.since_epoch) << FormatRFC3339(c.time);
  }
}

// The texts of a time built field by field from its calendar fields, to hold the writers to.
std::string Padded(std::int64_t value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  // The sign is not counted in the width, so -1 at width 4 gives "-0001"; longer numbers are never
  // shortened.
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  return (value < 0 ? "-" : "") + digits;
}

std::string FieldByField(const Time& t, char separator) {
  const CivilTime c = t.Civil();
  std::string text = Padded(c.year, 4) + "-" + Padded(c.month, 2) + "-" + Padded(c.day, 2) +
                     separator + Padded(c.hour, 2) + ":" + Padded(c.minute, 2) + ":" +
                     Padded(c.second, 2);
  if (c.nanosecond != 0) {
    // All nine digits are needed before trimming, since the leading zeros carry the value: 100 ns
    // is "000000100", then "0000001". The value is not zero here, so the trimming stops at a
    // non-zero digit before the string is empty.
    std::string fraction = Padded(c.nanosecond, 9);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text;
}

TEST(Time, WritersGiveTheTextsOfTheCalendarFields) {
  const Time times[] = {
      Time(),
      Time::Unix(0),
      Time::Unix(-1, 1),
      Time::Date(2021, 3, 4, 5, 6, 7, 250000000, 3600, "CET"),
      Time::Date(1999, 12, 31, 23, 59, 59, 999999999, -8 * 3600 - 30 * 60),
      Time::Date(2024, 2, 29, 12, 0, 0, 100, 5 * 3600 + 30 * 60),
      Time::Date(2024, 2, 29, 12, 0, 0, 120000000, -30 * 60),
      Time::Date(2024, 2, 29, 12, 0, 0, 0, 45),     // less than a minute: "Z"
      Time::Date(2024, 2, 29, 12, 0, 0, 0, -3601),  // seconds of an offset are dropped
      Time::Date(2024, 2, 29, 12, 0, 0, 0, 0, "XYZ"),
      Time::Date(0, 1, 1, 0, 0, 0),
      Time::Date(-1, 6, 15, 8, 9, 10, 5),
      Time::Date(-12345, 1, 1, 0, 0, 0),
      Time::Date(9999, 12, 31, 23, 59, 59, 999999999),
      Time::Date(10000, 1, 1, 0, 0, 0),
      Time::Date(123456789, 7, 1, 0, 0, 0, 0, 99 * 3600),
  };
  for (const Time& t : times) {
    const CivilTime c = t.Civil();
    // Division truncates toward zero: 45 seconds give 0 minutes and so "Z", while -3601 seconds
    // give -60 minutes and so "-01:00".
    const int minutes = t.OffsetSeconds() / 60;
    const std::string hours = Padded((minutes < 0 ? -minutes : minutes) / 60, 2);
    const std::string rest = Padded((minutes < 0 ? -minutes : minutes) % 60, 2);
    // The sign comes from the total minutes, because an offset of -30 minutes has 0 hours and
    // would otherwise lose its minus.
    const std::string sign = minutes < 0 ? "-" : "+";
    const std::string rfc3339 =
        FieldByField(t, 'T') + (minutes == 0 ? "Z" : sign + hours + ":" + rest);
    EXPECT_EQ(FormatRFC3339(t), rfc3339);
    // The view points into the object's own buffer, so the object is named and outlives the
    // comparisons.
    const RFC3339Text text(t);
    EXPECT_EQ(text.view(), rfc3339);
    EXPECT_EQ(text.year(), c.year) << rfc3339;
    const std::string offset = sign + hours + rest;
    // A nameless zone shows its offset twice; a named one at offset 0, such as "XYZ", keeps its
    // name here although RFC 3339 shows only "Z".
    EXPECT_EQ(t.String(),
              FieldByField(t, ' ') + " " + offset + " " + (t.Zone().empty() ? offset : t.Zone()))
        << rfc3339;
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Weekdays count from 0 for Sunday but months from 1, hence the subtraction. The day is not
    // padded, unlike the clock fields.
    EXPECT_EQ(FormatTableTime(t), std::string(kDays[c.weekday]) + " " + kMonths[c.month - 1] + " " +
                                      std::to_string(c.day) + " " + Padded(c.hour, 2) + ":" +
                                      Padded(c.minute, 2) + ":" + Padded(c.second, 2))
        << rfc3339;
  }
  // These expected texts are literals, so they hold even if the helpers above and the writers
  // shared a mistake about negative years or offsets under an hour.
  EXPECT_EQ(FormatRFC3339(Time::Date(-1, 6, 15, 8, 9, 10, 5)), "-0001-06-15T08:09:10.000000005Z");
  EXPECT_EQ(FormatRFC3339(Time::Date(2024, 2, 29, 12, 0, 0, 0, -30 * 60)),
            "2024-02-29T12:00:00-00:30");
}

}  // namespace
}  // namespace base
