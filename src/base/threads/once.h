#pragma once
// `OnceFlag` and `CallOnce`: a body that runs once per flag, for state made on first use (a
// store's load, a library's start-up, a catalogue), in place of std::call_once.
//
// libstdc++ runs a std::call_once body inside pthread_once, a C function, and an exception that
// unwinds through it (std::bad_alloc from a store that loads a large file) ends in std::terminate
// where libgcc is linked statically, as in the Release program. Here the body runs under a mutex
// in plain C++ frames, so whatever it throws reaches the caller. As with std::call_once, a body
// that throws has not run: the flag stays unset and the next call runs the body again. A body
// must not call CallOnce on its own flag (that deadlocks).
//
//   static constinit base::OnceFlag once;
//   base::CallOnce(once, [] { BuildTables(); });
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace base {

class OnceFlag;

namespace detail {
void RunOnce(OnceFlag& flag, void (*body)(void*), void* context);
}  // namespace detail

class OnceFlag {
 public:
  constexpr OnceFlag() noexcept = default;
  OnceFlag(const OnceFlag&) = delete;
  OnceFlag& operator=(const OnceFlag&) = delete;

  // Whether a body has run to its end.
  bool Done() const noexcept { return done_.load(std::memory_order_acquire); }

 private:
  friend void detail::RunOnce(OnceFlag& flag, void (*body)(void*), void* context);

  std::atomic<bool> done_{false};
  std::mutex mutex_;  // held while a body runs; later callers wait for it
};

// Runs `body` unless a body given with this flag has returned; concurrent callers wait for the one
// that runs it, and return once it has returned (or run it themselves when it threw).
template <class F>
void CallOnce(OnceFlag& flag, F&& body) {
  if (flag.Done()) return;
  auto call = [&body] { std::invoke(std::forward<F>(body)); };
  detail::RunOnce(
      flag, [](void* context) { (*static_cast<decltype(call)*>(context))(); },
      std::addressof(call));
}

}  // namespace base
