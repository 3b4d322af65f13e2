#pragma once
// Bytes from the system's random source, for values that must neither repeat nor be guessed:
// request ids and multipart boundaries.
#include <cstddef>

namespace base {

// Fills out[0..n) from the kernel's source; where that fails, from the process's own.
void RandomBytes(unsigned char* out, std::size_t n);

}  // namespace base
