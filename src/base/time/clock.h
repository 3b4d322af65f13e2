// Where code reads the current time. Code that must be testable at a given moment (token expiry,
// retries, signing, caches) takes a clock; tests pass a FixedClock. The system clock is the only
// code that reads the wall clock.
#pragma once

#include <utility>

#include "base/time/times.h"

namespace base {

class Clock {
 public:
  virtual Time Now() const = 0;

  // The system's wall clock, in UTC: a constant object, so asking for it costs no start-up work.
  static const Clock& System();

 protected:
  constexpr Clock() = default;
  // Not virtual: clocks are never destroyed through this interface, and a trivial destructor
  // keeps the system clock free of an exit-time registration.
  ~Clock() = default;
  Clock(const Clock&) = default;
  Clock& operator=(const Clock&) = default;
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
