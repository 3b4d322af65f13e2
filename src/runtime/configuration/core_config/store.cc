/*
 * Turns the raw map into a document that a persistor can load and save. Text that does not parse
 * leaves the map unchanged.
 */
#include "runtime/configuration/core_config/store.h"

#include "base/json/json_writer.h"

namespace runtime::configuration::core_config {

base::Result<std::string> RawDocument::Marshal() const {
  return base::WriteJson(map_, base::JsonStyle::Document());
}

base::Error RawDocument::Unmarshal(const std::string& bytes) {
  auto parsed = base::ParseJson(bytes);
  if (!parsed.ok()) return parsed.error();
  map_ = parsed->is_null() ? RawMap::object() : std::move(*parsed);
  return {};
}

}  // namespace runtime::configuration::core_config
