// How the process ends: one place flushes the output, narrows the exit code to the 8 bits a parent
// sees and ends without running static destructors, so every command, fatal start-up failure and
// the plug-in handshake end the same way.
#pragma once

#include <string_view>

namespace base {

// Flushes standard output and standard error and ends the process with the code's low 8 bits; a
// non-zero code whose low 8 bits are zero (256, -256) ends with 1, so a failure never reads as
// success.
[[noreturn]] void Exit(long long code);

// Writes the text and a line feed to standard error and ends with code 2: a damaged build or an
// unusable start-up state.
[[noreturn]] void Stop(std::string_view text);

// The 8-bit code `Exit` ends with.
int ExitStatus(long long code);

// Tests replace the ending: the handler gets the 8-bit code and must not return (it throws or ends
// the process itself); a handler that returns is followed by the real ending. nullptr restores it.
using ExitHandler = void (*)(int status);
void SetExitHandler(ExitHandler handler);

}  // namespace base
