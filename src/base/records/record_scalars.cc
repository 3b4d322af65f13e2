// The built-in kinds of member values and their table (kScalars), which the templates of
// base/records/internal/record_internal.h point at.
#include "base/records/internal/record_scalars.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "base/json/json_list_writer.h"

namespace base::detail {
namespace {

// What an integer member takes, for a number that does not fit it.
template <class T>
std::string IntegerRange(const JsonNumber& in, std::string_view kind, T min, T max) {
  // A number held as kRaw may still be whole, such as one of more than 64 bits, so Integral()
  // decides for it, while kDouble counts as fractional without asking.
  const bool integral =
      in.kind != JsonNumber::Kind::kDouble && (in.kind != JsonNumber::Kind::kRaw || in.Integral());
  // The text names the first thing wrong with the number: 1.5 for a 32-bit member gives "an
  // integer without a fraction or exponent", while 2147483648 gives "an integer from -2147483648
  // to 2147483647".
  if (!integral) return std::string(kind) + " without a fraction or exponent";
  return std::string(kind) + " from " + std::to_string(min) + " to " + std::to_string(max);
}

// The number at `in`, or the mismatch reported.
bool TakeNumber(JsonReader& in, JsonToken token, JsonNumber& n, std::string_view kind,
                JsonDecoder& d) {
  // The token kind is checked before ReadNumber, so a string or a list is reported as a mismatch
  // and not parsed as a number. After false, whatever the cause, callers must not use `n`.
  if (token != JsonToken::kNumber) {
    Mismatch(in, token, kind, d);
    return false;
  }
  return in.ReadNumber(n);
}

}  // namespace

// `out` is written only on the paths that return true, so a caller can keep its old value on
// failure. Null gets no special treatment here: TakeNumber would report it as a mismatch, so
// callers that accept null test for it first. `kind` becomes part of the failure text.
bool ReadSigned(JsonReader& in, JsonToken token, std::int64_t min, std::int64_t max,
                std::int64_t& out, std::string_view kind, JsonDecoder& d) {
  JsonNumber n;
  if (!TakeNumber(in, token, n, kind, d)) return false;
  if (n.kind == JsonNumber::Kind::kUint) {
    // Compared as unsigned before the cast below. With the full 64-bit range, 9223372036854775808
    // is one above `max` and is refused here; cast first, it would turn into a negative number.
    // `min` is not tested on this path, so it must not be above 0.
    if (n.u > static_cast<std::uint64_t>(max)) {
      d.WrongNumber(n, IntegerRange(n, kind, min, max));
      return false;
    }
    out = static_cast<std::int64_t>(n.u);
    return true;
  }
  if (n.kind == JsonNumber::Kind::kInt) {
    if (n.i < min || n.i > max) {
      d.WrongNumber(n, IntegerRange(n, kind, min, max));
      return false;
    }
    out = n.i;
    return true;
  }
  // A fraction, an exponent or more than 64 bits.
  d.WrongNumber(n, IntegerRange(n, kind, min, max));
  return false;
}

// The counterpart of ReadSigned for unsigned members: the lower bound is fixed at 0, and `out`
// again changes only on success.
bool ReadUnsigned(JsonReader& in, JsonToken token, std::uint64_t max, std::uint64_t& out,
                  std::string_view kind, JsonDecoder& d) {
  JsonNumber n;
  if (!TakeNumber(in, token, n, kind, d)) return false;
  if (n.kind == JsonNumber::Kind::kUint) {
    if (n.u > max) {
      d.WrongNumber(n, IntegerRange<std::uint64_t>(n, kind, 0, max));
      return false;
    }
    out = n.u;
    return true;
  }
  if (n.kind == JsonNumber::Kind::kInt) {
    // The sign is tested before the cast. Cast first, -1 would become 18446744073709551615 and
    // pass as a valid value for a 64-bit member.
    if (n.i < 0 || static_cast<std::uint64_t>(n.i) > max) {
      d.WrongNumber(n, IntegerRange<std::uint64_t>(n, kind, 0, max));
      return false;
    }
    out = static_cast<std::uint64_t>(n.i);
    return true;
  }
  d.WrongNumber(n, IntegerRange<std::uint64_t>(n, kind, 0, max));
  return false;
}

namespace {

// A number member's value: false when null, another kind, or a syntax error.
bool ReadFloating(JsonReader& in, JsonNumber& n, JsonDecoder& d) {
  JsonToken token = in.Peek();
  // Null consumes the token and returns false without reporting anything to `d`. Callers return on
  // false, so a null leaves the member's value as it was.
  if (token == JsonToken::kNull) {
    in.ReadNull();
    return false;
  }
  return TakeNumber(in, token, n, "a number", d);
}

// ---------------------------------------------------------------------------------------------
// The scalar kinds (the K of kFunctionsOf<K, T>)

struct TextKind {
  // The first name describes one value, the second is for lists of them, as in "a string" and "a
  // list of strings".
  static KindName Kind() { return {"a string", "strings"}; }
  static void Write(JsonWriter& out, const std::string& value) { out.String(value); }
  static void Read(JsonReader& in, std::string& value, JsonDecoder& d) {
    const JsonToken token = in.Peek();
    if (token == JsonToken::kString) {
      in.ReadString(value);
    } else {
      ReadOther(in, token, d);
    }
  }
  // Unlike Read, this must not let the old text of `value` survive when no string arrives, so that
  // reading over a used value ends as reading from `baseline` would.
  static void Replace(JsonReader& in, std::string& value, const std::string& baseline,
                      JsonDecoder& d) {
    const JsonToken token = in.Peek();
    if (token == JsonToken::kString) {
      in.ReadString(value);
    } else {
      // Restored before ReadOther, so both null and a value of another kind end with the baseline
      // text.
      value = baseline;
      ReadOther(in, token, d);
    }
  }
  static bool IsEmpty(const std::string& value) { return value.empty(); }
  // Goes through the same branches as Read, so a text that is not stored fails exactly where a
  // stored one would.
  static void Check(JsonReader& in, JsonDecoder& d) {
    const JsonToken token = in.Peek();
    if (token == JsonToken::kString) {
      in.SkipString();  // the text checked, not copied
    } else {
      ReadOther(in, token, d);
    }
  }
  // null (the text stays as it is), another kind or a syntax error.
  static void ReadOther(JsonReader& in, JsonToken token, JsonDecoder& d) {
    if (token == JsonToken::kNull) {
      in.ReadNull();
      return;
    }
    Mismatch(in, token, "a string", d);
  }
};

struct DoubleKind {
  static KindName Kind() { return {"a number", "numbers"}; }
  static void Write(JsonWriter& out, double value) { out.Double(value); }
  static void Read(JsonReader& in, double& value, JsonDecoder& d) {
    JsonNumber n;
    if (!ReadFloating(in, n, d)) return;
    double v = n.Value();
    // A literal such as 1e400 overflows to infinity. It is reported, and `value` keeps what it
    // held.
    if (!std::isfinite(v)) return d.WrongNumber(n, "a number in the range of a double");
    value = v;
  }
  // Negative zero compares equal to 0 and so counts as empty; a NaN does not.
  static bool IsEmpty(double value) { return value == 0; }
};

struct FloatKind {
  static KindName Kind() { return {"a number", "numbers"}; }
  static void Write(JsonWriter& out, float value) { out.Float32(value); }
  static void Read(JsonReader& in, float& value, JsonDecoder& d) {
    JsonNumber n;
    if (!ReadFloating(in, n, d)) return;
    double v = n.Value();
    float f = static_cast<float>(v);
    // 1e39 is finite as a double but becomes infinity as a float, whose largest value is about
    // 3.4e38, so the narrowed number is tested too. Underflow is no failure: 1e-50 is stored as 0.
    if (!std::isfinite(v) || !std::isfinite(f)) {
      return d.WrongNumber(n, "a number in the range of a float");
    }
    value = f;
  }
  static bool IsEmpty(float value) { return value == 0; }
};

// Durations as integer counts of nanoseconds.
struct NanosecondsKind {
  static KindName Kind() { return {"a duration in nanoseconds", "durations in nanoseconds"}; }
  static void Write(JsonWriter& out, std::chrono::nanoseconds value) { out.Int(value.count()); }
  static void Read(JsonReader& in, std::chrono::nanoseconds& value, JsonDecoder& d) {
    JsonToken token = in.Peek();
    if (token == JsonToken::kNull) {
      in.ReadNull();
      return;
    }
    std::int64_t v = 0;
    // The limits are those of the whole 64-bit range, so what is refused is a fraction, an
    // exponent or a number beyond 64 signed bits. `v` is stored only after success, which keeps
    // the old duration otherwise.
    if (ReadSigned(in, token, std::numeric_limits<std::int64_t>::min(),
                   std::numeric_limits<std::int64_t>::max(), v, "a duration in nanoseconds", d)) {
      value = std::chrono::nanoseconds(v);
    }
  }
  static bool IsEmpty(std::chrono::nanoseconds value) { return value.count() == 0; }
};

// A free JSON value (the kind "any JSON value").
struct FreeJsonKind {
  static KindName Kind() { return {"any JSON value", "JSON values"}; }
  static void Write(JsonWriter& out, const Json& value) { out.Value(value); }
  static void Read(JsonReader& in, Json& value, JsonDecoder&) {
    // Read into a local first, so a syntax error halfway through a nested value leaves `value`
    // untouched. Null has no branch of its own because it is a value like the others here and
    // replaces the old one.
    Json read;
    if (in.ReadValue(read)) value = std::move(read);
  }
  // Only null and discarded values are empty; false, 0, "" and {} are not.
  static bool IsEmpty(const Json& value) { return value.is_null() || value.is_discarded(); }
  // Every kind of value is accepted, so only the syntax can fail.
  static void Check(JsonReader& in, JsonDecoder&) { in.Skip(); }
};

// Whole seconds since the epoch; null and 0 read as the epoch in the local zone.
struct UnixTimeKind {
  static KindName Kind() { return {"a time in seconds since 1970", "times in seconds since 1970"}; }
  // Only whole seconds are written, so a part below a second does not survive writing and reading
  // back.
  static void Write(JsonWriter& out, const UnixTime& value) { out.Int(value.value.UnixSeconds()); }
  static void Read(JsonReader& in, UnixTime& value, JsonDecoder& d) {
    JsonToken token = in.Peek();
    if (token == JsonToken::kNull) {
      in.ReadNull();
      // Null assigns here, while the other kinds with a null branch leave the value alone.
      value.value = Time::Unix(0).Local();
      return;
    }
    std::int64_t seconds = 0;
    if (!ReadSigned(in, token, std::numeric_limits<std::int64_t>::min(),
                    std::numeric_limits<std::int64_t>::max(), seconds, Kind().one, d)) {
      return;
    }
    value.value = Time::Unix(seconds).Local();
  }
  // Not even the epoch counts as empty, since 0 is a time that can be meant.
  static bool IsEmpty(const UnixTime&) { return false; }
};

// Ties the functions of K to values of type T. Assignment works through void pointers, so the
// compiler cannot catch a wrong type later. Texts pass their own `kAssign`; the others use the
// plain assignment of T.
template <class K, class T, void (*kAssign)(void*, const void*) = &Assign<T>>
constexpr Codec Scalar() {
  return {&kFunctionsOf<K, T>, nullptr, nullptr, sizeof(T), kAssign, &Fresh<T>};
}

}  // namespace

// Rows are found by the index of their kind (kScalars[kText] is the row for texts), so the order
// here must match those constants. A swapped pair would read a member as another type.
// kScalarKinds, the length, also serves as the mark for "not a scalar", so it must stay above
// every row's index.
const Codec kScalars[kScalarKinds] = {
    Scalar<TextKind, std::string, &ResetText>(),
    Scalar<BoolKind, bool>(),
    Scalar<IntegerKind<std::int8_t>, std::int8_t>(),
    Scalar<IntegerKind<std::int16_t>, std::int16_t>(),
    Scalar<IntegerKind<std::int32_t>, std::int32_t>(),
    Scalar<IntegerKind<std::int64_t>, std::int64_t>(),
    Scalar<IntegerKind<std::uint8_t>, std::uint8_t>(),
    Scalar<IntegerKind<std::uint16_t>, std::uint16_t>(),
    Scalar<IntegerKind<std::uint32_t>, std::uint32_t>(),
    Scalar<IntegerKind<std::uint64_t>, std::uint64_t>(),
    Scalar<FloatKind, float>(),
    Scalar<DoubleKind, double>(),
    Scalar<NanosecondsKind, std::chrono::nanoseconds>(),
    Scalar<FreeJsonKind, Json>(),
    Scalar<TimeKind, Time>(),
    Scalar<UnixTimeKind, UnixTime>(),
};

}  // namespace base::detail
