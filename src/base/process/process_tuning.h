// Process-wide tuning: every trick that trades the usual tidiness of a long-lived program for the
// time of a process that runs one command and ends. Each one says what it saves. The build option
// ORBITRA_TUNING (on by default) turns all of them off at once, for profilers, heap checkers and
// valgrind; the output and the exit codes are the same either way.
//
// Two that cannot live here follow the same switch through `ProcessTuned()` / the CMake option:
// - OpenSSL is told not to register its clean-up at exit where libcurl is loaded
//   (src/platform/curl_library.cc): the flag must reach OpenSSL before anything starts
//   it. Saves about half a million instructions at the exit of every command that sent a request.
// - The linked program is written once more in one piece (the POST_BUILD step of orbitra in
//   CMakeLists.txt), so the page cache holds it in large pages as an install would: the handshake
//   was about a tenth slower from a freshly linked file.
#pragma once

#include <memory>

namespace base {

// Whether this build has the tricks below. Code that must apply a trick elsewhere asks this.
bool ProcessTuned();

// Called once, first thing in main. Allocator thresholds: freed memory stays with the process
// instead of being unmapped and faulted in again, since a listing decodes page after page into
// blocks of the same sizes.
void TuneProcess();

// Called by each pool thread before its first work. The thread's malloc arena is grown by 2 MiB at
// once: grown a page or so at a time, each growth changes the process's mappings, and every other
// thread's page faults wait for that.
void WarmThreadArena();

// What main returns. Tuned (and outside the leak checker), the process ends here through
// base::Exit, as a failing command does: output flushed, and the command's objects, the static
// tables and the libraries' state are not destroyed, which the system takes back anyway. Otherwise
// the exit status (as base::Exit narrows it) comes back for main to return, so that destructors
// and leak checks run; the output is flushed and checked first either way (base::FinishOutput).
int EndMain(long long code);

namespace detail {
void KeepOrDestroy(void* record, void (*destroy)(void*));
}  // namespace detail

// Hands over a record the command is done with, whose destruction costs more than the rest of the
// command (a workspace of thousands of variables, a listing's pages). Tuned, it stays allocated and
// reachable until the process ends; otherwise it is destroyed here. From one thread at a time.
template <class T>
void KeepUntilExit(std::unique_ptr<T> record) {
  detail::KeepOrDestroy(record.release(), [](void* kept) { delete static_cast<T*>(kept); });
}

}  // namespace base
