// One thread beside the caller, for work that can go on while the caller does something else:
// a listing's rows or text are written from one page while the next page is read.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace base {

// Runs one job at a time on a thread of its own, started with the first job. Jobs run in the order
// given. When the system gives no thread, a job runs on the calling thread inside Run, with the
// same effects and the same failures, thrown at the same calls. The destructor waits for the job
// running, so whatever a job touches must outlive the Background, or be waited for first.
class Background {
 public:
  Background() = default;
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;
  ~Background();

  // Waits for the job before (rethrowing what it threw, the new job then not started), then starts
  // `job` and returns at once.
  void Run(std::function<void()> job);
  // Waits for the job running, if any; what it threw is thrown here, once.
  void Wait();

 private:
  void Loop();
  // Runs the job, then destroys it; what it threw, or nullptr.
  static std::exception_ptr Call(std::function<void()>& job);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> job_;  // set while a job is given and not yet done
  bool busy_ = false;
  bool stop_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace base
