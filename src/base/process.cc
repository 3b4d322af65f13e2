/*
 * Ends the process by one path: Stop writes its line and hands over to Exit, which narrows the
 * code, flushes C stdio, lets a set handler act and then calls _Exit.
 */
#include "base/process.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace base {
namespace {

std::atomic<ExitHandler> handler{nullptr};

}  // namespace

int ExitStatus(long long code) {
  // Through unsigned, -1 becomes all ones and gives 255.
  const int status = static_cast<int>(static_cast<unsigned long long>(code) & 0xffu);
  return code != 0 && status == 0 ? 1 : status;
}

void Exit(long long code) {
  const int status = ExitStatus(code);
  // The plug-in's standard streams write through C stdio (base/standard_streams.h): flushing C
  // stdio flushes them.
  std::fflush(nullptr);
  if (ExitHandler replaced = handler.load()) replaced(status);
  std::_Exit(status);
}

void Stop(std::string_view text) {
  std::string line(text);
  line += '\n';
  // Buffered output goes out before the line, which bypasses stdio.
  std::fflush(stdout);
  size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  Exit(2);
}

void SetExitHandler(ExitHandler replacement) { handler.store(replacement); }

}  // namespace base
