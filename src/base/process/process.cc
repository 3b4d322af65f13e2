#include "base/process/process.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/process/standard_streams.h"

namespace base {
namespace {

std::atomic<ExitHandler> handler{nullptr};

// The name the failure lines of `FinishOutput` begin with.
constexpr std::string_view kProgramName = "orbitra";

// Straight to the descriptor, past C stdio: a failure is not reported again.
void WriteError(std::string_view line) {
  size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

void StartProcess() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    // Every lower standard descriptor is open by now, so the lowest free number open() takes is
    // this one. Not close-on-exec: a standard stream is what a child would inherit.
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) (void)::open("/dev/null", O_RDONLY);
  }
  ::signal(SIGXFSZ, SIG_IGN);
}

int ExitStatus(long long code) {
  const int status = static_cast<int>(static_cast<unsigned long long>(code) & 0xffu);
  return code != 0 && status == 0 ? 1 : status;
}

int FinishOutput(long long code) {
  const int status = ExitStatus(code);
  // The plug-in's standard streams write through C stdio (base/process/standard_streams.h):
  // flushing C stdio flushes them.
  const StandardWriteFailures failed = FlushStandardStreams();
  std::fflush(nullptr);
  if (failed.output == 0 && failed.error == 0) return status;
  // Standard output is named first: when standard error failed too, no line can be read anyway.
  const bool output = failed.output != 0;
  const int error = output ? failed.output : failed.error;
  if (error != EPIPE) {
    std::string line = std::string(kProgramName) + ": cannot write " +
                       (output ? "standard output" : "standard error");
    if (error != kUnknownWriteFailure) line += std::string(": ") + std::strerror(error);
    WriteError(line + "\n");
  }
  return status == 0 ? 1 : status;
}

void Exit(long long code) {
  const int status = FinishOutput(code);
  if (ExitHandler replaced = handler.load()) replaced(status);
  std::_Exit(status);
}

void Stop(std::string_view text) {
  std::string line(text);
  line += '\n';
  std::fflush(stdout);
  WriteError(line);
  Exit(2);
}

void SetExitHandler(ExitHandler replacement) { handler.store(replacement); }

}  // namespace base
