#pragma once
// The operations of the data.v1 messages and enumerations (dataservice.proto), over the classes
// that protoc generates at build time.
//
// Every message offers the same nine operations (`ProtoMessage`, `Reset`, `String`, `Descriptor`,
// `XXX_Unmarshal`, `XXX_Marshal`, `XXX_Merge`, `XXX_Size`, `XXX_DiscardUnknown`) and one getter per
// field (`GetObjectID`, `GetSha256Sum`, ...); every enumeration offers `String` and
// `EnumDescriptor` and has a number-to-name table `<Enum>_name` and a name-to-number table
// `<Enum>_value`. The getters, `ProtoMessage`, `Descriptor` and `String` accept a null message.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/result.h"
#include "serverlibs/proto/data/dataservice.pb.h"

namespace data::v1 {

// The serialized file description of "dataservice.proto", gzip-compressed, made at build time.
extern const std::string_view fileDescriptor_2a4d2d62adc5d541;

// The messages and the enumerations in the order of the file: an index here is the type's position
// in the file description.
using Messages =
    std::tuple<PutActivityFileReq, PutWSTemplateFileReq, PutWSDataReq, PutWSTemplateDataReq,
               PutWSTemplateTARDataReq, PutActivityDataReq, PutSharedDataReq, GetWSDataReq,
               GetWSTemplateDataReq, GetWSTemplateTARDataReq, GetActivityDataReq, GetSharedDataReq,
               DeleteWSDataReq, DeleteWSTemplateDataReq, DeleteWSTemplateTARDataReq,
               DeleteActivityDataReq, DeleteSharedDataReq, GetWSTemplateFileRes, GetActivityFileRes,
               GetWSTemplateTARDataRes, PutWSDataRes, PutWSTemplateDataRes, PutWSTemplateTARDataRes,
               PutActivityDataRes, PutSharedDataRes, GetWSDataRes, GetWSTemplateDataRes,
               GetActivityDataRes, GetSharedDataRes, DeleteWSDataRes, DeleteWSTemplateDataRes,
               DeleteWSTemplateTARDataRes, DeleteActivityDataRes, DeleteSharedDataRes, AuditData,
               UserData, FileContent, ResponseMessage>;
using Enums = std::tuple<FileDataType, RequestorType, DataType>;

namespace internal {

template <class T, class Tuple>
struct IndexOf;
template <class T, class... Ts>
struct IndexOf<T, std::tuple<Ts...>> {
  static constexpr int Find() {
    constexpr bool same[] = {std::is_same_v<T, Ts>...};
    for (int i = 0; i < static_cast<int>(sizeof...(Ts)); ++i) {
      if (same[i]) return i;
    }
    return -1;
  }
  static constexpr int value = Find();
};

}  // namespace internal

template <class M>
concept Message = internal::IndexOf<M, Messages>::value >= 0;
template <class E>
concept Enum = internal::IndexOf<E, Enums>::value >= 0;

// The position of a message or an enumeration in the file.
template <class T>
inline constexpr int kPosition =
    internal::IndexOf<T, Messages>::value >= 0 ? internal::IndexOf<T, Messages>::value
                                               : internal::IndexOf<T, Enums>::value;

// What `Descriptor` and `EnumDescriptor` return: the compressed file description (always the same
// bytes, never a copy) and a new path to the type inside it.
struct Description {
  std::string_view file;
  std::vector<int> path;
};

// ---- Enumerations ----

struct EnumValue {
  std::string_view name;
  int32_t number;
};

// Number to name, over an enumeration's values.
class EnumNames {
 public:
  constexpr explicit EnumNames(std::span<const EnumValue> values) : values_(values) {}
  constexpr std::optional<std::string_view> Find(int32_t number) const {
    for (const EnumValue& v : values_) {
      if (v.number == number) return v.name;
    }
    return std::nullopt;
  }
  constexpr size_t size() const { return values_.size(); }

 private:
  std::span<const EnumValue> values_;
};

// Name to number, over an enumeration's values.
class EnumNumbers {
 public:
  constexpr explicit EnumNumbers(std::span<const EnumValue> values) : values_(values) {}
  constexpr std::optional<int32_t> Find(std::string_view name) const {
    for (const EnumValue& v : values_) {
      if (v.name == name) return v.number;
    }
    return std::nullopt;
  }
  constexpr size_t size() const { return values_.size(); }

 private:
  std::span<const EnumValue> values_;
};

// clang-format off
inline constexpr EnumValue kFileDataTypeValues[] = {
    {"State", 0}, {"Log", 1}, {"Readme", 2}, {"Plan", 3}, {"SVG", 4}, {"BOM", 5}};
inline constexpr EnumValue kRequestorTypeValues[] = {
    {"API", 0}, {"ORCHESTRATOR", 1}, {"JENKINS", 2}, {"OTHER", 3}};
inline constexpr EnumValue kDataTypeValues[] = {
    {"UNKNOWN", 0}, {"SECURITY", 1}, {"InputValues", 2}, {"Preset", 3}};
// clang-format on

inline constexpr EnumNames FileDataType_name{kFileDataTypeValues};
inline constexpr EnumNumbers FileDataType_value{kFileDataTypeValues};
inline constexpr EnumNames RequestorType_name{kRequestorTypeValues};
inline constexpr EnumNumbers RequestorType_value{kRequestorTypeValues};
inline constexpr EnumNames DataType_name{kDataTypeValues};
inline constexpr EnumNumbers DataType_value{kDataTypeValues};

template <Enum E>
constexpr const EnumNames& NamesOf() {
  if constexpr (std::is_same_v<E, FileDataType>) return FileDataType_name;
  if constexpr (std::is_same_v<E, RequestorType>) return RequestorType_name;
  if constexpr (std::is_same_v<E, DataType>) return DataType_name;
}

// The value's name, or its decimal number when the enumeration has no name for it.
template <Enum E>
std::string String(E value) {
  if (auto name = NamesOf<E>().Find(value)) return std::string(*name);
  return std::to_string(static_cast<int32_t>(value));
}

template <Enum E>
Description EnumDescriptor(E) {
  return {fileDescriptor_2a4d2d62adc5d541, {kPosition<E>}};
}

// ---- Messages ----

namespace internal {

std::string Text(const google::protobuf::Message& message);
base::Error DecodeError(const google::protobuf::Message& message);
base::Error AppendEncoding(const google::protobuf::Message& message, bool deterministic,
                           std::string& out);
const std::string& EmptyText();

}  // namespace internal

// Marks the record as a message; does nothing.
template <Message M>
void ProtoMessage(const M*) {}

// Every field back to its zero value, the unknown fields included.
template <Message M>
void Reset(M* m) {
  m->Clear();
}

// The compact one-line text form: each set field as `Name:value ` in declaration order, a message
// field as `Name:<...> `, then the unknown fields as `number:value `; "<nil>" for a null message.
template <Message M>
std::string String(const M* m) {
  return m ? internal::Text(*m) : "<nil>";
}

template <Message M>
Description Descriptor(const M*) {
  return {fileDescriptor_2a4d2d62adc5d541, {kPosition<M>}};
}

// Decodes the bytes and merges them into the message's content. Fields the schema does not know are
// kept as unknown fields. On malformed input the message is left as it was.
template <Message M>
base::Error XXX_Unmarshal(M* m, std::string_view bytes) {
  M merged(*m);
  if (!merged.MergeFromString(std::string(bytes))) return internal::DecodeError(*m);
  m->Swap(&merged);
  return {};
}

// The bytes followed by the message's encoding.
template <Message M>
base::Result<std::string> XXX_Marshal(const M* m, std::string bytes, bool deterministic) {
  base::Error error = internal::AppendEncoding(*m, deterministic, bytes);
  return {std::move(bytes), std::move(error)};
}

template <Message M>
void XXX_Merge(M* m, const M& source) {
  m->MergeFrom(source);
}

// The length of the message's encoding.
template <Message M>
int XXX_Size(const M* m) {
  return static_cast<int>(m->ByteSizeLong());
}

// Drops the unknown fields of the message and of every set message below it.
template <Message M>
void XXX_DiscardUnknown(M* m) {
  m->DiscardUnknownFields();
}

// ---- Getters ----
//
// On a null message each yields the zero value of its field; a message field that is not set yields
// null, never the nested type's default instance. Texts, bytes and messages are returned as stored,
// without a copy.

#define DATA_V1_VALUE_GETTER(Getter, field, Type, zero) \
  template <Message M>                                  \
  requires requires(const M& m) {                       \
    { m.field() } -> std::same_as<Type>;                \
  }                                                     \
  Type Getter(const M* m) { return m ? m->field() : zero; }
#define DATA_V1_TEXT_GETTER(Getter, field)             \
  template <Message M>                                 \
  requires requires(const M& m) {                      \
    { m.field() } -> std::same_as<const std::string&>; \
  }                                                    \
  const std::string& Getter(const M* m) { return m ? m->field() : internal::EmptyText(); }
#define DATA_V1_MESSAGE_GETTER(Getter, field)                                                 \
  template <Message M>                                                                        \
  requires requires(const M& m) { m.has_##field(); }                                          \
  const std::remove_cvref_t<decltype(std::declval<const M&>().field())>* Getter(const M* m) { \
    return m && m->has_##field() ? &m->field() : nullptr;                                     \
  }

DATA_V1_VALUE_GETTER(GetRequestor, requestor, RequestorType, API)
DATA_V1_MESSAGE_GETTER(GetInputfile, inputfile)
DATA_V1_VALUE_GETTER(GetType, type, FileDataType, State)
DATA_V1_TEXT_GETTER(GetObjectID, objectid)
DATA_V1_MESSAGE_GETTER(GetAuditDataDetails, auditdatadetails)
DATA_V1_MESSAGE_GETTER(GetUserDataDetails, userdatadetails)
// Text in the data store requests and data responses, bytes in `FileContent`, a `FileContent` in
// the file responses.
DATA_V1_TEXT_GETTER(GetContent, content)
DATA_V1_MESSAGE_GETTER(GetContent, content)
DATA_V1_VALUE_GETTER(GetDataType, datatype, DataType, UNKNOWN)
DATA_V1_VALUE_GETTER(GetEvaluate, evaluate, bool, false)
DATA_V1_TEXT_GETTER(GetAccount, account)
DATA_V1_MESSAGE_GETTER(GetResponse, response)
DATA_V1_TEXT_GETTER(GetWorkspaceID, workspaceid)
DATA_V1_TEXT_GETTER(GetWorkspaceCRN, workspacecrn)
DATA_V1_TEXT_GETTER(GetRequestID, requestid)
DATA_V1_TEXT_GETTER(GetOwner, owner)
DATA_V1_TEXT_GETTER(GetSha256Sum, sha256sum)
DATA_V1_TEXT_GETTER(GetMessage, message)
DATA_V1_VALUE_GETTER(GetCode, code, int32_t, 0)

#undef DATA_V1_VALUE_GETTER
#undef DATA_V1_TEXT_GETTER
#undef DATA_V1_MESSAGE_GETTER

// The start-up step of the message set. The runtime indexes the generated file description when the
// program loads and builds descriptors from it on the first lookup; this keeps the generated code
// in the program, so that "dataservice.proto" and its types are found. It builds nothing.
void Register();

}  // namespace data::v1
