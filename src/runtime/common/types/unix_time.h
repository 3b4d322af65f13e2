#pragma once
// A point in time that JSON carries as an integer count of whole seconds since the Unix epoch.
// Written with any fraction of a second dropped; 0 and the JSON literal null both read as the epoch.
#include <chrono>
#include <cstdint>

namespace runtime::common::types {

class UnixTime {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  UnixTime() = default;
  explicit UnixTime(TimePoint time) : time_(time) {}
  static UnixTime FromSeconds(int64_t seconds) { return UnixTime(TimePoint(std::chrono::seconds(seconds))); }

  TimePoint Time() const { return time_; }
  // Whole seconds since the epoch, rounded toward the past.
  int64_t Seconds() const { return std::chrono::floor<std::chrono::seconds>(time_.time_since_epoch()).count(); }

  bool operator==(const UnixTime&) const = default;

 private:
  TimePoint time_{};
};

}  // namespace runtime::common::types
