#pragma once
// The constant tables of each kind of member value, which the templates of base/records/record.h
// instantiate (one table per kind, a few lines each) and the walker reads, writes and replaces
// values by (record_walk.h and the record_*.cc files). Included by record.h only.
#include <bit>
#include <chrono>
#include <cstddef>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/json/json_writer.h"
#include "base/records/record.h"

namespace base {

namespace detail {
// The tables the walk reads (record_walk.h): how one kind is written and read, the value given by
// its address. `replace` decodes a value in place (null: from a copy of the baseline).
struct CodecFunctions {
  void (*write)(const Codec& c, JsonWriter& out, const void* value);
  void (*read)(const Codec& c, JsonReader& in, void* value, JsonDecoder& d);
  void (*replace)(const Codec& c, JsonReader& in, void* value, const void* baseline,
                  JsonDecoder& d);
  bool (*is_empty)(const Codec& c, const void* value);
  KindName (*kind)(const Codec& c);
  // Reads a value by the same rules, with the same failures, but stores it nowhere.
  void (*check)(const Codec& c, JsonReader& in, JsonDecoder& d);
};
// How the walk reaches into a value of a composite kind; each kind sets what applies to it.
struct Storage {
  // std::optional, List, StringMap: whether there is a value (it is set), the value (the items,
  // the entries), and making it there (set). A fresh value is absent (never set).
  bool (*present)(const void* value);
  const void* (*contents)(const void* value);
  void* (*make_present)(void* value);
  // A std::vector of items; `data` is null for booleans (`bit` and `push_bit` instead). A
  // std::map of entries: `size`, and the entry of `key` (added as T{} when not there).
  std::size_t (*size)(const void* items);
  void* (*data)(void* items);
  void (*resize)(void* items, std::size_t n);
  std::size_t (*capacity)(const void* items);
  void (*reserve)(void* items, std::size_t n);
  void (*shrink)(void* items);
  bool (*bit)(const void* items, std::size_t i);
  void (*push_bit)(void* items, bool bit);
  void* (*entry)(void* entries, std::string_view key, bool& added, const std::string*& stored);
  void (*each)(const void* entries, void* context,
               void (*visit)(void* context, const std::string& key, const void* value));
  const RecordTable& (*record)();  // a described record
};
struct Codec {
  const CodecFunctions* functions;
  const Codec* item;  // an optional's value, a list's item, a map's value
  const Storage* storage;
  std::size_t size;                               // of one value (the stride of a list's items)
  void (*assign)(void* value, const void* from);  // copy assignment
  const void* (*fresh)();                         // T{}: made once, never destroyed
};

// The built-in kinds, compiled in record_scalars.cc.
enum ScalarKind : std::size_t {
  kText,
  kBool,
  kInt8,
  kInt16,
  kInt32,
  kInt64,
  kUint8,
  kUint16,
  kUint32,
  kUint64,
  kFloat,
  kDouble,
  kNanoseconds,
  kFreeJson,
  kTime,
  kUnixTime,
  kScalarKinds,
};
extern const Codec kScalars[kScalarKinds];
extern const CodecFunctions kOptionalFunctions, kListFunctions, kMapFunctions, kRecordFunctions;

// Copy assignment. Mostly an empty container is copied over one that is empty too (a member a
// reply left out, set to the fresh value's): emptying the target is then all there is to do.
template <class T>
void AssignValue(T& to, const T& from) {
  to = from;
}
template <class T>
void AssignValue(std::vector<T>& to, const std::vector<T>& from) {
  from.empty() ? to.clear() : void(to = from);
}
template <class T>
void AssignValue(List<T>& to, const List<T>& from) {
  !from.is_set() ? to.reset() : void(to = from);  // a List never set holds no item
}
template <class T>
void AssignValue(std::optional<T>& to, const std::optional<T>& from) {
  !from.has_value() ? to.reset() : void(to = from);
}
template <class T>
void Assign(void* value, const void* from) {
  AssignValue(*static_cast<T*>(value), *static_cast<const T*>(from));
}
// Threads reading chunks of a list in parallel may still look at it while the program ends, so it
// is constructed in static storage and never destroyed.
template <class T>
const void* Fresh() {
  alignas(T) static unsigned char storage[sizeof(T)];
  static const T* const value = new (storage) T{};
  return value;
}
// A free JSON value read from the tokens, then given to `read`.
void ReadTree(JsonReader& in, void* value, JsonDecoder& d,
              void (*read)(const Json& tree, void* value, JsonDecoder& d));

// The functions of a kind whose codec `K` writes and reads a T (JsonCodec<T>, and the scalar
// kinds of record_scalars.cc).
template <class K, class T>
constexpr auto ReplaceOf() {
  using Replace = decltype(CodecFunctions::replace);
  if constexpr (requires(JsonReader & in, T & v, JsonDecoder & d) { K::Replace(in, v, v, d); }) {
    return Replace{[](const Codec&, JsonReader& in, void* v, const void* from, JsonDecoder& d) {
      K::Replace(in, *static_cast<T*>(v), *static_cast<const T*>(from), d);
    }};
  } else {
    return Replace{nullptr};
  }
}
template <class K, class T>
inline constexpr CodecFunctions kFunctionsOf = {
    [](const Codec&, JsonWriter& out, const void* v) { K::Write(out, *static_cast<const T*>(v)); },
    [](const Codec&, JsonReader& in, void* v, JsonDecoder& d) {
      if constexpr (requires(JsonReader & r, T & value, JsonDecoder & dd) {
                      K::Read(r, value, dd);
                    }) {
        K::Read(in, *static_cast<T*>(v), d);
      } else {
        ReadTree(in, v, d, [](const Json& tree, void* value, JsonDecoder& dd) {
          K::Read(tree, *static_cast<T*>(value), dd);
        });
      }
    },
    ReplaceOf<K, T>(),
    [](const Codec&, const void* v) { return K::IsEmpty(*static_cast<const T*>(v)); },
    [](const Codec&) { return K::Kind(); },
    [](const Codec& c, JsonReader& in, JsonDecoder& d) {
      if constexpr (requires(JsonReader & r, JsonDecoder & dd) { K::Check(r, dd); }) {
        K::Check(in, d);
      } else {
        T scratch{};
        c.functions->read(c, in, &scratch, d);
      }
    },
};

// The storage of a std::vector<T> (into `s`).
template <class T, class V = std::vector<T>>
constexpr Storage Items(Storage s) {
  s.size = [](const void* v) { return static_cast<const V*>(v)->size(); };
  s.resize = [](void* v, std::size_t n) { static_cast<V*>(v)->resize(n); };
  s.capacity = [](const void* v) { return static_cast<const V*>(v)->capacity(); };
  s.reserve = [](void* v, std::size_t n) { static_cast<V*>(v)->reserve(n); };
  s.shrink = [](void* v) { static_cast<V*>(v)->shrink_to_fit(); };
  if constexpr (std::is_same_v<T, bool>) {
    s.bit = [](const void* v, std::size_t i) -> bool { return (*static_cast<const V*>(v))[i]; };
    s.push_bit = [](void* v, bool bit) { static_cast<V*>(v)->push_back(bit); };
  } else {
    s.data = [](void* v) -> void* { return static_cast<V*>(v)->data(); };
  }
  return s;
}
// The storage of a std::map<std::string, T> (into `s`).
template <class T, class M = std::map<std::string, T>>
constexpr Storage Entries(Storage s) {
  s.size = [](const void* m) { return static_cast<const M*>(m)->size(); };
  s.entry = [](void* m, std::string_view key, bool& added, const std::string*& stored) -> void* {
    auto [at, new_entry] = static_cast<M*>(m)->try_emplace(std::string(key));
    added = new_entry;
    stored = &at->first;
    return &at->second;
  };
  s.each = [](const void* m, void* context, void (*visit)(void*, const std::string&, const void*)) {
    for (const auto& [key, value] : *static_cast<const M*>(m)) visit(context, key, &value);
  };
  return s;
}
// List<T> and StringMap<T>: whether it is set, what it holds (`contents` of V).
template <class V, auto kContents, auto kMutableContents>
constexpr Storage Settable(Storage s) {
  s.present = [](const void* v) { return static_cast<const V*>(v)->is_set(); };
  s.contents = [](const void* v) -> const void* {
    return &(static_cast<const V*>(v)->*kContents)();
  };
  s.make_present = [](void* v) -> void* { return &(static_cast<V*>(v)->*kMutableContents)(); };
  return s;
}
template <class T, class O = std::optional<T>>
constexpr Storage Optional() {
  Storage s{};
  s.present = [](const void* v) { return static_cast<const O*>(v)->has_value(); };
  s.contents = [](const void* v) -> const void* { return &**static_cast<const O*>(v); };
  s.make_present = [](void* v) -> void* {
    O& o = *static_cast<O*>(v);
    return o ? &*o : &o.emplace();
  };
  return s;
}
template <class T>
constexpr Storage Nested() {
  Storage s{};
  s.record = []() -> const RecordTable& { return T::Describe(); };
  return s;
}
// The composite kinds: what one holds (an optional's value, a list's item, a map's value) and the
// functions the walk reaches into it by. Any other type has no Item.
template <class T, const CodecFunctions& kFunctions>
struct Holding {
  using Item = T;
  static constexpr const CodecFunctions& functions = kFunctions;
};
template <class V>
struct Composition {};
template <class T>
struct Composition<std::optional<T>> : Holding<T, kOptionalFunctions> {};
template <class T>
struct Composition<List<T>> : Holding<T, kListFunctions> {};
template <class T>
struct Composition<std::vector<T>> : Holding<T, kListFunctions> {};
template <class T>
struct Composition<StringMap<T>> : Holding<T, kMapFunctions> {};
template <class T>
struct Composition<std::map<std::string, T>> : Holding<T, kMapFunctions> {};
template <class V, class T>
inline constexpr Storage kStorage = {};
template <class T>
inline constexpr Storage kStorage<std::optional<T>, T> = Optional<T>();
template <class T>
inline constexpr Storage kStorage<List<T>, T> =
    Settable<List<T>, &List<T>::items, &List<T>::mutable_items>(Items<T>(Storage{}));
template <class T>
inline constexpr Storage kStorage<std::vector<T>, T> = Items<T>(Storage{});
template <class T>
inline constexpr Storage kStorage<StringMap<T>, T> =
    Settable<StringMap<T>, &StringMap<T>::entries, &StringMap<T>::mutable_entries>(
        Entries<T>(Storage{}));
template <class T>
inline constexpr Storage kStorage<std::map<std::string, T>, T> = Entries<T>(Storage{});

// The built-in kind of T (kScalarKinds: none).
template <class T>
constexpr std::size_t ScalarOf() {
  if constexpr (std::is_same_v<T, std::string> || std::derived_from<T, TextTypeTag>) {
    static_assert(sizeof(T) == sizeof(std::string) && std::is_standard_layout_v<T>,
                  "a text type holds its text only");
    return kText;
  } else if constexpr (std::is_same_v<T, bool>) {
    return kBool;
  } else if constexpr (std::is_integral_v<T>) {
    return (std::is_signed_v<T> ? kInt8 : kUint8) + std::countr_zero(sizeof(T));
  } else if constexpr (std::is_same_v<T, float>) {
    return kFloat;
  } else if constexpr (std::is_same_v<T, double>) {
    return kDouble;
  } else if constexpr (std::is_same_v<T, std::chrono::nanoseconds>) {
    return kNanoseconds;
  } else if constexpr (std::is_same_v<T, Json>) {
    return kFreeJson;
  } else if constexpr (std::is_same_v<T, Time>) {
    return kTime;
  } else if constexpr (std::is_same_v<T, UnixTime>) {
    return kUnixTime;
  } else {
    return kScalarKinds;
  }
}

// Whether V is a composite kind that holds values with a table (a list of records; not a list of
// a type without one).
template <class V>
constexpr bool HoldsEncodable() {
  if constexpr (requires { typename Composition<V>::Item; }) {
    return KindOf<typename Composition<V>::Item>() != CodecKind::kNone;
  } else {
    return false;
  }
}

// Which table T has, decided from its type alone (see CodecKind).
template <class T>
constexpr CodecKind KindOf() {
  if constexpr (ScalarOf<T>() != kScalarKinds) {
    return CodecKind::kScalar;
  } else if constexpr (HoldsEncodable<T>()) {
    return CodecKind::kComposite;
  } else if constexpr (DescribedRecord<T>) {
    return CodecKind::kRecord;
  } else if constexpr (requires(JsonWriter & out, const T& v) { JsonCodec<T>::Write(out, v); }) {
    return CodecKind::kCustom;
  } else {
    return CodecKind::kNone;
  }
}

template <class V, class T = typename Composition<V>::Item>
constexpr Codec Composite() {
  constexpr const Codec* item = CodecOf<T>();  // made first (see Encodable)
  return {&Composition<V>::functions, item, &kStorage<V, T>, sizeof(V), &Assign<V>, &Fresh<V>};
}
template <class V>
inline constexpr Codec kCodec = Composite<V>();
template <class T>
inline constexpr Storage kNested = Nested<T>();
template <class T>
inline constexpr Codec kRecordCodec = {&kRecordFunctions, nullptr,    &kNested<T>,
                                       sizeof(T),         &Assign<T>, &Fresh<T>};
template <class T>
inline constexpr Codec kCustomCodec = {
    &kFunctionsOf<JsonCodec<T>, T>, nullptr, nullptr, sizeof(T), &Assign<T>, &Fresh<T>};

template <class T>
constexpr const Codec* CodecOf() {
  constexpr CodecKind kind = KindOf<T>();
  if constexpr (kind == CodecKind::kScalar) {
    return &kScalars[ScalarOf<T>()];
  } else if constexpr (kind == CodecKind::kComposite) {
    return &kCodec<T>;
  } else if constexpr (kind == CodecKind::kRecord) {
    return &kRecordCodec<T>;
  } else if constexpr (kind == CodecKind::kCustom) {
    return &kCustomCodec<T>;
  } else {
    return nullptr;
  }
}

// Whether T has a table, made here too (evaluated, its address never compared), where a unit
// first names the kind: GCC's inlining follows the order in which the functions the tables name
// are made, and made later, with the entry points' bodies at the unit's end, they change the code
// it compiles for the records' copies and moves.
template <class T>
constexpr bool Encodable() {
  [[maybe_unused]] constexpr const Codec* table = CodecOf<T>();
  return KindOf<T>() != CodecKind::kNone;
}
}  // namespace detail

}  // namespace base
