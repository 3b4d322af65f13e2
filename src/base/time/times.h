#pragma once
// Points in time as the payloads and printers use them: an instant with nanoseconds together
// with the UTC offset (and zone abbreviation) it was given in. The service's offset is kept:
// times are written and shown in the offset they carry, never converted to local time unless
// asked.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/errors/result.h"

namespace base {

// The calendar fields of a time in its own offset.
struct CivilTime {
  std::int64_t year = 1;
  int month = 1;       // 1..12
  int day = 1;         // 1..31
  int hour = 0;        // 0..23
  int minute = 0;      // 0..59
  int second = 0;      // 0..59
  int nanosecond = 0;  // 0..999999999
  int weekday = 1;     // 0 = Sunday .. 6 = Saturday (0001-01-01 is a Monday)
  int yearday = 1;     // 1..366
};

class Time {
 public:
  // The zero time: 0001-01-01T00:00:00Z.
  Time() = default;

  // The instant `seconds` (+ `nanoseconds`) after 1970-01-01T00:00:00Z, in UTC.
  static Time Unix(std::int64_t seconds, std::int64_t nanoseconds = 0);
  // A calendar time in the given offset. Out-of-range fields are normalised (month 13 is
  // January of the next year). `zone` is the zone's abbreviation; empty with offset 0 means
  // UTC, empty with another offset a zone without a name.
  static Time Date(std::int64_t year, int month, int day, int hour, int minute, int second,
                   int nanosecond = 0, int offset_seconds = 0, std::string zone = "");

  // The same instant in another offset / in UTC / in the process's local time zone.
  Time In(int offset_seconds, std::string zone = "") const;
  Time UTC() const;
  Time Local() const;

  bool IsZero() const { return seconds_ == 0 && nanos_ == 0; }
  std::int64_t UnixSeconds() const;  // whole seconds since 1970, fraction dropped
  // The same instant as the standard library's wall-clock time point.
  std::chrono::system_clock::time_point ToTimePoint() const;
  int Nanosecond() const { return nanos_; }
  int OffsetSeconds() const { return offset_; }
  // "UTC" for UTC, the local zone's abbreviation for local times, empty for a zone without a
  // name (an offset read from RFC 3339 text that is not the local one).
  const std::string& Zone() const { return zone_; }
  CivilTime Civil() const;

  // Same instant (whatever the offsets).
  bool Equal(const Time& other) const {
    return seconds_ == other.seconds_ && nanos_ == other.nanos_;
  }
  bool Before(const Time& other) const;
  bool After(const Time& other) const { return other.Before(*this); }
  // Same instant, offset and zone.
  bool operator==(const Time& other) const = default;

  // The full time text: "2021-03-04 05:06:07.25 +0000 UTC".
  std::string String() const;

 private:
  friend Result<Time> ParseRFC3339(std::string_view text);
  friend bool ParseServiceTime(std::string_view text, Time& time);

  std::int64_t seconds_ = 0;  // seconds since 0001-01-01T00:00:00Z
  int nanos_ = 0;
  int offset_ = 0;
  std::string zone_ = "UTC";
};

// RFC 3339: "2006-01-02T15:04:05Z07:00", a fraction of seconds allowed after the seconds.
// "Z" reads as UTC; a numeric offset as the local zone when that zone has this offset at that
// instant, else as a zone without a name. Errors read like the system's time parser:
//   parsing time "x" as "2006-01-02T15:04:05Z07:00": cannot parse "x" as "2006"
//   parsing time "2021-13-01T00:00:00Z": month out of range
Result<Time> ParseRFC3339(std::string_view text);

// The form the service writes, "2006-01-02T15:04:05Z" with or without a fraction of seconds, read
// into `time` as ParseRFC3339 reads it; false, `time` untouched, for any other text.
bool ParseServiceTime(std::string_view text, Time& time);
// Whether ParseServiceTime reads `text`, found without making the time.
bool IsServiceTime(std::string_view text);

// RFC 3339 with as many fraction digits as needed (none for whole seconds), "Z" for offset 0,
// else +hh:mm / -hh:mm: "2021-03-04T05:06:07.25+01:00"; the zero time is 0001-01-01T00:00:00Z.
std::string FormatRFC3339(const Time& time);

// The same text in place, for writers of many times: no allocation. Also the calendar year it
// shows (writers that take only years 0 to 9999 test it).
class RFC3339Text {
 public:
  explicit RFC3339Text(const Time& time);
  std::string_view view() const { return std::string_view(bytes_, size_); }
  std::int64_t year() const { return year_; }

 private:
  char bytes_[72];  // the longest: a year of 12 digits and a sign, nanoseconds, an odd offset
  std::size_t size_ = 0;
  std::int64_t year_ = 0;
};

// The table time of the printers: "Tue Mar 3 09:05:07", in the time's own
// offset, neither year nor zone.
std::string FormatTableTime(const Time& time);

// The full time text; the same as Time::String().
std::string FormatTimeText(const Time& time);

// `UnixTime`: a point in time that JSON carries as an integer
// count of whole seconds since the epoch. Written with the fraction dropped; read from a JSON
// integer into the local time zone, where 0 and null both read as the epoch. The JSON codec is
// in base/record.h.
struct UnixTime {
  base::Time value;  // the zero time (year 1) until set

  const base::Time& Time() const { return value; }
  bool operator==(const UnixTime& other) const = default;
};

}  // namespace base
