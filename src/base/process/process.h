// How the process starts and ends: one place flushes the output, narrows the exit code to the 8
// bits a parent sees and ends without running static destructors, so every command, fatal start-up
// failure and the plug-in handshake end the same way.
#pragma once

#include <string_view>

namespace base {

// Called first in main, before anything opens a descriptor. A standard descriptor the process was
// started without (`>&-`) is opened on /dev/null for reading, so no file or socket opened later
// takes its number and receives what is meant for the stream: a write to a closed standard output
// or standard error fails with EBADF, which `FinishOutput` names as for any output that cannot be
// written, and a closed standard input reads as its end. SIGXFSZ is ignored, so a write past the
// file-size limit (`ulimit -f`) fails with EFBIG the same way instead of killing the process.
void StartProcess();

// Flushes standard output and standard error and ends the process with the code's low 8 bits; a
// non-zero code whose low 8 bits are zero (256, -256) ends with 1, so a failure never reads as
// success. Output that could not be written fails the process, as `FinishOutput` says.
[[noreturn]] void Exit(long long code);

// Flushes standard output and standard error and returns the 8-bit code to end with. When either
// could not be written (a full disk, an I/O error), a zero code becomes 1 and one line on standard
// error names the first failure: "orbitra: cannot write standard output: No space left on device".
// A reader that closed its pipe early ends the process quietly: the write raises SIGPIPE, whose
// default action ends the process at once; where SIGPIPE is ignored the write fails with EPIPE and
// a zero code becomes 1 without a line. Output written past the C streams (raw writes to the
// descriptors) is not seen here.
int FinishOutput(long long code);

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
