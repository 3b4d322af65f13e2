#include "base/threads/thread_start.h"

#include <pthread.h>
#include <sys/mman.h>

#include <atomic>
#include <cerrno>
#include <limits>
#include <new>
#include <utility>

namespace base {
namespace {

// How many more threads a test lets start; kAnyStarts outside such a test.
constexpr size_t kAnyStarts = std::numeric_limits<size_t>::max();
std::atomic<size_t> starts_left{kAnyStarts};

// Takes one start from the test's allowance; false when none is left.
bool TakeStart() {
  size_t left = starts_left.load(std::memory_order_relaxed);
  while (left != kAnyStarts) {
    if (left == 0) return false;
    if (starts_left.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) break;
  }
  return true;
}

// The C library reports a stack it cannot map as EAGAIN, the same code as a process limit: a
// mapping of the size a new thread's stack and guard take tells the two apart, and is unmapped at
// once. The pages are never touched, so nothing is faulted in.
bool StackCannotBeMapped() {
  pthread_attr_t attr;
  if (pthread_getattr_default_np(&attr) != 0) return false;
  size_t stack = 0;
  size_t guard = 0;
  pthread_attr_getstacksize(&attr, &stack);
  pthread_attr_getguardsize(&attr, &guard);
  pthread_attr_destroy(&attr);
  const size_t bytes = stack + guard;
  void* probe =
      mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (probe == MAP_FAILED) return true;
  munmap(probe, bytes);
  return false;
}

}  // namespace

std::thread StartThread(std::function<void()> body) {
  if (!TakeStart()) throw std::system_error(EAGAIN, std::generic_category());
  return std::thread(std::move(body));
}

void ThrowThreadRefusal(const std::system_error& refusal) {
  if (refusal.code() == std::errc::not_enough_memory ||
      (refusal.code() == std::errc::resource_unavailable_try_again && StackCannotBeMapped())) {
    throw std::bad_alloc();
  }
  throw ThreadRefused(refusal.code());
}

ThreadStartLimitForTest::ThreadStartLimitForTest(size_t starts)
    : before_(starts_left.exchange(starts, std::memory_order_relaxed)) {}

ThreadStartLimitForTest::~ThreadStartLimitForTest() {
  starts_left.store(before_, std::memory_order_relaxed);
}

}  // namespace base
