#pragma once
// The library's shared random source: a small 64-bit generator behind a mutex, so that any thread
// may draw from it. It is seeded from the wall clock (nanoseconds since 1970) at its first draw
// unless seeded before.
#include <cstdint>
#include <mutex>

namespace objectstorage::sdkrand {

class lockedSource {
 public:
  // A non-negative 63-bit number.
  std::int64_t Int63();
  void Seed(std::int64_t seed);

 private:
  std::uint64_t Next();  // with lk_ held

  std::mutex lk_;
  bool seeded_ = false;
  std::uint64_t state_ = 0;
};

// The one shared source.
lockedSource& SeededRand();

}  // namespace objectstorage::sdkrand
