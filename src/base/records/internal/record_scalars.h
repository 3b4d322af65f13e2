#pragma once
// The built-in kinds that the record walk reads inline (record_walk.h) rather than through their
// kind's table, and the reading helpers the built-in kinds share; the other kinds and the table
// of them all (kScalars) are in record_scalars.cc.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/format/format.h"
#include "base/json/json_list_writer.h"
#include "base/json/json_reader.h"
#include "base/records/record.h"
#include "base/strings/bounded_quote.h"
#include "base/time/times.h"

namespace base::detail {

// A value of a kind that the member does not take: reported, and passed over.
inline void Mismatch(JsonReader& in, JsonToken token, std::string_view kind, JsonDecoder& d) {
  if (token == JsonToken::kError) return;
  d.WrongKind(token, kind);
  in.Skip();
}

// Reads an integral literal into [min, max] (the value is not null); reports the failure to `d`
// and returns false.
bool ReadSigned(JsonReader& in, JsonToken token, std::int64_t min, std::int64_t max,
                std::int64_t& out, std::string_view kind, JsonDecoder& d);
bool ReadUnsigned(JsonReader& in, JsonToken token, std::uint64_t max, std::uint64_t& out,
                  std::string_view kind, JsonDecoder& d);

// Sets a text to `baseline`; an empty text just empties the one there.
inline void ResetText(void* value, const void* baseline) {
  auto& text = *static_cast<std::string*>(value);
  const auto& from = *static_cast<const std::string*>(baseline);
  if (from.empty()) {
    text.clear();
  } else {
    text = from;
  }
}

struct BoolKind {
  static KindName Kind() { return {"a boolean", "booleans"}; }
  static void Write(JsonWriter& out, bool value) { out.Bool(value); }
  static void Read(JsonReader& in, bool& value, JsonDecoder& d) {
    JsonToken token = in.Peek();
    if (token == JsonToken::kNull) {
      in.ReadNull();
      return;
    }
    if (token != JsonToken::kTrue && token != JsonToken::kFalse) {
      return Mismatch(in, token, "a boolean", d);
    }
    in.ReadBool(value);
  }
  static bool IsEmpty(bool value) { return !value; }
};

template <class I>
struct IntegerKind {
  static KindName Kind() { return {"an integer", "integers"}; }
  static void Write(JsonWriter& out, I value) {
    if constexpr (std::is_signed_v<I>) {
      out.Int(static_cast<std::int64_t>(value));
    } else {
      out.Uint(static_cast<std::uint64_t>(value));
    }
  }
  static void Read(JsonReader& in, I& value, JsonDecoder& d) {
    JsonToken token = in.Peek();
    if (token == JsonToken::kNull) {
      in.ReadNull();
      return;
    }
    if constexpr (std::is_signed_v<I>) {
      std::int64_t v = 0;
      if (ReadSigned(in, token, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), v,
                     "an integer", d)) {
        value = static_cast<I>(v);
      }
    } else {
      std::uint64_t v = 0;
      if (ReadUnsigned(in, token, std::numeric_limits<I>::max(), v, "an integer", d)) {
        value = static_cast<I>(v);
      }
    }
  }
  static bool IsEmpty(I value) { return value == 0; }
};

// Times as RFC 3339 texts; null leaves the time as it is. A time is never empty.
struct TimeKind {
  static KindName Kind() { return {"a time in RFC 3339 form", "times in RFC 3339 form"}; }
  // Through the texts of the times this thread wrote last (record_time_texts.cc).
  static void Write(JsonWriter& out, const Time& value);
  static void Read(JsonReader& in, Time& value, JsonDecoder& d) {
    JsonToken token = in.Peek();
    if (token == JsonToken::kNull) {
      in.ReadNull();
      return;
    }
    if (token != JsonToken::kString) return Mismatch(in, token, Kind().one, d);
    std::string_view text;
    std::string scratch;
    if (!in.ReadString(text, scratch)) return;
    if (ParseServiceTime(text, value)) return;
    Result<Time> parsed = ParseRFC3339(text);
    if (!parsed.ok()) {
      return d.WrongValue("the string " + QuoteBounded(text, &QuoteText), Kind().one);
    }
    value = std::move(*parsed);
  }
  // A time in the service's form replaces every part of `value`; anything else starts from the
  // baseline.
  static void Replace(JsonReader& in, Time& value, const Time& baseline, JsonDecoder& d) {
    if (in.Peek() == JsonToken::kString) {
      const JsonReader::Mark here = in.Here();
      std::string_view text;
      std::string scratch;
      if (!in.ReadString(text, scratch)) return;  // the syntax error ends the whole reading
      if (ParseServiceTime(text, value)) return;
      in.Seek(here);
    }
    value = baseline;
    Read(in, value, d);
  }
  static bool IsEmpty(const Time&) { return false; }
  // Read into one time kept for checking: a fresh time for each would cost the making and the
  // destroying of its zone's text.
  static void Check(JsonReader& in, JsonDecoder& d) {
    // Destroyed when its own thread ends, the one thread that reads it.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wexit-time-destructors"
#endif
    thread_local Time scratch;
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    Read(in, scratch, d);
  }
};

}  // namespace base::detail
