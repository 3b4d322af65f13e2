// The one walker of the record-description facility: every record, list, map and optional value
// is read, read over (DecodeJsonReplacing) and written here, over the constant tables that
// record.h makes for each kind (detail::Codec) and each record (detail::RecordTable).
#include "base/record.h"

#include <utf8proc.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/format.h"
#include "base/json_writer.h"
#include "base/list_pieces.h"
#include "base/text.h"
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

namespace detail {
namespace {

// The state of one decoding walk: where it is (for the error texts) and the first failure.
class Decoder final : public JsonDecoder {
 public:
  // `careful`: objects are looked over before they are read, so that of keys given twice only
  // the later one counts (see ReadRecord).
  // `keep` (may be null): the members to store of some record types, the others only checked.
  Decoder(bool careful, const JsonSelection* keep) : careful_(careful), keep_(keep) {}
  static Decoder& Of(JsonDecoder& d) { return static_cast<Decoder&>(d); }

  // The walkers mark where they are: a record's member, a list's item, a map's entry.
  void Enter(std::string_view record, std::string_view key) { Push({record, key, kMember}); }
  void EnterItem(std::size_t index) { Push({{}, {}, index}); }
  void EnterEntry(std::string_view key) { Push({{}, key, kEntry}); }
  void Leave() { --depth_; }
  // The walk moves on to the next member of the same record / the next item of the same list.
  void MoveToMember(std::string_view key) { path_[depth_ - 1].key = key; }
  void MoveToItem(std::size_t index) { path_[depth_ - 1].index = index; }

  // The member being read offers its guess of a list's length (see ReadItems); the list that
  // reads it takes it.
  void OfferListHint(std::atomic<std::size_t>* hint) { list_hint_ = hint; }
  std::atomic<std::size_t>* TakeListHint() { return std::exchange(list_hint_, nullptr); }

  bool careful() const { return careful_; }
  // A walk of its own over some of the items of a long list read in pieces at once (see
  // ReadItems): it reads as this one does, and reads the lists inside those items in one go.
  Decoder Piece() const {
    Decoder piece(careful_, keep_);
    piece.in_piece_ = true;
    return piece;
  }
  bool in_piece() const { return in_piece_; }
  // Whether dropped values may be looked over quickly (see Skimmed): not inside one that the
  // quick look gave up on.
  bool may_skim() const { return may_skim_; }
  class WithoutSkimming {
   public:
    explicit WithoutSkimming(Decoder& d) : d_(d), was_(std::exchange(d.may_skim_, false)) {}
    ~WithoutSkimming() { d_.may_skim_ = was_; }
    WithoutSkimming(const WithoutSkimming&) = delete;
    WithoutSkimming& operator=(const WithoutSkimming&) = delete;

   private:
    Decoder& d_;
    bool was_;
  };
  // A member was given twice in one object: the walk must be made again carefully.
  void SawRepeat() { repeated_ = true; }
  bool saw_repeat() const { return repeated_; }
  // The members of `table` to store, one bit each; null when all are.
  const std::uint64_t* KeptOf(const RecordTable& table) const {
    return keep_ != nullptr ? keep_->KeptOf(table) : nullptr;
  }

  // The first failure: `found` does not fit what the member holds (`kind`).
  void Report(std::string found, std::string_view kind);

 private:
  static constexpr std::size_t kMember = static_cast<std::size_t>(-1);
  static constexpr std::size_t kEntry = static_cast<std::size_t>(-2);
  struct Step {
    std::string_view record;
    std::string_view key;
    std::size_t index;  // a list item's position, or kMember / kEntry
  };
  // Every record and list read pushes a step: inlined, with the rare growth kept out of line
  // (else the growth's spills of callee-saved registers are paid on every push).
  [[gnu::always_inline]] void Push(const Step& step) {
    if (depth_ == path_.size()) [[unlikely]]
      Grow();
    path_[depth_++] = step;
  }
  [[gnu::noinline]] void Grow() { path_.resize(path_.size() < 16 ? 16 : path_.size() * 2); }
  std::vector<Step> path_;  // the first depth_ steps are where the walk is
  std::size_t depth_ = 0;
  std::atomic<std::size_t>* list_hint_ = nullptr;
  bool careful_ = false;
  const JsonSelection* keep_ = nullptr;
  bool repeated_ = false;
  bool in_piece_ = false;
  bool may_skim_ = true;
};

void Decoder::Report(std::string found, std::string_view kind) {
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

// "the number <literal>" of a number value, the literal as nearly as the value keeps it.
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

}  // namespace
}  // namespace detail

void JsonDecoder::WrongValue(std::string found, std::string_view kind) {
  detail::Decoder::Of(*this).Report(std::move(found), kind);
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
      out += AsciiLower(key[i]);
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

Result<std::string> TextOf(const Json& value) {
  JsonWriter out(JsonStyle{"", "", false, false, true});
  out.Value(value);
  if (!out.ok()) return Result<std::string>(out.error());
  return Result<std::string>(out.Take());
}

void ReadTree(JsonReader& in, void* value, JsonDecoder& d,
              void (*read)(const Json& tree, void* value, JsonDecoder& d)) {
  Json tree;
  if (in.ReadValue(tree)) read(tree, value, d);
}

namespace {

// ---------------------------------------------------------------------------------------------
// Keys

// True when `key` folds to `folded`.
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
    if (AsciiLower(key[i]) != folded[i]) return false;
  }
  return true;
}

constexpr std::uint32_t kFnvBasis = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;

std::uint32_t KeyHash(std::string_view key) {
  std::uint32_t h = kFnvBasis;
  for (char c : key) h = (h ^ static_cast<unsigned char>(c)) * kFnvPrime;
  return h;
}

// The keys of a record's members (views of the members' own texts), and the member an input key
// fills: exact key, else the first whose key equals it without regard to case (folded keys are
// compared by hash first).
class KeyIndex {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // Room for all members at once: the table is built member by member at first use.
  void Reserve(std::size_t members) {
    blocks_.reserve(members);
    keys_.reserve(members);
    folded_.reserve(members);
    folded_hashes_.reserve(members);
  }
  // `plain`: no byte of the key is one the reader stops at in a text.
  void Add(std::string_view key, std::string_view folded, bool plain) {
    for (std::string_view k : keys_) unique_ = unique_ && k != key;
    keys_.push_back(key);
    KeyBlock block{};
    std::memcpy(block.bytes, key.data(), key.size() < 16 ? key.size() : 16);
    block.size = key.size();
    block.beyond = key.size() < 16 ? (0xffffu << key.size()) & 0xffffu : 0;
    // A key of plain bytes stands in the input as it is, followed by `":`.
    if (plain && key.size() + 2 <= 16) {
      std::memcpy(block.colon, block.bytes, sizeof block.colon);
      block.colon[key.size()] = '"';
      block.colon[key.size() + 1] = ':';
      block.colon_beyond = (0xffffu << (key.size() + 2)) & 0xffffu;
    } else {
      block.colon_beyond = kNoColonBlock;
    }
    blocks_.push_back(block);
    folded_.push_back(folded);
    folded_hashes_.push_back(KeyHash(folded));
  }
  // `hint` is tried first.
  std::size_t Find(std::string_view key, std::size_t hint) const;
  // True when `key` is exactly the key of member `i` (< the number of members).
  [[gnu::always_inline]] bool Is(std::size_t i, std::string_view key) const {
    const std::string_view k = keys_[i];
    if (k.size() != key.size()) return false;
    // Keys are short: compared eight bytes at a time, the last block overlapping the one before.
    const char* a = k.data();
    const char* b = key.data();
    std::size_t n = k.size();
    if (n >= 8) {
      for (; n > 8; n -= 8, a += 8, b += 8) {
        if (Load8(a) != Load8(b)) return false;
      }
      return Load8(a + n - 8) == Load8(b + n - 8);
    }
    for (std::size_t j = 0; j < n; ++j) {
      if (a[j] != b[j]) return false;
    }
    return true;
  }
  // The same for a key with at least sixteen bytes readable from its start (a key standing in
  // the input text, away from its end): keys of up to sixteen bytes are compared in one block.
  [[gnu::always_inline]] bool IsInText(std::size_t i, std::string_view key) const {
#if defined(__SSE2__)
    const KeyBlock& b = blocks_[i];
    if (b.size != key.size()) return false;
    if (b.size > 16) return Is(i, key);
    const __m128i given = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key.data()));
    const __m128i own = _mm_load_si128(reinterpret_cast<const __m128i*>(b.bytes));
    const unsigned same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(given, own)));
    return (same | b.beyond) == 0xffff;
#else
    return Is(i, key);
#endif
  }
  bool unique() const { return unique_; }
  // The member whose key stands at `at` followed by `":` (sixteen bytes readable from there, the
  // key's opening quote just before): member `hint`, or where keys are unique the one after it;
  // else kNone. The member's key has `size(i)` bytes.
  [[gnu::always_inline]] std::size_t MatchAt(const char* at, std::size_t hint) const {
#if defined(__SSE2__)
    const __m128i given = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const std::size_t stop = std::min(blocks_.size(), hint + (unique_ ? 2 : 1));
    for (std::size_t i = hint; i < stop; ++i) {
      const KeyBlock& b = blocks_[i];
      const __m128i own = _mm_load_si128(reinterpret_cast<const __m128i*>(b.colon));
      const unsigned same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(given, own)));
      if ((same | b.colon_beyond) == 0xffff) return i;
    }
#else
    static_cast<void>(at);
    static_cast<void>(hint);
#endif
    return kNone;
  }
  std::size_t size(std::size_t i) const { return blocks_[i].size; }

 private:
  // No block of the key and `":` (longer than sixteen bytes, or not plain).
  static constexpr unsigned kNoColonBlock = 0x10000;
  // A key's first sixteen bytes (zeros after its end), its length and one bit for each byte of
  // the block past its end; the same of the key followed by `":`.
  struct KeyBlock {
    alignas(16) char bytes[16];
    alignas(16) char colon[16];
    std::size_t size;
    unsigned beyond;
    unsigned colon_beyond;
  };
  static std::uint64_t Load8(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  }
  std::vector<KeyBlock> blocks_;
  std::vector<std::string_view> keys_, folded_;
  std::vector<std::uint32_t> folded_hashes_;
  bool unique_ = true;  // no two members share a key
};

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

// Of keys given more than once, which occurrences a later one replaces.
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

// The careful look over an object (its bracket consumed) that records and maps are read by when
// a key may be given twice: the keys that `take` accepts, where each one's value starts, and which
// of them a later occurrence of the same key replaces; the reader then stands after the object.
struct ObjectOutline {
  std::vector<std::string> keys;
  std::vector<JsonReader::Mark> values;
  std::vector<bool> replaced;
  JsonReader::Mark end{};
};
// False on a syntax error.
template <class Take>
bool Outline(JsonReader& in, ObjectOutline& out, Take&& take) {
  std::string_view key;
  for (bool more = in.NextMember(key, true); more; more = in.NextMember(key, false)) {
    if (take(key)) {
      out.keys.emplace_back(key);
      out.values.push_back(in.Here());
    }
    if (!in.Skip()) return false;
  }
  if (in.failed()) return false;
  out.end = in.Here();
  out.replaced = Replaced(out.keys);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Reading helpers shared by the kinds

// A value of a kind that the member does not take: reported, and passed over.
void Mismatch(JsonReader& in, JsonToken token, std::string_view kind, JsonDecoder& d) {
  if (token == JsonToken::kError) return;
  d.WrongKind(token, kind);
  in.Skip();
}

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

// Reads an integral literal into [min, max] (the value is not null); reports the failure to `d`
// and returns false.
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

// A number member's value: false when null, another kind, or a syntax error.
bool ReadFloating(JsonReader& in, JsonNumber& n, JsonDecoder& d) {
  JsonToken token = in.Peek();
  if (token == JsonToken::kNull) {
    in.ReadNull();
    return false;
  }
  return TakeNumber(in, token, n, "a number", d);
}

// ---------------------------------------------------------------------------------------------
// The scalar kinds (the K of kFunctionsOf<K, T>)

struct TextKind {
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
  static void Replace(JsonReader& in, std::string& value, const std::string& baseline,
                      JsonDecoder& d) {
    const JsonToken token = in.Peek();
    if (token == JsonToken::kString) {
      in.ReadString(value);
    } else {
      value = baseline;
      ReadOther(in, token, d);
    }
  }
  static bool IsEmpty(const std::string& value) { return value.empty(); }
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
// Sets a text to `baseline`; an empty text just empties the one there.
void ResetText(void* value, const void* baseline) {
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

struct DoubleKind {
  static KindName Kind() { return {"a number", "numbers"}; }
  static void Write(JsonWriter& out, double value) { out.Double(value); }
  static void Read(JsonReader& in, double& value, JsonDecoder& d) {
    JsonNumber n;
    if (!ReadFloating(in, n, d)) return;
    double v = n.Value();
    if (!std::isfinite(v)) return d.WrongNumber(n, "a number in the range of a double");
    value = v;
  }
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
    Json read;
    if (in.ReadValue(read)) value = std::move(read);
  }
  static bool IsEmpty(const Json& value) { return value.is_null() || value.is_discarded(); }
  static void Check(JsonReader& in, JsonDecoder&) { in.Skip(); }
};

// The same for values held in nlohmann::json (keys sorted by the map itself).
struct NlohmannJsonKind {
  static KindName Kind() { return {"any JSON value", "JSON values"}; }
  static void Write(JsonWriter& out, const nlohmann::json& value) { out.Value(value); }
  static void Read(JsonReader& in, nlohmann::json& value, JsonDecoder&) {
    Json read;
    if (in.ReadValue(read)) value = nlohmann::json(read);
  }
  static bool IsEmpty(const nlohmann::json& value) {
    return value.is_null() || value.is_discarded();
  }
  static void Check(JsonReader& in, JsonDecoder&) { in.Skip(); }
};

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

// Times as RFC 3339 texts; null leaves the time as it is. A time is never empty.
struct TimeKind {
  static KindName Kind() { return {"a time in RFC 3339 form", "times in RFC 3339 form"}; }
  static void Write(JsonWriter& out, const Time& value) {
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
    if (!parsed.ok()) return d.WrongValue("the string " + QuoteText(text), Kind().one);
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
    thread_local Time scratch;
    Read(in, scratch, d);
  }
};

// Whole seconds since the epoch; null and 0 read as the epoch in the local zone.
struct UnixTimeKind {
  static KindName Kind() { return {"a time in seconds since 1970", "times in seconds since 1970"}; }
  static void Write(JsonWriter& out, const UnixTime& value) { out.Int(value.value.UnixSeconds()); }
  static void Read(JsonReader& in, UnixTime& value, JsonDecoder& d) {
    JsonToken token = in.Peek();
    if (token == JsonToken::kNull) {
      in.ReadNull();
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
  static bool IsEmpty(const UnixTime&) { return false; }
};

template <class K, class T, void (*kAssign)(void*, const void*) = &Assign<T>>
constexpr Codec Scalar() {
  return {&kFunctionsOf<K, T>, nullptr, nullptr, sizeof(T), kAssign, &Fresh<T>};
}

// ---------------------------------------------------------------------------------------------
// Calling a kind's table

inline void Write(const Codec& c, JsonWriter& out, const void* value) {
  c.functions->write(c, out, value);
}
inline void Read(const Codec& c, JsonReader& in, void* value, JsonDecoder& d) {
  c.functions->read(c, in, value, d);
}
// Reads one value over `value` so that it ends exactly as reading it into a copy of `baseline`
// would leave that copy, keeping the room `value` already holds where its kind can: texts keep
// their capacity, lists read into their items, records into their members. Other kinds start
// again from a copy of `baseline`.
inline void ReplaceInto(const Codec& c, JsonReader& in, void* value, const void* baseline,
                        JsonDecoder& d) {
  if (c.functions->replace != nullptr) return c.functions->replace(c, in, value, baseline, d);
  c.assign(value, baseline);
  c.functions->read(c, in, value, d);
}
inline void Check(const Codec& c, JsonReader& in, JsonDecoder& d) { c.functions->check(c, in, d); }
inline KindName KindOf(const Codec& c) { return c.functions->kind(c); }
// A value set as a fresh one: an optional absent, a List or StringMap never set, a std::vector or
// std::map emptied.
inline void MakeFresh(const Codec& c, void* value) { c.assign(value, c.fresh()); }
// Whether a list, map or record (`want`) stands at `in`. Else null is read (`null` set), and any
// other kind reported as not what the member holds and passed over.
bool Opens(const Codec& c, JsonReader& in, JsonToken want, JsonDecoder& d, bool& null) {
  const JsonToken token = in.Peek();
  null = token == JsonToken::kNull;
  if (null) {
    in.ReadNull();
    return false;
  }
  if (token != want) {
    Mismatch(in, token, KindOf(c).one, d);
    return false;
  }
  return true;
}

}  // namespace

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
    Scalar<NlohmannJsonKind, nlohmann::json>(),
    Scalar<TimeKind, Time>(),
    Scalar<UnixTimeKind, UnixTime>(),
};

// ---------------------------------------------------------------------------------------------
// Records

namespace {
// Members whose keys the walk keeps track of (for the careful pass and for replacing reads).
constexpr std::size_t kTracked = 64;

struct Slot {
  std::string key;
  std::string folded;
  std::string quoted;        // in quotes, "<", ">", "&" escaped
  std::string quoted_plain;  // and not escaped
  Written written;
  std::ptrdiff_t offset;
  const Codec* codec;
  const void* extension;
  bool text;           // a std::string or a text type
  bool trivial;        // a boolean, number or duration: set to the baseline by copying its bytes
  std::size_t scalar;  // the built-in kind (kScalars), else kScalarKinds
  const RecordTable* nested;  // a nested record's table, looked up once
  bool list;                  // a List<T> or std::vector<T>
};
}  // namespace

struct RecordTable::Layout {
  std::vector<Slot> members;  // room reserved for all at once: the index holds views of the keys
  // How many items each member's list held last time it was read (for a member that is a list).
  std::unique_ptr<std::atomic<std::size_t>[]> hints;
  KeyIndex index;
};

RecordTable::RecordTable(std::string name, std::size_t members)
    : name_(std::move(name)), layout_(std::make_unique<Layout>()) {
  layout_->members.reserve(members);
  layout_->index.Reserve(members);
  layout_->hints = std::make_unique<std::atomic<std::size_t>[]>(members);
}

RecordTable::~RecordTable() = default;

namespace {
std::size_t ScalarOf(const Codec& c) {
  return &c >= kScalars && &c < kScalars + kScalarKinds ? static_cast<std::size_t>(&c - kScalars)
                                                        : kScalarKinds;
}
// A member holds its nested record by value, so the records a declaration reaches this way never
// lead back to it: their tables can be built while this one is.
const RecordTable* NestedTable(const Codec& c) {
  return c.functions == &kRecordFunctions ? &c.storage->record() : nullptr;
}
}  // namespace

void RecordTable::Add(const MemberDecl& member) {
  Layout& t = *layout_;
  const std::string_view key = member.key;
  // Nearly every key is ASCII with nothing to escape: its folded form is its lower case and both
  // quoted forms are the key in quotes, made in place without the general folding and quoting
  // (each of which allocated and was most of the cost of building a table at first use).
  bool plain = true;
  for (char c : key) plain = plain && !kHtmlStops.stop[static_cast<unsigned char>(c)];
  Slot& slot = t.members.emplace_back();
  slot.key.assign(key);
  if (plain) {
    slot.folded = slot.key;
    for (char& c : slot.folded) c = AsciiLower(c);
    slot.quoted.reserve(key.size() + 2);
    slot.quoted.push_back('"');
    slot.quoted.append(key);
    slot.quoted.push_back('"');
    slot.quoted_plain = slot.quoted;
  } else {
    slot.folded = FoldKey(key);
    slot.quoted = QuoteJson(key, true);
    slot.quoted_plain = QuoteJson(key, false);
  }
  slot.written = member.written;
  slot.offset = member.offset;
  slot.codec = member.codec;
  slot.extension = member.extension;
  slot.text = member.codec == &kScalars[kText];
  slot.trivial = member.codec >= &kScalars[kBool] && member.codec <= &kScalars[kNanoseconds];
  slot.scalar = ScalarOf(*member.codec);
  slot.nested = NestedTable(*member.codec);
  slot.list = member.codec->functions == &kListFunctions;
  t.index.Add(slot.key, slot.folded, plain);
}

std::size_t RecordTable::size() const { return layout_->members.size(); }

RecordTable::MemberView RecordTable::member(std::size_t i) const {
  const Slot& m = layout_->members[i];
  return {m.key, m.written, m.offset, m.extension};
}

void RecordTable::WriteRecord(JsonWriter& out, const void* record, const void* replaced,
                              void (*write_replaced)(void*, JsonWriter&), void* context) const {
  out.BeginObject();
  const bool escape_html = out.style().escape_html;
  for (const Slot& m : layout_->members) {
    const char* at = static_cast<const char*>(record) + m.offset;
    if (m.written == Written::kWhenSet && m.codec->functions->is_empty(*m.codec, at)) continue;
    out.QuotedKey(escape_html ? m.quoted : m.quoted_plain);
    if (replaced != nullptr && at == replaced) {
      write_replaced(context, out);
      continue;
    }
    Write(*m.codec, out, at);
  }
  out.EndObject();
}

namespace {

enum class Mode { kRead, kReplace, kCheck };

void ReadList(const Codec& c, JsonReader& in, void* value, JsonDecoder& d);
void ReplaceList(const Codec& c, JsonReader& in, void* value, const void* baseline, JsonDecoder& d);
void ReadRecord(const RecordTable& table, const Codec& c, JsonReader& in, void* value, Decoder& d);
void ReplaceRecord(const RecordTable& table, const Codec& c, JsonReader& in, void* value,
                   const void* baseline, Decoder& d);
void CheckList(const Codec& c, JsonReader& in, JsonDecoder& d);
void CheckNested(const Codec& c, JsonReader& in, JsonDecoder& d);
bool Skimmed(const Codec& c, JsonReader& in, const Decoder& d);

// The built-in kinds most members hold, read by the walk itself rather than through their
// kind's table (one indirect call less per member, and the reading inlined). False: not one
// of them.
[[gnu::always_inline]] inline bool ReadBuiltIn(std::size_t scalar, JsonReader& in, char* at,
                                               JsonDecoder& d) {
  switch (scalar) {
    case kBool:
      BoolKind::Read(in, *reinterpret_cast<bool*>(at), d);
      return true;
    case kInt32:
      IntegerKind<std::int32_t>::Read(in, *reinterpret_cast<std::int32_t*>(at), d);
      return true;
    case kInt64:
      IntegerKind<std::int64_t>::Read(in, *reinterpret_cast<std::int64_t*>(at), d);
      return true;
    case kTime:
      TimeKind::Read(in, *reinterpret_cast<Time*>(at), d);
      return true;
    default:
      return false;
  }
}

// Reads member `m` of a record: lists and nested records straight to their walk, built-in
// kinds inlined, any other kind through its table.
[[gnu::always_inline]] inline void ReadMember(const Slot& m, JsonReader& in, char* at, Decoder& d) {
  if (m.nested != nullptr) return ReadRecord(*m.nested, *m.codec, in, at, d);
  if (m.list) return ReadList(*m.codec, in, at, d);
  if (!ReadBuiltIn(m.scalar, in, at, d)) Read(*m.codec, in, at, d);
}
// The same, read over so that it ends as reading into a copy of `baseline` would.
[[gnu::always_inline]] inline void ReplaceMember(const Slot& m, JsonReader& in, char* at,
                                                 const char* baseline, Decoder& d) {
  if (m.trivial) {
    std::memcpy(at, baseline, m.codec->size);
    if (!ReadBuiltIn(m.scalar, in, at, d)) Read(*m.codec, in, at, d);
    return;
  }
  if (m.scalar == kTime) {
    return TimeKind::Replace(in, *reinterpret_cast<Time*>(at),
                             *reinterpret_cast<const Time*>(baseline), d);
  }
  if (m.nested != nullptr) return ReplaceRecord(*m.nested, *m.codec, in, at, baseline, d);
  if (m.list) return ReplaceList(*m.codec, in, at, baseline, d);
  ReplaceInto(*m.codec, in, at, baseline, d);
}

// Checks member `m` without storing it, lists and nested records straight by their walk.
[[gnu::always_inline]] inline void CheckMember(const Slot& m, JsonReader& in, Decoder& d) {
  if (m.nested != nullptr) return CheckNested(*m.codec, in, d);
  if (m.list) return CheckList(*m.codec, in, d);
  // A time costs more to check by its kind than by the quick look.
  if (m.scalar == kTime && Skimmed(*m.codec, in, d)) return;
  Check(*m.codec, in, d);
}

// The member that `key` fills (KeyIndex::kNone: none), `hint` tried first. `text_begin` and
// `text_end` bound the input text, which `key` may stand in.
[[gnu::always_inline]] inline std::size_t MemberOfKey(const KeyIndex& index, std::size_t n,
                                                      std::string_view key, std::size_t hint,
                                                      std::uintptr_t text_begin,
                                                      std::uintptr_t text_end) {
  // Replies keep the declared order, leaving out some members: the member after the previous
  // one comes first, then those after it.
  std::size_t i = hint;
  const auto at = reinterpret_cast<std::uintptr_t>(key.data());
  if (at >= text_begin && at + 16 <= text_end) {
    if (index.unique()) {
      while (i < n && !index.IsInText(i, key)) ++i;
    } else if (i < n && !index.IsInText(i, key)) {
      i = n;
    }
  } else if (index.unique()) {
    while (i < n && !index.Is(i, key)) ++i;
  } else if (i < n && !index.Is(i, key)) {
    i = n;
  }
  return i == n ? index.Find(key, hint) : i;
}

// Whether member `i` is stored, by the bits of a selection (null: all are).
inline bool Stored(const std::uint64_t* kept, std::size_t i) {
  return kept == nullptr || ((kept[i / 64] >> (i % 64)) & 1) != 0;
}

// Reads the object at `in` into `record`, key by key in input order. kReplace: so that it ends
// as reading into a copy of `baseline` would (each member given is read over as if it were the
// baseline's, every member not given is set to the baseline's). kCheck: every member is read by
// its rules, and stored nowhere (`record` is null). A member given twice (by one key or by keys
// that differ in case) makes the walk ask for a careful pass (Decoder::SawRepeat).
template <Mode kMode>
void Walk(const RecordTable& table, JsonReader& in, char* record, const char* baseline,
          Decoder& d) {
  if (!in.BeginObject()) return;
  const RecordTable::Layout& t = table.layout();
  const std::size_t n = t.members.size();
  const std::uint64_t* kept = kMode == Mode::kCheck ? nullptr : d.KeptOf(table);
  // Whether each of the first kTracked members is stored.
  const std::uint64_t kept_first = kept != nullptr ? kept[0] : ~std::uint64_t{0};
  if (kMode != Mode::kReplace && n > kTracked) d.SawRepeat();
  std::uint64_t filled = 0;
  std::uint64_t stored = 0;
  std::size_t hint = 0;
  std::string_view key;
  const auto text_begin = reinterpret_cast<std::uintptr_t>(in.text().data());
  const std::uintptr_t text_end = text_begin + in.text().size();
  d.Enter(table.name(), {});
  for (bool first = true;; first = false) {
    // The member expected next, found by its key's block in place; else the key as the reader
    // reads it.
    const char* expected = in.PeekKey(first);
    std::size_t i = expected != nullptr ? t.index.MatchAt(expected, hint) : KeyIndex::kNone;
    if (i != KeyIndex::kNone) {
      in.TakeKey(expected, t.index.size(i));
    } else {
      if (!in.NextMember(key, first)) break;
      i = MemberOfKey(t.index, n, key, hint, text_begin, text_end);
    }
    if (i == KeyIndex::kNone) {
      in.Skip();
      continue;
    }
    const bool store =
        kMode != Mode::kCheck && (i < kTracked ? ((kept_first >> i) & 1) != 0 : Stored(kept, i));
    if (i < kTracked) {
      const std::uint64_t bit = std::uint64_t{1} << i;
      if (filled & bit) d.SawRepeat();
      filled |= bit;
      if (store) stored |= bit;
    }
    hint = i + 1;
    const Slot& m = t.members[i];
    if (m.text && in.Peek() == JsonToken::kString) {
      // A text given as a text, straight into the member (where the walk is matters only to a
      // member that fails, and a text read fails only on syntax).
      if (store) {
        in.ReadString(*reinterpret_cast<std::string*>(record + m.offset));
      } else {
        in.SkipString();
      }
      continue;
    }
    d.MoveToMember(m.key);
    if (!store) {
      CheckMember(m, in, d);
      continue;
    }
    d.OfferListHint(&t.hints[i]);
    if constexpr (kMode == Mode::kReplace) {
      ReplaceMember(m, in, record + m.offset, baseline + m.offset, d);
    } else {
      ReadMember(m, in, record + m.offset, d);
    }
    d.OfferListHint(nullptr);
  }
  d.Leave();
  if constexpr (kMode == Mode::kReplace) {
    // The members kept but not given are as in the baseline; those a selection drops are left
    // as they were.
    const std::uint64_t all = n == kTracked ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    for (std::uint64_t rest = kept_first & all & ~stored; rest != 0; rest &= rest - 1) {
      const Slot& m = t.members[static_cast<std::size_t>(std::countr_zero(rest))];
      // Texts and plain scalars are set inline, other kinds by their table.
      if (m.text) {
        ResetText(record + m.offset, baseline + m.offset);
      } else if (m.trivial) {
        std::memcpy(record + m.offset, baseline + m.offset, m.codec->size);
      } else {
        m.codec->assign(record + m.offset, baseline + m.offset);
      }
    }
  }
}

// The careful pass: each object is looked over first and, of a key given twice, only the later
// one is read, at the later one's place. A null `record`: checked only.
void ReadCarefully(const RecordTable& table, JsonReader& in, char* record, Decoder& d) {
  if (!in.BeginObject()) return;
  const RecordTable::Layout& t = table.layout();
  const std::uint64_t* kept = d.KeptOf(table);
  std::vector<std::size_t> filled;  // the member of each key taken
  ObjectOutline outline;
  const bool read = Outline(in, outline, [&](std::string_view key) {
    const std::size_t i = t.index.Find(key, 0);
    if (i == KeyIndex::kNone) return false;
    filled.push_back(i);
    return true;
  });
  if (!read) return;
  for (std::size_t k = 0; k < outline.keys.size(); ++k) {
    if (outline.replaced[k]) continue;
    in.Seek(outline.values[k]);
    const Slot& m = t.members[filled[k]];
    d.Enter(table.name(), m.key);
    if (record != nullptr && Stored(kept, filled[k])) {
      Read(*m.codec, in, record + m.offset, d);
    } else {
      Check(*m.codec, in, d);
    }
    d.Leave();
  }
  in.Seek(outline.end);
}

// A null `record`: checked only.
void ReadRecordObject(const RecordTable& table, JsonReader& in, void* record, Decoder& d) {
  if (d.careful()) return ReadCarefully(table, in, static_cast<char*>(record), d);
  if (record == nullptr) return Walk<Mode::kCheck>(table, in, nullptr, nullptr, d);
  Walk<Mode::kRead>(table, in, static_cast<char*>(record), nullptr, d);
}

// ---------------------------------------------------------------------------------------------
// Lists

// One list being read in pieces.
struct ListReading {
  const JsonReader* in;  // standing at the list's first item
  const Decoder* d;
  char* items;  // of the list's length
  std::size_t stride;
  const Codec* item;
  const void* fresh;  // replacing: what each item is read as if it started from
};

// Reads one piece of the list: its reader must end where the next piece begins.
template <bool kReplace>
bool ReadPiece(void* context, const ListPiece& piece, bool& repeated) {
  const ListReading& list = *static_cast<const ListReading*>(context);
  JsonReader r = list.in->Fork(piece.start);
  Decoder pd = list.d->Piece();
  for (std::size_t j = piece.first; j < piece.first + piece.count; ++j) {
    if (j > piece.first && !r.NextItem(false)) return false;
    char* at = list.items + j * list.stride;
    if constexpr (kReplace) {
      ReplaceInto(*list.item, r, at, list.fresh, pd);
    } else {
      Read(*list.item, r, at, pd);
    }
  }
  r.SkipBlanks();
  repeated = pd.saw_repeat();
  return !r.failed() && pd.error().ok() && r.offset() == piece.end;
}

// Reads the items of the list at `in` (its bracket consumed) in pieces at once, each piece by a
// reader and a walk of its own, straight into the items' places. True when every piece was read
// without a failure of any kind, `in` then standing after the list; false when the list is to be
// read in one go (a list too short to share out, anything unusual, or a failure in any piece:
// reading the whole list again from its start then gives the values and the first failure
// exactly as reading it in one go does), `items` then empty and `in` where it was.
// `fresh` (replacing reads): the items already there are read into, as if they started from
// `fresh`; else `items` comes empty.
bool ReadItemsInPieces(JsonReader& in, const Codec& list, void* items, Decoder& d,
                       const void* fresh) {
  const Storage& s = *list.storage;
  ListPieces split;
  if (!SplitList(in.text(), in.offset(), split)) return false;
  s.resize(items, split.items);
  ListReading reading{&in,       &d,   static_cast<char*>(s.data(items)), list.item->size,
                      list.item, fresh};
  bool repeated = false;
  if (!ReadPieces(split, fresh != nullptr ? &ReadPiece<true> : &ReadPiece<false>, &reading,
                  repeated)) {
    s.resize(items, 0);
    return false;
  }
  if (repeated) d.SawRepeat();
  in.Seek({split.close, in.Here().depth});
  in.NextItem(false);  // the closing bracket
  return true;
}

// Reads the list at `in` (a bracket stands there) into the std::vector at `items`. A list read as
// a record's member makes room at once for about as many items as that member's list held last
// time (a reply's records tend to be alike, page after page). A long list is read in pieces at
// once (ReadItemsInPieces), with the same outcome.
//
// `replace`: the items already there are read into, as if each started fresh, further items are
// added and those left over dropped; the room is kept. A list of booleans starts afresh.
void ReadItems(const Codec& list, JsonReader& in, void* items, Decoder& d, bool replace) {
  const Storage& s = *list.storage;
  const Codec& item = *list.item;
  const bool bits = s.data == nullptr;
  if (bits) replace = false;
  std::atomic<std::size_t>* hint = d.TakeListHint();
  if (!replace) s.resize(items, 0);
  if (!in.BeginArray()) return s.resize(items, 0);
  const std::size_t expected = hint != nullptr ? hint->load(std::memory_order_relaxed) : 0;
  if (expected != 0 && s.capacity(items) < expected) s.reserve(items, expected);
  const bool read = !bits && !d.in_piece() && MayReadInPieces(in.text().size() - in.offset()) &&
                    ReadItemsInPieces(in, list, items, d, replace ? item.fresh() : nullptr);
  std::size_t n = 0;  // the items read
  if (read) {
    n = s.size(items);
  } else {
    // Items [had, size) are fresh ones made ahead, filling the room reserved, so that the list
    // storage is called once per growth rather than once per item.
    const std::size_t had = s.size(items);
    std::size_t size = had;
    const void* fresh = replace ? item.fresh() : nullptr;
    const bool texts = &item == &kScalars[kText];
    const RecordTable* records = NestedTable(item);
    char* data = bits ? nullptr : static_cast<char*>(s.data(items));
    d.EnterItem(0);
    for (bool more = in.NextItem(true); more; more = in.NextItem(false), ++n) {
      d.MoveToItem(n);
      if (bits) {
        bool bit = false;
        Read(item, in, &bit, d);
        s.push_bit(items, bit);
        continue;
      }
      if (n >= size) {
        size = std::max(n + 1, s.capacity(items));
        s.resize(items, size);
        data = static_cast<char*>(s.data(items));
      }
      char* at = data + n * item.size;
      if (texts && in.Peek() == JsonToken::kString) {
        // A text given as a text, read over the one there or into a new one alike.
        in.ReadString(*reinterpret_cast<std::string*>(at));
      } else if (records != nullptr) {
        n < had ? ReplaceRecord(*records, item, in, at, fresh, d)
                : ReadRecord(*records, item, in, at, d);
      } else if (n < had) {
        ReplaceInto(item, in, at, fresh, d);
      } else {
        Read(item, in, at, d);
      }
    }
    d.Leave();
    if (!bits && size != n) s.resize(items, n);
  }
  if (hint != nullptr) {
    // A longer list raises the guess at once; shorter ones lower it by halves. The guess is only
    // written when it changes: the pieces of a long list read their items' lists at once, and a
    // guess that stays (lists alike) then costs no thread the others' writes.
    const std::size_t guess = n >= expected ? n : n + (expected - n) / 2;
    if (guess != expected) hint->store(guess, std::memory_order_relaxed);
  }
  // No more room left over than growing one item at a time would leave.
  if (replace) return;
  const std::size_t capacity = s.capacity(items);
  if (capacity > 2 * n && (capacity - n) * item.size > 256) s.shrink(items);
}

// A list's items, long lists in pieces at once (base/json_writer.h).
struct Positions {
  std::size_t count;
  std::size_t size() const { return count; }
  std::size_t operator[](std::size_t i) const { return i; }
};
void WriteItemsOf(JsonWriter& out, const Codec& list, const void* items) {
  const Storage& s = *list.storage;
  const Codec& item = *list.item;
  const Positions positions{s.size(items)};
  if (s.data == nullptr) {
    return WriteListItems(out, positions,
                          [&](JsonWriter& w, std::size_t i) { w.Bool(s.bit(items, i)); });
  }
  const char* data = static_cast<const char*>(s.data(const_cast<void*>(items)));
  WriteListItems(out, positions, [&](JsonWriter& w, std::size_t i) {
    item.functions->write(item, w, data + i * item.size);
  });
}

// List<T> (never set: null) and std::vector<T> (null reads as empty).
const void* ItemsOf(const Codec& c, const void* value) {
  return c.storage->contents != nullptr ? c.storage->contents(value) : value;
}
void* MutableItemsOf(const Codec& c, void* value) {
  return c.storage->make_present != nullptr ? c.storage->make_present(value) : value;
}
void WriteList(const Codec& c, JsonWriter& out, const void* value) {
  if (c.storage->present != nullptr && !c.storage->present(value)) {
    out.Null();
    return;
  }
  out.BeginArray();
  WriteItemsOf(out, c, ItemsOf(c, value));
  out.EndArray();
}
KindName ListKind(const Codec& c) {
  std::string items = KindOf(*c.item).many;
  return {"a list of " + items, "lists of " + items};
}
void ReadList(const Codec& c, JsonReader& in, void* value, JsonDecoder& d) {
  bool null = false;
  if (!Opens(c, in, JsonToken::kArray, d, null)) {
    if (null) MakeFresh(c, value);
    return;
  }
  ReadItems(c, in, MutableItemsOf(c, value), Decoder::Of(d), false);
}
void ReplaceList(const Codec& c, JsonReader& in, void* value, const void* baseline,
                 JsonDecoder& d) {
  if (in.Peek() != JsonToken::kArray) {
    c.assign(value, baseline);
    return ReadList(c, in, value, d);
  }
  ReadItems(c, in, MutableItemsOf(c, value), Decoder::Of(d), true);
}
bool ListIsEmpty(const Codec& c, const void* value) {
  return c.storage->size(ItemsOf(c, value)) == 0;
}

// ---------------------------------------------------------------------------------------------
// Maps

// An object's entries, into the std::map at `entries` (null: checked only). Into an empty map,
// and unless the walk is careful, they are read in one go: a key given twice makes the walk start
// again carefully (Decoder::SawRepeat). Else the object is looked over first: of a key given
// twice only the later one is read.
void ReadEntries(const Codec& map, JsonReader& in, void* entries, Decoder& d) {
  const Storage& s = *map.storage;
  const Codec& item = *map.item;
  if (!in.BeginObject()) return;
  std::string_view key;
  bool added = false;
  const std::string* stored = nullptr;
  // Reads (or checks) the value of `key`: as into a fresh value, in place of any value it had.
  const auto read = [&](std::string_view entry_key) {
    void* value = nullptr;
    if (entries != nullptr) {
      value = s.entry(entries, entry_key, added, stored);
      if (!added) item.assign(value, item.fresh());
    }
    return value;
  };
  if (!d.careful() && (entries == nullptr || s.size(entries) == 0)) {
    std::unordered_set<std::string> seen;  // checking: the keys, for the path and repeats
    for (bool more = in.NextMember(key, true); more; more = in.NextMember(key, false)) {
      void* value = read(key);
      if (value == nullptr) {
        auto [at, first] = seen.emplace(key);
        added = first;
        stored = &*at;
      }
      if (!added) d.SawRepeat();
      d.EnterEntry(*stored);
      value != nullptr ? Read(item, in, value, d) : Check(item, in, d);
      d.Leave();
    }
    return;
  }
  ObjectOutline outline;
  if (!Outline(in, outline, [](std::string_view) { return true; })) return;
  for (std::size_t i = 0; i < outline.keys.size(); ++i) {
    if (outline.replaced[i]) continue;
    in.Seek(outline.values[i]);
    void* value = read(outline.keys[i]);
    d.EnterEntry(outline.keys[i]);
    value != nullptr ? Read(item, in, value, d) : Check(item, in, d);
    d.Leave();
  }
  in.Seek(outline.end);
}

// StringMap<T> (never set: null) and std::map<std::string, T> (null reads as empty).
void WriteMap(const Codec& c, JsonWriter& out, const void* value) {
  if (c.storage->present != nullptr && !c.storage->present(value)) {
    out.Null();
    return;
  }
  out.BeginObject();
  struct Context {
    JsonWriter* out;
    const Codec* item;
  } context{&out, c.item};
  c.storage->each(ItemsOf(c, value), &context,
                  [](void* p, const std::string& key, const void* item) {
                    const Context& ctx = *static_cast<const Context*>(p);
                    ctx.out->Key(key);
                    Write(*ctx.item, *ctx.out, item);
                  });
  out.EndObject();
}
KindName MapKind(const Codec& c) {
  std::string values = KindOf(*c.item).many;
  return {"an object of " + values, "objects of " + values};
}
void ReadMap(const Codec& c, JsonReader& in, void* value, JsonDecoder& d) {
  bool null = false;
  if (!Opens(c, in, JsonToken::kObject, d, null)) {
    if (null) MakeFresh(c, value);
    return;
  }
  ReadEntries(c, in, MutableItemsOf(c, value), Decoder::Of(d));
}

// ---------------------------------------------------------------------------------------------
// Optional values: null makes them absent; a present value is read into.

void WriteOptional(const Codec& c, JsonWriter& out, const void* value) {
  if (!c.storage->present(value)) {
    out.Null();
    return;
  }
  Write(*c.item, out, c.storage->contents(value));
}
void ReadOptional(const Codec& c, JsonReader& in, void* value, JsonDecoder& d) {
  JsonToken token = in.Peek();
  if (token == JsonToken::kError) return;
  if (token == JsonToken::kNull) {
    in.ReadNull();
    return MakeFresh(c, value);
  }
  Read(*c.item, in, c.storage->make_present(value), d);
}
// A present value is read into; one that null or a failure leaves, or one not there yet, starts
// from `baseline`.
void ReplaceOptional(const Codec& c, JsonReader& in, void* value, const void* baseline,
                     JsonDecoder& d) {
  const JsonToken token = in.Peek();
  if (token == JsonToken::kNull || token == JsonToken::kError || !c.storage->present(value)) {
    c.assign(value, baseline);
    return ReadOptional(c, in, value, d);
  }
  ReplaceInto(*c.item, in, c.storage->make_present(value),
              c.storage->present(baseline) ? c.storage->contents(baseline) : c.item->fresh(), d);
}

// ---------------------------------------------------------------------------------------------
// Nested records: null leaves them as they are.

void WriteNested(const Codec& c, JsonWriter& out, const void* value) {
  c.storage->record().WriteRecord(out, value, nullptr, nullptr, nullptr);
}
KindName NestedKind(const Codec& c) {
  const std::string& name = c.storage->record().name();
  bool vowel = !name.empty() && std::string_view("AEIOUaeiou").find(name[0]) != std::string::npos;
  return {std::string(vowel ? "an " : "a ") + name + " record", name + " records"};
}
// A record of `table` (its kind `c`).
void ReadRecord(const RecordTable& table, const Codec& c, JsonReader& in, void* value, Decoder& d) {
  bool null = false;
  if (!Opens(c, in, JsonToken::kObject, d, null)) return;
  ReadRecordObject(table, in, value, d);
}
// The careful pass and records of more than 64 members start from a copy of `baseline`.
void ReplaceRecord(const RecordTable& table, const Codec& c, JsonReader& in, void* value,
                   const void* baseline, Decoder& d) {
  if (in.Peek() != JsonToken::kObject || d.careful() || table.size() > kTracked) {
    c.assign(value, baseline);
    return ReadRecord(table, c, in, value, d);
  }
  Walk<Mode::kReplace>(table, in, static_cast<char*>(value), static_cast<const char*>(baseline), d);
}
void ReadNested(const Codec& c, JsonReader& in, void* value, JsonDecoder& d) {
  ReadRecord(c.storage->record(), c, in, value, Decoder::Of(d));
}
void ReplaceNested(const Codec& c, JsonReader& in, void* value, const void* baseline,
                   JsonDecoder& d) {
  ReplaceRecord(c.storage->record(), c, in, value, baseline, Decoder::Of(d));
}

// ---------------------------------------------------------------------------------------------
// Reading without storing (the members a selection drops): the same rules, steps and failures
// as reading.

// Checking a dropped list or record by its walk costs about as much as reading it, and nearly
// always finds nothing to report. So it is first looked over in one quick pass over its bytes,
// which takes only what it is sure of: plain keys of its records' members, texts without
// escapes, booleans, integers of up to 18 digits within their kind's range, numbers without an
// exponent, times in the forms the walk takes, nulls, free JSON values, and records and lists of
// these. It gives up on anything else (a value not of its member's kind, an escape, a syntax
// error, a kind of its own, a map, a key given twice, deep nesting), and the value is then
// checked by its walk from where it started, which finds the failure, its text and its place.
class Skim {
 public:
  Skim(const char* at, const char* end) : begin_(at), p_(at), end_(end) {}
  // The deepest the quick look goes into a value.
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
      std::size_t i = end_ - p_ >= 17 ? t.index.MatchAt(p_ + 1, hint) : KeyIndex::kNone;
      if (i != KeyIndex::kNone) {
        p_ += t.index.size(i) + 3;  // the key, in quotes, and the colon
      } else {
        const char* stop = detail::QuickRunEnd(p_ + 1, end_);  // plain ASCII only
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
    if (b == 'n' && kind != kFreeJson && kind != kNlohmannJson) return Word("null");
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
      case kNlohmannJson:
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
    const char* stop = detail::QuickRunEnd<kChecking>(p_ + 1, end_);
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

// Checks the dropped list or record at `in` (of kind `c`) the quick way, when it can: true when
// the quick look took it, `in` then standing after it. False leaves `in` as it was, and the
// value is to be checked by its walk, without quick looks inside it (WithoutSkimming).
bool Skimmed(const Codec& c, JsonReader& in, const Decoder& d) {
  // Nor where the quick look's depth could take the reader past the depth it stops at.
  if (!d.may_skim() || in.failed() ||
      in.Here().depth + 2 * Skim::kMaxDepth > JsonReader::kMaxDepth) {
    return false;
  }
  const std::string_view text = in.text();
  Skim skim(text.data() + in.offset(), text.data() + text.size());
  if (!skim.Value(c, 0)) return false;
  in.Seek({static_cast<std::size_t>(skim.at() - text.data()), in.Here().depth});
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
  if (Skimmed(c, in, walk)) return;
  const Decoder::WithoutSkimming slowly(walk);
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
  if (Skimmed(c, in, walk)) return;
  const Decoder::WithoutSkimming slowly(walk);
  bool null = false;
  if (!Opens(c, in, JsonToken::kObject, d, null)) return;
  ReadRecordObject(c.storage->record(), in, nullptr, Decoder::Of(d));
}

bool NeverEmpty(const Codec&, const void*) { return false; }
bool OptionalIsEmpty(const Codec& c, const void* value) { return !c.storage->present(value); }
bool MapIsEmpty(const Codec& c, const void* value) {
  return c.storage->size(ItemsOf(c, value)) == 0;
}
KindName ItemKind(const Codec& c) { return KindOf(*c.item); }

}  // namespace

const CodecFunctions kOptionalFunctions = {&WriteOptional,   &ReadOptional, &ReplaceOptional,
                                           &OptionalIsEmpty, &ItemKind,     &CheckOptional};
const CodecFunctions kListFunctions = {&WriteList,   &ReadList, &ReplaceList,
                                       &ListIsEmpty, &ListKind, &CheckList};
const CodecFunctions kMapFunctions = {&WriteMap,   &ReadMap, nullptr,
                                      &MapIsEmpty, &MapKind, &CheckMap};
const CodecFunctions kRecordFunctions = {&WriteNested, &ReadNested, &ReplaceNested,
                                         &NeverEmpty,  &NestedKind, &CheckNested};

// ---------------------------------------------------------------------------------------------
// Entry points

void WriteValue(JsonWriter& out, const void* value, const Codec& codec) {
  Write(codec, out, value);
}

void WriteItems(JsonWriter& out, const void* items, const Codec& vector) {
  WriteItemsOf(out, vector, items);
}

void WriteListAhead(JsonWriter& out, const void* list, const Codec& codec, JsonWriter&& ahead) {
  if (!codec.storage->present(list)) {
    out.Null();
    return;
  }
  out.BeginArray();
  WriteItemsOf(out, codec, codec.storage->contents(list));
  out.Join(std::move(ahead));
  out.EndArray();
}

Result<std::string> Encode(const void* value, const Codec& codec, const JsonStyle& style) {
  JsonWriter out(style);
  Write(codec, out, value);
  if (!out.ok()) return Result<std::string>(out.error());
  return Result<std::string>(out.Take());
}

// Reads the first value of `text` (with `whole`, the only one) into `value`, straight from the
// tokens, first into a copy of it. Text that is not JSON changes nothing and gives the syntax
// error.
Error Decode(std::string_view text, void* value, const Codec& codec, const TopOps& top, bool whole,
             const JsonSelection& keep) {
  for (bool careful : {false, true}) {
    void* read = top.copy(value);
    JsonReader in(text);
    Decoder d(careful, keep.empty() ? nullptr : &keep);
    in.SkipBlanks();
    Read(codec, in, read, d);
    if (!in.Finish(whole)) {
      top.drop(read);
      return in.error();
    }
    if (!careful && d.saw_repeat()) {
      top.drop(read);
      continue;
    }
    top.adopt(value, read);
    return d.error();
  }
  return {};
}

// Decode into a value read over in place (DecodeJsonReplacing).
Error DecodeReplacing(std::string_view text, void* value, const Codec& codec, bool whole,
                      const JsonSelection& keep) {
  const JsonSelection* kept = keep.empty() ? nullptr : &keep;
  const void* fresh = codec.fresh();
  {
    JsonReader in(text);
    Decoder d(false, kept);
    in.SkipBlanks();
    ReplaceInto(codec, in, value, fresh, d);
    if (!in.Finish(whole)) {
      codec.assign(value, fresh);
      return in.error();
    }
    if (!d.saw_repeat()) return d.error();
  }
  // Keys given twice: the careful pass, from a fresh value.
  codec.assign(value, fresh);
  JsonReader in(text);
  Decoder d(true, kept);
  in.SkipBlanks();
  Read(codec, in, value, d);
  if (!in.Finish(whole)) {
    codec.assign(value, fresh);
    return in.error();
  }
  return d.error();
}

}  // namespace detail

void JsonSelection::Add(const detail::RecordTable& table,
                        const std::vector<std::ptrdiff_t>& offsets) {
  const std::size_t n = table.size();
  Kept* kept = nullptr;
  for (Kept& k : kept_) {
    if (k.table == &table) kept = &k;
  }
  if (kept == nullptr)
    kept = &kept_.emplace_back(Kept{&table, std::vector<std::uint64_t>((n + 63) / 64)});
  for (std::size_t i = 0; i < n; ++i) {
    for (std::ptrdiff_t offset : offsets) {
      if (table.member(i).offset == offset) kept->bits[i / 64] |= std::uint64_t{1} << (i % 64);
    }
  }
}

}  // namespace base
