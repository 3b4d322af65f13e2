#pragma once
// The printf-style formatter of the system's dialect. Messages are translated first and filled
// afterwards, so a format is often catalogue or server text: it is interpreted here, never handed
// to C printf.
//
//   base::Sprintf("%s has %d items: %v", name, 3, list)
//
// Verbs: %v (default text form), %+v (the same for our values), %s, %d, %q, %T, %%, and for the
// few formats that need them %x %X %o %O %b %c %U %f %F %e %E %g %G %t. Flags "-", "+", "#",
// " ", "0", a width and a precision (also "*") and argument indexes ("%[2]s") work as in the
// dialect ("%-10s", "%5d", "%02X", "%.2f"). There are no pointers here, so %p always reports a
// wrong argument.
//
// Default text forms (%v): a text unchanged; integers in decimal; floating-point numbers in
// the shortest form that reads back to the same value, in exponent form when the decimal
// exponent is below -4 or is 6 or more (404, 1e+06, 1.23456789e+08, 1.6e+09, 1e-05);
// booleans true/false; the absent value <nil>; an error its message; a list "[a b]"; a map
// "map[a:2 b:1]" with its keys sorted; a free JSON value by the same rules (numbers as 64-bit
// floating point, objects as maps).
//
// A verb that does not fit its argument prints in the dialect's forms: "%!d(string=x)",
// "%!s(MISSING)", "%!(EXTRA int=3)", "%!z(int=3)" for an unknown verb, "%!(NOVERB)" for a
// trailing percent sign.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/errors/error.h"
#include "base/strings/number_text.h"

namespace base {

class FormatArg;

// A value with a text form of its own (the dialect's String method): times, versions, text
// types. %v and %s print that text.
template <class T>
concept HasStringForm = requires(const T& t) {
  { t.String() } -> std::convertible_to<std::string>;
};

namespace format_detail {
template <class T>
concept JsonValue = std::same_as<T, nlohmann::ordered_json>;
// A map from texts to values: std::map<std::string, X>, base::StringMap<X>, ...
template <class T>
concept TextKeyedMap = requires(const T& m) {
  typename T::mapped_type;
  requires std::same_as<typename T::key_type, std::string>;
  m.begin();
  m.end();
}
&&!JsonValue<T>;
// A sequence of values: std::vector<X>, base::List<X>, ...
template <class T>
concept ValueList = requires(const T& l) {
  typename T::value_type;
  l.begin();
  l.end();
  l.size();
}
&&!TextKeyedMap<T> && !JsonValue<T> && !std::convertible_to<const T&, std::string_view>;
}  // namespace format_detail

// One argument of Sprintf: a value of the dialect's small type system. Arguments are copied in,
// so a FormatArg never refers to the caller's storage.
class FormatArg {
 public:
  enum class Kind {
    kNil,
    kText,
    kInt,
    kUint,
    kFloat64,
    kFloat32,
    kBool,
    kError,
    kList,
    kMap,
    kJson
  };

  FormatArg() = default;               // the absent value: %v prints <nil>
  FormatArg(std::nullptr_t) {}         // implicit
  FormatArg(const char* text);         // a null pointer is the absent value
  FormatArg(std::string_view text);    // implicit
  FormatArg(const std::string& text);  // implicit
  FormatArg(bool value);               // implicit
  template <std::integral I>
  requires(!std::same_as<I, bool>) FormatArg(I value) {  // implicit
    if constexpr (std::is_signed_v<I>) {
      kind_ = Kind::kInt;
      // A signed char is a small integer here, not a character.
      int_ = static_cast<int64_t>(value);  // NOLINT(bugprone-signed-char-misuse)
    } else {
      kind_ = Kind::kUint;
      uint_ = static_cast<uint64_t>(value);
    }
    type_ = IntegerTypeName(sizeof(I), std::is_signed_v<I>);
  }
  FormatArg(double value);                         // implicit
  FormatArg(float value);                          // implicit
  FormatArg(const Error& error);                   // an empty Error is the absent value
  FormatArg(const nlohmann::ordered_json& value);  // implicit
  template <format_detail::ValueList L>
  FormatArg(const L& items) : kind_(Kind::kList) {  // implicit
    auto list = std::make_shared<std::vector<FormatArg>>();
    list->reserve(items.size());
    for (const auto& item : items) list->emplace_back(item);
    list_ = std::move(list);
    type_ = "[]" + ElementTypeName<typename L::value_type>();
  }
  template <format_detail::TextKeyedMap M>
  FormatArg(const M& entries) : kind_(Kind::kMap) {  // implicit
    auto map = std::make_shared<std::vector<std::pair<std::string, FormatArg>>>();
    for (const auto& [key, value] : entries) map->emplace_back(key, FormatArg(value));
    map_ = std::move(map);
    type_ = "map[string]" + ElementTypeName<typename M::mapped_type>();
  }
  // An optional value prints as its value, or as <nil> when absent.
  template <class T>
  FormatArg(const std::optional<T>& value)
      : FormatArg(value ? FormatArg(*value) : FormatArg()) {}  // implicit
  // A value with a String method (a text type's optional kTypeName names it for %T).
  template <class T>
  requires(HasStringForm<T> && !std::convertible_to<const T&, std::string_view> &&
           !format_detail::JsonValue<T> && !format_detail::ValueList<T> &&
           !format_detail::TextKeyedMap<T>) FormatArg(const T& value)
      : FormatArg(std::string(value.String())) {  // implicit
    if constexpr (requires { T::kTypeName; }) {
      type_ = T::kTypeName;
    } else {
      type_ = "stringer";
    }
  }

  // A list or map built from arguments; the keys of a map are sorted when printed.
  static FormatArg List(std::vector<FormatArg> items, std::string type_name = "[]interface {}");
  static FormatArg Map(std::vector<std::pair<std::string, FormatArg>> entries,
                       std::string type_name = "map[string]interface {}");

  // The same value with another type name for %T and the "%!verb(type=value)" forms.
  FormatArg WithType(std::string type_name) const&;
  FormatArg WithType(std::string type_name) &&;

  Kind kind() const { return kind_; }
  // The name %T prints: "string", "int", "int64", "uint64", "float64", "float32", "bool",
  // "<nil>", the error kind's TypeName(), "[]string", "map[string]interface {}", ...
  const std::string& TypeName() const { return type_; }

  const std::string& text() const { return text_; }
  int64_t int_value() const { return int_; }
  uint64_t uint_value() const { return uint_; }
  double float_value() const { return float_; }
  bool bool_value() const { return bool_; }
  const Error& error() const { return error_; }
  const std::vector<FormatArg>& items() const;
  const std::vector<std::pair<std::string, FormatArg>>& entries() const;
  const nlohmann::ordered_json& json() const;

 private:
  static std::string IntegerTypeName(std::size_t size, bool is_signed);
  template <class T>
  static std::string ElementTypeName() {
    if constexpr (std::same_as<T, FormatArg> || format_detail::JsonValue<T>) {
      return "interface {}";
    } else {
      // Build a sample only to read its type name; cheap for the kinds that appear in lists.
      return FormatArg(T{}).TypeName();
    }
  }

  Kind kind_ = Kind::kNil;
  std::string type_ = "<nil>";
  std::string text_;
  int64_t int_ = 0;
  uint64_t uint_ = 0;
  double float_ = 0;  // also the value of a float32, widened exactly
  bool bool_ = false;
  Error error_;
  std::shared_ptr<const std::vector<FormatArg>> list_;
  std::shared_ptr<const std::vector<std::pair<std::string, FormatArg>>> map_;
  std::shared_ptr<const nlohmann::ordered_json> json_;
};

// Fills `format` with `args`, the dialect's way.
std::string SprintfArgs(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string Sprintf(std::string_view format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return SprintfArgs(format, {});
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    return SprintfArgs(format, std::span<const FormatArg>(list, sizeof...(Args)));
  }
}

// The dialect's Sprint: the values' default forms, with a blank between two operands when
// neither is a text.
std::string SprintArgs(std::span<const FormatArg> args);
template <class... Args>
std::string Sprint(const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return std::string();
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    return SprintArgs(std::span<const FormatArg>(list, sizeof...(Args)));
  }
}

// The default text form of one value: what "%v" prints.
std::string ValueText(const FormatArg& value);

// A text in double quotes with its special characters escaped, as "%q" prints it
// ("a\tb" -> "\"a\\tb\""; non-printable characters as \x.., \u...., \U........).
std::string QuoteText(std::string_view text);

}  // namespace base
