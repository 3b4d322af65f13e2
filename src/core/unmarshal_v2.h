#pragma once
// Model decoding in two stages: Request decodes a reply into a RawMap (each property's raw JSON
// text); a model's decoder then reads its properties with UnmarshalPrimitive (plain values) and
// UnmarshalModel (nested models and collections of models).
//
//   base::Error UnmarshalKMSSettings(const core::RawMap& m, std::optional<KMSSettings>& result);
//   core::UnmarshalModel(raw, "", &settings, core::Model<KMSSettings>{
//       "orbitraserviceapiv1.KMSSettings", UnmarshalKMSSettings});
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.h"
#include "base/records/record.h"
#include "core/datetime.h"
#include "core/detailed_response.h"

namespace core {

// A model type as the decoding sees it: its qualified name and its decoder, which fills a new model
// from one model's raw properties.
template <class M>
struct Model {
  std::string Name;  // "orbitraserviceapiv1.KMSSettings"
  std::function<base::Error(const RawMap&, std::optional<M>&)> Decode;
};

// The raw values of a JSON list.
using RawList = std::vector<std::string>;

namespace detail {
// A parsed value's raw JSON text. A number that was read with a fraction or an exponent stays a
// number of that kind when the text is read again (2.0 is written "2.0", not "2"), so that an
// integer member refuses it as it would have refused the literal.
base::Result<std::string> RawJsonText(const base::Json& value);
// The value read as a JSON object / list of raw values.
base::Error ReadRawMap(std::string_view raw, RawMap& out);
base::Error ReadRawList(std::string_view raw, RawList& out);
// "expected 'rawInput' to be a <expected> but was <what the input holds>".
base::Error WrongInput(std::string_view expected, const std::any& input);
base::Error Wrap(std::string_view property, std::string_view type_name, const base::Error& inner);
base::Error ReadPrimitive(std::string_view name, std::string_view raw,
                          const std::function<base::Error(const base::Json&)>& read);
base::Error ReadBytes(const base::Json& value, std::optional<std::string>& out);
inline constexpr std::string_view kRawMapKind = "map of raw JSON values";
inline constexpr std::string_view kRawListKind = "list of raw JSON values";
}  // namespace detail

// Reads one property into a destination of any kind the record facility reads (optional texts,
// 64-bit integers and floats, flags, DateTime, lists of texts, free JSON values, lists of those).
// A missing property or an absent raw value leaves it untouched; null makes an optional or a list
// absent.
template <base::JsonEncodable T>
base::Error UnmarshalPrimitive(const RawMap& properties, std::string_view name, T* destination) {
  if (name.empty()) return base::Error::New("the 'propertyName' parameter is required");
  auto it = properties.find(name);
  if (it == properties.end() || it->second.empty()) return {};
  return detail::ReadPrimitive(name, it->second, [&](const base::Json& value) {
    return base::DecodeJsonValue(value, *destination);
  });
}

// Bytes: a JSON text in standard Base64 with padding, or a JSON list of numbers 0 to 255.
base::Error UnmarshalBytes(const RawMap& properties, std::string_view name,
                           std::optional<std::string>* destination);

// One model. The destination is reset first; with an empty property name the whole map is the
// model.
template <class M>
base::Error UnmarshalModel(const RawMap& input, std::string_view property,
                           std::optional<M>* destination, const Model<M>& model) {
  const RawMap* map = &input;
  RawMap source;
  bool found = true;
  if (property.empty()) {
    source = *map;
  } else {
    auto it = map->find(property);
    found = it != map->end() && !it->second.empty() && it->second != "null";
    if (found) {
      if (base::Error e = detail::ReadRawMap(it->second, source)) {
        return detail::Wrap(property, model.Name, e);
      }
    }
  }
  destination->reset();
  if (!found) return {};
  if (base::Error e = model.Decode(source, *destination)) {
    return detail::Wrap(property, model.Name, e);
  }
  return {};
}

template <class M>
base::Error UnmarshalModel(const std::any& input, std::string_view property,
                           std::optional<M>* destination, const Model<M>& model) {
  const RawMap* map = std::any_cast<RawMap>(&input);
  if (map == nullptr) {
    return detail::Wrap(property, model.Name, detail::WrongInput(detail::kRawMapKind, input));
  }
  return UnmarshalModel(*map, property, destination, model);
}

namespace detail {
template <class M>
base::Error DecodeList(const RawList& list, std::optional<std::vector<M>>* destination,
                       const Model<M>& model, std::string_view property,
                       const std::string& type_name) {
  destination->emplace();
  (*destination)->reserve(list.size());
  for (const std::string& raw : list) {
    RawMap element;
    if (raw != "null") {
      if (base::Error e = ReadRawMap(raw, element)) return Wrap(property, type_name, e);
    }
    std::optional<M> item;
    if (base::Error e = model.Decode(element, item)) return Wrap(property, type_name, e);
    (*destination)->push_back(item ? std::move(*item) : M{});
  }
  return {};
}
}  // namespace detail

// A list of models. A missing property or null leaves the destination as it was; an empty JSON
// list gives a present, empty list; a null element a model with nothing set. Without a property
// name the input is a RawList.
template <class M>
base::Error UnmarshalModel(const RawMap& input, std::string_view property,
                           std::optional<std::vector<M>>* destination, const Model<M>& model) {
  const std::string type_name = "[]" + model.Name;
  if (property.empty()) {
    return detail::Wrap("", type_name, detail::WrongInput(detail::kRawListKind, std::any(input)));
  }
  auto it = input.find(property);
  if (it == input.end() || it->second.empty() || it->second == "null") return {};
  RawList list;
  if (base::Error e = detail::ReadRawList(it->second, list)) {
    return detail::Wrap(property, type_name, e);
  }
  return detail::DecodeList(list, destination, model, property, type_name);
}

template <class M>
base::Error UnmarshalModel(const std::any& input, std::string_view property,
                           std::optional<std::vector<M>>* destination, const Model<M>& model) {
  const std::string type_name = "[]" + model.Name;
  if (!property.empty()) {
    const RawMap* map = std::any_cast<RawMap>(&input);
    if (map == nullptr) {
      return detail::Wrap(property, type_name, detail::WrongInput(detail::kRawMapKind, input));
    }
    return UnmarshalModel(*map, property, destination, model);
  }
  const RawList* list = std::any_cast<RawList>(&input);
  if (list == nullptr) {
    return detail::Wrap("", type_name, detail::WrongInput(detail::kRawListKind, input));
  }
  return detail::DecodeList(*list, destination, model, property, type_name);
}

namespace detail {
// The source of the map forms: found or not, or a failure.
base::Error MapSource(const std::any& input, std::string_view property, bool& found,
                      RawMap& source);
}  // namespace detail

// A map of models; a null value gives a model with nothing set.
template <class M>
base::Error UnmarshalModel(const std::any& input, std::string_view property,
                           std::optional<std::map<std::string, M>>* destination,
                           const Model<M>& model) {
  const std::string type_name = "map of texts to " + model.Name;
  bool found = false;
  RawMap source;
  if (base::Error e = detail::MapSource(input, property, found, source)) {
    return detail::Wrap(property, type_name, e);
  }
  if (!found) return {};
  destination->emplace();
  for (const auto& [key, raw] : source) {
    RawMap element;
    if (!raw.empty() && raw != "null") {
      if (base::Error e = detail::ReadRawMap(raw, element)) {
        return detail::Wrap(property, type_name, e);
      }
    }
    std::optional<M> item;
    if (base::Error e = model.Decode(element, item)) return detail::Wrap(property, type_name, e);
    (**destination)[key] = item ? std::move(*item) : M{};
  }
  return {};
}

// A map of lists of models; an entry holding null is left out.
template <class M>
base::Error UnmarshalModel(const std::any& input, std::string_view property,
                           std::optional<std::map<std::string, std::vector<M>>>* destination,
                           const Model<M>& model) {
  const std::string type_name = "map of texts to []" + model.Name;
  bool found = false;
  RawMap source;
  if (base::Error e = detail::MapSource(input, property, found, source)) {
    return detail::Wrap(property, type_name, e);
  }
  if (!found) return {};
  destination->emplace();
  for (const auto& [key, raw] : source) {
    if (raw.empty() || raw == "null") continue;
    RawList list;
    if (base::Error e = detail::ReadRawList(raw, list)) {
      return detail::Wrap(property, type_name, e);
    }
    std::optional<std::vector<M>> items;
    if (base::Error e = detail::DecodeList(list, &items, model, "", "[]" + model.Name)) {
      return detail::Wrap(property, type_name, e);
    }
    (**destination)[key] = std::move(*items);
  }
  return {};
}

}  // namespace core
