#pragma once
// The view of operation records that the value utilities walk: every value has a type descriptor
// (`TypeOf<T>()`), one constant object per C++ type, that says which form the value has and how to
// reach its parts. A record declares its fields once, in declaration order:
//
//   struct ListObjectsInput final : request::Params {
//     std::shared_ptr<std::string> Bucket;
//     std::shared_ptr<std::string> Marker;
//     std::shared_ptr<std::int64_t> MaxKeys;
//
//     static std::span<const arvexutil::Field> Fields();
//     const arvexutil::Type& DescribedType() const override {
//       return arvexutil::TypeOf<ListObjectsInput>();
//     }
//   };
//
//   // in the .cc file:
//   constexpr arvexutil::Field kListObjectsInputFields[] = {
//       arvexutil::Public<&ListObjectsInput::Bucket>("Bucket"),
//       arvexutil::Public<&ListObjectsInput::Marker>("Marker"),
//       arvexutil::Public<&ListObjectsInput::MaxKeys>("MaxKeys"),
//   };
//   std::span<const arvexutil::Field> ListObjectsInput::Fields() { return kListObjectsInputFields;
//   }
//
// The forms, by C++ type:
//   record          a type with `static std::span<const Field> Fields()`
//   time            base::Time
//   reference       std::shared_ptr<T>: null, or one value of T (optional scalars and records)
//   list            std::optional<std::vector<T>> (null when empty optional), std::vector<T>;
//                   a list of std::uint8_t is a byte block
//   map             std::optional<std::map<std::string, T>>, std::map<std::string, T>
//   interface       std::shared_ptr<S> where S is a stream type of sdkio (body streams): shared,
//                   never looked into
//   text, bool, integers, floating-point numbers
//
// Every descriptor is a constant: nothing is built to describe a type.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/format/format.h"
#include "base/time/times.h"
#include "objectstorage/arvex/arvexutil/described.h"
#include "objectstorage/internal/sdkio/io.h"

namespace objectstorage::arvexutil {

enum class Kind { kRecord, kTime, kReference, kList, kMap, kInterface, kText, kBool, kNumber };

class Type;

// One field of a record: its name, whether it is public, its type and where it is in a record.
struct Field {
  std::string_view name;
  bool is_public = true;
  const Type* type = nullptr;
  void* (*place)(void* record) = nullptr;
};

// A value in its place: the descriptor of its type and its address.
struct Place {
  const Type* type = nullptr;
  void* ptr = nullptr;

  explicit operator bool() const { return ptr != nullptr; }
};

class Type {
 public:
  virtual Kind kind() const = 0;
  // A new zero value, and a new value copied from `v` as one piece.
  virtual std::shared_ptr<void> New() const = 0;
  virtual std::shared_ptr<void> Clone(const void* v) const = 0;
  // Assigns `src` to `dst` as one piece; sets `v` to the zero value of its type.
  virtual void Assign(void* dst, const void* src) const = 0;
  virtual void Zero(void* v) const = 0;

  // Records: the fields, and a new zero record as a Described when the record is one.
  virtual std::span<const Field> Fields() const { return {}; }
  virtual std::shared_ptr<Described> NewDescribed() const { return nullptr; }

  // References, lists and maps: the type of the target, the elements, the values.
  virtual const Type* Elem() const { return nullptr; }
  // References, lists, maps and interface values: whether the value is null.
  virtual bool IsNull(const void*) const { return false; }
  // References: the target (null when the reference is), a new zero target, and null.
  virtual void* Target(void*) const { return nullptr; }
  virtual void SetNew(void*) const {}
  virtual void SetNull(void*) const {}

  // Lists: the length, the reserved capacity, one element, and a new list of zero elements.
  virtual std::size_t Len(const void*) const { return 0; }
  virtual std::size_t Cap(const void*) const { return 0; }
  virtual void* Index(void*, std::size_t) const { return nullptr; }
  virtual void MakeList(void*, std::size_t, std::size_t) const {}
  virtual bool IsBytes() const { return false; }

  // Maps: the keys in ascending order, the value under a key (or null), a present empty map, and
  // the place of a new zero value stored under a key.
  virtual std::vector<std::string> Keys(const void*) const { return {}; }
  virtual void* Lookup(void*, const std::string&) const { return nullptr; }
  virtual void MakeMap(void*) const {}
  virtual void* Insert(void*, const std::string&) const { return nullptr; }

  // Texts, numbers, booleans, times and interface values: the text Prettify writes ("%q" for a
  // text, "%v" for the others, "buffer(0x...)" for a reader).
  virtual std::string Format(const void*) const { return {}; }
  // Texts: the value.
  virtual const std::string* Text(const void*) const { return nullptr; }
  // Booleans: the value.
  virtual std::optional<bool> Bool(const void*) const { return std::nullopt; }

 protected:
  ~Type() = default;
};

template <class T>
struct TypeImpl;

template <class T>
inline constexpr TypeImpl<T> kTypeOf{};

template <class T>
constexpr const Type& TypeOf() {
  return kTypeOf<T>;
}

template <class T>
requires(!std::derived_from<T, Described>) Place PlaceOf(T& value) {
  return Place{&TypeOf<T>(), &value};
}

// The place of a described record: its own type and address.
Place PlaceOf(Described& record);

template <auto Member>
struct MemberAccess;
template <class R, class M, M R::*Member>
struct MemberAccess<Member> {
  using Record = R;
  using Value = M;
  static void* Place(void* record) { return &(static_cast<R*>(record)->*Member); }
};

// A public field (name beginning with an upper-case letter) and a private one.
template <auto Member>
constexpr Field Public(std::string_view name) {
  using A = MemberAccess<Member>;
  return Field{name, true, &TypeOf<typename A::Value>(), &A::Place};
}
template <auto Member>
constexpr Field Private(std::string_view name) {
  using A = MemberAccess<Member>;
  return Field{name, false, &TypeOf<typename A::Value>(), &A::Place};
}

// A dynamically typed value: nothing, or a value of a described type held by the Value.
class Value {
 public:
  Value() = default;  // nothing
  template <class T>
  requires(!std::same_as<std::remove_cvref_t<T>, Value>) Value(T v)  // implicit
      : type_(&TypeOf<T>()), data_(std::make_shared<T>(std::move(v))) {}
  Value(const char* text) : Value(std::string(text)) {}  // implicit
  // A copy of the value in the place.
  static Value Of(Place place);

  bool empty() const { return type_ == nullptr; }
  const Type* type() const { return type_; }
  const void* data() const { return data_.get(); }
  Place place() const { return Place{type_, data_.get()}; }

  // The value when it is a T, else null.
  template <class T>
  const T* As() const {
    return type_ == &TypeOf<T>() ? static_cast<const T*>(data_.get()) : nullptr;
  }

 private:
  const Type* type_ = nullptr;
  std::shared_ptr<void> data_;
};

// ---------------------------------------------------------------------------------------------
// The descriptors

namespace type_detail {

template <class T>
concept Record = requires {
  { T::Fields() } -> std::convertible_to<std::span<const Field>>;
};

template <class T>
concept Stream = std::derived_from<T, sdkio::Stream>;

template <class T>
class Common : public Type {
 public:
  std::shared_ptr<void> New() const override { return std::make_shared<T>(); }
  std::shared_ptr<void> Clone(const void* v) const override {
    return std::make_shared<T>(*static_cast<const T*>(v));
  }
  void Assign(void* dst, const void* src) const override {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
  }
  void Zero(void* v) const override { *static_cast<T*>(v) = T{}; }
};

template <class T>
class Scalar : public Common<T> {
 public:
  Kind kind() const override {
    if constexpr (std::same_as<T, std::string>) {
      return Kind::kText;
    } else if constexpr (std::same_as<T, bool>) {
      return Kind::kBool;
    } else {
      return Kind::kNumber;
    }
  }
  std::string Format(const void* v) const override {
    return base::Sprintf(std::same_as<T, std::string> ? "%q" : "%v", *static_cast<const T*>(v));
  }
  const std::string* Text(const void* v) const override {
    if constexpr (std::same_as<T, std::string>) {
      return static_cast<const std::string*>(v);
    } else {
      return nullptr;
    }
  }
  std::optional<bool> Bool(const void* v) const override {
    if constexpr (std::same_as<T, bool>) {
      return *static_cast<const bool*>(v);
    } else {
      return std::nullopt;
    }
  }
};

template <class L, class E>
class ListOf : public Common<L> {
  static constexpr bool kOptional = !std::same_as<L, std::vector<E>>;

  static const std::vector<E>* Items(const void* v) {
    if constexpr (kOptional) {
      const auto& o = *static_cast<const L*>(v);
      return o ? &*o : nullptr;
    } else {
      return static_cast<const std::vector<E>*>(v);
    }
  }

 public:
  Kind kind() const override { return Kind::kList; }
  const Type* Elem() const override { return &TypeOf<E>(); }
  bool IsNull(const void* v) const override { return Items(v) == nullptr; }
  std::size_t Len(const void* v) const override {
    const std::vector<E>* items = Items(v);
    return items ? items->size() : 0;
  }
  std::size_t Cap(const void* v) const override {
    const std::vector<E>* items = Items(v);
    return items ? items->capacity() : 0;
  }
  void* Index(void* v, std::size_t i) const override { return const_cast<E*>(&(*Items(v))[i]); }
  void MakeList(void* v, std::size_t len, std::size_t cap) const override {
    std::vector<E> items;
    items.reserve(cap < len ? len : cap);
    items.resize(len);
    *static_cast<L*>(v) = std::move(items);
  }
  bool IsBytes() const override { return std::same_as<E, std::uint8_t>; }
};

template <class M, class E>
class MapOf : public Common<M> {
  using Entries = std::map<std::string, E>;
  static constexpr bool kOptional = !std::same_as<M, Entries>;

  static Entries* Items(void* v) {
    if constexpr (kOptional) {
      auto& o = *static_cast<M*>(v);
      return o ? &*o : nullptr;
    } else {
      return static_cast<Entries*>(v);
    }
  }

 public:
  Kind kind() const override { return Kind::kMap; }
  const Type* Elem() const override { return &TypeOf<E>(); }
  bool IsNull(const void* v) const override { return Items(const_cast<void*>(v)) == nullptr; }
  std::size_t Len(const void* v) const override {
    Entries* items = Items(const_cast<void*>(v));
    return items ? items->size() : 0;
  }
  std::vector<std::string> Keys(const void* v) const override {
    std::vector<std::string> keys;
    if (Entries* items = Items(const_cast<void*>(v))) {
      for (const auto& entry : *items) keys.push_back(entry.first);
    }
    return keys;
  }
  void* Lookup(void* v, const std::string& key) const override {
    Entries* items = Items(v);
    if (!items) return nullptr;
    auto it = items->find(key);
    return it == items->end() ? nullptr : &it->second;
  }
  void MakeMap(void* v) const override { *static_cast<M*>(v) = Entries{}; }
  void* Insert(void* v, const std::string& key) const override {
    Entries* items = Items(v);
    return items ? &((*items)[key] = E{}) : nullptr;
  }
};

}  // namespace type_detail

// The scalars, named once for the constraint.
template <class T>
concept ScalarValue = std::integral<T> || std::floating_point<T> || std::same_as<T, std::string>;

template <ScalarValue T>
struct TypeImpl<T> : type_detail::Scalar<T> {};

template <>
struct TypeImpl<base::Time> : type_detail::Common<base::Time> {
  Kind kind() const override { return Kind::kTime; }
  std::string Format(const void* v) const override {
    return static_cast<const base::Time*>(v)->String();
  }
};

template <type_detail::Record R>
struct TypeImpl<R> : type_detail::Common<R> {
  Kind kind() const override { return Kind::kRecord; }
  std::span<const Field> Fields() const override { return R::Fields(); }
  std::shared_ptr<Described> NewDescribed() const override {
    if constexpr (std::derived_from<R, Described>) {
      return std::make_shared<R>();
    } else {
      return nullptr;
    }
  }
};

template <class T>
struct TypeImpl<std::shared_ptr<T>> : type_detail::Common<std::shared_ptr<T>> {
  Kind kind() const override { return Kind::kReference; }
  const Type* Elem() const override { return &TypeOf<T>(); }
  bool IsNull(const void* v) const override {
    return *static_cast<const std::shared_ptr<T>*>(v) == nullptr;
  }
  void* Target(void* v) const override { return static_cast<std::shared_ptr<T>*>(v)->get(); }
  void SetNew(void* v) const override {
    *static_cast<std::shared_ptr<T>*>(v) = std::make_shared<T>();
  }
  void SetNull(void* v) const override { static_cast<std::shared_ptr<T>*>(v)->reset(); }
};

// "<nil>" for an empty interface value, "buffer(0x...)" for a reader, else the stream's type name.
std::string FormatStream(const sdkio::Stream* stream);

template <type_detail::Stream S>
struct TypeImpl<std::shared_ptr<S>> : type_detail::Common<std::shared_ptr<S>> {
  Kind kind() const override { return Kind::kInterface; }
  bool IsNull(const void* v) const override {
    return *static_cast<const std::shared_ptr<S>*>(v) == nullptr;
  }
  std::string Format(const void* v) const override {
    return FormatStream(static_cast<const std::shared_ptr<S>*>(v)->get());
  }
};

template <class E>
struct TypeImpl<std::vector<E>> : type_detail::ListOf<std::vector<E>, E> {};
template <class E>
struct TypeImpl<std::optional<std::vector<E>>>
    : type_detail::ListOf<std::optional<std::vector<E>>, E> {};
template <class E>
struct TypeImpl<std::map<std::string, E>> : type_detail::MapOf<std::map<std::string, E>, E> {};
template <class E>
struct TypeImpl<std::optional<std::map<std::string, E>>>
    : type_detail::MapOf<std::optional<std::map<std::string, E>>, E> {};

}  // namespace objectstorage::arvexutil
