/*
 * Splits JSON objects and lists into raw texts, one per member or element, and reads byte values
 * from such texts. ReadRawMap and ReadRawList parse once and write each child back through
 * RawJsonText, so later steps can decode each piece on its own. MapSource picks the object to
 * read, either the input itself or one of its properties. Errors gain the property or type name on
 * the way out, through Wrap and ReadPrimitive.
 */
#include "core/unmarshal_v2.h"

#include <cmath>
#include <vector>

#include "base/json/json_writer.h"
#include "base/strings/encoding.h"
#include "core/utils.h"

namespace core {
namespace detail {
namespace {

// Names the held type for error messages. The match is on the exact type, so a string literal,
// held as a pointer, is "another kind".
std::string KindOf(const std::any& input) {
  if (!input.has_value()) return "nothing";
  if (input.type() == typeid(RawMap)) return std::string(kRawMapKind);
  if (input.type() == typeid(RawList)) return std::string(kRawListKind);
  if (input.type() == typeid(base::Json)) return "free JSON value";
  if (input.type() == typeid(std::string)) return "text";
  if (input.type() == typeid(Bytes)) return "byte string";
  return "value of another kind";
}

base::Result<base::Json> Parse(std::string_view raw) { return base::ParseJson(raw); }

// The shortest text of an integral double has neither fraction nor exponent.
bool ReadsBackAsInteger(const base::Json& value) {
  // The finite check comes first, as infinities and NaN have no JSON number text. 2.0 has the text
  // "2" and counts; 2.5 does not.
  if (!value.is_number_float() || !std::isfinite(value.get<double>())) return false;
  const std::string text = base::JsonDoubleText(value.get<double>());
  return text.find_first_of(".eE") == std::string::npos;
}

}  // namespace

// Keeps doubles recognisable as doubles: 2.0 would otherwise be written as "2" and read back as an
// integer, so it becomes "2.0". A first walk looks for such a number, and the value is copied only
// if there is one.
base::Result<std::string> RawJsonText(const base::Json& value) {
  // Walked without recursion: values nest as deeply as the reader allows.
  bool any = false;
  std::vector<const base::Json*> pending{&value};
  while (!pending.empty() && !any) {
    const base::Json* json = pending.back();
    pending.pop_back();
    if (json->is_structured()) {
      for (const auto& child : *json) pending.push_back(&child);
    } else {
      any = ReadsBackAsInteger(*json);
    }
  }
  if (!any) return base::WriteJson(value);
  base::Json copy = value;
  // Pointers into the copy stay valid during the walk, because only leaves are replaced and no
  // container grows or shrinks.
  std::vector<base::Json*> walk{&copy};
  while (!walk.empty()) {
    base::Json* json = walk.back();
    walk.pop_back();
    if (json->is_structured()) {
      for (auto& child : *json) walk.push_back(&child);
    } else if (ReadsBackAsInteger(*json)) {
      *json = base::MakeRawNumber(base::JsonDoubleText(json->get<double>()) + ".0");
    }
  }
  return base::WriteJson(copy);
}

base::Error ReadRawMap(std::string_view raw, RawMap& out) {
  auto value = Parse(raw);
  if (!value.ok()) return value.error();
  // Cleared only after the text has parsed: a syntax error leaves the old entries, while null or a
  // wrong kind leaves the map empty.
  out.clear();
  if (value->is_null()) return {};
  if (!value->is_object()) {
    return base::Error::New("cannot read " + std::string(base::JsonKindName(*value)) +
                            " into a model, a JSON object");
  }
  for (auto it = value->begin(); it != value->end(); ++it) {
    // Each member is turned back into text: {"a":2.0,"b":[1]} gives "2.0" under a and "[1]" under
    // b.
    auto text = RawJsonText(it.value());
    if (!text.ok()) return text.error();
    out[it.key()] = std::move(*text);
  }
  return {};
}

base::Error ReadRawList(std::string_view raw, RawList& out) {
  auto value = Parse(raw);
  if (!value.ok()) return value.error();
  out.clear();
  // A null list reads as an empty one, without error. A null element, in contrast, is kept below
  // as the text "null".
  if (value->is_null()) return {};
  if (!value->is_array()) {
    return base::Error::New("cannot read " + std::string(base::JsonKindName(*value)) +
                            " into a list of models, a JSON list");
  }
  for (const base::Json& element : *value) {
    auto text = RawJsonText(element);
    if (!text.ok()) return text.error();
    out.push_back(std::move(*text));
  }
  return {};
}

base::Error WrongInput(std::string_view expected, const std::any& input) {
  return base::Error::New("expected 'rawInput' to be a " + std::string(expected) + " but was " +
                          KindOf(input));
}

// With property p, type T and inner message m the text is "error unmarshalling property 'p' as T:
// m"; without a property it is "error unmarshalling T: m".
base::Error Wrap(std::string_view property, std::string_view type_name, const base::Error& inner) {
  std::string text = "error unmarshalling";
  if (!property.empty()) text += " property '" + std::string(property) + "' as";
  text += " " + std::string(type_name) + ": " + inner.Message();
  return base::Error::New(std::move(text));
}

base::Error ReadPrimitive(std::string_view name, std::string_view raw,
                          const std::function<base::Error(const base::Json&)>& read) {
  auto value = Parse(raw);
  // Syntax errors and errors of the reader end up under the same prefix with the property name.
  base::Error e = value.ok() ? read(*value) : value.error();
  if (!e) return {};
  return base::Error::New("error unmarshalling property '" + std::string(name) +
                          "': " + e.Message());
}

base::Error ReadBytes(const base::Json& value, std::optional<std::string>& out) {
  // An explicit null empties the destination.
  if (value.is_null()) {
    out.reset();
    return {};
  }
  if (value.is_string()) {
    auto bytes = base::Base64Decode(value.get<std::string>(), base::Base64Alphabet::kStandard,
                                    base::Base64Padding::kPadded);
    if (!bytes.ok()) return bytes.error();
    out = std::move(*bytes);
    return {};
  }
  if (value.is_array()) {
    // Collected apart from the destination, which therefore keeps its old value if an element is
    // refused. The list [72, 105] gives "Hi".
    std::string bytes;
    for (const base::Json& element : value) {
      // -0 is kept as its literal (a raw number) for its sign; as a byte it is 0.
      if (base::RawNumberText(element) == "-0") {
        bytes += '\0';
        continue;
      }
      // The kind is tested before the value is fetched, so 2.0 is refused as well as 256 and -1.
      if (!element.is_number_integer() || element.get<std::int64_t>() < 0 ||
          element.get<std::int64_t>() > 255) {
        return base::Error::New("cannot read " + std::string(base::JsonKindName(element)) +
                                " into a byte, an integer from 0 to 255");
      }
      bytes += static_cast<char>(element.get<std::int64_t>());
    }
    out = std::move(bytes);
    return {};
  }
  return base::Error::New("cannot read " + std::string(base::JsonKindName(value)) +
                          " into bytes, a Base64 text or a list of numbers");
}

base::Error MapSource(const std::any& input, std::string_view property, bool& found,
                      RawMap& source) {
  // This form of any_cast returns null on a type mismatch or an empty input instead of throwing.
  const RawMap* map = std::any_cast<RawMap>(&input);
  if (map == nullptr) return WrongInput(kRawMapKind, input);
  if (property.empty()) {
    found = true;
    source = *map;
    return {};
  }
  auto it = map->find(property);
  // A missing property, an empty text and null all count as not found. That is no error, and the
  // source stays untouched, so callers have to look at the flag.
  found = it != map->end() && !it->second.empty() && it->second != "null";
  if (!found) return {};
  return ReadRawMap(it->second, source);
}

}  // namespace detail

base::Error UnmarshalBytes(const RawMap& properties, std::string_view name,
                           std::optional<std::string>* destination) {
  if (name.empty()) return base::Error::New("the 'propertyName' parameter is required");
  auto it = properties.find(name);
  // An absent property leaves the destination as it was, whereas a null one resets it.
  if (it == properties.end() || it->second.empty()) return {};
  return detail::ReadPrimitive(name, it->second, [&](const base::Json& value) {
    // The destination is dereferenced unchecked, so it must not be null when the property is
    // present.
    return detail::ReadBytes(value, *destination);
  });
}

}  // namespace core
