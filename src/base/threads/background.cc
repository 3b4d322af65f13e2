#include "base/threads/background.h"

#include <system_error>
#include <utility>

#include "base/threads/thread_start.h"

namespace base {

Background::~Background() {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Background::Run(std::function<void()> job) {
  Wait();
  if (!thread_.joinable()) {
    try {
      thread_ = StartThread([this] { Loop(); });
    } catch (const std::system_error&) {
      // No thread to be had: the job runs here, in its turn, and what it throws waits for the
      // next Run or Wait as the thread's would. The next Run asks for a thread again.
      const std::exception_ptr failure = Call(job);
      std::lock_guard lock(mutex_);
      failure_ = failure;
      return;
    }
  }
  {
    std::lock_guard lock(mutex_);
    job_ = std::move(job);
    busy_ = true;
  }
  changed_.notify_all();
}

void Background::Wait() {
  std::exception_ptr failure;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    failure = std::exchange(failure_, nullptr);
  }
  if (failure) std::rethrow_exception(failure);
}

void Background::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || job_ != nullptr; });
    if (job_ == nullptr) return;  // stopped, nothing left to do
    std::function<void()> job = std::exchange(job_, nullptr);
    lock.unlock();
    // What the job held goes with it, on this thread.
    const std::exception_ptr failure = Call(job);
    lock.lock();
    failure_ = failure;
    busy_ = false;
    changed_.notify_all();
  }
}

std::exception_ptr Background::Call(std::function<void()>& job) {
  std::exception_ptr failure;
  try {
    job();
  } catch (...) {
    failure = std::current_exception();
  }
  job = nullptr;
  return failure;
}

}  // namespace base
