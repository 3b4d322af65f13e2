/*
 * Supplies the shared wall clock, a stateless object built on the first call.
 */
#include "base/clock.h"

namespace base {
namespace {

class SystemClock final : public Clock {
 public:
  Time Now() const override { return Time::Now(); }
};

}  // namespace

const Clock& Clock::System() {
  static const SystemClock clock;
  return clock;
}

}  // namespace base
