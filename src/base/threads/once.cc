/*
 * Tests the flag again under its mutex, and sets it only after the body returns.
 */
#include "base/threads/once.h"

namespace base::detail {

void RunOnce(OnceFlag& flag, void (*body)(void*), void* context) {
  std::lock_guard lock(flag.mutex_);
  // A caller that waited for the mutex leaves here; the lock already orders this read.
  if (flag.done_.load(std::memory_order_relaxed)) return;
  body(context);
  flag.done_.store(true, std::memory_order_release);
}

}  // namespace base::detail
