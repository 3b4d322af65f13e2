/*
 * Runs the stored work at most once, through Do or Finish, and carries its exception from one to
 * the other.
 */
#include "base/threads/waiting_work.h"

#include <cassert>
#include <utility>

namespace base {

WorkWhileWaiting::WorkWhileWaiting(std::function<void()> work) : work_(std::move(work)) {}

WorkWhileWaiting::~WorkWhileWaiting() {
  assert((done_ || std::uncaught_exceptions() > 0) && "work set for a wait was never done");
}

void WorkWhileWaiting::Do() noexcept {
  // Marked before the work runs, so work that throws also counts as done and is not retried.
  if (std::exchange(done_, true)) return;
  try {
    work_();
  } catch (...) {
    failure_ = std::current_exception();
  }
  work_ = nullptr;  // what the work held goes with it
}

void WorkWhileWaiting::Finish() {
  Do();
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

}  // namespace base
