/*
 * Draws random numbers from one 64-bit state, which the public methods touch only under the mutex.
 * Int63 takes the lock and calls Next, which seeds the state if needed, advances it and mixes the
 * result.
 */
#include "objectstorage/internal/sdkrand/locked_source.h"

#include <chrono>

#include "base/memory/no_destructor.h"

namespace objectstorage::sdkrand {

std::uint64_t lockedSource::Next() {
  if (!seeded_) {
    state_ = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count());
    seeded_ = true;
  }
  // splitmix64: every seed gives a full-period sequence of well-mixed values.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::int64_t lockedSource::Int63() {
  std::lock_guard<std::mutex> guard(lk_);
  // Dropping the lowest bit leaves the sign bit clear, so the result cannot be negative.
  return static_cast<std::int64_t>(Next() >> 1);
}

void lockedSource::Seed(std::int64_t seed) {
  std::lock_guard<std::mutex> guard(lk_);
  state_ = static_cast<std::uint64_t>(seed);
  // Keeps the first draw from replacing this seed with the clock, even when the seed is 0.
  seeded_ = true;
}

lockedSource& SeededRand() {
  static base::NoDestructor<lockedSource> source;
  return *source;
}

}  // namespace objectstorage::sdkrand
