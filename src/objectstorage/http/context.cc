/*
 * Implements cancellation as a shared state that copies of a context point to, so cancelling
 * through one copy is seen by the others. Cancel stores the reason, then wakes threads blocked in
 * WaitFor and runs the callbacks registered with OnCancel. The mutex guards the reason and the
 * callbacks.
 */
#include "objectstorage/http/context.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>

#include "base/memory/no_destructor.h"

namespace objectstorage::http {

// A set reason is what marks the state as cancelled. cancellable is read without the lock, so it
// must not change once the state is shared.
struct Context::State {
  bool cancellable = false;
  mutable std::mutex mutex;
  mutable std::condition_variable done;
  arvexerr::Err reason;
  std::uint64_t next_waker = 0;
  std::map<std::uint64_t, std::function<void()>> wakers;
};

Context Context::Background() {
  static const base::NoDestructor<std::shared_ptr<State>> background(std::make_shared<State>());
  return Context(*background);
}

Context Context::WithCancel() {
  auto state = std::make_shared<State>();
  state->cancellable = true;
  return Context(std::move(state));
}

void Context::Cancel(arvexerr::Err reason) const {
  if (!state_ || !state_->cancellable) return;
  // An empty reason would leave the context looking uncancelled, so a default takes its place.
  if (!reason) reason = arvexerr::NewPlain("context canceled");
  std::map<std::uint64_t, std::function<void()>> wakers;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->reason) return;
    state_->reason = std::move(reason);
    // Taking the callbacks out lets them run after the lock is released; one that calls Err or
    // drops a registration would otherwise deadlock on the mutex.
    wakers.swap(state_->wakers);
  }
  state_->done.notify_all();
  for (auto& [id, wake] : wakers) wake();
}

std::shared_ptr<void> Context::OnCancel(std::function<void()> wake) const {
  if (!state_ || !state_->cancellable) return nullptr;
  std::uint64_t id;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (!state_->reason) {
      id = state_->next_waker++;
      state_->wakers.emplace(id, std::move(wake));
      std::weak_ptr<State> weak = state_;
      // The deleter runs even for a null pointer, so dropping the last copy unregisters the
      // callback. The handle itself tests as null, registered or not. The weak pointer keeps a
      // registration from prolonging the state's life.
      return std::shared_ptr<void>(nullptr, [weak, id](void*) {
        if (std::shared_ptr<State> state = weak.lock()) {
          std::lock_guard<std::mutex> lock(state->mutex);
          state->wakers.erase(id);
        }
      });
    }
  }
  wake();
  return nullptr;
}

bool Context::Done() const { return Err() != nullptr; }

arvexerr::Err Context::Err() const {
  if (!state_) return nullptr;
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->reason;
}

bool Context::WaitFor(std::chrono::nanoseconds time) const {
  if (!state_) return false;
  std::unique_lock<std::mutex> lock(state_->mutex);
  // The predicate is checked before blocking, so an earlier cancellation returns true at once.
  return state_->done.wait_for(lock, time, [this] { return state_->reason != nullptr; });
}

}  // namespace objectstorage::http
