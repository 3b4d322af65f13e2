// Reading without storing (the members a selection drops): the same rules, steps and failures
// as reading, and the validation without building that spares most dropped values their walk.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "base/json/internal/json_internal.h"
#include "base/records/internal/record_walk.h"
#include "base/records/record.h"

namespace base::detail {

template void Walk<Mode::kCheck>(const RecordTable&, JsonReader&, char*, const char*, Decoder&);

namespace {

// Checking a dropped list or record by its walk costs about as much as reading it, and nearly
// always finds nothing to report. So it is first validated without building it, in one pass over
// its bytes that takes only what it is sure of: plain keys of its records' members, texts without
// escapes, booleans, integers of up to 18 digits within their kind's range, numbers without an
// exponent, times in the forms the walk takes, nulls, free JSON values, and records and lists of
// these. It gives up on anything else (a value not of its member's kind, an escape, a syntax
// error, a kind of its own, a map, a key given twice, deep nesting), and the value is then
// checked by its walk from where it started, which finds the failure, its text and its place.
class DroppedValueValidator {
 public:
  DroppedValueValidator(const char* at, const char* end) : begin_(at), p_(at), end_(end) {}
  // The deepest the validator goes into a value.
  static constexpr int kMaxDepth = 64;
  // The value at the position, of kind `c`: true when checking it would report nothing and
  // meet no member twice, the position then after it.
  bool Value(const Codec& c, int depth) {
    if (p_ == end_) return false;
    const std::size_t scalar = ScalarOf(c);
    if (scalar != kScalarKinds) return Scalar(scalar, depth);
    const char b = *p_;
    if (const RecordTable* table = NestedTable(c)) {
      return b == 'n' ? Word("null") : b == '{' && Record(*table, depth);
    }
    if (c.functions == &kListFunctions)
      return b == 'n' ? Word("null") : b == '[' && List(*c.item, depth);
    if (c.functions == &kOptionalFunctions)
      return b == 'n' ? Word("null") : Value(*c.item, depth + 1);
    if (c.functions == &kMapFunctions) return b == 'n' && Word("null");
    return false;  // a kind with rules of its own
  }
  const char* at() const { return p_; }

 private:
  bool Record(const RecordTable& table, int depth) {
    const RecordTable::Layout& t = table.layout();
    const std::size_t n = t.members.size();
    if (n > kTracked || depth > kMaxDepth) return false;
    const auto text_begin = reinterpret_cast<std::uintptr_t>(begin_);
    const auto text_end = reinterpret_cast<std::uintptr_t>(end_);
    ++p_;
    Blanks();
    if (Closes('}')) return true;
    std::uint64_t filled = 0;
    std::size_t hint = 0;
    while (true) {
      if (p_ == end_ || *p_ != '"') return false;
      std::size_t i = end_ - p_ >= 17 ? t.index.MatchAt(p_ + 1, hint, n) : KeyIndex::kNone;
      if (i != KeyIndex::kNone) {
        p_ += t.index.size(i) + 3;  // the key, in quotes, and the colon
      } else {
        const char* stop = detail::SimdPlainRunEnd(p_ + 1, end_);  // plain ASCII only
        if (stop == nullptr || *stop != '"') return false;
        const std::string_view key(p_ + 1, static_cast<std::size_t>(stop - p_ - 1));
        p_ = stop + 1;
        if (p_ == end_ || *p_ != ':') {
          Blanks();
          if (p_ == end_ || *p_ != ':') return false;
        }
        ++p_;
        i = MemberOfKey(t.index, n, key, hint, text_begin, text_end);
      }
      Blanks();
      if (i == KeyIndex::kNone) {
        if (!Any(depth + 1)) return false;
      } else {
        const std::uint64_t bit = std::uint64_t{1} << i;
        if ((filled & bit) != 0) return false;
        filled |= bit;
        hint = i + 1;
        if (!Member(t.members[i], depth + 1)) return false;
      }
      if (!Next()) return Closes('}');
    }
  }
  // A member of a record: texts and the built-in kinds by what its slot knows of its kind.
  [[gnu::always_inline]] bool Member(const Slot& m, int depth) {
    if (m.text) return Scalar(kText, depth);
    if (m.scalar != kScalarKinds) return Scalar(m.scalar, depth);
    return Value(*m.codec, depth);
  }
  bool List(const Codec& item, int depth) {
    if (depth > kMaxDepth) return false;
    ++p_;
    Blanks();
    if (Closes(']')) return true;
    while (true) {
      if (!Value(item, depth + 1)) return false;
      if (!Next()) return Closes(']');
    }
  }
  // After a member or an item: true past a comma (and the blanks after it); else false, the
  // position at what stands there instead.
  // The closing bracket `bracket` at the position: true past it.
  [[gnu::always_inline]] bool Closes(char bracket) {
    if (p_ == end_ || *p_ != bracket) return false;
    ++p_;
    return true;
  }
  [[gnu::always_inline]] bool Next() {
    if (p_ == end_ || *p_ != ',') Blanks();
    if (p_ == end_ || *p_ != ',') return false;
    ++p_;
    Blanks();
    return true;
  }
  [[gnu::always_inline]] bool Scalar(std::size_t kind, int depth) {
    if (p_ == end_) return false;
    const char b = *p_;
    if (b == 'n' && kind != kFreeJson) return Word("null");
    switch (kind) {
      case kText:
        return b == '"' && Text<true>();
      case kBool:
        return b == 't' ? Word("true") : b == 'f' && Word("false");
      case kInt8:
        return Integer(-128, 127);
      case kInt16:
        return Integer(-32768, 32767);
      case kInt32:
        return Integer(std::numeric_limits<std::int32_t>::min(),
                       std::numeric_limits<std::int32_t>::max());
      case kInt64:
      case kNanoseconds:
      case kUnixTime:
        return Integer(std::numeric_limits<std::int64_t>::min(),
                       std::numeric_limits<std::int64_t>::max());
      case kUint8:
        return Integer(0, 255);
      case kUint16:
        return Integer(0, 65535);
      case kUint32:
        return Integer(0, std::numeric_limits<std::uint32_t>::max());
      case kUint64:
        return Integer(0, std::numeric_limits<std::uint64_t>::max());
      case kFloat:
      case kDouble:
        return Decimal();
      case kTime:
        return b == '"' && TimeText();
      case kFreeJson:
        return Any(depth);
      default:
        return false;
    }
  }
  // Any JSON value, by its syntax alone.
  bool Any(int depth) {
    if (p_ == end_ || depth > kMaxDepth) return false;
    switch (*p_) {
      case '"':
        return Text<true>();
      case 't':
        return Word("true");
      case 'f':
        return Word("false");
      case 'n':
        return Word("null");
      case '[':
        ++p_;
        Blanks();
        if (Closes(']')) return true;
        while (true) {
          if (!Any(depth + 1)) return false;
          if (!Next()) return Closes(']');
        }
      case '{':
        ++p_;
        Blanks();
        if (Closes('}')) return true;
        while (true) {
          if (p_ == end_ || *p_ != '"' || !Text<true>()) return false;
          Blanks();
          if (p_ == end_ || *p_ != ':') return false;
          ++p_;
          Blanks();
          if (!Any(depth + 1)) return false;
          if (!Next()) return Closes('}');
        }
      default:
        return Number(true);
    }
  }
  // A text without escapes or control bytes (`checking`: bytes from 0x80 up taken, as a text only
  // checked takes them; else only plain ASCII).
  template <bool kChecking>
  [[gnu::always_inline]] bool Text() {
    const char* stop = detail::SimdPlainRunEnd<kChecking>(p_ + 1, end_);
    if (stop == nullptr || *stop != '"') return false;
    p_ = stop + 1;
    return true;
  }
  bool TimeText() {
    const char* begin = p_ + 1;
    if (!Text<false>()) return false;
    const std::string_view text(begin, static_cast<std::size_t>(p_ - 1 - begin));
    return IsServiceTime(text) || ParseRFC3339(text).ok();
  }
  template <std::size_t N>
  [[gnu::always_inline]] bool Word(const char (&word)[N]) {
    constexpr std::size_t n = N - 1;
    if (static_cast<std::size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
    p_ += n;
    return true;
  }
  // An integer literal within [min, max], as the reader reads it ("0" alone, or digits not
  // starting with 0): up to 18 digits, without a fraction or an exponent.
  bool Integer(std::int64_t min, std::uint64_t max) {
    const bool negative = p_ != end_ && *p_ == '-';
    if (negative) ++p_;
    std::uint64_t magnitude = 0;
    const char* digits = p_;
    if (p_ != end_ && *p_ == '0') {
      ++p_;
    } else {
      while (p_ != end_ && IsDigit(*p_))
        magnitude = magnitude * 10 + static_cast<unsigned>(*p_++ - '0');
    }
    if (p_ == digits || p_ - digits > 18) return false;
    if (p_ != end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E')) return false;
    if (negative) {
      return magnitude == 0 || (min < 0 && magnitude <= static_cast<std::uint64_t>(-(min + 1)) + 1);
    }
    return magnitude <= max;
  }
  // A number a float or a double holds without overflow: no exponent, at most 30 characters
  // (below 10^30).
  bool Decimal() {
    const char* start = p_;
    return Number(false) && p_ - start <= 30;
  }
  // A number by JSON's syntax (`exponent`: one may follow).
  bool Number(bool exponent) {
    if (p_ != end_ && *p_ == '-') ++p_;
    if (p_ == end_ || !IsDigit(*p_)) return false;
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    if (p_ != end_ && *p_ == '.') {
      ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return false;
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      if (!exponent) return false;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return false;
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    return true;
  }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  [[gnu::always_inline]] void Blanks() {
    // Mostly no blank stands there: every byte that starts a token lies above the space.
    if (p_ == end_ || static_cast<unsigned char>(*p_) > ' ') return;
    while (p_ != end_ && JsonReader::IsBlank(*p_)) ++p_;
  }

  const char* begin_;
  const char* p_;
  const char* end_;
};

}  // namespace

// Validates the dropped value at `in` (of kind `c`) without building it, when it can: true when
// the validator took it, `in` then standing after it. False leaves `in` as it was, and the value is
// to be checked by its walk, without this validation inside it (Decoder::WalkValidationScope).
bool ValidateWithoutBuilding(const Codec& c, JsonReader& in, const Decoder& d) {
  // Nor where the validator's depth could take the reader past the depth it stops at.
  if (!d.may_validate_without_building() || in.failed() ||
      in.Here().depth + 2 * DroppedValueValidator::kMaxDepth > JsonReader::kMaxDepth) {
    return false;
  }
  const std::string_view text = in.text();
  DroppedValueValidator validator(text.data() + in.offset(), text.data() + text.size());
  if (!validator.Value(c, 0)) return false;
  in.Seek({static_cast<std::size_t>(validator.at() - text.data()), in.Here().depth});
  return true;
}

void CheckOptional(const Codec& c, JsonReader& in, JsonDecoder& d) {
  const JsonToken token = in.Peek();
  if (token == JsonToken::kError) return;
  if (token == JsonToken::kNull) {
    in.ReadNull();
    return;
  }
  Check(*c.item, in, d);
}

void CheckList(const Codec& c, JsonReader& in, JsonDecoder& d) {
  Decoder& walk = Decoder::Of(d);
  walk.TakeListHint();
  if (ValidateWithoutBuilding(c, in, walk)) return;
  const Decoder::WalkValidationScope by_walk(walk);
  bool null = false;
  if (!Opens(c, in, JsonToken::kArray, d, null)) return;
  if (!in.BeginArray()) return;
  const Codec& item = *c.item;
  const bool texts = &item == &kScalars[kText];
  std::size_t n = 0;
  walk.EnterItem(0);
  for (bool more = in.NextItem(true); more; more = in.NextItem(false), ++n) {
    walk.MoveToItem(n);
    if (texts && in.Peek() == JsonToken::kString) {
      in.SkipString();
    } else {
      Check(item, in, d);
    }
  }
  walk.Leave();
}

void CheckMap(const Codec& c, JsonReader& in, JsonDecoder& d) {
  bool null = false;
  if (!Opens(c, in, JsonToken::kObject, d, null)) return;
  ReadEntries(c, in, nullptr, Decoder::Of(d));
}

void CheckNested(const Codec& c, JsonReader& in, JsonDecoder& d) {
  Decoder& walk = Decoder::Of(d);
  if (ValidateWithoutBuilding(c, in, walk)) return;
  const Decoder::WalkValidationScope by_walk(walk);
  bool null = false;
  if (!Opens(c, in, JsonToken::kObject, d, null)) return;
  ReadRecordObject(c.storage->record(), in, nullptr, Decoder::Of(d));
}

}  // namespace base::detail
