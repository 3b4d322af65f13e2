#pragma once
// An in-memory cache with expiry under text keys, and the clean-up tasks that remove what has
// expired. Look-ups and counting share the cache's lock; stores, removals, the flush and the
// clean-up take it exclusively.
//
// Clean-up tasks run on one timer thread for the whole process: it starts with every signal
// blocked (interrupts reach the main thread and the interrupt watcher), waits on a condition it
// can be woken from, writes nothing, and is detached, owned by objects that are never destroyed,
// so it neither delays nor breaks the end of the process.
#include <any>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>

#include "base/time/clock.h"
#include "base/time/times.h"

namespace serverlibs {

class ExpiringCache {
 public:
  // Given to Set: the cache's default expiry.
  static constexpr std::chrono::nanoseconds kDefaultExpiration{0};

  ExpiringCache(std::chrono::nanoseconds defaultExpiration,
                const base::Clock& clock = base::Clock::System())
      : defaultExpiration_(defaultExpiration), clock_(&clock) {}
  ExpiringCache(const ExpiringCache&) = delete;
  ExpiringCache& operator=(const ExpiringCache&) = delete;

  // Stores (or replaces) the value, expiring `expiration` from now.
  void Set(const std::string& key, std::any value,
           std::chrono::nanoseconds expiration = kDefaultExpiration);
  // A copy of the value, unless there is none or it has expired (an expired entry stays until it
  // is removed).
  std::optional<std::any> Get(const std::string& key) const;
  // Removing a key without an entry does nothing.
  void Delete(const std::string& key);
  void DeleteExpired();
  void Flush();
  // Every entry held, expired ones not yet removed included.
  std::size_t ItemCount() const;

 private:
  struct Item {
    std::any value;
    base::Time expires;
  };

  std::chrono::nanoseconds defaultExpiration_;
  const base::Clock* clock_;
  mutable std::shared_mutex mutex_;
  std::map<std::string, Item, std::less<>> items_;
};

// Runs `task` every `period` on the timer thread until the process ends.
void RunEvery(std::chrono::nanoseconds period, std::function<void()> task);

// Removes the cache's expired entries every `period` until the process ends; the cache must live
// as long as the process.
void StartCleanup(ExpiringCache& cache, std::chrono::nanoseconds period);

}  // namespace serverlibs
