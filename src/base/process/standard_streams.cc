#include "base/process/standard_streams.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ext/stdio_sync_filebuf.h>
#include <utility>

#include "base/memory/no_destructor.h"

namespace base {
namespace {

using SyncBuffer = __gnu_cxx::stdio_sync_filebuf<char>;

// A buffer over an output C stream that keeps the errno value of its first failed write, which
// the C stream itself forgets: a write that fails from the listing's writer thread, or a flush
// long before the process ends, is still named at the end.
class OutputBuffer final : public SyncBuffer {
 public:
  explicit OutputBuffer(std::FILE* file) : SyncBuffer(file) {}

  int Failure() const { return failure_.load(std::memory_order_relaxed); }
  void NoteFailure(int error) {
    int none = 0;
    failure_.compare_exchange_strong(none, error != 0 ? error : kUnknownWriteFailure,
                                     std::memory_order_relaxed);
  }

 protected:
  // errno is cleared for each write, so that a failure is never named after an older error, and
  // given back when the write succeeds.
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    const int saved = std::exchange(errno, 0);
    const std::streamsize written = SyncBuffer::xsputn(text, count);
    Check(written == count, saved);
    return written;
  }
  // One character, or a flush when `c` is end-of-file; end-of-file comes back when either failed.
  int_type overflow(int_type c) override {
    const int saved = std::exchange(errno, 0);
    const int_type result = SyncBuffer::overflow(c);
    Check(!traits_type::eq_int_type(result, traits_type::eof()), saved);
    return result;
  }
  int sync() override {
    const int saved = std::exchange(errno, 0);
    const int result = SyncBuffer::sync();
    Check(result == 0, saved);
    return result;
  }

 private:
  void Check(bool written, int saved_errno) {
    if (written) {
      errno = saved_errno;
    } else {
      NoteFailure(errno);
    }
  }

  std::atomic<int> failure_{0};
};

// Never destroyed: output may still be written while static objects are destroyed at exit, and a
// buffer without storage of its own has nothing to give back.
struct Streams {
  SyncBuffer in_buffer{stdin};
  OutputBuffer out_buffer{stdout};
  OutputBuffer err_buffer{stderr};
  std::istream in{&in_buffer};
  std::ostream out{&out_buffer};
  std::ostream err{&err_buffer};

  Streams() {
    in.tie(&out);
    err.setf(std::ios_base::unitbuf);
    err.tie(&out);
  }
};

Streams& Standard() {
  static NoDestructor<Streams> streams;
  return *streams;
}

int Flush(std::FILE* file, OutputBuffer& buffer) {
  errno = 0;
  if (std::fflush(file) != 0) buffer.NoteFailure(errno);
  if (std::ferror(file)) buffer.NoteFailure(kUnknownWriteFailure);
  return buffer.Failure();
}

}  // namespace

std::istream& StandardInput() { return Standard().in; }
std::ostream& StandardOutput() { return Standard().out; }
std::ostream& StandardError() { return Standard().err; }

StandardWriteFailures FlushStandardStreams() {
  Streams& streams = Standard();
  StandardWriteFailures failures;
  failures.output = Flush(stdout, streams.out_buffer);
  failures.error = Flush(stderr, streams.err_buffer);
  return failures;
}

}  // namespace base
