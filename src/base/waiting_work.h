// Work a thread can do while it waits, for a reply for instance: the rows of a listing's page are
// made while the next page is asked for, on the thread that would otherwise only wait for it.
// The code that waits does the work (DoWorkWhileWaiting); the code that set it finishes it when
// no wait did, so the work is done all the same, wherever the wait is and whether there is one.
#pragma once

#include <exception>
#include <functional>

namespace base {

// One piece of work at a time on a thread: a new one does the one before first.
class WorkWhileWaiting {
 public:
  explicit WorkWhileWaiting(std::function<void()> work);
  // Leaves the work undone if neither a wait nor Finish has done it.
  ~WorkWhileWaiting();
  WorkWhileWaiting(const WorkWhileWaiting&) = delete;
  WorkWhileWaiting& operator=(const WorkWhileWaiting&) = delete;

  // Does the work unless a wait has; what it threw, here or in the wait, is thrown here.
  void Finish();

 private:
  friend void DoWorkWhileWaiting() noexcept;
  void Do() noexcept;

  std::function<void()> work_;
  bool done_ = false;
  std::exception_ptr failure_;
};

// True when work is set for this thread's next wait.
bool HasWorkWhileWaiting() noexcept;
// Does the work set for this thread, if any, once (what it throws goes to its Finish).
void DoWorkWhileWaiting() noexcept;

}  // namespace base
