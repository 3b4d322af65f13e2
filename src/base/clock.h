// Where code reads the current time. Code that must be testable at a given moment (token expiry,
// retries, signing, caches) takes a clock; tests pass a FixedClock.
#pragma once

#include <utility>

#include "base/times.h"

namespace base {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Time Now() const = 0;

  // The system's wall clock, in UTC.
  static const Clock& System();
};

// A clock that tells the moment it was given until it is told another.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(Time now) : now_(std::move(now)) {}
  Time Now() const override { return now_; }
  void Set(Time now) { now_ = std::move(now); }

 private:
  Time now_;
};

}  // namespace base
