// Work shared out over the processor's cores: large replies are read and written in parallel
// on a thread pool. The threads are started the first time there is work for more than one, and
// wait for more until the process ends.
#pragma once

#include <cstddef>
#include <functional>

namespace base {

// How many pieces of work can run at once: the calling thread and the pool's threads. The cores
// the process may run on (its CPU affinity, as `taskset` holds it), so 1 on a machine with one
// core or in a process held to one; never more than kMaxParallelWidth.
inline constexpr size_t kMaxParallelWidth = 8;
size_t ParallelWidth();

// Calls `work(i)` once for every i in [0, count), spread across the calling thread and the pool,
// and returns when every call has returned. Calls for different i may run at the same time, in any
// order, so each must touch only what is its own. If calls throw, the exception of the lowest i
// that threw is thrown here after all calls have ended. A call from inside `work`, or while
// another thread's ParallelFor runs, does its calls on its own thread, in order. Pool threads the
// system refuses (a process or thread limit) are done without: the threads there make every call,
// the calling thread alone if need be.
void ParallelFor(size_t count, const std::function<void(size_t)>& work);

// Starts the pool's threads beside the caller, without waiting for them, when work for them is
// expected soon: the first ParallelFor then finds them started. Nothing on one core, or once done;
// threads the system does not give are left to the first ParallelFor.
void WarmParallel() noexcept;

// True on a thread while it makes calls for a ParallelFor shared out over the pool: a ParallelFor
// there makes its calls on that thread, in order, so work that would be cut into pieces for the
// pool is better done in one go.
bool InParallelWork();

// Tests: how many threads ParallelFor may use from now on (1 does everything on the calling
// thread); 0 goes back to the processor's count.
void SetParallelWidthForTest(size_t width);

}  // namespace base
