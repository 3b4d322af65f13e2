#pragma once
// The JSON form of every command's result: indented by two blanks, records in the order of their
// fields, free maps sorted, "<", ">" and "&" written as they are (never escaped and replaced
// afterwards), U+2028 and U+2029 escaped, one line feed at the end.
#include <cstddef>
#include <ostream>
#include <string_view>

#include "base/errors/error.h"
#include "base/json/json.h"
#include "base/json/json_writer.h"
#include "base/records/record.h"
#include "runtime/terminal/ui.h"

namespace utils {

// The writer of that form. Its text is kept in blocks of 256 KiB until it is complete, each
// block's capacity allocated at once: the text printed for a large reply then reuses the memory
// the freed reply body left (a block must fit there to be allocated in it) instead of touching
// fresh pages.
inline base::JsonWriter PrettyJSONWriter() {
  base::JsonWriter out(base::JsonStyle::Pretty());
  out.KeepInBlocks(std::size_t{256} << 10, true);
  return out;
}

// Writes what `out` (a PrettyJSONWriter) holds and a line feed through `ui`, and flushes once;
// after an error of the encoder, prints nothing and returns the error.
inline base::Error PrintWrittenJSON(const base::JsonWriter& out, runtime::terminal::UI& ui) {
  if (!out.ok()) return out.error();
  std::ostream& writer = ui.Writer();
  for (std::string_view block : out.Blocks()) {
    writer.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  writer.write(out.text().data(), static_cast<std::streamsize>(out.text().size()));
  runtime::terminal::WriteAll(writer, "\n");
  return {};
}

// Writes `value` and a line feed through `ui`. A value that cannot be encoded prints nothing and
// returns the encoder's error.
template <base::JsonEncodable T>
base::Error PrintPrettyJSON(const T& value, runtime::terminal::UI& ui) {
  base::JsonWriter out = PrettyJSONWriter();
  base::WriteJsonValue(out, value);
  return PrintWrittenJSON(out, ui);
}

}  // namespace utils
