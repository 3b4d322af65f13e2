#pragma once
// The operations of the data.v1 messages and enumerations (dataservice.proto), over the classes
// that protoc generates at build time for the runtime's lite part (encoding, decoding, merging,
// sizing); the text form, the dropping of unknown fields and the registration are done here.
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

#include "base/errors/error.h"
#include "base/errors/result.h"
// protoc names some of its declarations with a leading underscore and a capital letter, which the
// clang trees' reserved-identifier warning would stop on.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreserved-identifier"
#endif
#include "serverlibs/proto/data/dataservice.pb.h"
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
#include "serverlibs/proto/registry.h"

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

using EnumValue = serverlibs::proto::EnumValue;
using EnumNames = serverlibs::proto::EnumNames;
using EnumNumbers = serverlibs::proto::EnumNumbers;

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

// Every field of the message set: its member, its accessor and its name in the text form. A
// message has the fields whose field-number constant its class declares.
#define DATA_V1_FIELDS(X)                                   \
  X(Requestor, requestor, "Requestor")                      \
  X(Inputfile, inputfile, "Inputfile")                      \
  X(Type, type, "Type")                                     \
  X(ObjectID, objectid, "ObjectID")                         \
  X(AuditDataDetails, auditdatadetails, "AuditDataDetails") \
  X(UserDataDetails, userdatadetails, "UserDataDetails")    \
  X(Content, content, "Content")                            \
  X(DataType, datatype, "DataType")                         \
  X(Evaluate, evaluate, "Evaluate")                         \
  X(Account, account, "Account")                            \
  X(Response, response, "Response")                         \
  X(WorkspaceID, workspaceid, "WorkspaceID")                \
  X(WorkspaceCRN, workspacecrn, "WorkspaceCRN")             \
  X(RequestID, requestid, "RequestID")                      \
  X(Owner, owner, "Owner")                                  \
  X(Sha256Sum, sha256sum, "Sha256sum")                      \
  X(Message, message, "Message")                            \
  X(Code, code, "Code")

// No message has more fields than this.
inline constexpr int kMaxFieldNumber = 6;

void AppendQuoted(std::string_view bytes, std::string& out);
// The message's unknown fields, as the encoded bytes they were read from.
const std::string& UnknownFields(const google::protobuf::MessageLite& message);
void ClearUnknownFields(google::protobuf::MessageLite& message);
// The compact text form of encoded unknown fields: `number:value ` each, a group as `number:<...>
// `.
void AppendUnknown(std::string_view encoded, std::string& out);
base::Error DecodeError(const google::protobuf::MessageLite& message);
base::Error AppendEncoding(const google::protobuf::MessageLite& message, bool deterministic,
                           std::string& out);
const std::string& EmptyText();

template <class M>
void AppendText(const M& m, std::string& out);

inline void AppendValue(bool value, std::string& out) { out += value ? "true" : "false"; }
inline void AppendValue(int32_t value, std::string& out) { out += std::to_string(value); }
inline void AppendValue(const std::string& value, std::string& out) { AppendQuoted(value, out); }
template <Enum E>
void AppendValue(E value, std::string& out) {
  out += String(value);
}

// The field of the given number, when the message has it and it is set: a scalar not at its zero
// value, a message field not absent.
template <class M>
void AppendField(const M& m, int number, std::string& out) {
#define DATA_V1_APPEND_FIELD(Member, field, text)                           \
  if constexpr (requires { M::k##Member##FieldNumber; }) {                  \
    if (number == M::k##Member##FieldNumber) {                              \
      if constexpr (requires { m.has_##field(); }) {                        \
        if (m.has_##field()) {                                              \
          out += text ":<";                                                 \
          AppendText(m.field(), out);                                       \
          out += "> ";                                                      \
        }                                                                   \
      } else if (m.field() != std::remove_cvref_t<decltype(m.field())>{}) { \
        out += text ":";                                                    \
        AppendValue(m.field(), out);                                        \
        out += ' ';                                                         \
      }                                                                     \
    }                                                                       \
  }
  DATA_V1_FIELDS(DATA_V1_APPEND_FIELD)
#undef DATA_V1_APPEND_FIELD
}

// Fields are numbered from 1 in declaration order, so this is declaration order; the unknown
// fields follow.
template <class M>
void AppendText(const M& m, std::string& out) {
  for (int number = 1; number <= kMaxFieldNumber; ++number) AppendField(m, number, out);
  AppendUnknown(UnknownFields(m), out);
}

template <class M>
void DiscardUnknown(M& m) {
  ClearUnknownFields(m);
#define DATA_V1_DISCARD_FIELD(Member, field, text)             \
  if constexpr (requires { m.has_##field(); }) {               \
    if (m.has_##field()) DiscardUnknown(*m.mutable_##field()); \
  }
  DATA_V1_FIELDS(DATA_V1_DISCARD_FIELD)
#undef DATA_V1_DISCARD_FIELD
}

#undef DATA_V1_FIELDS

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
  if (!m) return "<nil>";
  std::string out;
  internal::AppendText(*m, out);
  return out;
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
  internal::DiscardUnknown(*m);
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

// The start-up step of the message set: registers "dataservice.proto" with its three enumerations
// and 38 message types (serverlibs/proto/registry.h). The tables are constant data; registering
// parses and allocates nothing.
void Register();

}  // namespace data::v1
