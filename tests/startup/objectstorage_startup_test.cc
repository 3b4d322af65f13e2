// The object-storage client's start-up, in a program of its own whose operator new counts every
// allocation: the start-up allocates nothing and starts no thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "objectstorage/startup/startup.h"

namespace {

// Replaces the program's global operator new and delete so that every request through new adds one
// to a shared atomic counter, whether or not it succeeds. The tests read the counter before and
// after the code under test and compare. Direct malloc calls bypass it, and threads are counted
// separately through Linux's /proc.
std::atomic<long> allocations{0};

void* Allocate(std::size_t n, std::size_t alignment = 0) {
  allocations.fetch_add(1);
  // malloc(0) may return null, which the callers would take for a failure.
  if (n == 0) n = 1;
  void* p = nullptr;
  // The default alignment of 0 lands in the malloc branch; an alignment of 64, say, exceeds
  // max_align_t on common platforms and needs posix_memalign.
  if (alignment > alignof(std::max_align_t)) {
    if (posix_memalign(&p, alignment, n) != 0) p = nullptr;
  } else {
    p = std::malloc(n);
  }
  return p;
}

void* AllocateOrThrow(std::size_t n, std::size_t alignment = 0) {
  if (void* p = Allocate(n, alignment)) return p;
  throw std::bad_alloc();
}

std::size_t Threads() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    ++n;
  return n;
}

// Proves the replacement operators are in effect; otherwise an unchanged counter in the next test
// would mean nothing.
TEST(ObjectStorageStartUpTest, CountsAllocations) {
  const long before = allocations.load();
  auto value = std::make_unique<int>(1);
  EXPECT_EQ(allocations.load(), before + 1);
}

TEST(ObjectStorageStartUpTest, AllocatesNothingAndStartsNoThread) {
  const std::size_t threads = Threads();
  // Read after Threads(), whose directory iterator may itself allocate; for the same reason the
  // counter is checked before Threads() runs again.
  const long before = allocations.load();
  objectstorage::StartUp();
  objectstorage::StartUp();
  EXPECT_EQ(allocations.load(), before);
  EXPECT_EQ(Threads(), threads);
}

}  // namespace

void* operator new(std::size_t n) { return AllocateOrThrow(n); }
void* operator new[](std::size_t n) { return AllocateOrThrow(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  return AllocateOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return AllocateOrThrow(n, static_cast<std::size_t>(a));
}
// Calls Allocate directly to return null on failure, since an exception leaving a noexcept
// function would terminate the program.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(n, static_cast<std::size_t>(a));
}
// free accepts memory from both malloc and posix_memalign, so no delete needs the size or
// alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
