#pragma once
// The models of the typed client are declared once: each model's `Describe()` lists its members
// (Field, AlwaysField) with the JSON key, whether the member is written when empty, and (through
// the member's type) how it is decoded from the raw properties of a reply. The record facility
// writes a model from that declaration; `UnmarshalModelOf` reads one, key by key in declaration
// order:
//
//   a primitive member (text, integer, float, flag, DateTime, bytes, list of texts, any JSON
//     value, list of any JSON values, list of lists) through core::UnmarshalPrimitive;
//   a nested model, or a list of nested models, through core::UnmarshalModel with the nested
//     model's own decoder.
//
// A missing key or null leaves the member unset, keys the model does not know are ignored, and the
// first failure ends the decoding with the destination untouched.
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/errors/error.h"
#include "base/json/json_writer.h"
#include "base/memory/no_destructor.h"
#include "base/records/record.h"
#include "base/strings/encoding.h"
#include "core/unmarshal_v2.h"

namespace orbitraserviceapiv1 {

// The package name that qualifies a model in decoding errors ("orbitraserviceapiv1.KMSSettings").
inline constexpr std::string_view kPackage = "orbitraserviceapiv1.";

// Member kinds beyond texts, numbers, flags, date-times (std::optional<core::DateTime>) and nested
// models. Free JSON is held as read: integers keep their digits, objects are written back with
// their keys sorted.
//
// Any JSON value; null (or a missing key) leaves it unset.
using JsonValue = base::Json;
// A list of any JSON values, each element as read (null elements included).
using JsonList = base::List<base::Json>;
// A list of lists of any JSON values: every element must itself be a JSON array.
using JsonLists = base::List<base::List<base::Json>>;
// A 64-bit float (std::optional<double>) takes any JSON number; integers
// (std::optional<std::int64_t>) take only integral literals without fraction or exponent.
//
// Bytes (std::optional<Bytes>): read from a JSON text in standard Base64 with padding or from a
// JSON list of numbers 0 to 255, written as the Base64 text.
struct Bytes {
  std::string data;
  bool operator==(const Bytes&) const = default;
};

}  // namespace orbitraserviceapiv1

namespace base {
template <>
struct JsonCodec<orbitraserviceapiv1::Bytes> {
  static KindName Kind() { return {"bytes in Base64", "byte strings in Base64"}; }
  static void Write(JsonWriter& out, const orbitraserviceapiv1::Bytes& value) {
    out.String(Base64Encode(value.data));
  }
  static void Read(const Json& in, orbitraserviceapiv1::Bytes& value, JsonDecoder& d) {
    std::optional<std::string> bytes;
    if (Error e = core::detail::ReadBytes(in, bytes)) return d.Fail(e);
    if (bytes) value.data = std::move(*bytes);
  }
  static bool IsEmpty(const orbitraserviceapiv1::Bytes& value) { return value.data.empty(); }
};
}  // namespace base

namespace orbitraserviceapiv1 {

// What a model builder gives back: the new model, and the result of validating it (the model is
// returned either way).
template <class M>
struct Built {
  std::shared_ptr<M> Model;
  base::Error Err;
};

// A model: a described record whose members all decode from raw properties.
template <class M>
concept TypedModel = base::DescribedRecord<M>;

template <TypedModel M>
const core::Model<M>& ModelOf();

namespace detail {

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<base::List<T>> : std::true_type {
  using element = T;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
  using element = T;
};

template <class T>
concept OptionalModel = IsOptional<T>::value && TypedModel<typename IsOptional<T>::element>;
template <class T>
concept ModelList = IsList<T>::value && TypedModel<typename IsList<T>::element>;

// Reads one member of a model from the raw properties under `key`.
template <class T>
base::Error UnmarshalMember(const core::RawMap& properties, const std::string& key, T& member) {
  if constexpr (OptionalModel<T>) {
    using Nested = typename IsOptional<T>::element;
    return core::UnmarshalModel(properties, key, &member, ModelOf<Nested>());
  } else if constexpr (ModelList<T>) {
    using Nested = typename IsList<T>::element;
    std::optional<std::vector<Nested>> items;
    if (base::Error e = core::UnmarshalModel(properties, key, &items, ModelOf<Nested>())) return e;
    if (items) member = base::List<Nested>(std::move(*items));
    return {};
  } else {
    return core::UnmarshalPrimitive(properties, key, &member);
  }
}

// What a model member's declaration carries: how the member is read from the raw properties.
struct MemberDecoding {
  base::Error (*unmarshal)(const core::RawMap& properties, const std::string& key, void* member);
};
template <class T>
inline constexpr MemberDecoding kMemberDecoding = {
    [](const core::RawMap& properties, const std::string& key, void* member) {
      return UnmarshalMember(properties, key, *static_cast<T*>(member));
    }};

}  // namespace detail

// A model member left out of JSON when unset (and, for lists, when empty).
template <class R, class T>
base::Member<R> Field(std::string_view key, T R::*member) {
  return base::WhenSet(key, member).With(&detail::kMemberDecoding<T>);
}

// A model member always written, as null when unset.
template <class R, class T>
base::Member<R> AlwaysField(std::string_view key, T R::*member) {
  return base::Always(key, member).With(&detail::kMemberDecoding<T>);
}

// The one model decoder: a new model, each member in declaration order, then the destination.
template <TypedModel M>
base::Error UnmarshalModelOf(const core::RawMap& properties, std::optional<M>& destination) {
  M model;
  const base::Record<M>& record = M::Describe();
  for (std::size_t i = 0; i < record.size(); ++i) {
    const auto member = record.member(i);
    const auto* decoding = static_cast<const detail::MemberDecoding*>(member.extension);
    if (decoding == nullptr) continue;  // a member the typed client does not decode
    if (base::Error e = decoding->unmarshal(properties, member.key,
                                            reinterpret_cast<char*>(&model) + member.offset)) {
      return e;
    }
  }
  destination = std::move(model);
  return {};
}

// The model as core::UnmarshalModel takes it: its qualified name and its decoder. Made on first
// use.
template <TypedModel M>
const core::Model<M>& ModelOf() {
  static const base::NoDestructor<core::Model<M>> model(
      std::string(kPackage) + M::Describe().name(), UnmarshalModelOf<M>);
  return *model;
}

}  // namespace orbitraserviceapiv1
