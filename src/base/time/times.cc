#include "base/time/times.h"

#include <charconv>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "base/strings/encoding.h"

namespace base {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Seconds from 0001-01-01T00:00:00Z to 1970-01-01T00:00:00Z.
constexpr std::int64_t kUnixToInternal = 62135596800;
constexpr const char* kRFC3339Layout = "2006-01-02T15:04:05Z07:00";

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (m + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

bool IsLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int month, std::int64_t year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeap(year)) return 29;
  return kDays[month - 1];
}

// "00" to "99".
constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A number of 0 to 99 in two digits; returns the end.
inline char* PutTwo(char* o, int value) {
  std::memcpy(o, kTwoDigits + 2 * value, 2);
  return o + 2;
}

// `value` in decimal with at least `width` digits (zeros before), a minus sign before a negative
// one; returns the end.
char* PutPadded(char* o, std::int64_t value, int width) {
  if (value >= 0 && value < 100 && width <= 2) {
    if (value < 10 && width < 2) {
      *o++ = static_cast<char>('0' + value);
      return o;
    }
    return PutTwo(o, static_cast<int>(value));
  }
  if (value >= 0 && value < 10000 && width == 4) {
    return PutTwo(PutTwo(o, static_cast<int>(value / 100)), static_cast<int>(value % 100));
  }
  if (value < 0) *o++ = '-';
  const std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                            : static_cast<std::uint64_t>(value);
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  for (std::ptrdiff_t n = end - digits; n < width; ++n) *o++ = '0';
  std::memcpy(o, digits, static_cast<std::size_t>(end - digits));
  return o + (end - digits);
}

// The fraction ".25" of nanoseconds, trailing zeros dropped; nothing for 0.
char* PutFraction(char* o, int nanos) {
  if (nanos == 0) return o;
  char digits[9];
  for (int i = 8; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + nanos % 10);
    nanos /= 10;
  }
  std::size_t n = 9;
  while (digits[n - 1] == '0') --n;
  *o++ = '.';
  std::memcpy(o, digits, n);
  return o + n;
}

// The calendar fields (weekday and day of the year aside) of `local` seconds since 1970 in the
// time's own offset; `days` receives the whole days since 1970.
void SplitLocal(std::int64_t local, CivilTime& c, std::int64_t& days) {
  days = FloorDiv(local, kSecondsPerDay);
  const std::int64_t rest = local - days * kSecondsPerDay;
  CivilFromDays(days, c.year, c.month, c.day);
  c.hour = static_cast<int>(rest / 3600);
  c.minute = static_cast<int>(rest % 3600 / 60);
  c.second = static_cast<int>(rest % 60);
}

// "2021-03-04T05:06:07" with the given separator between date and time.
inline char* PutDateTime(char* o, const CivilTime& c, char separator) {
  o = c.year >= 0 && c.year < 10000
          ? PutTwo(PutTwo(o, static_cast<int>(c.year / 100)), static_cast<int>(c.year % 100))
          : PutPadded(o, c.year, 4);
  o[0] = '-';
  o = PutTwo(o + 1, c.month);
  o[0] = '-';
  o = PutTwo(o + 1, c.day);
  o[0] = separator;
  o = PutTwo(o + 1, c.hour);
  o[0] = ':';
  o = PutTwo(o + 1, c.minute);
  o[0] = ':';
  return PutTwo(o + 1, c.second);
}

// The local zone's offset and abbreviation at a Unix instant.
bool LocalZone(std::int64_t unix_seconds, int& offset, std::string& zone) {
  std::time_t t = static_cast<std::time_t>(unix_seconds);
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return false;
  offset = static_cast<int>(tm.tm_gmtoff);
  zone = tm.tm_zone != nullptr ? tm.tm_zone : "";
  return true;
}

// The time parser's quoting: bytes outside printable ASCII as \x.., `"` and `\` escaped.
std::string QuoteForTime(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c >= 0x80 || c < ' ') {
      out += "\\x";
      out += HexEncode(&c, 1);
    } else {
      if (c == '"' || c == '\\') out += '\\';
      out += static_cast<char>(c);
    }
  }
  out += '"';
  return out;
}

Error ParseFailure(std::string_view value, std::string_view value_elem,
                   std::string_view layout_elem) {
  return Error::New("parsing time " + QuoteForTime(value) + " as " + QuoteForTime(kRFC3339Layout) +
                    ": cannot parse " + QuoteForTime(value_elem) + " as " +
                    QuoteForTime(layout_elem));
}

Error ParseMessage(std::string_view value, std::string_view message) {
  return Error::New("parsing time " + QuoteForTime(value) + std::string(message));
}

bool IsDigitAt(std::string_view s, std::size_t i) {
  return i < s.size() && s[i] >= '0' && s[i] <= '9';
}

// A number of exactly `width` digits (fixed) or one or two digits (not fixed) at the start.
bool GetNumber(std::string_view& s, bool fixed, int& value) {
  if (!IsDigitAt(s, 0)) return false;
  if (!IsDigitAt(s, 1)) {
    if (fixed) return false;
    value = s[0] - '0';
    s.remove_prefix(1);
    return true;
  }
  value = (s[0] - '0') * 10 + (s[1] - '0');
  s.remove_prefix(2);
  return true;
}

const char* const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};

}  // namespace

Time Time::Unix(std::int64_t seconds, std::int64_t nanoseconds) {
  Time t;
  seconds += FloorDiv(nanoseconds, 1000000000);
  nanoseconds -= FloorDiv(nanoseconds, 1000000000) * 1000000000;
  t.seconds_ = seconds + kUnixToInternal;
  t.nanos_ = static_cast<int>(nanoseconds);
  return t;
}

Time Time::Date(std::int64_t year, int month, int day, int hour, int minute, int second,
                int nanosecond, int offset_seconds, std::string zone) {
  // Normalise the month first; days, hours and smaller units add up linearly.
  std::int64_t m = static_cast<std::int64_t>(month) - 1;
  year += FloorDiv(m, 12);
  m -= FloorDiv(m, 12) * 12;
  std::int64_t days =
      DaysFromCivil(year, static_cast<int>(m + 1), 1) + (static_cast<std::int64_t>(day) - 1);
  std::int64_t seconds = days * kSecondsPerDay + static_cast<std::int64_t>(hour) * 3600 +
                         static_cast<std::int64_t>(minute) * 60 + second - offset_seconds;
  Time t = Unix(seconds, nanosecond);
  t.offset_ = offset_seconds;
  t.zone_ = zone.empty() && offset_seconds == 0 ? "UTC" : std::move(zone);
  return t;
}

Time Time::In(int offset_seconds, std::string zone) const {
  Time t = *this;
  t.offset_ = offset_seconds;
  t.zone_ = zone.empty() && offset_seconds == 0 ? "UTC" : std::move(zone);
  return t;
}

Time Time::UTC() const { return In(0, "UTC"); }

Time Time::Local() const {
  int offset = 0;
  std::string zone = "UTC";
  if (!LocalZone(UnixSeconds(), offset, zone)) return UTC();
  Time t = *this;
  t.offset_ = offset;
  t.zone_ = std::move(zone);
  return t;
}

std::int64_t Time::UnixSeconds() const { return seconds_ - kUnixToInternal; }

std::chrono::system_clock::time_point Time::ToTimePoint() const {
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(UnixSeconds()) + std::chrono::nanoseconds(nanos_)));
}

bool Time::Before(const Time& other) const {
  return seconds_ < other.seconds_ || (seconds_ == other.seconds_ && nanos_ < other.nanos_);
}

CivilTime Time::Civil() const {
  CivilTime c;
  std::int64_t days = 0;
  SplitLocal(UnixSeconds() + offset_, c, days);
  c.nanosecond = nanos_;
  c.weekday = static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  c.yearday = static_cast<int>(days - DaysFromCivil(c.year, 1, 1) + 1);
  return c;
}

std::string Time::String() const {
  CivilTime c;
  std::int64_t days = 0;
  SplitLocal(UnixSeconds() + offset_, c, days);
  char text[128];
  char* o = PutDateTime(text, c, ' ');
  o = PutFraction(o, nanos_);
  *o++ = ' ';
  char* offset = o;
  int minutes = offset_ / 60;
  *o++ = minutes < 0 ? '-' : '+';
  if (minutes < 0) minutes = -minutes;
  o = PutPadded(o, minutes / 60, 2);
  o = PutPadded(o, minutes % 60, 2);
  const std::size_t offset_size = static_cast<std::size_t>(o - offset);
  *o++ = ' ';
  std::string out(text, o);
  if (zone_.empty()) {
    out.append(offset, offset_size);
  } else {
    out += zone_;
  }
  return out;
}

RFC3339Text::RFC3339Text(const Time& time) {
  CivilTime c;
  std::int64_t days = 0;
  SplitLocal(time.UnixSeconds() + time.OffsetSeconds(), c, days);
  year_ = c.year;
  char* o = PutDateTime(bytes_, c, 'T');
  o = PutFraction(o, time.Nanosecond());
  int minutes = time.OffsetSeconds() / 60;
  if (minutes == 0) {
    *o++ = 'Z';
  } else {
    *o++ = minutes < 0 ? '-' : '+';
    if (minutes < 0) minutes = -minutes;
    o = PutPadded(o, minutes / 60, 2);
    *o++ = ':';
    o = PutPadded(o, minutes % 60, 2);
  }
  size_ = static_cast<std::size_t>(o - bytes_);
}

std::string FormatRFC3339(const Time& time) { return std::string(RFC3339Text(time).view()); }

std::string FormatTableTime(const Time& time) {
  const CivilTime c = time.Civil();
  char text[64];
  char* o = text;
  std::memcpy(o, kWeekdays[c.weekday], 3);
  o[3] = ' ';
  std::memcpy(o + 4, kMonths[c.month - 1], 3);
  o[7] = ' ';
  o = PutPadded(o + 8, c.day, 1);
  *o++ = ' ';
  o = PutPadded(o, c.hour, 2);
  *o++ = ':';
  o = PutPadded(o, c.minute, 2);
  *o++ = ':';
  o = PutPadded(o, c.second, 2);
  return std::string(text, o);
}

std::string FormatTimeText(const Time& time) { return time.String(); }

namespace {

// The fields of a time in the form the service writes, "2006-01-02T15:04:05Z" with or without a
// fraction of seconds.
struct UTCFields {
  std::int64_t year;
  int month, day, hour, minute, second, nanos;
};
// True and `f` set when `text` has exactly that form with every field in range. Anything else is
// left to the element-by-element walk, which gives the error texts.
bool ReadUTCFields(std::string_view text, UTCFields& f) {
  const std::size_t n = text.size();
  if (n < 20 || text[n - 1] != 'Z' || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
      text[13] != ':' || text[16] != ':') {
    return false;
  }
  auto two = [&](std::size_t i) {
    const unsigned a = static_cast<unsigned char>(text[i]) - '0';
    const unsigned b = static_cast<unsigned char>(text[i + 1]) - '0';
    return a < 10 && b < 10 ? static_cast<int>(a * 10 + b) : -1;
  };
  const int century = two(0), year_in = two(2);
  f.month = two(5);
  f.day = two(8);
  f.hour = two(11);
  f.minute = two(14);
  f.second = two(17);
  if (century < 0 || year_in < 0 || f.month < 1 || f.month > 12 || f.day < 1 || f.hour < 0 ||
      f.hour > 23 || f.minute < 0 || f.minute > 59 || f.second < 0 || f.second > 59) {
    return false;
  }
  f.nanos = 0;
  if (n > 20) {
    // A fraction: "." or "," and digits up to the "Z"; digits beyond the ninth are dropped.
    if ((text[19] != '.' && text[19] != ',') || n == 21) return false;
    int scale = 100000000;
    for (std::size_t i = 20; i + 1 < n; ++i) {
      const unsigned digit = static_cast<unsigned char>(text[i]) - '0';
      if (digit >= 10) return false;
      f.nanos += static_cast<int>(digit) * scale;
      scale /= 10;
    }
  }
  f.year = century * 100 + year_in;
  return f.day <= DaysIn(f.month, f.year);
}

// The same read in one go into seconds since the epoch.
bool ParseUTCQuickly(std::string_view text, std::int64_t& unix_seconds, int& nanos) {
  UTCFields f{};
  if (!ReadUTCFields(text, f)) return false;
  const std::int64_t days = DaysFromCivil(f.year, f.month, 1) + (f.day - 1);
  unix_seconds =
      days * kSecondsPerDay + static_cast<std::int64_t>(f.hour) * 3600 + f.minute * 60 + f.second;
  nanos = f.nanos;
  return true;
}

// The times a thread read last, by their text: replies hold the same time again and again (the
// zero time of what never happened, an update time that is the creation time), and reading one
// costs more than finding it here.
class ReadTimes {
 public:
  bool Find(std::string_view text, std::int64_t& unix_seconds, int& nanos) const {
    if (text.size() < kShortest || text.size() > kLongest) return false;
    const Entry& entry = entries_[Slot(text)];
    if (entry.size != text.size() || std::memcmp(entry.text, text.data(), text.size()) != 0) {
      return false;
    }
    unix_seconds = entry.unix_seconds;
    nanos = entry.nanos;
    return true;
  }
  void Keep(std::string_view text, std::int64_t unix_seconds, int nanos) {
    if (text.size() < kShortest || text.size() > kLongest) return;
    Entry& entry = entries_[Slot(text)];
    std::memcpy(entry.text, text.data(), text.size());
    entry.size = text.size();
    entry.unix_seconds = unix_seconds;
    entry.nanos = nanos;
  }

 private:
  static constexpr std::size_t kShortest = 20;  // "2006-01-02T15:04:05Z"
  static constexpr std::size_t kLongest = 32;
  static constexpr std::size_t kSlots = 4;
  // Texts of the service's form differ most in their last digits (seconds, fraction); `text` is
  // at least kShortest bytes long.
  static std::size_t Slot(std::string_view text) {
    const auto last = static_cast<unsigned char>(text[text.size() - 2]);
    const auto second = static_cast<unsigned char>(text[18]);
    return (last ^ (second << 1) ^ text.size()) % kSlots;
  }
  struct Entry {
    std::int64_t unix_seconds = 0;
    int nanos = 0;
    std::size_t size = 0;  // 0: empty (shorter than any text looked for)
    char text[kLongest] = {};
  };
  Entry entries_[kSlots];
};

}  // namespace

bool ParseServiceTime(std::string_view text, Time& time) {
  constinit thread_local ReadTimes read;
  std::int64_t unix_seconds = 0;
  int nanos = 0;
  if (!read.Find(text, unix_seconds, nanos)) {
    if (!ParseUTCQuickly(text, unix_seconds, nanos)) return false;
    read.Keep(text, unix_seconds, nanos);
  }
  time.seconds_ = unix_seconds + kUnixToInternal;
  time.nanos_ = nanos;
  time.offset_ = 0;
  // A time decoded in place over another one mostly holds the zone already.
  if (time.zone_.size() != 3 || std::memcmp(time.zone_.data(), "UTC", 3) != 0) time.zone_ = "UTC";
  return true;
}

bool IsServiceTime(std::string_view text) {
  UTCFields f{};
  return ReadUTCFields(text, f);
}

Result<Time> ParseRFC3339(std::string_view text) {
  if (Time t; ParseServiceTime(text, t)) return Result<Time>(std::move(t));
  // Walks the layout element by element the way the system's time parser does, so that its
  // error texts come out the same.
  std::string_view s = text;
  auto fail = [&](std::string_view layout_elem) {
    return Result<Time>(ParseFailure(text, s, layout_elem));
  };
  auto literal = [&](char c) {
    if (s.empty() || s[0] != c) return false;
    s.remove_prefix(1);
    return true;
  };

  // Year: four digits.
  if (s.size() < 4 || !IsDigitAt(s, 0) || !IsDigitAt(s, 1) || !IsDigitAt(s, 2) ||
      !IsDigitAt(s, 3)) {
    return fail("2006");
  }
  std::int64_t year = (s[0] - '0') * 1000 + (s[1] - '0') * 100 + (s[2] - '0') * 10 + (s[3] - '0');
  s.remove_prefix(4);
  if (!literal('-')) return fail("-");
  int month = 0;
  if (!GetNumber(s, true, month)) return fail("01");
  if (month < 1 || month > 12) return Result<Time>(ParseMessage(text, ": month out of range"));
  if (!literal('-')) return fail("-");
  int day = 0;
  if (!GetNumber(s, true, day)) return fail("02");
  if (day < 1 || day > 31) return Result<Time>(ParseMessage(text, ": day out of range"));
  if (!literal('T')) return fail("T");
  int hour = 0;
  if (!GetNumber(s, false, hour)) return fail("15");
  if (hour > 23) return Result<Time>(ParseMessage(text, ": hour out of range"));
  if (!literal(':')) return fail(":");
  int minute = 0;
  if (!GetNumber(s, true, minute)) return fail("04");
  if (minute > 59) return Result<Time>(ParseMessage(text, ": minute out of range"));
  if (!literal(':')) return fail(":");
  int second = 0;
  if (!GetNumber(s, true, second)) return fail("05");
  if (second > 59) return Result<Time>(ParseMessage(text, ": second out of range"));

  // A fraction of seconds may follow the seconds although the layout has none.
  int nanos = 0;
  if (s.size() >= 2 && (s[0] == '.' || s[0] == ',') && IsDigitAt(s, 1)) {
    std::size_t n = 1;
    while (IsDigitAt(s, n)) ++n;
    std::int64_t scaled = 0;
    for (std::size_t k = 1; k < 10; ++k) {
      scaled = scaled * 10 + (k < n ? s[k] - '0' : 0);
    }
    nanos = static_cast<int>(scaled);
    s.remove_prefix(n);
  }

  // Zone: "Z" or ±hh:mm.
  bool utc = false;
  int offset = 0;
  if (!s.empty() && s[0] == 'Z') {
    s.remove_prefix(1);
    utc = true;
  } else {
    if (s.size() < 6 || s[3] != ':' || (s[0] != '+' && s[0] != '-')) return fail("Z07:00");
    std::string_view hh = s.substr(1, 2);
    std::string_view mm = s.substr(4, 2);
    int zh = 0;
    int zm = 0;
    if (!GetNumber(hh, true, zh) || !GetNumber(mm, true, zm)) return fail("Z07:00");
    if (zh > 24) return Result<Time>(ParseMessage(text, ": time zone offset hour out of range"));
    if (zm > 60) return Result<Time>(ParseMessage(text, ": time zone offset minute out of range"));
    offset = (zh * 60 + zm) * 60;
    if (s[0] == '-') offset = -offset;
    s.remove_prefix(6);
  }
  if (!s.empty()) return Result<Time>(ParseMessage(text, ": extra text: " + QuoteForTime(s)));
  if (day > DaysIn(month, year)) return Result<Time>(ParseMessage(text, ": day out of range"));

  if (utc) return Result<Time>(Time::Date(year, month, day, hour, minute, second, nanos, 0, "UTC"));
  Time t = Time::Date(year, month, day, hour, minute, second, nanos, offset, "");
  // An offset that the local zone has at that instant reads as the local zone; any other
  // offset as a zone without a name (also offset 0, which then prints as "+0000 +0000").
  int local_offset = 0;
  std::string local_zone;
  if (LocalZone(t.UnixSeconds(), local_offset, local_zone) && local_offset == offset) {
    t.zone_ = std::move(local_zone);
  } else {
    t.zone_.clear();
  }
  return Result<Time>(std::move(t));
}

}  // namespace base
