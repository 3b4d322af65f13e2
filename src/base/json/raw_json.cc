/*
 * Turns a Json into stored text and parses that text anew on each Parse() call, reporting no
 * errors to the caller.
 */
#include "base/json/raw_json.h"

#include <utility>

#include "base/json/json_writer.h"

namespace base {

RawJson::RawJson(const Json& value) {
  Result<std::string> text = WriteJson(value);
  // On failure text_ stays empty, so is_null() holds.
  if (text.ok()) text_ = std::move(*text);
}

RawJson RawJson::FromText(std::string_view text) {
  RawJson raw;
  // Copied unchecked: malformed text surfaces only in Parse().
  raw.text_.assign(text);
  return raw;
}

Json RawJson::Parse() const {
  if (text_.empty()) return Json();
  Result<Json> value = ParseJson(text_);
  return value.ok() ? std::move(*value) : Json();
}

}  // namespace base
