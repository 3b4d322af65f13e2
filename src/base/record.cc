#include "base/record.h"

#include <utf8proc.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/utf8.h"

namespace base {

std::string JsonDecodeError::Message() const {
  if (record_.empty() && field_.empty()) {
    return "json: cannot unmarshal " + value_ + " into Go value of type " + type_;
  }
  return "json: cannot unmarshal " + value_ + " into Go struct field " + record_ + "." + field_ +
         " of type " + type_;
}

namespace {

std::string FieldPath(const std::vector<std::string_view>& keys) {
  std::string path;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) path += '.';
    path += keys[i];
  }
  return path;
}

}  // namespace

void JsonDecoder::WrongKind(const Json& value, std::string_view type_name) {
  if (!error_.ok()) return;
  std::string record;
  std::vector<std::string_view> keys;
  for (const auto& step : path_) keys.push_back(step.key);
  if (!path_.empty()) record = std::string(path_.back().record);
  error_ = Error::Make<JsonDecodeError>(std::string(JsonKindName(value)), record, FieldPath(keys),
                                        std::string(type_name));
}

void JsonDecoder::WrongNumber(const Json& value, std::string_view type_name) {
  if (!error_.ok()) return;
  std::string record;
  std::vector<std::string_view> keys;
  for (const auto& step : path_) keys.push_back(step.key);
  if (!path_.empty()) record = std::string(path_.back().record);
  error_ = Error::Make<JsonDecodeError>(detail::NumberLiteral(value), record, FieldPath(keys),
                                        std::string(type_name));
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
  if (value.is_number_unsigned()) return "number " + std::to_string(value.get<std::uint64_t>());
  if (value.is_number_integer()) return "number " + std::to_string(value.get<std::int64_t>());
  if (value.is_number_float()) {
    double d = value.get<double>();
    return "number " + (std::isfinite(d) ? JsonDoubleText(d) : std::string("NaN"));
  }
  if (IsRawNumber(value)) return "number " + RawNumberText(value);
  return std::string(JsonKindName(value));
}

std::string IntegerTypeName(std::size_t size, bool is_signed) {
  std::string base = is_signed ? "int" : "uint";
  return base + std::to_string(size * 8);
}

bool ReadSigned(const Json& in, std::int64_t min, std::int64_t max, std::int64_t& out,
                std::string_view type_name, JsonDecoder& d) {
  if (!IsJsonNumber(in)) {
    d.WrongKind(in, type_name);
    return false;
  }
  if (in.is_number_unsigned()) {
    std::uint64_t u = in.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(max)) {
      d.WrongNumber(in, type_name);
      return false;
    }
    out = static_cast<std::int64_t>(u);
    return true;
  }
  if (in.is_number_integer()) {
    std::int64_t v = in.get<std::int64_t>();
    if (v < min || v > max) {
      d.WrongNumber(in, type_name);
      return false;
    }
    out = v;
    return true;
  }
  // A fraction, an exponent or more than 64 bits.
  d.WrongNumber(in, type_name);
  return false;
}

bool ReadUnsigned(const Json& in, std::uint64_t max, std::uint64_t& out, std::string_view type_name,
                  JsonDecoder& d) {
  if (!IsJsonNumber(in)) {
    d.WrongKind(in, type_name);
    return false;
  }
  if (in.is_number_unsigned()) {
    std::uint64_t u = in.get<std::uint64_t>();
    if (u > max) {
      d.WrongNumber(in, type_name);
      return false;
    }
    out = u;
    return true;
  }
  if (in.is_number_integer()) {
    std::int64_t v = in.get<std::int64_t>();
    if (v < 0 || static_cast<std::uint64_t>(v) > max) {
      d.WrongNumber(in, type_name);
      return false;
    }
    out = static_cast<std::uint64_t>(v);
    return true;
  }
  d.WrongNumber(in, type_name);
  return false;
}

}  // namespace detail

void JsonCodec<std::string>::Read(const Json& in, std::string& value, JsonDecoder& d) {
  if (in.is_null()) return;
  if (!in.is_string()) return d.WrongKind(in, TypeName());
  value = in.get_ref<const std::string&>();
}

void JsonCodec<bool>::Read(const Json& in, bool& value, JsonDecoder& d) {
  if (in.is_null()) return;
  if (!in.is_boolean()) return d.WrongKind(in, TypeName());
  value = in.get<bool>();
}

void JsonCodec<double>::Read(const Json& in, double& value, JsonDecoder& d) {
  if (in.is_null()) return;
  if (!IsJsonNumber(in)) return d.WrongKind(in, TypeName());
  double v = JsonNumberValue(in);
  if (!std::isfinite(v)) return d.WrongNumber(in, TypeName());
  value = v;
}

void JsonCodec<float>::Read(const Json& in, float& value, JsonDecoder& d) {
  if (in.is_null()) return;
  if (!IsJsonNumber(in)) return d.WrongKind(in, TypeName());
  double v = JsonNumberValue(in);
  float f = static_cast<float>(v);
  if (!std::isfinite(v) || !std::isfinite(f)) return d.WrongNumber(in, TypeName());
  value = f;
}

void JsonCodec<std::chrono::nanoseconds>::Read(const Json& in, std::chrono::nanoseconds& value,
                                               JsonDecoder& d) {
  if (in.is_null()) return;
  std::int64_t v = 0;
  if (detail::ReadSigned(in, std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::int64_t>::max(), v, TypeName(), d)) {
    value = std::chrono::nanoseconds(v);
  }
}

void JsonCodec<Json>::Read(const Json& in, Json& value, JsonDecoder&) { value = in; }

void JsonCodec<Time>::Write(JsonWriter& out, const Time& value) {
  std::int64_t year = value.Civil().year;
  if (year < 0 || year > 9999) {
    out.Fail(
        Error::New("json: error calling MarshalJSON for type time.Time: Time.MarshalJSON: year "
                   "outside of range "
                   "[0,9999]"));
  }
  out.String(FormatRFC3339(value));
}

void JsonCodec<Time>::Read(const Json& in, Time& value, JsonDecoder& d) {
  if (in.is_null()) return;
  if (!in.is_string()) return d.Fail(Error::New("Time.UnmarshalJSON: input is not a JSON string"));
  Result<Time> parsed = ParseRFC3339(in.get_ref<const std::string&>());
  if (!parsed.ok()) return d.Fail(parsed.error());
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
  // The value is read as a 64-bit integer on its own, so a failure names no member.
  if (!IsJsonNumber(in)) {
    return d.Fail(Error::Make<JsonDecodeError>(std::string(JsonKindName(in)), "", "", "int64"));
  }
  if (!in.is_number_integer()) {
    return d.Fail(Error::Make<JsonDecodeError>(detail::NumberLiteral(in), "", "", "int64"));
  }
  if (in.is_number_unsigned() &&
      in.get<std::uint64_t>() >
          static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return d.Fail(Error::Make<JsonDecodeError>(detail::NumberLiteral(in), "", "", "int64"));
  }
  value.value = Time::Unix(in.get<std::int64_t>()).Local();
}

}  // namespace base
