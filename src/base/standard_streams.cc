#include "base/standard_streams.h"

#include <cstdio>
#include <ext/stdio_sync_filebuf.h>

#include "base/no_destructor.h"

namespace base {
namespace {

using SyncBuffer = __gnu_cxx::stdio_sync_filebuf<char>;

// Never destroyed: output may still be written while static objects are destroyed at exit, and a
// buffer without storage of its own has nothing to give back.
struct Streams {
  SyncBuffer in_buffer{stdin};
  SyncBuffer out_buffer{stdout};
  SyncBuffer err_buffer{stderr};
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

}  // namespace

std::istream& StandardInput() { return Standard().in; }
std::ostream& StandardOutput() { return Standard().out; }
std::ostream& StandardError() { return Standard().err; }

}  // namespace base
