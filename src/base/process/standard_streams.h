#pragma once
// The process's standard input, output and error as C++ streams, for code that must not include
// <iostream>: that header puts a load-time initialiser (a std::ios_base::Init object) into every
// unit that includes it.
//
// Each stream is made on first use and lives until the process ends. It reads or writes through
// the C stream of the same descriptor without a buffer of its own, as the standard streams do while
// they stay synchronised with C stdio: text written here, through std::cout or with printf keeps
// its order, and flushing C stdio flushes these streams too. As with the standard streams, input
// is tied to output (a read flushes standard output first), and standard error flushes after every
// write and flushes standard output before it.
#include <istream>
#include <ostream>

namespace base {

std::istream& StandardInput();
std::ostream& StandardOutput();
std::ostream& StandardError();

// What became of the writes to standard output and standard error since the process started: for
// each stream the errno value of the first write that failed, kUnknownWriteFailure when only the C
// stream's error flag tells (a write made with C stdio directly), 0 when every byte was written.
struct StandardWriteFailures {
  int output = 0;
  int error = 0;
};
inline constexpr int kUnknownWriteFailure = -1;

// Flushes standard output and standard error (C stdio, and so these streams too) and reports the
// writes that failed, the flushes' own included.
StandardWriteFailures FlushStandardStreams();

}  // namespace base
