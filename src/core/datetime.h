#pragma once
// The date-time value of the typed models. Reading tries the accepted layouts in their order, the
// first that fits winning; a text without a zone is UTC. Writing converts to UTC and prints
// YYYY-MM-DDThh:mm:ss with three fraction digits and Z.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "base/json/json_writer.h"
#include "base/records/record.h"
#include "base/time/times.h"

namespace core {

struct DateTime {
  base::Time Time;
  bool operator==(const DateTime& other) const { return Time.Equal(other.Time); }
};

// The same instant in UTC; the normalisation in force before a date-time is written, until a
// later start-up installs its own.
base::Time NormalizeDateTimeUTC(const base::Time& time);

// One layout of the accepted list.
struct DateTimeLayout;

// The eight layouts the request core adds after the type's own ten.
std::span<const DateTimeLayout> RequestCoreLayouts();
// Appends layouts to the end of the accepted list. Start-up only, before any date-time is read;
// fails when the list is full (it holds 64).
base::Error AppendDateTimeLayouts(std::span<const DateTimeLayout> layouts);
// The accepted list in order, each layout by its pattern ("YYYY-MM-DD hh:mm:ss").
std::vector<std::string_view> AcceptedDateTimeLayouts();

// The normalisation applied before a date-time is written. Start-up only.
using DateTimeNormalization = base::Time (*)(const base::Time&);
void SetDateTimeNormalization(DateTimeNormalization normalization);

// Reads a date-time text; "" is 1970-01-01T00:00:00Z. When no layout fits, the failure of the last
// layout tried.
base::Result<base::Time> ParseDateTime(std::string_view text);
// "2020-05-01T10:20:30.000Z".
std::string FormatDateTime(const base::Time& time);

}  // namespace core

namespace base {

// A JSON text; null leaves the value as it is.
template <>
struct JsonCodec<core::DateTime> {
  static KindName Kind() { return {"a date-time text", "date-time texts"}; }
  static void Write(JsonWriter& out, const core::DateTime& value);
  static void Read(const Json& in, core::DateTime& value, JsonDecoder& d);
  static bool IsEmpty(const core::DateTime&) { return false; }
};

}  // namespace base
