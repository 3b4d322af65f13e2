#pragma once
// Pieces shared by the JSON reader and writer.
#include <string_view>

namespace base::detail {

// The bytes that end a run of plain characters in a JSON string, read or written: the quote, the
// backslash, control characters and the first byte of a multi-byte character; and, for a style
// that escapes them, "<", ">" and "&".
struct StopBytes {
  bool stop[256];
};
constexpr StopBytes MakeStopBytes(bool html) {
  StopBytes t{};
  for (int c = 0; c < 256; ++c) {
    t.stop[c] = c == '"' || c == '\\' || c < 0x20 || c >= 0x80;
    if (html && (c == '<' || c == '>' || c == '&')) t.stop[c] = true;
  }
  return t;
}
inline constexpr StopBytes kPlainStops = MakeStopBytes(false);
inline constexpr StopBytes kHtmlStops = MakeStopBytes(true);

// The value of a number literal as a double; beyond the double range an infinity, below it zero.
double RawNumberValue(std::string_view literal);

}  // namespace base::detail
