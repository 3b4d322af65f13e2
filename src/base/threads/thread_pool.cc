#include "base/threads/thread_pool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "base/memory/no_destructor.h"
#include "base/process/process_tuning.h"
#include "base/threads/thread_start.h"

namespace base {
namespace {

// One ParallelFor's calls, shared by the threads that take part in it.
struct Job {
  const std::function<void(size_t)>* work = nullptr;
  size_t count = 0;
  std::atomic<size_t> next{0};
  std::mutex failed_mu;
  size_t failed_at = 0;
  std::exception_ptr failure;

  // Takes calls until none is left.
  void Run() {
    for (size_t i = next.fetch_add(1, std::memory_order_relaxed); i < count;
         i = next.fetch_add(1, std::memory_order_relaxed)) {
      try {
        (*work)(i);
      } catch (...) {
        std::lock_guard<std::mutex> lock(failed_mu);
        if (!failure || i < failed_at) {
          failure = std::current_exception();
          failed_at = i;
        }
      }
    }
  }
};

thread_local bool in_work = false;

// The cores this process may run on. Its affinity mask (taskset, a container's cpuset) can hold
// fewer than the machine has, and threads past those only take turns on the same cores: each one
// then costs a start, a malloc arena of fresh pages and context switches, and gains nothing.
size_t UsableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<size_t>(count);
  }
  return std::thread::hardware_concurrency();
}

class Pool {
 public:
  static Pool& Get() {
    // Never destroyed: its threads wait for work until the process ends.
    static NoDestructor<Pool> pool;
    return *pool;
  }

  size_t Width() const {
    const size_t forced = forced_width_.load(std::memory_order_relaxed);
    return forced != 0 ? forced : hardware_width_;
  }

  void SetWidth(size_t width) {
    forced_width_.store(std::min(width, kMaxParallelWidth), std::memory_order_relaxed);
  }

  // Starts the threads beside the caller: one thread, which starts the others. Once only. Threads
  // that cannot be had (the system gives no thread or no memory) are left out; the first
  // ParallelFor tries again.
  void Warm() {
    std::lock_guard<std::mutex> lock(mu_);
    if (warmed_ || threads_.size() + 1 >= Width()) return;
    warmed_ = true;
    Start([this] {
      try {
        std::lock_guard<std::mutex> lock(mu_);
        StartThreads(Width());
      } catch (...) {
      }
      Serve();
    });
  }

  // Runs the job on this thread and up to width - 1 pool threads; false when the pool is busy
  // with another thread's job.
  bool Share(Job& job, size_t width) {
    std::unique_lock<std::mutex> running(running_mu_, std::try_to_lock);
    if (!running.owns_lock()) return false;
    {
      std::lock_guard<std::mutex> lock(mu_);
      StartThreads(width);
      job_ = &job;
      helpers_wanted_ = width - 1;
      ++generation_;
    }
    wake_.notify_all();
    in_work = true;
    job.Run();
    in_work = false;
    std::unique_lock<std::mutex> lock(mu_);
    job_ = nullptr;  // a thread that wakes from now on finds nothing to do
    done_.wait(lock, [this] { return busy_ == 0; });
    return true;
  }

 private:
  friend class NoDestructor<Pool>;
  Pool() { hardware_width_ = std::clamp<size_t>(UsableCores(), 1, kMaxParallelWidth); }

  // With mu_ held. Stops at the first thread the system refuses.
  void StartThreads(size_t width) {
    while (threads_.size() + 1 < width && Start([this] { Serve(); })) {
    }
  }

  // With mu_ held. False when the system gives no thread.
  bool Start(std::function<void()> body) {
    // Room first: a started thread must not be lost to a failed allocation.
    threads_.reserve(kMaxParallelWidth);
    try {
      threads_.push_back(StartThread(std::move(body)));
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }

  void Serve() {
    // The thread's memory comes from an arena of its own.
    WarmThreadArena();
    in_work = true;
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mu_);
    for (;;) {
      wake_.wait(lock, [&] { return generation_ != seen; });
      seen = generation_;
      if (job_ == nullptr || helpers_wanted_ == 0) continue;
      --helpers_wanted_;
      Job* job = job_;
      ++busy_;
      lock.unlock();
      job->Run();
      lock.lock();
      if (--busy_ == 0) done_.notify_all();
    }
  }

  size_t hardware_width_ = 1;
  std::atomic<size_t> forced_width_{0};
  std::mutex running_mu_;  // one job at a time
  std::mutex mu_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<std::thread> threads_;
  Job* job_ = nullptr;
  size_t helpers_wanted_ = 0;
  size_t busy_ = 0;
  uint64_t generation_ = 0;
  bool warmed_ = false;
};

}  // namespace

size_t ParallelWidth() { return Pool::Get().Width(); }

bool InParallelWork() { return in_work; }

void WarmParallel() noexcept {
  // Called from a C library's callback too, where nothing may be thrown.
  try {
    Pool::Get().Warm();
  } catch (...) {
  }
}

void SetParallelWidthForTest(size_t width) { Pool::Get().SetWidth(width); }

void ParallelFor(size_t count, const std::function<void(size_t)>& work) {
  Job job;
  job.work = &work;
  job.count = count;
  const size_t width = std::min(count, ParallelWidth());
  if (width <= 1 || in_work || !Pool::Get().Share(job, width)) job.Run();
  if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace base
