#pragma once
// The request core's small shared functions: the absence test, the record check, the JSON media
// types, the home directory, list-to-text conversion and list membership.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/errors/error.h"
#include "base/errors/result.h"
#include "base/records/record.h"
#include "platform/env.h"

namespace core {

// Absent values: a null pointer, an empty optional, function or any, a list never set. Everything
// else (texts, numbers, flags, records, empty but existing lists) is present.
template <class T>
bool IsNil(const T* value) {
  return value == nullptr;
}
template <class T>
bool IsNil(const std::shared_ptr<T>& value) {
  return value == nullptr;
}
template <class T>
bool IsNil(const std::unique_ptr<T>& value) {
  return value == nullptr;
}
template <class T>
bool IsNil(const std::optional<T>& value) {
  return !value.has_value();
}
template <class T>
bool IsNil(const base::List<T>& value) {
  return !value.is_set();
}
template <class T>
bool IsNil(const base::StringMap<T>& value) {
  return !value.is_set();
}
template <class F>
bool IsNil(const std::function<F>& value) {
  return !value;
}
inline bool IsNil(const std::any& value) { return !value.has_value(); }
inline bool IsNil(std::nullptr_t) { return true; }
template <class T>
requires(!std::is_pointer_v<T>) bool IsNil(const T&) { return false; }

// The record check. A record type declares its rules once:
//
//   static const core::Rules<GetKmsSettingsOptions>& ValidationRules() {
//     static const base::NoDestructor<core::Rules<GetKmsSettingsOptions>> rules(
//         "GetKmsSettingsOptions", {core::Required("Location", &GetKmsSettingsOptions::Location)});
//     return *rules;
//   }
//
// Required members fail only when unset; records held directly (plain, optional or pointer
// members declared with Nested) are checked too, list elements are not.
template <class R>
class Rules;

template <class T>
concept Validated = requires {
  { T::ValidationRules() } -> std::same_as<const Rules<T>&>;
};

namespace detail {
template <class T>
bool Present(const T& value) {
  if constexpr (requires { value.has_value(); }) {
    return value.has_value();
  } else if constexpr (requires { value.is_set(); }) {
    return value.is_set();
  } else if constexpr (std::is_pointer_v<T> || requires { value.get(); }) {
    return value != nullptr;
  } else if constexpr (std::equality_comparable<T>) {
    return !(value == T{});
  } else {
    return true;
  }
}
}  // namespace detail

template <class R>
class Rules {
 public:
  // Adds a report line per failing member; `path` is the member path down to this record.
  using Check = std::function<void(const R&, const std::string& path, std::vector<std::string>&)>;

  Rules(std::string type_name, std::vector<Check> checks)
      : type_name_(std::move(type_name)), checks_(std::move(checks)) {}

  const std::string& type_name() const { return type_name_; }
  void Run(const R& record, const std::string& path, std::vector<std::string>& lines) const {
    for (const Check& check : checks_) check(record, path, lines);
  }

 private:
  std::string type_name_;
  std::vector<Check> checks_;
};

template <class R, class T>
typename Rules<R>::Check Required(std::string field, T R::*member) {
  return [field = std::move(field), member](const R& record, const std::string& path,
                                            std::vector<std::string>& lines) {
    if (detail::Present(record.*member)) return;
    lines.push_back("Key: '" + path + "." + field + "' Error:Field validation for '" + field +
                    "' failed on the 'required' tag");
  };
}

template <class R, class T>
typename Rules<R>::Check Nested(std::string field, T R::*member) {
  return [field = std::move(field), member](const R& record, const std::string& path,
                                            std::vector<std::string>& lines) {
    const T& value = record.*member;
    if constexpr (Validated<T>) {
      T::ValidationRules().Run(value, path + "." + field, lines);
    } else {
      if (value == nullptr) return;
      using Held = std::remove_cvref_t<decltype(*value)>;
      Held::ValidationRules().Run(*value, path + "." + field, lines);
    }
  };
}

template <Validated R, class T>
typename Rules<R>::Check Nested(std::string field, std::optional<T> R::*member) {
  return [field = std::move(field), member](const R& record, const std::string& path,
                                            std::vector<std::string>& lines) {
    const std::optional<T>& value = record.*member;
    if (value) T::ValidationRules().Run(*value, path + "." + field, lines);
  };
}

namespace detail {
base::Error ValidationFailure(std::string_view name, const std::vector<std::string>& lines);
}

// "<name> cannot be nil" for an absent value; "<name> failed validation:\n<lines>" for failing
// members. `value` is a record, or a pointer, optional or shared pointer to one.
template <class T>
base::Error ValidateStruct(const T& value, std::string_view name) {
  if (IsNil(value)) return base::Error::New(std::string(name) + " cannot be nil");
  std::vector<std::string> lines;
  if constexpr (Validated<T>) {
    T::ValidationRules().Run(value, T::ValidationRules().type_name(), lines);
  } else {
    using R = std::remove_cvref_t<decltype(*value)>;
    R::ValidationRules().Run(*value, R::ValidationRules().type_name(), lines);
  }
  return detail::ValidationFailure(name, lines);
}

// application/json and application/merge-patch+json, in any case, optionally followed by ";" and
// parameters.
bool IsJSONMimeType(std::string_view mime_type);
// application/json-patch+json, likewise.
bool IsJSONPatchMimeType(std::string_view mime_type);

// HOMEDRIVE and HOMEPATH joined, else USERPROFILE, else HOME, else the user's passwd entry.
std::string UserHomeDir(const platform::EnvSnapshot& env);

namespace detail {
base::Result<std::vector<std::string>> ConvertJsonList(const std::string& json);
}

// The elements of a list as texts: [1,2,3] gives 1, 2 and 3; ["a","b"] gives a and b. Absent
// lists fail with "The 'slice' parameter cannot be nil".
template <class L>
base::Result<std::vector<std::string>> ConvertSlice(const L& list) {
  if (IsNil(list)) return base::Error::New("The 'slice' parameter cannot be nil");
  const auto& items = [&]() -> const auto& {
    if constexpr (requires { list.items(); }) {
      return list.items();
    } else if constexpr (requires { *list; }) {
      return *list;
    } else {
      return list;
    }
  }
  ();
  if (items.empty()) return std::vector<std::string>{};
  auto json = base::EncodeJson(items);
  if (!json.ok()) {
    return base::Error::New("An error occurred while marshalling the slice: " +
                            json.error().Message());
  }
  return detail::ConvertJsonList(*json);
}

bool SliceContains(const std::vector<std::string>& list, std::string_view text);

}  // namespace core
