#pragma once
// The JSON form of every command's result: indented by two blanks, records in the order of their
// fields, free maps sorted, "<", ">" and "&" written as they are (never escaped and replaced
// afterwards), U+2028 and U+2029 escaped, one line feed at the end.
#include "base/error.h"
#include "base/json.h"
#include "base/record.h"
#include "runtime/terminal/ui.h"

namespace utils {

// Writes `value` and a line feed through `ui`. A value that cannot be encoded prints nothing and
// returns the encoder's error.
template <base::JsonEncodable T>
base::Error PrintPrettyJSON(const T& value, runtime::terminal::UI& ui) {
  base::Result<std::string> text = base::EncodeJson(value, base::JsonStyle::Pretty());
  if (!text.ok()) return text.error();
  ui.Say(*text);
  return {};
}

}  // namespace utils
