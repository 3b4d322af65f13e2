#pragma once
// The record-description facility: a record declares its JSON members once, and one encoder and
// one decoder walk that declaration (the service's payload types, the
// host configuration records, the handshake metadata records, ...).
//
//   struct TargetPayload {
//     base::List<std::string> Target;
//     base::List<std::string> VarFiles;
//     static const base::Record<TargetPayload>& Describe();
//   };
//
//   const base::Record<TargetPayload>& TargetPayload::Describe() {
//     static const base::Record<TargetPayload> record("TargetPayload", {
//         base::WhenSet("target", &TargetPayload::Target),
//         base::WhenSet("tf_vars", &TargetPayload::VarFiles),
//     });
//     return record;
//   }
//
//   base::Result<std::string> body = base::EncodeJson(payload);                     // compact
//   base::Result<std::string> text = base::EncodeJson(payload, base::JsonStyle::Pretty());
//   base::Error err = base::DecodeJson(bytes, payload);
//
// Writing (any JsonStyle): members in declaration order. `Always` members are written even when
// empty: an absent optional or a never-set List as null, an empty List as [], "", false, 0.
// `WhenSet` members are left out when empty: false, 0, "", an absent optional, a List or map
// that is never set or has no element, a null free JSON value. A present optional is written
// even when its value is empty. Nested records and times are never empty. Maps are written with
// their keys in ascending byte order, free JSON objects too (JsonStyle::sort_keys).
//
// Reading (straight from the tokens of base/json_reader.h, no tree in between): each key of the
// input, in input order, fills the member with exactly that key, else the member whose key equals
// it without regard to case; other keys are ignored; a later duplicate wins. A missing key leaves
// the member as it is; null leaves a plain member (text, number, bool, record, time) as it is and
// makes an optional, a List, a StringMap or a free JSON value absent. Integer members take only
// integral literals within their range (no fraction, no exponent; a 32-bit member nothing beyond 32
// bits). A value of the wrong kind does not stop the walk: every other member is still filled and
// the first failure is returned, naming the member, what was found and what the member holds:
//   cannot read a string into TargetPayload.tf_vars, a list of strings
//   cannot read the number 1.5 into Variable.position (Template.variables[2].position), an integer
//   without a fraction or exponent
// (the record named is the innermost one; a deeper member also gets the whole way to it).
//
// Member kinds: std::string, bool, every integer type, float (float32), double, TextType
// types, std::optional<X>, List<X>, std::vector<X>, StringMap<X>, std::map<std::string, X>,
// nested described records, base::Json and nlohmann::json (free JSON), base::Time, base::UnixTime,
// std::chrono::nanoseconds (a JSON integer). Further kinds: specialise JsonCodec<T>.
#include <atomic>
#include <bit>
#include <chrono>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/json.h"
#include "base/json_reader.h"
#include "base/json_writer.h"
#include "base/list_pieces.h"
#include "base/result.h"
#include "base/times.h"

namespace base {

// ---------------------------------------------------------------------------------------------
// Member value types

// A list that knows whether it was ever set: never set is written as null, set and empty as [].
template <class T>
class List {
 public:
  using value_type = T;
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;

  List() = default;  // never set
  List(std::initializer_list<T> items) : items_(items), set_(true) {}
  List(std::vector<T> items) : items_(std::move(items)), set_(true) {}  // NOLINT: implicit
  static List Empty() { return List(std::vector<T>{}); }

  bool is_set() const { return set_; }
  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  const std::vector<T>& items() const { return items_; }
  std::vector<T>& mutable_items() {
    set_ = true;
    return items_;
  }

  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  T& operator[](std::size_t i) { return items_[i]; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  T& front() { return items_.front(); }
  const T& front() const { return items_.front(); }
  T& back() { return items_.back(); }
  const T& back() const { return items_.back(); }

  void push_back(T item) {
    set_ = true;
    items_.push_back(std::move(item));
  }
  template <class... Args>
  T& emplace_back(Args&&... args) {
    set_ = true;
    return items_.emplace_back(std::forward<Args>(args)...);
  }
  void clear() {  // set, with no element
    set_ = true;
    items_.clear();
  }
  void reset() {  // never set
    set_ = false;
    items_.clear();
  }

  bool operator==(const List& other) const = default;

 private:
  std::vector<T> items_;
  bool set_ = false;
};

// A map from texts to values that knows whether it was ever set (null when not). Iterates, and
// is written, in ascending byte order of its keys.
template <class T>
class StringMap {
 public:
  using map_type = std::map<std::string, T>;
  using key_type = std::string;
  using mapped_type = T;
  using value_type = typename map_type::value_type;
  using iterator = typename map_type::iterator;
  using const_iterator = typename map_type::const_iterator;

  StringMap() = default;  // never set
  StringMap(std::initializer_list<typename map_type::value_type> entries)
      : entries_(entries), set_(true) {}
  StringMap(map_type entries) : entries_(std::move(entries)), set_(true) {}  // NOLINT: implicit
  static StringMap Empty() { return StringMap(map_type{}); }

  bool is_set() const { return set_; }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  const map_type& entries() const { return entries_; }
  map_type& mutable_entries() {
    set_ = true;
    return entries_;
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  iterator find(std::string_view key) { return entries_.find(std::string(key)); }
  const_iterator find(std::string_view key) const { return entries_.find(std::string(key)); }
  bool contains(std::string_view key) const { return entries_.count(std::string(key)) > 0; }
  const T& at(std::string_view key) const { return entries_.at(std::string(key)); }
  T& operator[](std::string key) {
    set_ = true;
    return entries_[std::move(key)];
  }
  void erase(std::string_view key) { entries_.erase(std::string(key)); }
  void clear() {
    set_ = true;
    entries_.clear();
  }
  void reset() {
    set_ = false;
    entries_.clear();
  }

  bool operator==(const StringMap& other) const = default;

 private:
  map_type entries_;
  bool set_ = false;
};

// A text type: a type of its own that holds one text (WorkspaceStatus, ActivityAction, Stage).
//   struct WorkspaceStatus : base::TextType<WorkspaceStatus> { using TextType::TextType; };
// An optional `static constexpr const char* kTypeName` names it for the formatter's %T.
struct TextTypeTag {
  bool operator==(const TextTypeTag&) const = default;
  auto operator<=>(const TextTypeTag&) const = default;
};
template <class Derived>
struct TextType : TextTypeTag {
  std::string value;

  TextType() = default;
  TextType(std::string text) : value(std::move(text)) {}  // NOLINT: implicit
  TextType(const char* text) : value(text) {}             // NOLINT: implicit
  const std::string& String() const { return value; }
  bool empty() const { return value.empty(); }
  bool operator==(const TextType& other) const = default;
  template <class S>
  requires(std::convertible_to<const S&, std::string_view> &&
           !std::derived_from<S, TextTypeTag>) bool
  operator==(const S& text) const {
    return value == std::string_view(text);
  }
  auto operator<=>(const TextType& other) const = default;
};

enum class Written { kAlways, kWhenSet };

// ---------------------------------------------------------------------------------------------
// Decoding state and errors

// What a member holds, as decoding errors name it: one value ("an integer") and several
// ("integers", for "a list of integers").
struct KindName {
  std::string one;
  std::string many;
};

// A value that does not fit the member it was read into:
//   cannot read a string into WorkspaceResponseList.count, an integer
//   cannot read a number into Repo.url (Sample.history[0].url), a string
class JsonDecodeError : public ErrorValue {
 public:
  // `found` says what was read ("a string", "the number 1.5"); `record`/`field` name the member
  // (empty at the top level); `path` is the whole way to it when it lies deeper than one member;
  // `kind` is what the member holds.
  JsonDecodeError(std::string found, std::string record, std::string field, std::string path,
                  std::string kind)
      : found_(std::move(found)),
        record_(std::move(record)),
        field_(std::move(field)),
        path_(std::move(path)),
        kind_(std::move(kind)) {}
  std::string Message() const override;
  std::string TypeName() const override { return "*base.JsonDecodeError"; }
  const std::string& found() const { return found_; }
  const std::string& record() const { return record_; }
  const std::string& field() const { return field_; }
  const std::string& kind() const { return kind_; }

 private:
  std::string found_, record_, field_, path_, kind_;
};

// The state of one decoding walk: where it is (for the error texts) and the first failure.
class JsonDecoder {
 public:
  JsonDecoder() = default;
  // `careful`: objects are looked over before they are read, so that of keys given twice only
  // the later one counts (see Record::Read).
  explicit JsonDecoder(bool careful) : careful_(careful) {}

  // A value that is not of a kind that the member takes (`kind`, "an integer").
  void WrongKind(const Json& value, std::string_view kind);
  void WrongKind(JsonToken token, std::string_view kind);
  // A number that does not fit the member (fraction, exponent, range).
  void WrongNumber(const Json& value, std::string_view kind);
  void WrongNumber(const JsonNumber& value, std::string_view kind);
  // `found` ("the string \"soon\"") does not fit the member.
  void WrongValue(std::string found, std::string_view kind);
  // Any other failure. The first failure is kept.
  void Fail(Error error);
  const Error& error() const { return error_; }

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
  JsonDecoder Piece() const {
    JsonDecoder piece(careful_);
    piece.in_piece_ = true;
    return piece;
  }
  bool in_piece() const { return in_piece_; }
  // A member was given twice in one object: the walk must be made again carefully.
  void SawRepeat() { repeated_ = true; }
  bool saw_repeat() const { return repeated_; }

 private:
  static constexpr std::size_t kMember = static_cast<std::size_t>(-1);
  static constexpr std::size_t kEntry = static_cast<std::size_t>(-2);
  struct Step {
    std::string_view record;
    std::string_view key;
    std::size_t index;  // a list item's position, or kMember / kEntry
  };
  void Push(const Step& step) {
    if (depth_ == path_.size()) Grow();
    path_[depth_++] = step;
  }
  void Grow() { path_.resize(path_.size() < 16 ? 16 : path_.size() * 2); }
  std::vector<Step> path_;  // the first depth_ steps are where the walk is
  std::size_t depth_ = 0;
  Error error_;
  std::atomic<std::size_t>* list_hint_ = nullptr;
  bool careful_ = false;
  bool repeated_ = false;
  bool in_piece_ = false;
};

namespace detail {
// Keys compared without regard to case: ASCII letters folded, other characters by Unicode
// simple case folding.
std::string FoldKey(std::string_view key);
// True when `key` folds to `folded`.
bool FoldsTo(std::string_view key, std::string_view folded);
// "the number <literal>" of a number value, the literal as nearly as the value keeps it.
std::string NumberLiteral(const Json& value);
std::string NumberLiteral(const JsonNumber& value);
// "a WorkspaceResponse record" / "WorkspaceResponse records".
KindName RecordKind(const std::string& name);
// The keys of a record's members (views of the members' own texts), and the member an input key
// fills: exact key, else the first whose key equals it without regard to case (folded keys are
// compared by hash first).
class KeyIndex {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  void Add(std::string_view key, std::string_view folded);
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
  std::size_t size() const { return keys_.size(); }
  bool unique() const { return unique_; }

 private:
  // A key's first sixteen bytes (zeros after its end), its length and one bit for each byte of
  // the block past its end.
  struct KeyBlock {
    alignas(16) char bytes[16];
    std::size_t size;
    unsigned beyond;
  };
  std::vector<KeyBlock> blocks_;
  static std::uint64_t Load8(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  }
  std::vector<std::string_view> keys_, folded_;
  std::vector<std::uint32_t> folded_hashes_;
  bool unique_ = true;  // no two members share a key
};
// A value of a kind that the member does not take: reported, and passed over.
void Mismatch(JsonReader& in, JsonToken token, std::string_view kind, JsonDecoder& d);
// Of keys given more than once, which occurrences a later one replaces.
std::vector<bool> Replaced(const std::vector<std::string>& keys);
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Codecs: how one kind of member value is written and read.
//
//   static KindName Kind();                                         // for error texts
//   static void Write(JsonWriter& out, const T& value);
//   static void Read(JsonReader& in, T& value, JsonDecoder& d);     // consumes one value
//   static bool IsEmpty(const T& value);                            // for WhenSet members
//
// A codec may read a free JSON value instead: static void Read(const Json& in, T& value,
// JsonDecoder& d); the value is then built from the tokens first.
template <class T>
struct JsonCodec;  // not defined for kinds without a codec

template <class R>
class Record;

template <class T>
concept DescribedRecord = requires {
  { T::Describe() } -> std::same_as<const Record<T>&>;
};

template <class T>
concept JsonEncodable = requires(const T& value, JsonWriter& out) {
  {JsonCodec<T>::Write(out, value)};
};

namespace detail {
// Reads one value into `value` through its codec.
template <class T>
void ReadInto(JsonReader& in, T& value, JsonDecoder& d) {
  if constexpr (requires { JsonCodec<T>::Read(in, value, d); }) {
    JsonCodec<T>::Read(in, value, d);
  } else {
    Json tree;
    if (in.ReadValue(tree)) JsonCodec<T>::Read(tree, value, d);
  }
}
// What a fresh value holds (T{}): made once, when first asked for, and never destroyed (threads
// reading pieces of a list may still look at it while the program ends).
template <class T>
const T& DefaultOf() {
  alignas(T) static unsigned char room[sizeof(T)];
  static const T* const value = new (room) T{};
  return *value;
}
// Reads one value into `value` so that it ends exactly as reading it into a copy of `baseline`
// would leave that copy, keeping the room `value` already holds where its codec can
// (`static void Replace(JsonReader&, T&, const T& baseline, JsonDecoder&)`): texts keep their
// capacity, lists read into their items, records into their members. Other kinds start again
// from a copy of `baseline`.
template <class T>
void ReplaceInto(JsonReader& in, T& value, const T& baseline, JsonDecoder& d) {
  if constexpr (requires { JsonCodec<T>::Replace(in, value, baseline, d); }) {
    JsonCodec<T>::Replace(in, value, baseline, d);
  } else {
    value = baseline;
    ReadInto(in, value, d);
  }
}
}  // namespace detail

template <>
struct JsonCodec<std::string> {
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

 private:
  // null (the text stays as it is), another kind or a syntax error.
  static void ReadOther(JsonReader& in, JsonToken token, JsonDecoder& d);
};

template <>
struct JsonCodec<bool> {
  static KindName Kind() { return {"a boolean", "booleans"}; }
  static void Write(JsonWriter& out, bool value) { out.Bool(value); }
  static void Read(JsonReader& in, bool& value, JsonDecoder& d);
  static bool IsEmpty(bool value) { return !value; }
};

namespace detail {
// Reads an integral literal into [min, max] (the value is not null); reports the failure to `d`
// and returns false.
bool ReadSigned(JsonReader& in, JsonToken token, std::int64_t min, std::int64_t max,
                std::int64_t& out, std::string_view kind, JsonDecoder& d);
bool ReadUnsigned(JsonReader& in, JsonToken token, std::uint64_t max, std::uint64_t& out,
                  std::string_view kind, JsonDecoder& d);
}  // namespace detail

template <std::integral I>
requires(!std::same_as<I, bool>) struct JsonCodec<I> {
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
      if (detail::ReadSigned(in, token, std::numeric_limits<I>::min(),
                             std::numeric_limits<I>::max(), v, "an integer", d)) {
        value = static_cast<I>(v);
      }
    } else {
      std::uint64_t v = 0;
      if (detail::ReadUnsigned(in, token, std::numeric_limits<I>::max(), v, "an integer", d)) {
        value = static_cast<I>(v);
      }
    }
  }
  static bool IsEmpty(I value) { return value == 0; }
};

template <>
struct JsonCodec<double> {
  static KindName Kind() { return {"a number", "numbers"}; }
  static void Write(JsonWriter& out, double value) { out.Double(value); }
  static void Read(JsonReader& in, double& value, JsonDecoder& d);
  static bool IsEmpty(double value) { return value == 0; }
};

template <>
struct JsonCodec<float> {
  static KindName Kind() { return {"a number", "numbers"}; }
  static void Write(JsonWriter& out, float value) { out.Float32(value); }
  static void Read(JsonReader& in, float& value, JsonDecoder& d);
  static bool IsEmpty(float value) { return value == 0; }
};

// Durations as integer counts of nanoseconds.
template <>
struct JsonCodec<std::chrono::nanoseconds> {
  static KindName Kind() { return {"a duration in nanoseconds", "durations in nanoseconds"}; }
  static void Write(JsonWriter& out, std::chrono::nanoseconds value) { out.Int(value.count()); }
  static void Read(JsonReader& in, std::chrono::nanoseconds& value, JsonDecoder& d);
  static bool IsEmpty(std::chrono::nanoseconds value) { return value.count() == 0; }
};

template <class T>
requires std::derived_from<T, TextTypeTag>
struct JsonCodec<T> {
  static KindName Kind() { return {"a string", "strings"}; }
  static void Write(JsonWriter& out, const T& value) { out.String(value.value); }
  static void Read(JsonReader& in, T& value, JsonDecoder& d) {
    JsonCodec<std::string>::Read(in, value.value, d);
  }
  static void Replace(JsonReader& in, T& value, const T& baseline, JsonDecoder& d) {
    JsonCodec<std::string>::Replace(in, value.value, baseline.value, d);
  }
  static bool IsEmpty(const T& value) { return value.value.empty(); }
};

// A free JSON value (the kind "any JSON value").
template <>
struct JsonCodec<Json> {
  static KindName Kind() { return {"any JSON value", "JSON values"}; }
  static void Write(JsonWriter& out, const Json& value) { out.Value(value); }
  static void Read(JsonReader& in, Json& value, JsonDecoder& d);
  static bool IsEmpty(const Json& value) { return value.is_null() || value.is_discarded(); }
};

// The same for values held in nlohmann::json (keys sorted by the map itself).
template <>
struct JsonCodec<nlohmann::json> {
  static KindName Kind() { return {"any JSON value", "JSON values"}; }
  static void Write(JsonWriter& out, const nlohmann::json& value) { out.Value(value); }
  static void Read(JsonReader& in, nlohmann::json& value, JsonDecoder& d);
  static bool IsEmpty(const nlohmann::json& value) {
    return value.is_null() || value.is_discarded();
  }
};

// Times as RFC 3339 texts; null leaves the time as it is. A time is never empty.
template <>
struct JsonCodec<Time> {
  static KindName Kind() { return {"a time in RFC 3339 form", "times in RFC 3339 form"}; }
  static void Write(JsonWriter& out, const Time& value);
  static void Read(JsonReader& in, Time& value, JsonDecoder& d);
  static void Replace(JsonReader& in, Time& value, const Time& baseline, JsonDecoder& d);
  static bool IsEmpty(const Time&) { return false; }
};

// Whole seconds since the epoch; null and 0 read as the epoch in the local zone.
template <>
struct JsonCodec<UnixTime> {
  static KindName Kind() { return {"a time in seconds since 1970", "times in seconds since 1970"}; }
  static void Write(JsonWriter& out, const UnixTime& value);
  static void Read(JsonReader& in, UnixTime& value, JsonDecoder& d);
  static bool IsEmpty(const UnixTime&) { return false; }
};

template <class T>
struct JsonCodec<std::optional<T>> {
  static KindName Kind() { return JsonCodec<T>::Kind(); }
  static void Write(JsonWriter& out, const std::optional<T>& value) {
    if (value) {
      JsonCodec<T>::Write(out, *value);
    } else {
      out.Null();
    }
  }
  static void Read(JsonReader& in, std::optional<T>& value, JsonDecoder& d) {
    JsonToken token = in.Peek();
    if (token == JsonToken::kError) return;
    if (token == JsonToken::kNull) {
      in.ReadNull();
      value.reset();
      return;
    }
    if (!value) value.emplace();
    detail::ReadInto(in, *value, d);
  }
  // A present value is read into; one that null or a failure leaves, or one not there yet,
  // starts from `baseline`.
  static void Replace(JsonReader& in, std::optional<T>& value, const std::optional<T>& baseline,
                      JsonDecoder& d) {
    const JsonToken token = in.Peek();
    if (token == JsonToken::kNull || token == JsonToken::kError || !value) {
      value = baseline;
      return Read(in, value, d);
    }
    detail::ReplaceInto(in, *value, baseline ? *baseline : detail::DefaultOf<T>(), d);
  }
  static bool IsEmpty(const std::optional<T>& value) { return !value.has_value(); }
};

namespace detail {
// One list being read in pieces.
template <class T>
struct ListReading {
  const JsonReader* in;  // standing at the list's first item
  const JsonDecoder* d;
  std::vector<T>* items;  // of the list's length
  const T* fresh;         // replacing: what each item is read as if it started from
};
// Reads one piece of the list: its reader must end where the next piece begins.
template <class T, bool kReplace>
bool ReadPiece(void* context, const ListPiece& piece, bool& repeated) {
  const ListReading<T>& list = *static_cast<const ListReading<T>*>(context);
  JsonReader r = list.in->Fork(piece.start);
  JsonDecoder pd = list.d->Piece();
  for (std::size_t j = piece.first; j < piece.first + piece.count; ++j) {
    if (j > piece.first && !r.NextItem(false)) return false;
    if constexpr (kReplace) {
      ReplaceInto(r, (*list.items)[j], *list.fresh, pd);
    } else {
      ReadInto(r, (*list.items)[j], pd);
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
// `fresh` (replacing reads, ReplaceItems): the items already there are read into, as if they
// started from `fresh`; else `items` comes empty.
template <class T>
bool ReadItemsInPieces(JsonReader& in, std::vector<T>& items, JsonDecoder& d,
                       const T* fresh = nullptr) {
  ListPieces split;
  if (!SplitList(in.text(), in.offset(), split)) return false;
  items.resize(split.items);
  ListReading<T> list{&in, &d, &items, fresh};
  bool repeated = false;
  if (!ReadPieces(split, fresh != nullptr ? &ReadPiece<T, true> : &ReadPiece<T, false>, &list,
                  repeated)) {
    items.clear();
    return false;
  }
  if (repeated) d.SawRepeat();
  in.Seek({split.close, in.Here().depth});
  in.NextItem(false);  // the closing bracket
  return true;
}

// A list read as a record's member makes room at once for about as many items as that member's
// list held last time (a reply's records tend to be alike, page after page). A long list is read
// in pieces at once (ReadItemsInPieces), with the same outcome.
//
// kReplace (ReplaceItems): the items already there are read into, as if each started fresh,
// further items are added and those left over dropped; the room is kept.
template <class T, bool kReplace = false>
void ReadItems(JsonReader& in, std::vector<T>& items, JsonDecoder& d) {
  std::atomic<std::size_t>* hint = d.TakeListHint();
  if (!kReplace) items.clear();
  if (!in.BeginArray()) return items.clear();
  const std::size_t expected = hint != nullptr ? hint->load(std::memory_order_relaxed) : 0;
  if (items.capacity() < expected) items.reserve(expected);
  bool read = false;
  if constexpr (!std::is_same_v<T, bool>) {
    read = !d.in_piece() && MayReadInPieces(in.text().size() - in.offset()) &&
           ReadItemsInPieces(in, items, d, kReplace ? &DefaultOf<T>() : nullptr);
  }
  if (!read) {
    std::size_t n = 0;
    d.EnterItem(0);
    for (bool more = in.NextItem(true); more; more = in.NextItem(false), ++n) {
      d.MoveToItem(n);
      if constexpr (std::is_same_v<T, bool>) {
        bool item = false;
        ReadInto(in, item, d);
        items.push_back(item);
      } else if (kReplace && n < items.size()) {
        ReplaceInto(in, items[n], DefaultOf<T>(), d);
      } else {
        ReadInto(in, items.emplace_back(), d);
      }
    }
    d.Leave();
    if (kReplace) items.erase(items.begin() + static_cast<std::ptrdiff_t>(n), items.end());
  }
  if (hint != nullptr) {
    // A longer list raises the guess at once; shorter ones lower it by halves. The guess is only
    // written when it changes: the pieces of a long list read their items' lists at once, and a
    // guess that stays (lists alike) then costs no thread the others' writes.
    const std::size_t n = items.size();
    const std::size_t guess = n >= expected ? n : n + (expected - n) / 2;
    if (guess != expected) hint->store(guess, std::memory_order_relaxed);
  }
  // No more room left over than growing one item at a time would leave.
  if (!kReplace && items.capacity() > 2 * items.size() &&
      (items.capacity() - items.size()) * sizeof(T) > 256) {
    items.shrink_to_fit();
  }
}
// The replacing read of a list (see ReplaceInto); a list of booleans starts afresh.
template <class T>
void ReplaceItems(JsonReader& in, std::vector<T>& items, JsonDecoder& d) {
  if constexpr (std::is_same_v<T, bool>) {
    ReadItems(in, items, d);
  } else {
    ReadItems<T, true>(in, items, d);
  }
}
// A list's items, long lists in pieces at once (base/json_writer.h).
template <class T>
void WriteItemsOf(JsonWriter& out, const std::vector<T>& items) {
  WriteListItems(out, items,
                 [](JsonWriter& writer, const auto& item) { JsonCodec<T>::Write(writer, item); });
}
template <class T>
void WriteItems(JsonWriter& out, const std::vector<T>& items) {
  out.BeginArray();
  WriteItemsOf(out, items);
  out.EndArray();
}
// An object's entries. Into an empty map, and unless the walk is careful, they are read in one
// go: a key given twice makes the walk start again carefully (JsonDecoder::SawRepeat). Else the
// object is looked over first: of a key given twice only the later one is read.
template <class T>
void ReadEntries(JsonReader& in, std::map<std::string, T>& entries, JsonDecoder& d) {
  if (!in.BeginObject()) return;
  std::string_view key;
  if (!d.careful() && entries.empty()) {
    for (bool more = in.NextMember(key, true); more; more = in.NextMember(key, false)) {
      auto [at, added] = entries.try_emplace(std::string(key));
      if (!added) {
        d.SawRepeat();
        at->second = T{};
      }
      d.EnterEntry(at->first);
      ReadInto(in, at->second, d);
      d.Leave();
    }
    return;
  }
  std::vector<std::string> keys;
  std::vector<JsonReader::Mark> values;
  for (bool more = in.NextMember(key, true); more; more = in.NextMember(key, false)) {
    keys.emplace_back(key);
    values.push_back(in.Here());
    if (!in.Skip()) return;
  }
  if (in.failed()) return;
  const JsonReader::Mark end = in.Here();
  const std::vector<bool> replaced = Replaced(keys);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (replaced[i]) continue;
    in.Seek(values[i]);
    T item{};
    d.EnterEntry(keys[i]);
    ReadInto(in, item, d);
    d.Leave();
    entries.insert_or_assign(std::move(keys[i]), std::move(item));
  }
  in.Seek(end);
}
template <class T>
void WriteEntries(JsonWriter& out, const std::map<std::string, T>& entries) {
  out.BeginObject();
  for (const auto& [key, item] : entries) {
    out.Key(key);
    JsonCodec<T>::Write(out, item);
  }
  out.EndObject();
}
}  // namespace detail

template <class T>
struct JsonCodec<List<T>> {
  static KindName Kind() {
    std::string items = JsonCodec<T>::Kind().many;
    return {"a list of " + items, "lists of " + items};
  }
  static void Write(JsonWriter& out, const List<T>& value) {
    WriteWith(out, value, [&out, &value] { detail::WriteItemsOf(out, value.items()); });
  }
  // Writes the list: null when never set, else its brackets around `write_items()`.
  template <class WriteItems>
  static void WriteWith(JsonWriter& out, const List<T>& value, WriteItems&& write_items) {
    if (!value.is_set()) return static_cast<void>(out.Null());
    out.BeginArray();
    write_items();
    out.EndArray();
  }
  static void Read(JsonReader& in, List<T>& value, JsonDecoder& d) {
    JsonToken token = in.Peek();
    if (token == JsonToken::kNull) {
      in.ReadNull();
      return value.reset();
    }
    if (token != JsonToken::kArray) return detail::Mismatch(in, token, Kind().one, d);
    detail::ReadItems(in, value.mutable_items(), d);
  }
  static void Replace(JsonReader& in, List<T>& value, const List<T>& baseline, JsonDecoder& d) {
    if (in.Peek() != JsonToken::kArray) {
      value = baseline;
      return Read(in, value, d);
    }
    detail::ReplaceItems(in, value.mutable_items(), d);
  }
  static bool IsEmpty(const List<T>& value) { return value.empty(); }
};

// A plain vector has no "never set" state: it is written as [] when empty.
template <class T>
struct JsonCodec<std::vector<T>> {
  static KindName Kind() {
    std::string items = JsonCodec<T>::Kind().many;
    return {"a list of " + items, "lists of " + items};
  }
  static void Write(JsonWriter& out, const std::vector<T>& value) {
    detail::WriteItems(out, value);
  }
  static void Read(JsonReader& in, std::vector<T>& value, JsonDecoder& d) {
    JsonToken token = in.Peek();
    if (token == JsonToken::kNull) {
      in.ReadNull();
      return value.clear();
    }
    if (token != JsonToken::kArray) return detail::Mismatch(in, token, Kind().one, d);
    detail::ReadItems(in, value, d);
  }
  static void Replace(JsonReader& in, std::vector<T>& value, const std::vector<T>& baseline,
                      JsonDecoder& d) {
    if (in.Peek() != JsonToken::kArray) {
      value = baseline;
      return Read(in, value, d);
    }
    detail::ReplaceItems(in, value, d);
  }
  static bool IsEmpty(const std::vector<T>& value) { return value.empty(); }
};

// Reading an object into a map adds its entries to those already there.
template <class T>
struct JsonCodec<StringMap<T>> {
  static KindName Kind() {
    std::string values = JsonCodec<T>::Kind().many;
    return {"an object of " + values, "objects of " + values};
  }
  static void Write(JsonWriter& out, const StringMap<T>& value) {
    if (!value.is_set()) {
      out.Null();
    } else {
      detail::WriteEntries(out, value.entries());
    }
  }
  static void Read(JsonReader& in, StringMap<T>& value, JsonDecoder& d) {
    JsonToken token = in.Peek();
    if (token == JsonToken::kNull) {
      in.ReadNull();
      return value.reset();
    }
    if (token != JsonToken::kObject) return detail::Mismatch(in, token, Kind().one, d);
    detail::ReadEntries(in, value.mutable_entries(), d);
  }
  static bool IsEmpty(const StringMap<T>& value) { return value.empty(); }
};

// A plain map has no "never set" state: it is written as {} when empty.
template <class T>
struct JsonCodec<std::map<std::string, T>> {
  static KindName Kind() {
    std::string values = JsonCodec<T>::Kind().many;
    return {"an object of " + values, "objects of " + values};
  }
  static void Write(JsonWriter& out, const std::map<std::string, T>& value) {
    detail::WriteEntries(out, value);
  }
  static void Read(JsonReader& in, std::map<std::string, T>& value, JsonDecoder& d) {
    JsonToken token = in.Peek();
    if (token == JsonToken::kNull) {
      in.ReadNull();
      return value.clear();
    }
    if (token != JsonToken::kObject) return detail::Mismatch(in, token, Kind().one, d);
    detail::ReadEntries(in, value, d);
  }
  static bool IsEmpty(const std::map<std::string, T>& value) { return value.empty(); }
};

template <DescribedRecord T>
struct JsonCodec<T> {
  static KindName Kind() { return detail::RecordKind(T::Describe().name()); }
  static void Write(JsonWriter& out, const T& value) { T::Describe().Write(out, value); }
  static void Read(JsonReader& in, T& value, JsonDecoder& d) {
    JsonToken token = in.Peek();
    if (token == JsonToken::kNull) {
      in.ReadNull();
      return;
    }
    if (token != JsonToken::kObject) return detail::Mismatch(in, token, Kind().one, d);
    T::Describe().Read(in, value, d);
  }
  static void Replace(JsonReader& in, T& value, const T& baseline, JsonDecoder& d) {
    if (in.Peek() != JsonToken::kObject) {
      value = baseline;
      return Read(in, value, d);
    }
    T::Describe().Replace(in, value, baseline, d);
  }
  static bool IsEmpty(const T&) { return false; }
};

// ---------------------------------------------------------------------------------------------
// Record declarations

namespace detail {
// Sets `value` to `baseline`; an empty text just empties the one there.
template <class T>
void ResetTo(T& value, const T& baseline) {
  value = baseline;
}
inline void ResetTo(std::string& value, const std::string& baseline) {
  if (baseline.empty()) {
    value.clear();
  } else {
    value = baseline;
  }
}
template <class T>
requires std::derived_from<T, TextTypeTag>
void ResetTo(T& value, const T& baseline) { ResetTo(value.value, baseline.value); }
// How one kind of member value is written, read and tested, the value given by its address: one
// constant table per kind, shared by every record with a member of that kind.
struct MemberCodec {
  void (*write)(JsonWriter& out, const void* value);
  void (*read)(JsonReader& in, void* value, JsonDecoder& d);
  // ReplaceInto, and setting the value to `baseline`.
  void (*replace)(JsonReader& in, void* value, const void* baseline, JsonDecoder& d);
  void (*reset)(void* value, const void* baseline);
  bool (*is_empty)(const void* value);
  KindName (*kind)();
};
template <class T>
inline constexpr MemberCodec kMemberCodec = {
    [](JsonWriter& out, const void* value) {
      JsonCodec<T>::Write(out, *static_cast<const T*>(value));
    },
    [](JsonReader& in, void* value, JsonDecoder& d) { ReadInto(in, *static_cast<T*>(value), d); },
    [](JsonReader& in, void* value, const void* baseline, JsonDecoder& d) {
      ReplaceInto(in, *static_cast<T*>(value), *static_cast<const T*>(baseline), d);
    },
    [](void* value, const void* baseline) {
      ResetTo(*static_cast<T*>(value), *static_cast<const T*>(baseline));
    },
    [](const void* value) { return JsonCodec<T>::IsEmpty(*static_cast<const T*>(value)); },
    [] { return JsonCodec<T>::Kind(); },
};
// Where a member lies in its record, in bytes from the record's start (a pointer to a data
// member holds exactly that on the platforms this is built for).
template <class R, class T>
std::ptrdiff_t OffsetOf(T R::*member) {
  static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "a member pointer is not an offset");
  return std::bit_cast<std::ptrdiff_t>(member);
}
}  // namespace detail

// A declared member: its key, whether it is written when empty, where it lies in the record and
// the table of its kind. Not virtual in what it does; the destructor is, for declarations that
// carry more (the typed client's models).
template <class R>
class MemberBase {
 public:
  template <class T, class C>
  MemberBase(std::string key, Written written, T C::*member)
      : key_(std::move(key)),
        folded_(detail::FoldKey(key_)),
        quoted_(QuoteJson(key_, true)),
        quoted_plain_(QuoteJson(key_, false)),
        written_(written),
        offset_(detail::OffsetOf<R, T>(static_cast<T R::*>(member))),
        codec_(&detail::kMemberCodec<T>),
        text_(std::is_same_v<T, std::string>) {
    static_assert(JsonEncodable<T>, "no JsonCodec for this member type");
  }
  virtual ~MemberBase() = default;

  const std::string& key() const { return key_; }
  const std::string& folded_key() const { return folded_; }
  // The key in quotes, with "<", ">", "&" escaped or not.
  const std::string& quoted_key(bool escape_html) const {
    return escape_html ? quoted_ : quoted_plain_;
  }
  Written written() const { return written_; }
  // Whether the member is a std::string, and that text in `record`.
  bool text() const { return text_; }
  std::string* TextIn(R& record) const { return static_cast<std::string*>(At(record)); }
  // How many items this member's list held last time it was read (for a member that is a list).
  std::atomic<std::size_t>* list_hint() const { return &list_hint_; }

  void Write(JsonWriter& out, const R& record) const { codec_->write(out, At(record)); }
  // Whether `value` is this member of `record`.
  bool Holds(const R& record, const void* value) const { return At(record) == value; }
  void Read(JsonReader& in, R& record, JsonDecoder& d) const { codec_->read(in, At(record), d); }
  // The replacing read of this member, and setting it as it is in `baseline`.
  void Replace(JsonReader& in, R& record, const R& baseline, JsonDecoder& d) const {
    codec_->replace(in, At(record), At(baseline), d);
  }
  void Reset(R& record, const R& baseline) const { codec_->reset(At(record), At(baseline)); }
  bool IsEmpty(const R& record) const { return codec_->is_empty(At(record)); }
  KindName Kind() const { return codec_->kind(); }

 protected:
  // The member itself, in `record`.
  const void* At(const R& record) const { return reinterpret_cast<const char*>(&record) + offset_; }
  void* At(R& record) const { return reinterpret_cast<char*>(&record) + offset_; }

 private:
  std::string key_;
  std::string folded_;
  std::string quoted_;
  std::string quoted_plain_;
  Written written_;
  std::ptrdiff_t offset_;
  const detail::MemberCodec* codec_;
  bool text_;
  mutable std::atomic<std::size_t> list_hint_{0};
};

// One declared member: made by Always() or WhenSet().
template <class R>
class Member {
 public:
  explicit Member(std::shared_ptr<const MemberBase<R>> impl) : impl_(std::move(impl)) {}
  const MemberBase<R>& operator*() const { return *impl_; }
  const MemberBase<R>* operator->() const { return impl_.get(); }

 private:
  std::shared_ptr<const MemberBase<R>> impl_;
};

// A member written even when empty. The record type is deduced from the member pointer; give it
// explicitly for a member inherited from a base record: base::Always<Derived>("id", &Base::ID).
template <class R = void, class T, class C>
auto Always(std::string key, T C::*member) {
  using Owner = std::conditional_t<std::is_void_v<R>, C, R>;
  return Member<Owner>(
      std::make_shared<const MemberBase<Owner>>(std::move(key), Written::kAlways, member));
}

// A member left out when empty.
template <class R = void, class T, class C>
auto WhenSet(std::string key, T C::*member) {
  using Owner = std::conditional_t<std::is_void_v<R>, C, R>;
  return Member<Owner>(
      std::make_shared<const MemberBase<Owner>>(std::move(key), Written::kWhenSet, member));
}

template <class R, class T, class C>
Member<R> Declare(std::string key, T C::*member, Written written) {
  return Member<R>(std::make_shared<const MemberBase<R>>(std::move(key), written, member));
}

// The declaration of a record: its name (as decoding errors name it) and its members in order.
// Build it once (a function-local static) and hand out references.
template <class R>
class Record {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  Record(std::string name, std::initializer_list<Member<R>> members)
      : name_(std::move(name)), members_(members) {
    for (const auto& m : members_) index_.Add(m->key(), m->folded_key());
  }

  const std::string& name() const { return name_; }
  const std::vector<Member<R>>& members() const { return members_; }

  // The member that an input key fills: exact key, else the first whose key equals it without
  // regard to case; kNone when none. `hint` is tried first for the exact key (the member after
  // the one the previous key filled: replies usually keep the declared order).
  std::size_t IndexOf(std::string_view key, std::size_t hint = 0) const {
    return index_.Find(key, hint);
  }
  const MemberBase<R>* Find(std::string_view key) const {
    std::size_t i = IndexOf(key);
    return i == kNone ? nullptr : &*members_[i];
  }

  void Write(JsonWriter& out, const R& record) const {
    WriteMembers<std::nullptr_t>(out, record, nullptr, nullptr);
  }
  // Writes `record` as Write does, but the value of `member` by `write_member(out)` (a listing
  // whose items were written before, page by page).
  template <class T, class WriteMember>
  void WriteWith(JsonWriter& out, const R& record, T R::*member, WriteMember&& write_member) const {
    WriteMembers(out, record, &(record.*member), &write_member);
  }

  // Reads the object at `in` (the caller has seen its brace) into `record`, key by key in input
  // order. A member given twice (by one key or by keys that differ in case) makes the walk ask
  // for a careful pass (JsonDecoder::SawRepeat): that pass looks over each object first and, of a
  // key given twice, reads only the later one, at the later one's place.
  void Read(JsonReader& in, R& record, JsonDecoder& d) const {
    if (d.careful()) return ReadCarefully(in, record, d);
    Walk<false>(in, record, nullptr, d);
  }

  // Reads the object at `in` into `record` so that it ends exactly as Read leaves a copy of
  // `baseline` (see detail::ReplaceInto): each member given is read into as if it were the
  // baseline's, and every member not given is set to the baseline's. Every data member of the
  // record is to be declared. The careful pass and records of more than 64 members start from
  // a copy of `baseline`.
  void Replace(JsonReader& in, R& record, const R& baseline, JsonDecoder& d) const {
    if (d.careful() || members_.size() > kTracked) {
      record = baseline;
      return Read(in, record, d);
    }
    Walk<true>(in, record, &baseline, d);
  }

 private:
  // Members whose keys the walk keeps track of (for the careful pass and for replacing reads).
  static constexpr std::size_t kTracked = 64;

  template <bool kReplace>
  void Walk(JsonReader& in, R& record, const R* baseline, JsonDecoder& d) const {
    if (!in.BeginObject()) return;
    if (!kReplace && members_.size() > kTracked) d.SawRepeat();
    std::uint64_t filled = 0;
    std::size_t hint = 0;
    std::string_view key;
    const auto text_begin = reinterpret_cast<std::uintptr_t>(in.text().data());
    const std::uintptr_t text_end = text_begin + in.text().size();
    d.Enter(name_, {});
    for (bool more = in.NextMember(key, true); more; more = in.NextMember(key, false)) {
      // Replies keep the declared order, leaving out some members: the member after the previous
      // one comes first, then those after it.
      std::size_t i = hint;
      const auto at = reinterpret_cast<std::uintptr_t>(key.data());
      if (at >= text_begin && at + 16 <= text_end) {
        if (index_.unique()) {
          while (i < members_.size() && !index_.IsInText(i, key)) ++i;
        } else if (i < members_.size() && !index_.IsInText(i, key)) {
          i = members_.size();
        }
      } else if (index_.unique()) {
        while (i < members_.size() && !index_.Is(i, key)) ++i;
      } else if (i < members_.size() && !index_.Is(i, key)) {
        i = members_.size();
      }
      if (i == members_.size()) i = IndexOf(key, hint);
      if (i == kNone) {
        in.Skip();
        continue;
      }
      if (i < kTracked) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (filled & bit) d.SawRepeat();
        filled |= bit;
      }
      hint = i + 1;
      const MemberBase<R>& m = *members_[i];
      if (m.text() && in.Peek() == JsonToken::kString) {
        // A text given as a text, straight into the member (where the walk is matters only to a
        // member that fails, and a text read fails only on syntax).
        in.ReadString(*m.TextIn(record));
        continue;
      }
      d.MoveToMember(m.key());
      d.OfferListHint(m.list_hint());
      if constexpr (kReplace) {
        m.Replace(in, record, *baseline, d);
      } else {
        m.Read(in, record, d);
      }
      d.OfferListHint(nullptr);
    }
    d.Leave();
    if constexpr (kReplace) {
      // The members not given are as in the baseline.
      const std::uint64_t all = members_.size() == kTracked
                                    ? ~std::uint64_t{0}
                                    : (std::uint64_t{1} << members_.size()) - 1;
      for (std::uint64_t rest = all & ~filled; rest != 0; rest &= rest - 1) {
        members_[static_cast<std::size_t>(std::countr_zero(rest))]->Reset(record, *baseline);
      }
    }
  }

  void ReadCarefully(JsonReader& in, R& record, JsonDecoder& d) const {
    if (!in.BeginObject()) return;
    std::vector<std::string> keys;
    std::vector<std::size_t> filled;
    std::vector<JsonReader::Mark> values;
    std::string_view key;
    for (bool more = in.NextMember(key, true); more; more = in.NextMember(key, false)) {
      const std::size_t i = IndexOf(key);
      if (i != kNone) {
        keys.emplace_back(key);
        filled.push_back(i);
        values.push_back(in.Here());
      }
      if (!in.Skip()) return;
    }
    if (in.failed()) return;
    const JsonReader::Mark end = in.Here();
    const std::vector<bool> replaced = detail::Replaced(keys);
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (replaced[k]) continue;
      in.Seek(values[k]);
      const MemberBase<R>& m = *members_[filled[k]];
      d.Enter(name_, m.key());
      m.Read(in, record, d);
      d.Leave();
    }
    in.Seek(end);
  }

  template <class WriteMember>
  void WriteMembers(JsonWriter& out, const R& record, const void* replaced,
                    WriteMember* write_member) const {
    out.BeginObject();
    for (const auto& m : members_) {
      if (m->written() == Written::kWhenSet && m->IsEmpty(record)) continue;
      out.QuotedKey(m->quoted_key(out.style().escape_html));
      if constexpr (!std::is_same_v<WriteMember, std::nullptr_t>) {
        if (m->Holds(record, replaced)) {
          (*write_member)(out);
          continue;
        }
      }
      m->Write(out, record);
    }
    out.EndObject();
  }

  std::string name_;
  std::vector<Member<R>> members_;
  detail::KeyIndex index_;
};

// ---------------------------------------------------------------------------------------------
// Entry points: any value with a codec (records, lists of records, maps, free JSON, ...).

template <JsonEncodable T>
void WriteJsonValue(JsonWriter& out, const T& value) {
  JsonCodec<T>::Write(out, value);
}

// Lists written ahead, a part at a time (a listing of many pages writes each page as it comes and
// drops it). WriteJsonItems writes `items` into `out`, a writer made by JsonWriter::Piece inside
// the list, after the items written there before: what the whole list's writer writes for them,
// separators included. WriteJsonList writes `list` as its codec does, with the items written
// ahead into `ahead` after its own.
template <JsonEncodable T>
void WriteJsonItems(JsonWriter& out, const std::vector<T>& items) {
  detail::WriteItemsOf(out, items);
}
template <JsonEncodable T>
void WriteJsonList(JsonWriter& out, const List<T>& list, JsonWriter&& ahead) {
  JsonCodec<List<T>>::WriteWith(out, list, [&] {
    detail::WriteItemsOf(out, list.items());
    out.Join(std::move(ahead));
  });
}

// The value as JSON text in the given style, or the error of a value that cannot be written
// (NaN, a time beyond year 9999, ...).
template <JsonEncodable T>
Result<std::string> EncodeJson(const T& value, const JsonStyle& style = JsonStyle::Compact()) {
  JsonWriter out(style);
  JsonCodec<T>::Write(out, value);
  if (!out.ok()) return Result<std::string>(out.error());
  return Result<std::string>(out.Take());
}

namespace detail {
// Reads the first value of `text` (with `whole`, the only one) into `value`, straight from the
// tokens. Text that is not JSON changes nothing and gives the syntax error.
template <class T>
Error DecodeText(std::string_view text, T& value, bool whole) {
  for (bool careful : {false, true}) {
    T read = value;
    JsonReader in(text);
    JsonDecoder d(careful);
    in.SkipBlanks();
    ReadInto(in, read, d);
    if (!in.Finish(whole)) return in.error();
    if (!careful && d.saw_repeat()) continue;
    value = std::move(read);
    return d.error();
  }
  return {};
}
// DecodeText into a value read over in place (DecodeJsonReplacing).
template <class T>
Error ReplaceFromText(std::string_view text, T& value, bool whole) {
  const T& fresh = DefaultOf<T>();
  {
    JsonReader in(text);
    JsonDecoder d;
    in.SkipBlanks();
    ReplaceInto(in, value, fresh, d);
    if (!in.Finish(whole)) {
      value = fresh;
      return in.error();
    }
    if (!d.saw_repeat()) return d.error();
  }
  // Keys given twice: the careful pass, from a fresh value.
  value = fresh;
  JsonReader in(text);
  JsonDecoder d(true);
  in.SkipBlanks();
  ReadInto(in, value, d);
  if (!in.Finish(whole)) {
    value = fresh;
    return in.error();
  }
  return d.error();
}
// A free JSON value as text in input order, for reading it again.
Result<std::string> TextOf(const Json& value);
}  // namespace detail

// Parses `text` (exactly one JSON value) and fills `value` by the reading rules; returns the first
// failure, every other member filled. Text that is not JSON changes nothing and returns the
// syntax error.
template <JsonEncodable T>
Error DecodeJson(std::string_view text, T& value) {
  return detail::DecodeText(text, value, true);
}

// The same for the first JSON value of `text`; what follows it is not read (a reply body).
template <JsonEncodable T>
Error DecodeFirstJson(std::string_view text, T& value) {
  return detail::DecodeText(text, value, false);
}

// DecodeJson and DecodeFirstJson into a value read before, for a caller that reads one reply after
// another into the same value: `value` ends exactly as a fresh value (T{}) that DecodeJson filled
// from `text`, and the same failure is returned; but its texts keep their room and its lists read
// into the items they hold, so that reading into a value of about the same shape allocates
// little. Text that is not JSON leaves a fresh value. The records inside are to declare every
// data member they hold.
template <JsonEncodable T>
Error DecodeJsonReplacing(std::string_view text, T& value) {
  return detail::ReplaceFromText(text, value, true);
}
template <JsonEncodable T>
Error DecodeFirstJsonReplacing(std::string_view text, T& value) {
  return detail::ReplaceFromText(text, value, false);
}

// Fills `value` from a free JSON value by the same rules.
template <JsonEncodable T>
Error DecodeJsonValue(const Json& in, T& value) {
  Result<std::string> text = detail::TextOf(in);
  if (!text.ok()) return text.error();
  return DecodeJson(*text, value);
}

// The value's generic form: what reading its encoding as free JSON gives (members in
// declaration order; WhenSet members left out; numbers as the reader makes them).
template <JsonEncodable T>
Result<Json> ToJsonValue(const T& value) {
  Result<std::string> text = EncodeJson(value);
  if (!text.ok()) return Result<Json>(text.error());
  return ParseJson(*text);
}

}  // namespace base
