#pragma once
// Long lists read in parallel: the SIMD structural scan (base/json/structural_scan.h) finds where a
// list's items begin and end, and runs of consecutive items are then read on the thread pool
// (base/threads/thread_pool.h), each by its own reader standing in the same text
// (record_parallel.cc).
#include <atomic>
#include <cstddef>

namespace base::detail {

// Lists in a text of fewer bytes than this (from the list on) are read on one thread.
inline constexpr std::size_t kParallelReadBytes = 384 * 1024;
extern std::atomic<std::size_t> parallel_read_bytes;

// True when the rest of the text is long enough to hold a list worth reading in parallel.
[[gnu::always_inline]] inline bool MayReadInParallel(std::size_t rest) {
  return rest >= parallel_read_bytes.load(std::memory_order_relaxed);
}

// Tests: lists from `bytes` up are read in parallel (0 goes back to kParallelReadBytes).
void SetParallelReadBytesForTest(std::size_t bytes);
// How many lists have been read in parallel, every chunk without a failure.
extern std::atomic<std::size_t> lists_read_in_parallel;

}  // namespace base::detail

namespace base {

// A JSON text of `bytes` is on its way (a reply still arriving): when it is long enough to hold
// lists read in parallel, the thread pool's threads for them start now, beside the caller
// (WarmParallel), so that the first list finds them running.
void ExpectJsonText(std::size_t bytes) noexcept;

}  // namespace base
