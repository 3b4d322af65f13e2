#pragma once
// Text a service sent, on the user's terminal: control characters other than tab and line feed
// (C0, DEL, and the C1 characters U+0080 to U+009F) are shown as U+FFFD, so that a reply cannot
// drive the terminal (set the window title, clear the screen, move the cursor, change colours).
// The printers apply it to service values before they become table cells, and the service
// client to the error texts it makes from a reply; the colours the table and the terminal add
// come afterwards and are kept.
#include <string>
#include <string_view>

namespace runtime::terminal {

// Whether `text` holds a control character other than tab and line feed.
bool HasControlCharacters(std::string_view text);

// Whether `text` holds any control character of the same set, tab and line feed included: for a
// value that must stay one word on one line, such as a token.
bool HasAnyControlCharacter(std::string_view text);

// `text` with every control character other than tab and line feed replaced by U+FFFD; bytes
// that are not valid UTF-8 stay as they are.
std::string ReplaceControlCharacters(std::string_view text);

}  // namespace runtime::terminal
