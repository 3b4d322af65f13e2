/*
 * Fills a buffer from getrandom, asking again after a short read or an interrupting signal.
 */
#include "base/process/random.h"

#include <sys/random.h>

#include <cerrno>
#include <random>

namespace base {

void RandomBytes(unsigned char* out, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t got = getrandom(out + done, n - done, 0);
    if (got > 0) {
      done += static_cast<std::size_t>(got);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    std::random_device device;
    // After any other failure, only the bytes still missing come from here, one device call each.
    for (; done < n; ++done) out[done] = static_cast<unsigned char>(device());
  }
}

}  // namespace base
