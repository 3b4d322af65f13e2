#include "base/record.h"

#include <utf8proc.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/format.h"
#include "base/utf8.h"

namespace base {

std::string JsonDecodeError::Message() const {
  std::string text = "cannot read " + found_ + " into ";
  if (!field_.empty()) {
    text += record_.empty() ? field_ : record_ + "." + field_;
    if (!path_.empty()) text += " (" + path_ + ")";
    text += ", ";
  } else if (!path_.empty()) {
    text += path_ + ", ";
  }
  return text + kind_;
}

void JsonDecoder::WrongValue(std::string found, std::string_view kind) {
  if (!error_.ok()) return;
  // A member is named by its record and key, with the whole way to it when that is longer; a
  // list's item or a map's entry by the whole way.
  std::string record, field, path;
  for (const auto& step : path_) {
    if (step.index == kMember) {
      record = std::string(step.record);
      field = std::string(step.key);
      path += (path.empty() ? record : "") + "." + field;
    } else if (step.index == kEntry) {
      path += "[" + std::string(step.key) + "]";
    } else {
      path += "[" + std::to_string(step.index) + "]";
    }
  }
  if (!path_.empty() && path_.back().index != kMember) {
    record.clear();
    field = std::move(path);
    path.clear();
  } else if (path_.size() == 1) {
    path.clear();
  }
  error_ = Error::Make<JsonDecodeError>(std::move(found), std::move(record), std::move(field),
                                        std::move(path), std::string(kind));
}

void JsonDecoder::WrongKind(const Json& value, std::string_view kind) {
  WrongValue(std::string(JsonKindName(value)), kind);
}

void JsonDecoder::WrongNumber(const Json& value, std::string_view kind) {
  WrongValue(detail::NumberLiteral(value), kind);
}

void JsonDecoder::Fail(Error error) {
  if (error_.ok()) error_ = std::move(error);
}

namespace detail {

std::string FoldKey(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  std::size_t i = 0;
  while (i < key.size()) {
    unsigned char c = static_cast<unsigned char>(key[i]);
    if (c < 0x80) {
      out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : static_cast<char>(c);
      ++i;
      continue;
    }
    std::uint32_t cp = 0;
    std::size_t n = DecodeUtf8(key.substr(i), cp);
    if (n == 0) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // The smallest member of the character's case orbit, so that, for example, the Kelvin sign
    // matches k and the long s matches s.
    auto cpi = static_cast<utf8proc_int32_t>(cp);
    utf8proc_int32_t candidates[] = {cpi, utf8proc_tolower(cpi), utf8proc_toupper(cpi),
                                     utf8proc_tolower(utf8proc_toupper(cpi)),
                                     utf8proc_toupper(utf8proc_tolower(cpi))};
    utf8proc_int32_t folded = cpi;
    for (auto candidate : candidates) folded = std::min(folded, candidate);
    if (folded >= 'A' && folded <= 'Z') folded += 'a' - 'A';
    AppendUtf8(out, static_cast<std::uint32_t>(folded));
    i += n;
  }
  return out;
}

std::string NumberLiteral(const Json& value) {
  if (value.is_number_unsigned()) return "the number " + std::to_string(value.get<std::uint64_t>());
  if (value.is_number_integer()) return "the number " + std::to_string(value.get<std::int64_t>());
  if (value.is_number_float()) {
    double d = value.get<double>();
    return "the number " + (std::isfinite(d) ? JsonDoubleText(d) : std::string("NaN"));
  }
  if (IsRawNumber(value)) return "the number " + RawNumberText(value);
  return std::string(JsonKindName(value));
}

KindName RecordKind(const std::string& name) {
  bool vowel = !name.empty() && std::string_view("AEIOUaeiou").find(name[0]) != std::string::npos;
  return {std::string(vowel ? "an " : "a ") + name + " record", name + " records"};
}

namespace {

// A number with a fraction or an exponent, or one beyond 64 bits written that way.
bool WrittenIntegral(const Json& in) {
  if (in.is_number_integer()) return true;
  if (!IsRawNumber(in)) return false;
  return RawNumberText(in).find_first_of(".eE") == std::string::npos;
}

// What an integer member takes, for a number that does not fit it.
template <class T>
std::string IntegerRange(const Json& in, std::string_view kind, T min, T max) {
  if (!WrittenIntegral(in)) return std::string(kind) + " without a fraction or exponent";
  return std::string(kind) + " from " + std::to_string(min) + " to " + std::to_string(max);
}

}  // namespace

bool ReadSigned(const Json& in, std::int64_t min, std::int64_t max, std::int64_t& out,
                std::string_view kind, JsonDecoder& d) {
  if (!IsJsonNumber(in)) {
    d.WrongKind(in, kind);
    return false;
  }
  if (in.is_number_unsigned()) {
    std::uint64_t u = in.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(max)) {
      d.WrongNumber(in, IntegerRange(in, kind, min, max));
      return false;
    }
    out = static_cast<std::int64_t>(u);
    return true;
  }
  if (in.is_number_integer()) {
    std::int64_t v = in.get<std::int64_t>();
    if (v < min || v > max) {
      d.WrongNumber(in, IntegerRange(in, kind, min, max));
      return false;
    }
    out = v;
    return true;
  }
  // A fraction, an exponent or more than 64 bits.
  d.WrongNumber(in, IntegerRange(in, kind, min, max));
  return false;
}

bool ReadUnsigned(const Json& in, std::uint64_t max, std::uint64_t& out, std::string_view kind,
                  JsonDecoder& d) {
  if (!IsJsonNumber(in)) {
    d.WrongKind(in, kind);
    return false;
  }
  if (in.is_number_unsigned()) {
    std::uint64_t u = in.get<std::uint64_t>();
    if (u > max) {
      d.WrongNumber(in, IntegerRange<std::uint64_t>(in, kind, 0, max));
      return false;
    }
    out = u;
    return true;
  }
  if (in.is_number_integer()) {
    std::int64_t v = in.get<std::int64_t>();
    if (v < 0 || static_cast<std::uint64_t>(v) > max) {
      d.WrongNumber(in, IntegerRange<std::uint64_t>(in, kind, 0, max));
      return false;
    }
    out = static_cast<std::uint64_t>(v);
    return true;
  }
  d.WrongNumber(in, IntegerRange<std::uint64_t>(in, kind, 0, max));
  return false;
}

}  // namespace detail

void JsonCodec<std::string>::Read(const Json& in, std::string& value, JsonDecoder& d) {
  if (in.is_null()) return;
  if (!in.is_string()) return d.WrongKind(in, Kind().one);
  value = in.get_ref<const std::string&>();
}

void JsonCodec<bool>::Read(const Json& in, bool& value, JsonDecoder& d) {
  if (in.is_null()) return;
  if (!in.is_boolean()) return d.WrongKind(in, Kind().one);
  value = in.get<bool>();
}

void JsonCodec<double>::Read(const Json& in, double& value, JsonDecoder& d) {
  if (in.is_null()) return;
  if (!IsJsonNumber(in)) return d.WrongKind(in, Kind().one);
  double v = JsonNumberValue(in);
  if (!std::isfinite(v)) return d.WrongNumber(in, "a number in the range of a double");
  value = v;
}

void JsonCodec<float>::Read(const Json& in, float& value, JsonDecoder& d) {
  if (in.is_null()) return;
  if (!IsJsonNumber(in)) return d.WrongKind(in, Kind().one);
  double v = JsonNumberValue(in);
  float f = static_cast<float>(v);
  if (!std::isfinite(v) || !std::isfinite(f)) {
    return d.WrongNumber(in, "a number in the range of a float");
  }
  value = f;
}

void JsonCodec<std::chrono::nanoseconds>::Read(const Json& in, std::chrono::nanoseconds& value,
                                               JsonDecoder& d) {
  if (in.is_null()) return;
  std::int64_t v = 0;
  if (detail::ReadSigned(in, std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::int64_t>::max(), v, Kind().one, d)) {
    value = std::chrono::nanoseconds(v);
  }
}

void JsonCodec<Json>::Read(const Json& in, Json& value, JsonDecoder&) { value = in; }

void JsonCodec<Time>::Write(JsonWriter& out, const Time& value) {
  std::int64_t year = value.Civil().year;
  if (year < 0 || year > 9999) {
    out.Fail(Error::New("cannot write the time " + FormatRFC3339(value) +
                        " as JSON: its year is outside 0 to 9999"));
  }
  out.String(FormatRFC3339(value));
}

void JsonCodec<Time>::Read(const Json& in, Time& value, JsonDecoder& d) {
  if (in.is_null()) return;
  if (!in.is_string()) return d.WrongKind(in, Kind().one);
  Result<Time> parsed = ParseRFC3339(in.get_ref<const std::string&>());
  if (!parsed.ok())
    return d.WrongValue("the string " + QuoteText(in.get_ref<const std::string&>()), Kind().one);
  value = std::move(*parsed);
}

void JsonCodec<UnixTime>::Write(JsonWriter& out, const UnixTime& value) {
  out.Int(value.value.UnixSeconds());
}

void JsonCodec<UnixTime>::Read(const Json& in, UnixTime& value, JsonDecoder& d) {
  if (in.is_null()) {
    value.value = Time::Unix(0).Local();
    return;
  }
  std::int64_t seconds = 0;
  if (!detail::ReadSigned(in, std::numeric_limits<std::int64_t>::min(),
                          std::numeric_limits<std::int64_t>::max(), seconds, Kind().one, d)) {
    return;
  }
  value.value = Time::Unix(seconds).Local();
}

}  // namespace base
