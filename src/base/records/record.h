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
//     static const base::NoDestructor<base::Record<TargetPayload>> record("TargetPayload", {
//         base::WhenSet("target", &TargetPayload::Target),
//         base::WhenSet("tf_vars", &TargetPayload::VarFiles),
//     });
//     return *record;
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
// Reading (straight from the tokens of base/json/json_reader.h, no tree in between): each key of
// the input, in input order, fills the member with exactly that key, else the member whose key
// equals it without regard to case; other keys are ignored; a later duplicate wins. A missing key
// leaves the member as it is; null leaves a plain member (text, number, bool, record, time) as it
// is and makes an optional, a List, a StringMap or a free JSON value absent. Integer members take
// only integral literals within their range (no fraction, no exponent; a 32-bit member nothing
// beyond 32 bits). A value of the wrong kind does not stop the walk: every other member is still
// filled and the first failure is returned, naming the member, what was found and what the member
// holds:
//   cannot read a string into TargetPayload.tf_vars, a list of strings
//   cannot read the number 1.5 into Variable.position (Template.variables[2].position), an integer
//   without a fraction or exponent
// (the record named is the innermost one; a deeper member also gets the whole way to it).
//
// Member kinds: std::string, bool, every integer type, float (float32), double, TextType
// types, std::optional<X>, List<X>, std::vector<X>, StringMap<X>, std::map<std::string, X>,
// nested described records, base::Json (free JSON), base::Time, base::UnixTime,
// std::chrono::nanoseconds (a JSON integer). Further kinds: specialise JsonCodec<T>.
#include <bit>
#include <chrono>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/errors/error.h"
#include "base/errors/result.h"
#include "base/json/json.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/json/raw_json.h"
#include "base/time/times.h"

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
  List(std::vector<T> items) : items_(std::move(items)), set_(true) {}  // implicit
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
  StringMap(map_type entries) : entries_(std::move(entries)), set_(true) {}  // implicit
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
  TextType(std::string text) : value(std::move(text)) {}  // implicit
  TextType(const char* text) : value(text) {}             // implicit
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
// Decoding errors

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

// What a codec reports its failures to. The walk (record_walk.h) knows where it is, for the error
// texts, and keeps the first failure.
class JsonDecoder {
 public:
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

 protected:
  JsonDecoder() = default;  // made by the walk only
  ~JsonDecoder() = default;
  Error error_;
};

// ---------------------------------------------------------------------------------------------
// Declaring a record

template <class R>
class Record;
template <class T>
struct JsonCodec;  // further kinds (see the end of this file)

template <class T>
concept DescribedRecord = requires {
  { T::Describe() } -> std::same_as<const Record<T>&>;
};

namespace detail {
struct Codec;
// Which constant table T's kind has: none, a built-in kind's, a composite's (an optional, list or
// map of a kind that has one), a described record's or a JsonCodec's. Decided from the types
// alone, never by testing a table's address: GCC does not fold an address compared with null in a
// constant expression under -fsanitize=undefined.
enum class CodecKind { kNone, kScalar, kComposite, kRecord, kCustom };
template <class T>
constexpr CodecKind KindOf();
// The constant table of T's kind (null for a type without one).
template <class T>
constexpr const Codec* CodecOf();
// Whether T has a table (KindOf). All three in record_internal.h.
template <class T>
constexpr bool Encodable();
// Where a member lies in its record, in bytes from the record's start (a pointer to a data
// member holds exactly that on the platforms this is built for).
template <class R, class T>
std::ptrdiff_t OffsetOf(T R::*member) {
  static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "a member pointer is not an offset");
  return std::bit_cast<std::ptrdiff_t>(member);
}
// A member as declared: its key, whether it is written when empty, where it lies, the table of
// its kind, and what the declaration carries for its own users (the typed client's decoders).
struct MemberDecl {
  std::string_view key;
  Written written;
  std::ptrdiff_t offset;
  const Codec* codec;
  const void* extension;
};
}  // namespace detail

template <class T>
concept JsonEncodable = detail::Encodable<T>();

// One declared member of R: made by Always(), WhenSet() or Declare().
template <class R>
struct Member {
  detail::MemberDecl decl;
  // The same member, carrying `extension` (see RecordTable::member).
  Member With(const void* extension) const {
    Member m = *this;
    m.decl.extension = extension;
    return m;
  }
};

template <class R, class T, class C>
Member<R> Declare(std::string_view key, T C::*member, Written written) {
  static_assert(JsonEncodable<T>, "no JsonCodec for this member type");
  return {{key, written, detail::OffsetOf<R, T>(static_cast<T R::*>(member)), detail::CodecOf<T>(),
           nullptr}};
}

// A member written even when empty. The record type is deduced from the member pointer; give it
// explicitly for a member inherited from a base record: base::Always<Derived>("id", &Base::ID).
template <class R = void, class T, class C>
auto Always(std::string_view key, T C::*member) {
  return Declare<std::conditional_t<std::is_void_v<R>, C, R>>(key, member, Written::kAlways);
}

// A member left out when empty.
template <class R = void, class T, class C>
auto WhenSet(std::string_view key, T C::*member) {
  return Declare<std::conditional_t<std::is_void_v<R>, C, R>>(key, member, Written::kWhenSet);
}

namespace detail {
// A declaration as the walk (record_walk.h) reads, replaces and writes records by it: per member
// its key (and the folded and quoted forms of it), Written, offset and kind table.
class RecordTable {
 public:
  struct MemberView {
    const std::string& key;
    Written written;
    std::ptrdiff_t offset;
    const void* extension;
  };
  RecordTable(const RecordTable&) = delete;
  RecordTable& operator=(const RecordTable&) = delete;

  const std::string& name() const { return name_; }
  std::size_t size() const;
  MemberView member(std::size_t i) const;

  // Writes the record at `record`; the member at `replaced` (if any) by `write_replaced`.
  void WriteRecord(JsonWriter& out, const void* record, const void* replaced,
                   void (*write_replaced)(void* context, JsonWriter& out), void* context) const;
  struct Layout;  // record_walk.h
  const Layout& layout() const { return *layout_; }

 protected:
  RecordTable(std::string name, std::size_t members);
  ~RecordTable();
  void Add(const MemberDecl& member);

 private:
  std::string name_;
  std::unique_ptr<Layout> layout_;
};
}  // namespace detail

// The declaration of a record: its name (as decoding errors name it) and its members in order.
// Build it once (a function-local static base::NoDestructor, so that no destructor tears it down
// at exit while another thread still reads by it) and hand out references.
template <class R>
class Record : public detail::RecordTable {
 public:
  Record(std::string name, std::initializer_list<Member<R>> members)
      : RecordTable(std::move(name), members.size()) {
    for (const Member<R>& m : members) Add(m.decl);
  }

  void Write(JsonWriter& out, const R& record) const {
    WriteRecord(out, &record, nullptr, nullptr, nullptr);
  }
  // Writes `record` as Write does, but the value of `member` by `write_member(out)` (a listing
  // whose items were written before, page by page).
  template <class T, class WriteMember>
  void WriteWith(JsonWriter& out, const R& record, T R::*member, WriteMember&& write_member) const {
    using F = std::remove_reference_t<WriteMember>;
    WriteRecord(
        out, &record, &(record.*member), [](void* f, JsonWriter& at) { (*static_cast<F*>(f))(at); },
        const_cast<void*>(static_cast<const void*>(std::addressof(write_member))));
  }
};

// ---------------------------------------------------------------------------------------------
// Reading only some members

// A member of R, named by its pointer (a member of a base record too).
template <class R>
struct MemberOf {
  template <class T, class C>
  MemberOf(T C::*member)  // implicit
      : offset(detail::OffsetOf<R, T>(static_cast<T R::*>(member))) {}
  std::ptrdiff_t offset;
};

// The members a caller keeps, for some record types: base::Keep<WorkspaceResponse>({
// &WorkspaceResponse::ID, &WorkspaceResponse::Name}). A decoding given a selection reads, in every
// record of a type named here, only the members kept; each other member is still read by exactly
// its rules, with the same failures in the same order, but stored nowhere (its records and lists
// validated without building them in one pass over their bytes, or walked without being filled
// where that pass cannot vouch for them; its texts not copied). A member not kept keeps what it
// held; decoding in place (DecodeOptions::in_place) leaves it as it was or sets it as in a fresh
// value, so a caller reads nothing of it. Records of other types are read whole.
class JsonSelection {
 public:
  template <class R>
  JsonSelection& Keep(std::initializer_list<MemberOf<R>> members) {
    std::vector<std::ptrdiff_t> offsets;
    for (const MemberOf<R>& m : members) offsets.push_back(m.offset);
    Add(R::Describe(), offsets);
    return *this;
  }
  bool empty() const { return kept_.empty(); }
  // One bit for each member of `table` (set: kept); null when its records are read whole.
  const std::uint64_t* KeptOf(const detail::RecordTable& table) const {
    for (const Kept& k : kept_) {
      if (k.table == &table) return k.bits.data();
    }
    return nullptr;
  }

 private:
  void Add(const detail::RecordTable& table, const std::vector<std::ptrdiff_t>& offsets);
  struct Kept {
    const detail::RecordTable* table;
    std::vector<std::uint64_t> bits;
  };
  std::vector<Kept> kept_;
};
template <class R>
JsonSelection Keep(std::initializer_list<MemberOf<R>> members) {
  return std::move(JsonSelection().Keep<R>(members));
}

// ---------------------------------------------------------------------------------------------
// Entry points: any value with a codec (records, lists of records, maps, free JSON, ...).

struct DecodeOptions;

namespace detail {
// What an entry point needs of its value beyond the kind table: a copy to read into (text that
// is not JSON changes nothing), taking that copy back, or destroying it.
struct TopOps {
  void* (*copy)(const void* value);
  void (*adopt)(void* value, void* copy);
  void (*drop)(void* copy);
};
template <class T>
inline constexpr TopOps kTopOps = {
    [](const void* value) -> void* { return new T(*static_cast<const T*>(value)); },
    [](void* value, void* copy) {
      *static_cast<T*>(value) = std::move(*static_cast<T*>(copy));
      delete static_cast<T*>(copy);
    },
    [](void* copy) { delete static_cast<T*>(copy); },
};
void WriteValue(JsonWriter& out, const void* value, const Codec& codec);
void WriteItems(JsonWriter& out, const void* items, const Codec& vector);
void WriteListAhead(JsonWriter& out, const void* list, const Codec& codec, JsonWriter&& ahead);
Result<std::string> Encode(const void* value, const Codec& codec, const JsonStyle& style);
Error Decode(std::string_view text, void* value, const Codec& codec, const TopOps& top,
             const DecodeOptions& options);
// A free JSON value as text in input order, for reading it again.
Result<std::string> TextOf(const Json& value);
// Keys compared without regard to case: ASCII letters folded, other characters by Unicode
// simple case folding.
std::string FoldKey(std::string_view key);
}  // namespace detail

template <JsonEncodable T>
void WriteJsonValue(JsonWriter& out, const T& value) {
  detail::WriteValue(out, &value, *detail::CodecOf<T>());
}

// Lists written ahead, a part at a time (a listing of many pages writes each page as it comes and
// drops it). WriteJsonItems writes `items` into `out`, a writer made by JsonWriter::Piece inside
// the list, after the items written there before: what the whole list's writer writes for them,
// separators included. WriteJsonList writes `list` as its codec does, with the items written
// ahead into `ahead` after its own.
template <JsonEncodable T>
void WriteJsonItems(JsonWriter& out, const std::vector<T>& items) {
  detail::WriteItems(out, &items, *detail::CodecOf<std::vector<T>>());
}
template <JsonEncodable T>
void WriteJsonList(JsonWriter& out, const List<T>& list, JsonWriter&& ahead) {
  detail::WriteListAhead(out, &list, *detail::CodecOf<List<T>>(), std::move(ahead));
}

// The value as JSON text in the given style, or the error of a value that cannot be written
// (NaN, a time beyond year 9999, ...).
template <JsonEncodable T>
Result<std::string> EncodeJson(const T& value, const JsonStyle& style = JsonStyle::Compact()) {
  return detail::Encode(&value, *detail::CodecOf<T>(), style);
}

// How DecodeJson reads. Every option can be combined with the others.
struct DecodeOptions {
  // Only the members this selection keeps are filled (see JsonSelection); it outlives the call.
  const JsonSelection* keep = nullptr;
  // Into a value read before, for a caller that reads one reply after another into the same
  // value: `value` ends exactly as a fresh value (T{}) that a plain decoding filled from `text`,
  // and the same failure is returned; but it is decoded in place: its texts keep their capacity
  // and its lists read into the items they hold, so that reading into a value of about the same
  // shape allocates little. Text that is not JSON leaves a fresh value. The records inside are to
  // declare every data member they hold.
  bool in_place = false;
  // Only the first JSON value of `text` is read; what follows it is not (a reply body).
  bool first_value = false;
};

// Parses `text` (exactly one JSON value) and fills `value` by the reading rules; returns the first
// failure, every other member filled. Text that is not JSON changes nothing (in place: leaves a
// fresh value) and returns the syntax error.
//   base::DecodeJson(body, page, {.keep = &selection, .in_place = true, .first_value = true});
template <JsonEncodable T>
Error DecodeJson(std::string_view text, T& value, const DecodeOptions& options = {}) {
  return detail::Decode(text, &value, *detail::CodecOf<T>(), detail::kTopOps<T>, options);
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
Result<Json> EncodeJsonValue(const T& value) {
  Result<std::string> text = EncodeJson(value);
  if (!text.ok()) return Result<Json>(text.error());
  return ParseJson(*text);
}

// ---------------------------------------------------------------------------------------------
// Codecs for further kinds: specialise JsonCodec<T> with
//
//   static KindName Kind();                                         // for error texts
//   static void Write(JsonWriter& out, const T& value);
//   static void Read(JsonReader& in, T& value, JsonDecoder& d);     // consumes one value
//   static bool IsEmpty(const T& value);                            // for WhenSet members
//
// A codec may read a free JSON value instead: static void Read(const Json& in, T& value,
// JsonDecoder& d); the value is then built from the tokens first. A codec that can decode a value
// in place (DecodeOptions::in_place) says so with static void Replace(JsonReader& in, T& value,
// const T& baseline, JsonDecoder& d); without it the value starts again from a copy of baseline.

// A free JSON value kept as its text: read by checking its syntax alone, written as the same
// value read into a base::Json would be.
template <>
struct JsonCodec<RawJson> {
  static KindName Kind() { return {"any JSON value", "JSON values"}; }
  static void Write(JsonWriter& out, const RawJson& value) {
    if (value.is_null()) {
      out.Null();
    } else {
      out.ValueText(value.text());
    }
  }
  static void Read(JsonReader& in, RawJson& value, JsonDecoder&) {
    in.SkipBlanks();
    const std::size_t start = in.offset();
    if (in.Skip()) value = RawJson::FromText(in.text().substr(start, in.offset() - start));
  }
  static bool IsEmpty(const RawJson& value) { return value.is_null(); }
  static void Check(JsonReader& in, JsonDecoder&) { in.Skip(); }
};

}  // namespace base

// The kind tables that the templates above instantiate.
#include "base/records/internal/record_internal.h"  // IWYU pragma: export
