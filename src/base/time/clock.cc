#include "base/time/clock.h"

#include <chrono>
#include <type_traits>

namespace base {
namespace {

class SystemClock final : public Clock {
 public:
  constexpr SystemClock() = default;
  Time Now() const override {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    return Time::Unix(0, std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count());
  }
};

// Constant-initialised and never destroyed at exit: no static initialiser, no atexit entry.
constinit const SystemClock kSystemClock;
static_assert(std::is_trivially_destructible_v<SystemClock>);

}  // namespace

const Clock& Clock::System() { return kSystemClock; }

}  // namespace base
