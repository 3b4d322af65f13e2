/*
 * Keeps one pointer per thread to the work set for it. A wait or Finish runs that work through Do,
 * and what it throws is held until Finish.
 */
#include "base/waiting_work.h"

#include <utility>

namespace base {
namespace {

thread_local WorkWhileWaiting* waiting = nullptr;

}  // namespace

WorkWhileWaiting::WorkWhileWaiting(std::function<void()> work) : work_(std::move(work)) {
  DoWorkWhileWaiting();
  waiting = this;
}

WorkWhileWaiting::~WorkWhileWaiting() {
  // After newer work has taken the slot, the pointer is no longer this one and must stay.
  if (waiting == this) waiting = nullptr;
}

void WorkWhileWaiting::Do() noexcept {
  // Cleared before the work runs, so a wait inside the work finds nothing set.
  if (waiting == this) waiting = nullptr;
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

bool HasWorkWhileWaiting() noexcept { return waiting != nullptr; }

void DoWorkWhileWaiting() noexcept {
  if (WorkWhileWaiting* work = waiting) work->Do();
}

}  // namespace base
