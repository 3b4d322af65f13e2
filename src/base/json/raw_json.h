#pragma once
// A free JSON value kept as the text it was read from. A reply's free values that are only
// passed on (printed, written again) cost one text each this way, where a base::Json costs an
// allocation for every object, list and string inside it. Written, it reads exactly as the
// base::Json read from the same text would (JsonWriter::ValueText).
#include <string>
#include <string_view>

#include "base/json/json.h"

namespace base {

class RawJson {
 public:
  RawJson() = default;  // null
  // The value's compact text.
  explicit RawJson(const Json& value);
  // `text` must be one JSON value (the record reader hands over only what it has read as one).
  static RawJson FromText(std::string_view text);

  // The text; empty for a value never set, which stands for null.
  const std::string& text() const { return text_; }
  bool is_null() const { return text_.empty() || text_ == "null"; }
  // The value the text holds, as ParseJson reads it (null when it is not JSON).
  Json Parse() const;

  friend bool operator==(const RawJson&, const RawJson&) = default;  // the same text

 private:
  std::string text_;
};

}  // namespace base
