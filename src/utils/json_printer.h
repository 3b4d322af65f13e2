#pragma once
// The JSON form of every command's result: indented by two blanks, records in the order of their
// fields, free maps sorted, "<", ">" and "&" written as they are (never escaped and replaced
// afterwards), U+2028 and U+2029 escaped, one line feed at the end.
#include <ostream>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/json.h"
#include "base/record.h"
#include "runtime/terminal/ui.h"

namespace utils {

// Writes `value` and a line feed through `ui`. A value that cannot be encoded prints nothing and
// returns the encoder's error.
// The text is kept in blocks until it is complete, then written and flushed once.
template <base::JsonEncodable T>
base::Error PrintPrettyJSON(const T& value, runtime::terminal::UI& ui) {
  base::JsonWriter out(base::JsonStyle::Pretty());
  std::vector<std::string> blocks;
  out.SpillInto(&blocks);
  base::WriteJsonValue(out, value);
  if (!out.ok()) return out.error();
  std::ostream& writer = ui.Writer();
  for (const std::string& block : blocks) {
    writer.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  std::string last = out.Take();
  last += '\n';
  runtime::terminal::WriteAll(writer, last);
  return {};
}

}  // namespace utils
