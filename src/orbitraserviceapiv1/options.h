#pragma once
// The options records of the typed client's operations. A record is declared once, as a list of
// its fields:
//
//   #define ORBITRA_GET_KMS_SETTINGS_OPTIONS(FIELD) FIELD(Location, Text, kRequired, kQuery,
//   "location") ORBITRA_OPTIONS_RECORD(GetKmsSettingsOptions, ORBITRA_GET_KMS_SETTINGS_OPTIONS)
//
// which gives the struct (every field optional, then `Headers`), a chaining setter per field, the
// validation rules (required fields, and the rules of models that a field holds) and the field
// table that the operation executor walks to place each field on the wire.
//
// Field kinds: Text, Int64, Bool (set by copy); Model<M>, ListOf<T> (a list of texts, of free JSON
// values or of models) and Stream (held by shared ownership: a later change by the caller is
// sent). `Headers` is held by shared ownership too.
//
// Where a field goes: a path parameter (by position), a query parameter, a header, a body key, or
// a multipart form part (kForm: the stream under the part's field name; kFormType: that part's
// Content-Type, left out when empty). A record with a form part has it checked after validation:
// unset, the operation fails with "<field> must be supplied".
#include <array>
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/json.h"
#include "base/json/json_writer.h"
#include "base/memory/no_destructor.h"
#include "base/records/record.h"
#include "core/utils.h"

namespace orbitraserviceapiv1 {

using Text = std::optional<std::string>;
using Int64 = std::optional<std::int64_t>;
using Bool = std::optional<bool>;
template <class M>
using Model = std::shared_ptr<M>;
template <class T>
using ListOf = std::shared_ptr<std::vector<T>>;
// A readable stream; the caller owns it and closes it after the call.
using Stream = std::shared_ptr<std::istream>;
// Extra request headers: name to value.
using HeaderMap = std::map<std::string, std::string>;

enum class Sent { kPath, kQuery, kHeader, kBody, kForm, kFormType };
inline constexpr bool kRequired = true;
inline constexpr bool kOptional = false;

// One field of an options record as the executor sees it.
template <class R>
struct OptionField {
  std::string_view name;  // the field's name ("Location")
  std::string_view wire;  // the query, header or body key ("location")
  Sent sent;
  bool required;
  bool (*present)(const R&);
  std::string (*text)(const R&);                  // the plain text form (path, query, header)
  void (*json)(base::JsonWriter& out, const R&);  // the JSON form (body)
  Stream (*stream)(const R&);                     // the contents of a form part
  // Adds the lines of a model field's own failing fields below `path`.
  void (*validate)(const R&, const std::string& path, std::vector<std::string>& lines);
};

namespace detail {

template <class T>
bool Present(const std::optional<T>& value) {
  return value.has_value();
}
template <class M>
bool Present(const std::shared_ptr<M>& value) {
  return value != nullptr;
}

inline std::string PlainText(const Text& value) { return *value; }
inline std::string PlainText(const Int64& value) { return std::to_string(*value); }
inline std::string PlainText(const Bool& value) { return *value ? "true" : "false"; }
template <class M>
std::string PlainText(const std::shared_ptr<M>&) {
  return "";  // models, lists and streams travel only in bodies and forms
}

template <class T>
void WriteJson(base::JsonWriter& out, const std::optional<T>& value) {
  base::WriteJsonValue(out, *value);
}
template <class M>
void WriteJson(base::JsonWriter& out, const std::shared_ptr<M>& value) {
  base::WriteJsonValue(out, *value);
}
inline void WriteJson(base::JsonWriter&, const Stream&) {}  // a stream is a form part

template <class T>
Stream StreamOf(const T&) {
  return nullptr;
}
inline Stream StreamOf(const Stream& value) { return value; }

template <class T>
void ValidateHeld(const T&, const std::string&, std::vector<std::string>&) {}
template <core::Validated M>
void ValidateHeld(const std::shared_ptr<M>& value, const std::string& path,
                  std::vector<std::string>& lines) {
  if (value) M::ValidationRules().Run(*value, path, lines);
}

// What a setter takes: the value itself for the copied kinds, the shared model for models.
template <class T>
struct SetterArg;
template <class T>
struct SetterArg<std::optional<T>> {
  using type = T;
};
template <class M>
struct SetterArg<std::shared_ptr<M>> {
  using type = std::shared_ptr<M>;
};

// The validation rules of a record, from its field table.
template <class R>
core::Rules<R> RulesOf(std::string type_name, std::span<const OptionField<R>> fields) {
  std::vector<typename core::Rules<R>::Check> checks;
  for (const OptionField<R>& field : fields) {
    checks.push_back(
        [&field](const R& record, const std::string& path, std::vector<std::string>& lines) {
          const std::string name(field.name);
          if (field.required && !field.present(record)) {
            lines.push_back("Key: '" + path + "." + name + "' Error:Field validation for '" + name +
                            "' failed on the 'required' tag");
          }
          field.validate(record, path + "." + name, lines);
        });
  }
  return core::Rules<R>(std::move(type_name), std::move(checks));
}

}  // namespace detail

#define ORBITRA_OPTIONS_MEMBER(Name, Kind, Required, Where, Wire) Kind Name;
#define ORBITRA_OPTIONS_COUNT(Name, Kind, Required, Where, Wire) +1
#define ORBITRA_OPTIONS_SETTER(Name, Kind, Required, Where, Wire)                        \
  Self& Set##Name(typename ::orbitraserviceapiv1::detail::SetterArg<Kind>::type value) { \
    Name = std::move(value);                                                             \
    return *this;                                                                        \
  }
#define ORBITRA_OPTIONS_FIELD(Name, Kind, Required, Where, Wire)                      \
  ::orbitraserviceapiv1::OptionField<Self>{                                           \
      #Name,                                                                          \
      Wire,                                                                           \
      ::orbitraserviceapiv1::Sent::Where,                                             \
      Required,                                                                       \
      [](const Self& r) { return ::orbitraserviceapiv1::detail::Present(r.Name); },   \
      [](const Self& r) { return ::orbitraserviceapiv1::detail::PlainText(r.Name); }, \
      [](::base::JsonWriter& out, const Self& r) {                                    \
        ::orbitraserviceapiv1::detail::WriteJson(out, r.Name);                        \
      },                                                                              \
      [](const Self& r) { return ::orbitraserviceapiv1::detail::StreamOf(r.Name); },  \
      [](const Self& r, const std::string& path, std::vector<std::string>& lines) {   \
        ::orbitraserviceapiv1::detail::ValidateHeld(r.Name, path, lines);             \
      }},

// The struct of an options record from its field list.
#define ORBITRA_OPTIONS_RECORD(Record, FIELDS)                                      \
  struct Record {                                                                   \
    using Self = Record;                                                            \
    FIELDS(ORBITRA_OPTIONS_MEMBER)                                                  \
    std::shared_ptr<::orbitraserviceapiv1::HeaderMap> Headers;                      \
    FIELDS(ORBITRA_OPTIONS_SETTER)                                                  \
    Record& SetHeaders(std::shared_ptr<::orbitraserviceapiv1::HeaderMap> headers) { \
      Headers = std::move(headers);                                                 \
      return *this;                                                                 \
    }                                                                               \
    /* The field table, constant data. */                                           \
    /* Sized by counting, so that a record with no field but Headers has one. */    \
    static std::span<const ::orbitraserviceapiv1::OptionField<Record>> Fields() {   \
      static constexpr std::array<::orbitraserviceapiv1::OptionField<Record>,       \
                                  0 FIELDS(ORBITRA_OPTIONS_COUNT)>                  \
          kFields{{FIELDS(ORBITRA_OPTIONS_FIELD)}};                                 \
      return kFields;                                                               \
    }                                                                               \
    static const ::core::Rules<Record>& ValidationRules() {                         \
      static const ::base::NoDestructor<::core::Rules<Record>> rules(               \
          ::orbitraserviceapiv1::detail::RulesOf<Record>(#Record, Fields()));       \
      return *rules;                                                                \
    }                                                                               \
  }

}  // namespace orbitraserviceapiv1
