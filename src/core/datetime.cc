/*
 * Reads date-times by trying a list of layouts until one fits, and writes them in a single form
 * with milliseconds. The list holds positions in kLayouts; for each, Read walks the text with a
 * new Scanner, checks the shape first and the ranges after. The JSON codec goes through
 * ParseDateTime and FormatDateTime, so JSON follows the same rules as direct calls. The list and
 * the normalization are shared by the whole process without a lock, so change them before other
 * threads parse or write.
 */
#include "core/datetime.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "base/json/json_writer.h"
#include "base/strings/bounded_quote.h"

namespace core {
namespace {

enum class Fraction : std::uint8_t {
  kSeconds,   // the time ends with the seconds: a fraction of any length may follow
  kSix,       // exactly six digits
  kThree,     // exactly three digits
  kOptional,  // one to nine digits, or none
  kNone,      // the time ends with the minutes
};

enum class Zone : std::uint8_t {
  kNone,     // no zone: UTC
  kLetterZ,  // the letter Z
  kColon,    // Z or ±hh:mm
  kNoColon,  // Z or ±hhmm
  kHours,    // Z or ±hh
};

}  // namespace

struct DateTimeLayout {
  char separator;  // between date and time
  Fraction fraction;
  Zone zone;
  std::string_view name;  // for the failure text
};

namespace {

using Layout = DateTimeLayout;

// clang-format off
// The accepted layouts, tried in this order. The first ten are the date-time type's own, the last
// eight the request core's additions.
constexpr std::array<Layout, 18> kLayouts{{
    {'T', Fraction::kSix,      Zone::kColon,   "YYYY-MM-DDThh:mm:ss.ffffffZhh:mm"},
    {'T', Fraction::kSix,      Zone::kNoColon, "YYYY-MM-DDThh:mm:ss.ffffffZhhmm"},
    {'T', Fraction::kThree,    Zone::kColon,   "YYYY-MM-DDThh:mm:ss.fffZhh:mm"},
    {'T', Fraction::kThree,    Zone::kNoColon, "YYYY-MM-DDThh:mm:ss.fffZhhmm"},
    {'T', Fraction::kSeconds,  Zone::kColon,   "YYYY-MM-DDThh:mm:ssZhh:mm"},
    {'T', Fraction::kOptional, Zone::kColon,   "YYYY-MM-DDThh:mm:ss.fffffffffZhh:mm"},
    {'T', Fraction::kSeconds,  Zone::kNone,    "YYYY-MM-DDThh:mm:ss"},
    {'T', Fraction::kNone,     Zone::kLetterZ, "YYYY-MM-DDThh:mmZ"},
    {'T', Fraction::kNone,     Zone::kNone,    "YYYY-MM-DDThh:mm"},
    {' ', Fraction::kSeconds,  Zone::kNone,    "YYYY-MM-DD hh:mm:ss"},
    {'T', Fraction::kThree,    Zone::kHours,   "YYYY-MM-DDThh:mm:ss.fffZhh"},
    {'T', Fraction::kSeconds,  Zone::kColon,   "YYYY-MM-DDThh:mm:ssZhh:mm"},
    {'T', Fraction::kSeconds,  Zone::kNoColon, "YYYY-MM-DDThh:mm:ssZhhmm"},
    {'T', Fraction::kSeconds,  Zone::kHours,   "YYYY-MM-DDThh:mm:ssZhh"},
    {'T', Fraction::kNone,     Zone::kColon,   "YYYY-MM-DDThh:mmZhh:mm"},
    {'T', Fraction::kNone,     Zone::kNoColon, "YYYY-MM-DDThh:mmZhhmm"},
    {'T', Fraction::kNone,     Zone::kHours,   "YYYY-MM-DDThh:mmZhh"},
    {' ', Fraction::kSeconds,  Zone::kNone,    "YYYY-MM-DD hh:mm:ss"},
}};
// clang-format on

constexpr std::size_t kTypeLayouts = 10;
// Room for the 18 initial entries and five appends of the eight request core layouts, 58 in all; a
// sixth would need 66 and is refused.
constexpr std::size_t kCapacity = 64;

// The accepted list as positions in kLayouts: every start-up appends to it, none takes away.
constexpr std::array<std::uint8_t, kCapacity> InitialList() {
  // Unused places hold 0, which is also a valid position, so readers must stop at acceptedCount.
  std::array<std::uint8_t, kCapacity> list{};
  for (std::size_t i = 0; i < kLayouts.size(); ++i) list[i] = static_cast<std::uint8_t>(i);
  return list;
}
// Set at compile time, so code that appends during static initialization finds the list already
// filled.
constinit std::array<std::uint8_t, kCapacity> accepted = InitialList();
constinit std::size_t acceptedCount = kLayouts.size();
constinit DateTimeNormalization normalization = &NormalizeDateTimeUTC;

// A cursor over the text that moves forward only. Digits and Char leave the position alone when
// they fail, which lets a caller try one character and then another. It holds a view, so the text
// must outlive it.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}
  bool Digits(size_t n, int& out) {
    // Checked before any character is read, so the loop cannot run past the end.
    if (pos_ + n > text_.size()) return false;
    int v = 0;
    for (size_t i = 0; i < n; ++i) {
      const char c = text_[pos_ + i];
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    pos_ += n;
    out = v;
    return true;
  }
  bool Char(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
  // The digits of a fraction after its point: how many, and the value in nanoseconds.
  size_t Fraction(int& nanos) {
    size_t n = 0;
    nanos = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      // Digits after the ninth are counted but dropped, which also keeps the value below
      // 1000000000 and within an int.
      if (n < 9) nanos = nanos * 10 + (text_[pos_] - '0');
      ++n;
      ++pos_;
    }
    // Scales a short fraction up to nanoseconds: "25" is read as 25 and seven more steps make it
    // 250000000.
    for (size_t i = n; i < 9; ++i) nanos *= 10;
    return n;
  }
  bool AtEnd() const { return pos_ == text_.size(); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// 2000 is a leap year, 1900 is not, and year 0 counts as one.
bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; Read checks it before calling.
int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// The zone of a layout: Z for UTC, or a signed offset of the layout's form.
bool ReadZone(Scanner& s, Zone zone, int& offset) {
  offset = 0;
  if (zone == Zone::kNone) return true;
  // Z is accepted by every layout with a zone, not just the one that demands it.
  if (s.Char('Z')) return true;
  if (zone == Zone::kLetterZ) return false;
  int sign = 1;
  if (s.Char('-')) {
    sign = -1;
  } else if (!s.Char('+')) {
    return false;
  }
  int hours = 0, minutes = 0;
  if (!s.Digits(2, hours)) return false;
  // The minutes are required in this form: "+05" alone does not fit.
  if (zone == Zone::kColon && (!s.Char(':') || !s.Digits(2, minutes))) return false;
  if (zone == Zone::kNoColon && !s.Digits(2, minutes)) return false;
  if (hours > 23 || minutes > 59) return false;
  // Seconds, with the sign applied to hours and minutes together: +05:30 is 19800 and -03:30 is
  // -12600.
  offset = sign * (hours * 3600 + minutes * 60);
  return true;
}

// "" when the text fits the layout, else why not.
std::string Read(std::string_view text, const Layout& layout, base::Time& out) {
  Scanner s(text);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, nanos = 0, offset = 0;
  if (!s.Digits(4, year) || !s.Char('-') || !s.Digits(2, month) || !s.Char('-') ||
      !s.Digits(2, day) || !s.Char(layout.separator) || !s.Digits(2, hour) || !s.Char(':') ||
      !s.Digits(2, minute)) {
    return "does not fit";
  }
  if (layout.fraction != Fraction::kNone) {
    if (!s.Char(':') || !s.Digits(2, second)) return "does not fit";
    // A point must be followed by digits in every layout that reaches this line; without a point,
    // only the six and three digit layouts fail.
    if (s.Char('.')) {
      const size_t digits = s.Fraction(nanos);
      const bool fits = layout.fraction == Fraction::kSix        ? digits == 6
                        : layout.fraction == Fraction::kThree    ? digits == 3
                        : layout.fraction == Fraction::kOptional ? digits >= 1 && digits <= 9
                                                                 : digits >= 1;
      if (!fits) return "does not fit";
    } else if (layout.fraction == Fraction::kSix || layout.fraction == Fraction::kThree) {
      return "does not fit";
    }
  }
  // Leftover text is a misfit. This is how "+05:30" fails under an hours-only zone, which stops
  // before the colon.
  if (!ReadZone(s, layout.zone, offset) || !s.AtEnd()) return "does not fit";
  // The month comes before the day because DaysIn depends on it.
  if (month < 1 || month > 12) return "month out of range";
  if (day < 1 || day > DaysIn(year, month)) return "day out of range";
  if (hour > 23) return "hour out of range";
  if (minute > 59) return "minute out of range";
  // A leap second written as 60 is refused.
  if (second > 59) return "second out of range";
  out = base::Time::Date(year, month, day, hour, minute, second, nanos, offset);
  // Z, +00:00, -00:00 and a layout without a zone all end up as UTC.
  if (offset == 0) out = out.UTC();
  return "";
}

}  // namespace

base::Time NormalizeDateTimeUTC(const base::Time& time) { return time.UTC(); }

// The entries point into kLayouts itself, as AppendDateTimeLayouts needs.
std::span<const DateTimeLayout> RequestCoreLayouts() {
  return std::span<const DateTimeLayout>(kLayouts).subspan(kTypeLayouts);
}

// Each layout must be an element of kLayouts, since its position is computed from its address; a
// copy has no valid position. The size is checked first, so a refused call adds nothing. Repeated
// layouts are stored again.
base::Error AppendDateTimeLayouts(std::span<const DateTimeLayout> layouts) {
  if (acceptedCount + layouts.size() > kCapacity) {
    return base::Error::New("the list of date-time layouts is full");
  }
  for (const DateTimeLayout& layout : layouts) {
    accepted[acceptedCount++] = static_cast<std::uint8_t>(&layout - kLayouts.data());
  }
  return base::Error();
}

// In the order of trial, repeats included. The names refer to static text and stay valid after
// later appends.
std::vector<std::string_view> AcceptedDateTimeLayouts() {
  std::vector<std::string_view> names;
  names.reserve(acceptedCount);
  for (std::size_t i = 0; i < acceptedCount; ++i) names.push_back(kLayouts[accepted[i]].name);
  return names;
}

// Replaces the function for all later writes; parsing does not use it. It is called without a null
// check, so it must not be null.
void SetDateTimeNormalization(DateTimeNormalization installed) { normalization = installed; }

base::Result<base::Time> ParseDateTime(std::string_view text) {
  // Empty text is not a failure but the Unix epoch.
  if (text.empty()) return base::Time::Unix(0);
  std::string why;
  for (std::size_t i = 0; i < acceptedCount; ++i) {
    base::Time time;
    // Each failed attempt overwrites the reason, so the error carries that of the last layout
    // alone. With the initial list, a month of 13 in a text with a T is reported as "does not
    // fit", because the last layout wants a space.
    why = Read(text, kLayouts[accepted[i]], time);
    if (why.empty()) return time;
  }
  return base::Error::New("cannot read " + base::QuoteBounded(text, "\"", "\"") +
                          " as a date-time: " + why + " (layout " +
                          std::string(kLayouts[accepted[acceptedCount - 1]].name) + ")");
}

std::string FormatDateTime(const base::Time& time) {
  const base::CivilTime t = normalization(time).Civil();
  char text[40];
  // The division cuts off instead of rounding: 999999999 nanoseconds are written as .999.
  std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d.%03dZ",
                static_cast<long long>(t.year), t.month, t.day, t.hour, t.minute, t.second,
                t.nanosecond / 1000000);
  return text;
}

}  // namespace core

namespace base {

void JsonCodec<core::DateTime>::Write(JsonWriter& out, const core::DateTime& value) {
  // The year is taken after normalization, which can move it: 9999-12-31T23:30:00-01:00 is already
  // in the year 10000 in UTC.
  const std::int64_t year = core::normalization(value.Time).Civil().year;
  if (year < 0 || year > 9999) {
    out.Fail(Error::New("cannot write a date-time of the year " + std::to_string(year) +
                        ": years run from 0 to 9999"));
  }
  out.String(core::FormatDateTime(value.Time));
}

void JsonCodec<core::DateTime>::Read(const Json& in, core::DateTime& value, JsonDecoder& d) {
  // A JSON null leaves the value as it was; so do a wrong kind and unreadable text, but those also
  // report a failure.
  if (in.is_null()) return;
  if (!in.is_string()) {
    d.WrongKind(in, Kind().one);
    return;
  }
  auto parsed = core::ParseDateTime(in.get<std::string>());
  if (!parsed.ok()) {
    d.Fail(parsed.error());
    return;
  }
  value.Time = *parsed;
}

}  // namespace base
