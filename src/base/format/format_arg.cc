// The arguments of the formatter: values of the dialect's small type system, copied in.
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "base/format/format.h"
#include "base/memory/no_destructor.h"

namespace base {

FormatArg::FormatArg(const char* text) {
  if (text != nullptr) {
    kind_ = Kind::kText;
    text_ = text;
    type_ = "string";
  }
}

FormatArg::FormatArg(std::string_view text) : kind_(Kind::kText), type_("string"), text_(text) {}

FormatArg::FormatArg(const std::string& text) : kind_(Kind::kText), type_("string"), text_(text) {}

FormatArg::FormatArg(bool value) : kind_(Kind::kBool), type_("bool"), bool_(value) {}

FormatArg::FormatArg(double value) : kind_(Kind::kFloat64), type_("float64"), float_(value) {}

FormatArg::FormatArg(float value) : kind_(Kind::kFloat32), type_("float32"), float_(value) {}

FormatArg::FormatArg(const Error& error) {
  if (error) {
    kind_ = Kind::kError;
    error_ = error;
    type_ = error.get()->TypeName();
  }
}

namespace {

std::string JsonTypeName(const nlohmann::ordered_json& value) {
  if (value.is_string()) return "string";
  if (value.is_boolean()) return "bool";
  if (value.is_array()) return "[]interface {}";
  if (value.is_object()) return "map[string]interface {}";
  if (value.is_null()) return "<nil>";
  return "float64";  // numbers, raw numbers included
}

// A copy of a JSON value made level by level with a stack of its own: nlohmann's copy recurses once
// per level, and a value thousands of levels deep, which the reader accepts, would use up the
// thread's stack.
nlohmann::ordered_json DeepCopy(const nlohmann::ordered_json& source) {
  using Source = nlohmann::ordered_json;
  nlohmann::ordered_json copy;
  std::vector<std::pair<const Source*, nlohmann::ordered_json*>> pending = {{&source, &copy}};
  while (!pending.empty()) {
    auto [from, to] = pending.back();
    pending.pop_back();
    // A container gets all its slots first, so that the addresses taken of them stay put; they are
    // filled when their turn comes.
    if (from->is_array()) {
      *to = nlohmann::ordered_json::array();
      auto& items = to->template get_ref<nlohmann::ordered_json::array_t&>();
      items.resize(from->size());
      std::size_t i = 0;
      for (const Source& item : *from) pending.emplace_back(&item, &items[i++]);
    } else if (from->is_object()) {
      *to = nlohmann::ordered_json::object();
      for (auto it = from->begin(); it != from->end(); ++it) to->emplace(it.key(), nullptr);
      // The copy holds the keys in the order they were walked, so the two walk alike.
      auto slot = to->begin();
      for (auto it = from->begin(); it != from->end(); ++it, ++slot) {
        pending.emplace_back(&it.value(), &slot.value());
      }
    } else {
      *to = nlohmann::ordered_json(*from);  // a scalar: no nesting to walk
    }
  }
  return copy;
}

}  // namespace

FormatArg::FormatArg(const nlohmann::ordered_json& value) {
  if (value.is_null()) return;
  kind_ = Kind::kJson;
  json_ = std::make_shared<const nlohmann::ordered_json>(DeepCopy(value));
  type_ = JsonTypeName(value);
}

FormatArg FormatArg::List(std::vector<FormatArg> items, std::string type_name) {
  FormatArg arg;
  arg.kind_ = Kind::kList;
  arg.list_ = std::make_shared<const std::vector<FormatArg>>(std::move(items));
  arg.type_ = std::move(type_name);
  return arg;
}

FormatArg FormatArg::Map(std::vector<std::pair<std::string, FormatArg>> entries,
                         std::string type_name) {
  FormatArg arg;
  arg.kind_ = Kind::kMap;
  arg.map_ =
      std::make_shared<const std::vector<std::pair<std::string, FormatArg>>>(std::move(entries));
  arg.type_ = std::move(type_name);
  return arg;
}

FormatArg FormatArg::WithType(std::string type_name) const& {
  FormatArg copy = *this;
  copy.type_ = std::move(type_name);
  return copy;
}

FormatArg FormatArg::WithType(std::string type_name) && {
  type_ = std::move(type_name);
  return std::move(*this);
}

const std::vector<FormatArg>& FormatArg::items() const {
  static const NoDestructor<std::vector<FormatArg>> kNone;
  return list_ ? *list_ : *kNone;
}

const std::vector<std::pair<std::string, FormatArg>>& FormatArg::entries() const {
  static const NoDestructor<std::vector<std::pair<std::string, FormatArg>>> kNone;
  return map_ ? *map_ : *kNone;
}

const nlohmann::ordered_json& FormatArg::json() const {
  static const NoDestructor<nlohmann::ordered_json> kNull;
  return json_ ? *json_ : *kNull;
}

std::string FormatArg::IntegerTypeName(std::size_t size, bool is_signed) {
  std::string base = is_signed ? "int" : "uint";
  switch (size) {
    case 1:
      return base + "8";
    case 2:
      return base + "16";
    case 4:
      return base;  // the plain int of this code base
    default:
      return base + "64";
  }
}

}  // namespace base
