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

}  // namespace base
