#include "runtime/terminal/control_characters.h"

#include <cstddef>

#include "runtime/terminal/display_width.h"

namespace runtime::terminal {
namespace {

// The length of the control character at `i` (tab and line feed only when `tab_and_lf`), or 0:
// one byte for C0 and DEL, two for C1, which UTF-8 writes as 0xC2 and a byte from 0x80 to 0x9F.
std::size_t ControlAt(std::string_view text, std::size_t i, bool tab_and_lf = false) {
  const auto c = static_cast<unsigned char>(text[i]);
  if ((c < 0x20 && (tab_and_lf || (c != '\t' && c != '\n'))) || c == 0x7F) return 1;
  if (c == 0xC2 && i + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if (next >= 0x80 && next <= 0x9F) return 2;
  }
  return 0;
}

// The position of the first control character, or the size of `text`. Most texts are printable
// ASCII, found eight bytes at a time.
std::size_t FirstControl(std::string_view text) {
  std::size_t i = PrintableAsciiPrefix(text);
  while (i < text.size() && ControlAt(text, i) == 0) ++i;
  return i;
}

}  // namespace

bool HasControlCharacters(std::string_view text) { return FirstControl(text) < text.size(); }

bool HasAnyControlCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (ControlAt(text, i, /*tab_and_lf=*/true) != 0) return true;
  }
  return false;
}

std::string ReplaceControlCharacters(std::string_view text) {
  std::size_t i = FirstControl(text);
  std::string out(text.substr(0, i));
  if (i == text.size()) return out;
  while (i < text.size()) {
    if (const std::size_t n = ControlAt(text, i)) {
      out += "\xEF\xBF\xBD";
      i += n;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace runtime::terminal
