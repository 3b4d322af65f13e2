/*
 * Keeps values in a locked map, each with the time at which it expires, and runs periodic tasks on
 * one background thread. A store works out the expiry from the clock; a look-up only hides an
 * expired entry and leaves removal to the clean-up. StartCleanup goes through RunEvery to a single
 * Timer, whose thread starts with the first task. A task runs with the Timer's lock released and
 * takes the cache's own lock itself.
 */
#include "serverlibs/expiring_cache.h"

#include <pthread.h>
#include <signal.h>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "base/memory/no_destructor.h"
#include "base/threads/thread_start.h"

namespace serverlibs {
namespace {

base::Time Add(const base::Time& t, std::chrono::nanoseconds d) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(d);
  // The nanosecond sum may pass one second, and this relies on Unix to carry it: 0.9 s plus 0.3 s
  // hands over 1,200,000,000.
  return base::Time::Unix(t.UnixSeconds() + seconds.count(),
                          t.Nanosecond() + (d - seconds).count());
}

class Timer {
 public:
  void Add(std::chrono::nanoseconds period, std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back({period, std::chrono::steady_clock::now() + period, std::move(task)});
    // The new thread waits for the mutex held here. If Start throws, started_ stays false and the
    // next Add tries again.
    if (!started_) {
      Start();
      started_ = true;
    }
    wake_.notify_one();
  }

 private:
  struct Task {
    std::chrono::nanoseconds period;
    std::chrono::steady_clock::time_point due;
    std::function<void()> run;
  };

  // The thread starts with every signal blocked, so that interrupts reach the main thread. A
  // thread that cannot start is reported with the caller's signal mask restored: as the allocation
  // failure it is when its stack cannot be mapped, else as a thread the system refused (a process
  // or thread limit).
  void Start() {
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    // A new thread inherits its creator's mask, so the caller's is changed around the start and
    // then put back.
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    try {
      base::StartThread([this] { Loop(); }).detach();
    } catch (const std::system_error& refusal) {
      pthread_sigmask(SIG_SETMASK, &previous, nullptr);
      base::ThrowThreadRefusal(refusal);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }

  [[noreturn]] void Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      auto next = std::chrono::steady_clock::time_point::max();
      for (const Task& task : tasks_) next = std::min(next, task.due);
      // The list is not empty here, since Add stores a task before it starts the thread. An early
      // wake-up is harmless because the due times are checked again below.
      wake_.wait_until(lock, next);
      const auto now = std::chrono::steady_clock::now();
      // Tasks are only ever added, so positions stay valid while the lock is let go.
      for (std::size_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i].due > now) continue;
        // Counting from now, not from the old due time, keeps a late task from running several
        // times to catch up.
        tasks_[i].due = now + tasks_[i].period;
        // A copy, because an Add made while the lock is released may reallocate the vector.
        std::function<void()> run = tasks_[i].run;
        lock.unlock();
        run();
        lock.lock();
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Task> tasks_;
  bool started_ = false;
};

Timer& TheTimer() {
  static base::NoDestructor<Timer> timer;
  return *timer;
}

}  // namespace

void ExpiringCache::Set(const std::string& key, std::any value,
                        std::chrono::nanoseconds expiration) {
  if (expiration == kDefaultExpiration) expiration = defaultExpiration_;
  Item item{std::move(value), Add(clock_->Now(), expiration)};
  std::unique_lock lock(mutex_);
  items_.insert_or_assign(key, std::move(item));
}

std::optional<std::any> ExpiringCache::Get(const std::string& key) const {
  const base::Time now = clock_->Now();
  std::shared_lock lock(mutex_);
  auto it = items_.find(key);
  // An entry is still found at the exact moment it expires. DeleteExpired uses the same test, so
  // the two agree on what has expired.
  if (it == items_.end() || now.After(it->second.expires)) return std::nullopt;
  return it->second.value;
}

void ExpiringCache::Delete(const std::string& key) {
  std::unique_lock lock(mutex_);
  if (auto it = items_.find(key); it != items_.end()) items_.erase(it);
}

void ExpiringCache::DeleteExpired() {
  const base::Time now = clock_->Now();
  std::unique_lock lock(mutex_);
  std::erase_if(items_, [&](const auto& entry) { return now.After(entry.second.expires); });
}

void ExpiringCache::Flush() {
  std::unique_lock lock(mutex_);
  items_.clear();
}

std::size_t ExpiringCache::ItemCount() const {
  std::shared_lock lock(mutex_);
  return items_.size();
}

void RunEvery(std::chrono::nanoseconds period, std::function<void()> task) {
  TheTimer().Add(period, std::move(task));
}

void StartCleanup(ExpiringCache& cache, std::chrono::nanoseconds period) {
  RunEvery(period, [&cache] { cache.DeleteExpired(); });
}

}  // namespace serverlibs
