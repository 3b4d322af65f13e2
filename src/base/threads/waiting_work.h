// Work a thread can do while it waits, for a reply for instance: the rows of a listing's page are
// made while the next page is asked for, on the thread that would otherwise only wait for it.
// The code that sets the work hands `Do` to the code that waits (an HTTP exchange's
// `while_waiting`), and calls `Finish` once the wait is over: the work is done exactly once,
// by the wait or by Finish, whether a wait came or not.
#pragma once

#include <exception>
#include <functional>

namespace base {

class WorkWhileWaiting {
 public:
  explicit WorkWhileWaiting(std::function<void()> work);
  // Debug builds assert that the work was done (by Do or Finish), unless an exception is
  // unwinding the stack.
  ~WorkWhileWaiting();
  WorkWhileWaiting(const WorkWhileWaiting&) = delete;
  WorkWhileWaiting& operator=(const WorkWhileWaiting&) = delete;

  // Does the work unless it has been done; what it throws is kept for Finish. For the wait.
  void Do() noexcept;
  // Does the work unless the wait has; what it threw, here or in the wait, is thrown here.
  void Finish();

 private:
  std::function<void()> work_;
  bool done_ = false;
  std::exception_ptr failure_;
};

}  // namespace base
