#include "base/record.h"

#include <utf8proc.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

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
  const std::span<const Step> steps(path_.data(), depth_);
  for (const auto& step : steps) {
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
  if (!steps.empty() && steps.back().index != kMember) {
    record.clear();
    field = std::move(path);
    path.clear();
  } else if (steps.size() == 1) {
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

void JsonDecoder::WrongKind(JsonToken token, std::string_view kind) {
  WrongValue(std::string(JsonTokenKindName(token)), kind);
}

void JsonDecoder::WrongNumber(const JsonNumber& value, std::string_view kind) {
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

// What an integer member takes, for a number that does not fit it.
template <class T>
std::string IntegerRange(const JsonNumber& in, std::string_view kind, T min, T max) {
  const bool integral =
      in.kind != JsonNumber::Kind::kDouble && (in.kind != JsonNumber::Kind::kRaw || in.Integral());
  if (!integral) return std::string(kind) + " without a fraction or exponent";
  return std::string(kind) + " from " + std::to_string(min) + " to " + std::to_string(max);
}

// The number at `in`, or the mismatch reported.
bool TakeNumber(JsonReader& in, JsonToken token, JsonNumber& n, std::string_view kind,
                JsonDecoder& d) {
  if (token != JsonToken::kNumber) {
    Mismatch(in, token, kind, d);
    return false;
  }
  return in.ReadNumber(n);
}

}  // namespace

std::string NumberLiteral(const JsonNumber& value) {
  switch (value.kind) {
    case JsonNumber::Kind::kInt:
      return "the number " + std::to_string(value.i);
    case JsonNumber::Kind::kUint:
      return "the number " + std::to_string(value.u);
    case JsonNumber::Kind::kDouble:
      return "the number " +
             (std::isfinite(value.d) ? JsonDoubleText(value.d) : std::string("NaN"));
    case JsonNumber::Kind::kRaw:
      break;
  }
  return "the number " + std::string(value.literal);
}

void Mismatch(JsonReader& in, JsonToken token, std::string_view kind, JsonDecoder& d) {
  if (token == JsonToken::kError) return;
  d.WrongKind(token, kind);
  in.Skip();
}

bool FoldsTo(std::string_view key, std::string_view folded) {
  // ASCII keys fold letter by letter; others through the whole folding.
  bool ascii = true;
  for (char c : key) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (!ascii) return FoldKey(key) == folded;
  if (key.size() != folded.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    char c = key[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    if (c != folded[i]) return false;
  }
  return true;
}

namespace {

constexpr std::uint32_t kFnvBasis = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;

std::uint32_t KeyHash(std::string_view key) {
  std::uint32_t h = kFnvBasis;
  for (char c : key) h = (h ^ static_cast<unsigned char>(c)) * kFnvPrime;
  return h;
}

}  // namespace

void KeyIndex::Add(std::string_view key, std::string_view folded) {
  for (std::string_view k : keys_) unique_ = unique_ && k != key;
  keys_.push_back(key);
  KeyBlock block{};
  std::memcpy(block.bytes, key.data(), key.size() < 16 ? key.size() : 16);
  block.size = key.size();
  block.beyond = key.size() < 16 ? (0xffffu << key.size()) & 0xffffu : 0;
  blocks_.push_back(block);
  folded_.push_back(folded);
  folded_hashes_.push_back(KeyHash(folded));
}

std::size_t KeyIndex::Find(std::string_view key, std::size_t hint) const {
  const std::size_t n = keys_.size();
  // Replies keep the declared order, leaving out some members: the exact key is looked for from
  // the hint on, then from the start. Keys of other lengths cost one comparison each. Where two
  // members share a key, the hint, else the first of them, is the one filled.
  if (hint < n && keys_[hint] == key) return hint;
  const std::size_t from = unique_ && hint < n ? hint + 1 : 0;
  for (std::size_t i = from; i < n; ++i) {
    if (keys_[i] == key) return i;
  }
  for (std::size_t i = 0; i < from; ++i) {
    if (keys_[i] == key) return i;
  }
  // The hash of the folded form of an ASCII key (its letters in lower case).
  std::uint32_t lower = kFnvBasis;
  bool ascii = true;
  for (char c : key) {
    const auto b = static_cast<unsigned char>(c);
    ascii = ascii && b < 0x80;
    lower = (lower ^ (b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b)) * kFnvPrime;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if ((!ascii || folded_hashes_[i] == lower) && FoldsTo(key, folded_[i])) return i;
  }
  return kNone;
}

std::vector<bool> Replaced(const std::vector<std::string>& keys) {
  std::vector<bool> replaced(keys.size(), false);
  constexpr std::size_t kIndexFrom = 32;
  if (keys.size() < kIndexFrom) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      for (std::size_t j = i + 1; j < keys.size(); ++j) {
        if (keys[i] == keys[j]) {
          replaced[i] = true;
          break;
        }
      }
    }
    return replaced;
  }
  std::unordered_set<std::string_view> later;
  for (std::size_t i = keys.size(); i-- > 0;) {
    if (!later.insert(keys[i]).second) replaced[i] = true;
  }
  return replaced;
}

bool ReadSigned(JsonReader& in, JsonToken token, std::int64_t min, std::int64_t max,
                std::int64_t& out, std::string_view kind, JsonDecoder& d) {
  JsonNumber n;
  if (!TakeNumber(in, token, n, kind, d)) return false;
  if (n.kind == JsonNumber::Kind::kUint) {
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

Result<std::string> TextOf(const Json& value) {
  JsonWriter out(JsonStyle{"", "", false, false, true});
  out.Value(value);
  if (!out.ok()) return Result<std::string>(out.error());
  return Result<std::string>(out.Take());
}

}  // namespace detail

void JsonCodec<std::string>::ReadOther(JsonReader& in, JsonToken token, JsonDecoder& d) {
  if (token == JsonToken::kNull) {
    in.ReadNull();
    return;
  }
  detail::Mismatch(in, token, "a string", d);
}

void JsonCodec<bool>::Read(JsonReader& in, bool& value, JsonDecoder& d) {
  JsonToken token = in.Peek();
  if (token == JsonToken::kNull) {
    in.ReadNull();
    return;
  }
  if (token != JsonToken::kTrue && token != JsonToken::kFalse) {
    return detail::Mismatch(in, token, "a boolean", d);
  }
  in.ReadBool(value);
}

namespace {

// A number member's value: false when null, another kind, or a syntax error.
bool ReadFloating(JsonReader& in, JsonNumber& n, JsonDecoder& d) {
  JsonToken token = in.Peek();
  if (token == JsonToken::kNull) {
    in.ReadNull();
    return false;
  }
  return detail::TakeNumber(in, token, n, "a number", d);
}

}  // namespace

void JsonCodec<double>::Read(JsonReader& in, double& value, JsonDecoder& d) {
  JsonNumber n;
  if (!ReadFloating(in, n, d)) return;
  double v = n.Value();
  if (!std::isfinite(v)) return d.WrongNumber(n, "a number in the range of a double");
  value = v;
}

void JsonCodec<float>::Read(JsonReader& in, float& value, JsonDecoder& d) {
  JsonNumber n;
  if (!ReadFloating(in, n, d)) return;
  double v = n.Value();
  float f = static_cast<float>(v);
  if (!std::isfinite(v) || !std::isfinite(f)) {
    return d.WrongNumber(n, "a number in the range of a float");
  }
  value = f;
}

void JsonCodec<std::chrono::nanoseconds>::Read(JsonReader& in, std::chrono::nanoseconds& value,
                                               JsonDecoder& d) {
  JsonToken token = in.Peek();
  if (token == JsonToken::kNull) {
    in.ReadNull();
    return;
  }
  std::int64_t v = 0;
  if (detail::ReadSigned(in, token, std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::int64_t>::max(), v, "a duration in nanoseconds",
                         d)) {
    value = std::chrono::nanoseconds(v);
  }
}

void JsonCodec<Json>::Read(JsonReader& in, Json& value, JsonDecoder&) {
  Json read;
  if (in.ReadValue(read)) value = std::move(read);
}

void JsonCodec<nlohmann::json>::Read(JsonReader& in, nlohmann::json& value, JsonDecoder&) {
  Json read;
  if (in.ReadValue(read)) value = nlohmann::json(read);
}

namespace {

// The texts of the times a thread wrote last, by a hash of the time: records often hold the
// same time more than once (the zero time, a creation time repeated), and the text is costly to
// make. Only times within the years 0 to 9999 are kept.
class TimeTexts {
 public:
  // The text of `time`, or empty when it is not kept.
  std::string_view Find(const Time& time) const {
    const Entry& entry = entries_[Slot(time)];
    if (entry.size == 0 || entry.seconds != time.UnixSeconds() ||
        entry.nanos != time.Nanosecond() || entry.offset != time.OffsetSeconds()) {
      return {};
    }
    return std::string_view(entry.text, entry.size);
  }
  void Keep(const Time& time, std::string_view text) {
    Entry& entry = entries_[Slot(time)];
    if (text.size() > sizeof(entry.text)) return;
    entry.seconds = time.UnixSeconds();
    entry.nanos = time.Nanosecond();
    entry.offset = time.OffsetSeconds();
    std::memcpy(entry.text, text.data(), text.size());
    entry.size = text.size();
  }

 private:
  static constexpr std::size_t kSlots = 4;
  static std::size_t Slot(const Time& time) {
    const auto bits = static_cast<std::uint64_t>(time.UnixSeconds()) ^
                      static_cast<std::uint64_t>(time.Nanosecond());
    return static_cast<std::size_t>((bits ^ (bits >> 7)) % kSlots);
  }
  struct Entry {
    std::int64_t seconds = 0;
    int nanos = 0;
    int offset = 0;
    std::size_t size = 0;  // 0: empty
    char text[40];
  };
  Entry entries_[kSlots];
};

}  // namespace

void JsonCodec<Time>::Write(JsonWriter& out, const Time& value) {
  thread_local TimeTexts kept;
  if (std::string_view text = kept.Find(value); !text.empty()) {
    out.String(text);
    return;
  }
  const RFC3339Text text(value);
  if (text.year() < 0 || text.year() > 9999) {
    out.Fail(Error::New("cannot write the time " + std::string(text.view()) +
                        " as JSON: its year is outside 0 to 9999"));
  } else {
    kept.Keep(value, text.view());
  }
  out.String(text.view());
}

void JsonCodec<Time>::Read(JsonReader& in, Time& value, JsonDecoder& d) {
  JsonToken token = in.Peek();
  if (token == JsonToken::kNull) {
    in.ReadNull();
    return;
  }
  if (token != JsonToken::kString) return detail::Mismatch(in, token, Kind().one, d);
  std::string_view text;
  std::string scratch;
  if (!in.ReadString(text, scratch)) return;
  if (ParseServiceTime(text, value)) return;
  Result<Time> parsed = ParseRFC3339(text);
  if (!parsed.ok()) return d.WrongValue("the string " + QuoteText(text), Kind().one);
  value = std::move(*parsed);
}

// A time in the service's form replaces every part of `value`; anything else starts from the
// baseline.
void JsonCodec<Time>::Replace(JsonReader& in, Time& value, const Time& baseline, JsonDecoder& d) {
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

void JsonCodec<UnixTime>::Write(JsonWriter& out, const UnixTime& value) {
  out.Int(value.value.UnixSeconds());
}

void JsonCodec<UnixTime>::Read(JsonReader& in, UnixTime& value, JsonDecoder& d) {
  JsonToken token = in.Peek();
  if (token == JsonToken::kNull) {
    in.ReadNull();
    value.value = Time::Unix(0).Local();
    return;
  }
  std::int64_t seconds = 0;
  if (!detail::ReadSigned(in, token, std::numeric_limits<std::int64_t>::min(),
                          std::numeric_limits<std::int64_t>::max(), seconds, Kind().one, d)) {
    return;
  }
  value.value = Time::Unix(seconds).Local();
}

}  // namespace base
