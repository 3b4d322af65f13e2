#pragma once
// How many terminal cells a text takes: wide and fullwidth East Asian characters take two,
// combining, non-printing and unassigned code points none, everything else one. With the East
// Asian setting on (EAST_ASIAN_WIDTH=1, or when that is unset or empty an East Asian locale:
// language ja, ko or zh) ambiguous-width and private-use characters take two.
#include <cstddef>
#include <string_view>

#include "platform/env.h"

namespace runtime::terminal {

// Whether every byte of `text` is printable ASCII (0x20 to 0x7E), so that the text takes one
// cell a byte; and how many bytes at its start are.
bool PrintableAscii(std::string_view text);
std::size_t PrintableAsciiPrefix(std::string_view text);

// The width of `text` as written, colour sequences included; callers decolorize first.
int StringWidth(std::string_view text);
int StringWidth(std::string_view text, bool east_asian);

// Whether the operating system's locale of `env` (LC_ALL, then LC_MESSAGES, then LANG) names an
// East Asian language (ja, ko or zh).
bool EastAsianLocale(const platform::EnvSnapshot& env);

// The East Asian setting of `env`: EAST_ASIAN_WIDTH "1" turns it on and any other non-empty value
// off; unset or empty, the locale decides (EastAsianLocale).
bool EastAsianSetting(const platform::EnvSnapshot& env);

// Whether `StringWidth(text)` counts ambiguous-width and private-use characters as two cells:
// set once by the terminal's start-up (color.h) from the process's environment
// (EastAsianSetting); false before.
bool EastAsianWidth();
void SetEastAsianWidth(bool on);

}  // namespace runtime::terminal
