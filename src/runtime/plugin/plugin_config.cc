/*
 * Keeps a plug-in's settings in one JSON object and converts stored values to the type the caller
 * asks for. Reads go through Get, which loads the file on first use and returns a copy; the typed
 * getters convert that copy with no lock held. Changes go through Write, which takes the lock
 * exclusively, edits the object in memory and saves the whole of it. A failed load is raised once
 * and then remembered, so that Write does not replace an existing file that could not be read.
 */
#include "runtime/plugin/plugin_config.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "base/format/format.h"
#include "base/json/json_writer.h"
#include "runtime/i18n/i18n.h"

namespace runtime::plugin {
namespace {

using Conversion = std::optional<std::string>;

// v stays -1 for a character that is no digit at all, so the last test rejects it together with
// digits too large for the base, such as '8' in base 8.
bool IsDigitOf(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v >= 0 && v < base;
}

// Expects a character that IsDigitOf has accepted; anything else falls through to the last line
// and gives a meaningless number.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// Underscores only between digits or right after a base prefix (a bare leading "0" counts as a
// prefix), never at the end.
bool UnderscoresOK(std::string_view s) {
  char saw = '^';  // '^' start, '0' digit or prefix, '_' underscore, '!' other
  size_t i = 0;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) ++i;
  bool hex = false;
  if (s.size() - i >= 2 && s[i] == '0') {
    // Setting bit 0x20 turns an ASCII capital into its small letter, so "0X" and "0x" are one
    // case.
    char p = static_cast<char>(s[i + 1] | 0x20);
    if (p == 'x' || p == 'b' || p == 'o') {
      hex = p == 'x';
      // The prefix counts as a digit from here on, which lets "0x_1F" pass.
      i += 2;
      saw = '0';
    }
  }
  for (; i < s.size(); ++i) {
    char c = s[i];
    if ((c >= '0' && c <= '9') || (hex && IsDigitOf(c, 16))) {
      saw = '0';
      continue;
    }
    if (c == '_') {
      // Turns away a leading underscore and a doubled one: in "1__0" the second finds saw at '_'.
      if (saw != '0') return false;
      saw = '_';
      continue;
    }
    // An underscore must be followed by a digit, so "1_.5" fails here.
    if (saw == '_') return false;
    saw = '!';
  }
  return saw != '_';
}

// Takes the sign, then the base from the prefix, then adds up the digits with an overflow check
// before each step. "0x1F" gives 31, "010" gives 8, and "08" fails because 8 is no octal digit.
// Spaces are not skipped, so " 1" fails.
std::optional<int64_t> ParseInteger(std::string_view s) {
  if (s.empty()) return std::nullopt;
  bool negative = false;
  size_t i = 0;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    i = 1;
  }
  int base = 10;
  // Two characters are needed, so a lone "0" stays decimal and keeps its only digit for the loop.
  if (s.size() - i >= 2 && s[i] == '0') {
    char p = static_cast<char>(s[i + 1] | 0x20);
    base = p == 'x' ? 16 : p == 'o' ? 8 : p == 'b' ? 2 : 8;
    i += (p == 'x' || p == 'o' || p == 'b') ? 2 : 1;  // a bare leading "0" means octal
  }
  // Checked over the whole text, because the loop below skips underscores wherever they stand and
  // would accept "1_".
  if (!UnderscoresOK(s)) return std::nullopt;
  uint64_t magnitude = 0;
  bool any = false;
  // The negative side reaches one further: 2^63 is allowed after a minus sign, 2^63 - 1 otherwise.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  for (; i < s.size(); ++i) {
    if (s[i] == '_') continue;
    if (!IsDigitOf(s[i], base)) return std::nullopt;
    uint64_t d = static_cast<uint64_t>(DigitValue(s[i]));
    // Tests before multiplying, so magnitude cannot pass the limit. For "9223372036854775808" the
    // last step has magnitude 922337203685477580 and d = 8; (limit - 8) / 10 is
    // 922337203685477579, so it fails. With a minus sign the limit is one higher, the quotient is
    // 922337203685477580, and it passes.
    if (magnitude > (limit - d) / static_cast<uint64_t>(base)) return std::nullopt;
    magnitude = magnitude * static_cast<uint64_t>(base) + d;
    any = true;
  }
  if (!any) return std::nullopt;  // "0x" alone, or a sign alone
  // 2^63 has no positive int64_t, so it cannot be converted and then negated like the other
  // magnitudes.
  if (negative)
    return magnitude == (uint64_t{1} << 63) ? INT64_MIN : -static_cast<int64_t>(magnitude);
  return static_cast<int64_t>(magnitude);
}

// Setting bit 0x20 in both bytes folds ASCII case. This is exact when one side is made of letters,
// as with the words passed here; other characters could match wrongly, for example '@' and '`'.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  }
  return true;
}

// One floating-point number in decimal or hexadecimal notation (a hexadecimal mantissa needs a
// "p" exponent), or NaN / Inf / Infinity in any case.
std::optional<double> ParseFloat(std::string_view s) {
  std::string_view body = s;
  bool sign = false;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    body.remove_prefix(1);
    sign = true;
  }
  if (EqualsIgnoreCase(body, "inf") || EqualsIgnoreCase(body, "infinity")) {
    return s[0] == '-' ? -std::numeric_limits<double>::infinity()
                       : std::numeric_limits<double>::infinity();
  }
  // A signed "nan" is refused: it goes on to the digit scan, which finds no mantissa.
  if (!sign && EqualsIgnoreCase(body, "nan")) return std::numeric_limits<double>::quiet_NaN();
  bool hex = body.size() >= 2 && body[0] == '0' && (body[1] | 0x20) == 'x';
  size_t i = hex ? 2 : 0;
  const int base = hex ? 16 : 10;
  size_t mantissa_digits = 0;
  // Moves i past digits and underscores but counts the digits alone, so a run of underscores
  // counts as none.
  auto digits = [&](int b) {
    size_t n = 0;
    while (i < body.size() && (IsDigitOf(body[i], b) || body[i] == '_')) {
      if (body[i] != '_') ++n;
      ++i;
    }
    return n;
  };
  mantissa_digits += digits(base);
  if (i < body.size() && body[i] == '.') {
    ++i;
    mantissa_digits += digits(base);
  }
  // Digits on one side of the point are enough: ".5" and "5." pass, "." does not.
  if (mantissa_digits == 0) return std::nullopt;
  const char exponent = hex ? 'p' : 'e';
  if (i < body.size() && (body[i] | 0x20) == exponent) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    if (digits(10) == 0) return std::nullopt;
  } else if (hex) {
    return std::nullopt;
  }
  // Anything left over fails the whole text, as the "x" in "1.5x" does.
  if (i != body.size()) return std::nullopt;
  if (s.find('_') != std::string_view::npos && !UnderscoresOK(s)) return std::nullopt;
  // strtod does not know underscores, so it gets a copy without them. The scan above has to come
  // first, since strtod alone would also take leading spaces and a hexadecimal number with no
  // exponent.
  std::string clean;
  for (char c : s) {
    if (c != '_') clean += c;
  }
  errno = 0;
  char* end = nullptr;
  double value = std::strtod(clean.c_str(), &end);
  if (end != clean.c_str() + clean.size()) return std::nullopt;
  // ERANGE can also report a result too small for a normal double, and that one is kept. Overflow
  // is refused, so "1e999" fails, while a written "inf" has already returned above.
  if (errno == ERANGE && std::isinf(value)) return std::nullopt;
  return value;
}

// An integer literal of the file gives its exact digits, also beyond 64 bits (a raw number); any
// other number the fewest digits that read back to the same double, in plain decimal notation.
std::string PlainNumber(const Value& value) {
  if (value.is_number_integer()) return value.dump();
  // Text with a point or an exponent is left to the float path, which writes 1e21 as a 1 and 21
  // zeros.
  if (std::string raw = base::RawNumberText(value);
      !raw.empty() && raw.find_first_of(".eE") == std::string::npos) {
    return raw;
  }
  return base::PlainFloatText(base::JsonNumberValue(value));
}

// Null gives "" here, which matters for elements of lists and maps; ConvertScalar deals with a
// null before it converts. Lists and objects have no text form and fail.
Conversion ToStringValue(const Value& value) {
  if (value.is_null()) return std::string();
  if (value.is_boolean()) return std::string(value.get<bool>() ? "true" : "false");
  if (base::IsJsonNumber(value)) return PlainNumber(value);
  if (value.is_string()) return value.get<std::string>();
  return std::nullopt;
}

// The words are compared exactly, so "tRUE" fails. A number fails too: the string "1" is true, the
// number 1 is an error.
std::optional<bool> ToBoolValue(const Value& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  for (const char* word : {"1", "t", "T", "TRUE", "true", "True"}) {
    if (text == word) return true;
  }
  for (const char* word : {"0", "f", "F", "FALSE", "false", "False"}) {
    if (text == word) return false;
  }
  return std::nullopt;
}

std::optional<int64_t> ToIntValue(const Value& value) {
  // Signed integers skip the double used below, which holds each integer exactly only up to 2^53.
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<int64_t>();
  if (base::IsJsonNumber(value)) {
    // Truncated toward zero; beyond the range the nearest end of it.
    double number = base::JsonNumberTruncated(value);
    // Converting NaN, or a double outside the range, to an integer is undefined in C++, so these
    // cases return before the cast.
    if (std::isnan(number)) return int64_t{0};
    // As a double this literal rounds to 2^63, the first value above the range, so whatever passes
    // both tests fits the cast.
    if (number >= 9223372036854775807.0) return INT64_MAX;
    if (number <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(number);
  }
  if (value.is_string()) return ParseInteger(value.get_ref<const std::string&>());
  return std::nullopt;
}

// Booleans are not taken as numbers: true fails rather than giving 1.
std::optional<double> ToFloatValue(const Value& value) {
  if (base::IsJsonNumber(value)) return base::JsonNumberValue(value);
  if (value.is_string()) return ParseFloat(value.get_ref<const std::string&>());
  return std::nullopt;
}

// Converts all or nothing: one element that fails empties the result, so a caller never sees a
// shortened list. A missing or null setting gives an empty list and no error.
template <class T, class Convert>
base::Result<std::vector<T>> ConvertList(const std::string& key, const Value& value,
                                         const char* expected, Convert convert) {
  std::vector<T> items;
  if (value.is_null()) return items;
  // Built ahead of the checks because both failures return it. It carries the whole value, so for
  // a bad element the message names the list's type and not the element's.
  base::Error invalid = base::Error::Make<PluginConfigInvalidTypeError>(key, expected, value);
  if (!value.is_array()) return base::Result<std::vector<T>>(std::vector<T>{}, invalid);
  for (const auto& element : value) {
    auto converted = convert(element);
    if (!converted) return base::Result<std::vector<T>>(std::vector<T>{}, invalid);
    items.push_back(*converted);
  }
  return items;
}

// A null gives the default without an error. A value of the wrong type gives the default together
// with an error, so a caller that ignores the error still gets something usable.
template <class T, class Convert>
base::Result<T> ConvertScalar(const std::string& key, const Value& value, const char* expected,
                              T default_value, Convert convert) {
  if (value.is_null()) return default_value;
  auto converted = convert(value);
  if (!converted) {
    return base::Result<T>(default_value,
                           base::Error::Make<PluginConfigInvalidTypeError>(key, expected, value));
  }
  return *converted;
}

}  // namespace

// Integers are named "float64" like other numbers, so the text does not show how a number is held.
std::string ValueTypeName(const Value& value) {
  if (base::IsJsonNumber(value)) return "float64";
  if (value.is_string()) return "string";
  if (value.is_boolean()) return "bool";
  if (value.is_array()) return "[]interface {}";
  if (value.is_object()) return "map[string]interface {}";
  if (value.is_null()) return "<nil>";
  return "[]uint8";
}

std::string PluginConfigInvalidTypeError::Message() const {
  return "plugin config: invalid type of value for key '" + Key + "', expected type " +
         ExpectedType + ", but got " + ValueTypeName(value);
}

base::Result<std::string> PluginSettingsDocument::Marshal() const {
  return base::WriteJson(map, base::JsonStyle::Document());
}

base::Error PluginSettingsDocument::Unmarshal(const std::string& bytes) {
  auto parsed = base::ParseJson(bytes);
  if (!parsed.ok()) return parsed.error();
  if (parsed->is_null()) return {};
  if (!parsed->is_object()) {
    return base::Error::New("cannot read " + std::string(base::JsonKindName(*parsed)) +
                            " into the plug-in settings, an object");
  }
  // Keys already in the map but absent from the bytes stay; a key found in both takes the value
  // just read.
  for (auto it = parsed->begin(); it != parsed->end(); ++it) map[it.key()] = it.value();
  return {};
}

PluginConfigStore::PluginConfigStore(std::shared_ptr<configuration::Persistor> persistor)
    : persistor_(std::move(persistor)) {}

void PluginConfigStore::LoadOnce() {
  // Local to the call and set only by the one that runs the load. Later calls find it empty and do
  // not throw; they work on what doc_ holds, while load_failure_ keeps the error for Write.
  base::Error failure;
  base::CallOnce(loaded_, [&] {
    failure = persistor_->Load(doc_);
    load_failure_ = failure;
  });
  // The operation that triggered the load does not return: the run ends with the error's text.
  if (failure) throw base::Raised(failure.Message());
}

// The callback runs with mutex_ held exclusively, so it must not call back into the store: the
// mutex is not recursive.
base::Error PluginConfigStore::Write(const std::function<void(Value&)>& change) {
  std::unique_lock lock(mutex_);
  LoadOnce();
  // The change is made in memory before the save and is not undone when the save fails. Later
  // reads see it, and the next successful save writes it out.
  change(doc_.map);
  base::Error err;
  // A file that exists but failed to load is never written over.
  if (load_failure_ && persistor_->Exists()) {
    err = load_failure_;
  } else {
    err = persistor_->Save(doc_);
  }
  if (err) return base::Error::New(i18n::T("Unable to save plugin config: ") + err.Message());
  return {};
}

Value PluginConfigStore::Get(const std::string& key) {
  // Readers share the lock, and the first of them fills doc_ while holding no more than that, so
  // it is loaded_ that keeps two readers from loading at once.
  std::shared_lock lock(mutex_);
  LoadOnce();
  auto it = doc_.map.find(key);
  // Copied while the lock is held, so a later Set or Erase cannot change what the caller has.
  return it == doc_.map.end() ? Value() : *it;
}

// A key stored with null counts as absent, the same as in the getters with a default.
bool PluginConfigStore::Exists(const std::string& key) { return !Get(key).is_null(); }

Value PluginConfigStore::GetWithDefault(const std::string& key, const Value& default_value) {
  Value value = Get(key);
  return value.is_null() ? default_value : value;
}

base::Result<std::string> PluginConfigStore::GetStringWithDefault(
    const std::string& key, const std::string& default_value) {
  return ConvertScalar<std::string>(key, Get(key), "string", default_value, ToStringValue);
}
base::Result<std::string> PluginConfigStore::GetString(const std::string& key) {
  return GetStringWithDefault(key, "");
}

base::Result<bool> PluginConfigStore::GetBoolWithDefault(const std::string& key,
                                                         bool default_value) {
  return ConvertScalar<bool>(key, Get(key), "bool", default_value, ToBoolValue);
}
base::Result<bool> PluginConfigStore::GetBool(const std::string& key) {
  return GetBoolWithDefault(key, false);
}

base::Result<int64_t> PluginConfigStore::GetIntWithDefault(const std::string& key,
                                                           int64_t default_value) {
  return ConvertScalar<int64_t>(key, Get(key), "int", default_value, ToIntValue);
}
base::Result<int64_t> PluginConfigStore::GetInt(const std::string& key) {
  return GetIntWithDefault(key, 0);
}

base::Result<double> PluginConfigStore::GetFloatWithDefault(const std::string& key,
                                                            double default_value) {
  return ConvertScalar<double>(key, Get(key), "float", default_value, ToFloatValue);
}
base::Result<double> PluginConfigStore::GetFloat(const std::string& key) {
  return GetFloatWithDefault(key, 0);
}

base::Result<std::vector<std::string>> PluginConfigStore::GetStringSlice(const std::string& key) {
  return ConvertList<std::string>(key, Get(key), "[]string", ToStringValue);
}
base::Result<std::vector<int64_t>> PluginConfigStore::GetIntSlice(const std::string& key) {
  return ConvertList<int64_t>(key, Get(key), "[]int", ToIntValue);
}
base::Result<std::vector<double>> PluginConfigStore::GetFloatSlice(const std::string& key) {
  return ConvertList<double>(key, Get(key), "[]float64", ToFloatValue);
}

base::Result<Value> PluginConfigStore::GetSlice(const std::string& key) {
  Value value = Get(key);
  // An absent list is an empty array and no error; elements of a present one are returned
  // unconverted.
  if (value.is_null()) return Value::array();
  if (!value.is_array()) {
    return base::Result<Value>(Value::array(), base::Error::Make<PluginConfigInvalidTypeError>(
                                                   key, "[]interface{}", value));
  }
  return value;
}

base::Result<Value> PluginConfigStore::GetStringMap(const std::string& key) {
  Value value = Get(key);
  if (value.is_null()) return Value::object();
  if (!value.is_object()) {
    return base::Result<Value>(Value::object(), base::Error::Make<PluginConfigInvalidTypeError>(
                                                    key, "map[string]interface{}", value));
  }
  return value;
}

base::Result<std::map<std::string, std::string>> PluginConfigStore::GetStringMapString(
    const std::string& key) {
  using Map = std::map<std::string, std::string>;
  Value value = Get(key);
  if (value.is_null()) return Map{};
  base::Error invalid =
      base::Error::Make<PluginConfigInvalidTypeError>(key, "map[string]string", value);
  if (!value.is_object()) return base::Result<Map>(Map{}, invalid);
  Map result;
  // One value without a text form, such as a nested list, drops the whole map; a null value
  // becomes "".
  for (auto it = value.begin(); it != value.end(); ++it) {
    auto text = ToStringValue(it.value());
    if (!text) return base::Result<Map>(Map{}, invalid);
    result[it.key()] = *text;
  }
  return result;
}

base::Error PluginConfigStore::Set(const std::string& key, const Value& value) {
  // Setting null stores the key with null, which the getters then treat as absent; Erase takes the
  // key out.
  return Write([&](Value& map) { map[key] = value; });
}

base::Error PluginConfigStore::Erase(const std::string& key) {
  // Erasing a key that is not there changes nothing in memory but still saves the file.
  return Write([&](Value& map) { map.erase(key); });
}

std::unique_ptr<PluginConfigStore> LoadPluginConfigFromPath(const std::string& path) {
  return std::make_unique<PluginConfigStore>(std::make_shared<configuration::DiskPersistor>(path));
}

}  // namespace runtime::plugin
