#pragma once
// Cancellation contexts of requests: the background context, never cancelled, or a cancellable
// one that carries the reason it was cancelled for and lets a thread wait for it. A default
// `Context` is no context at all.
#include <chrono>
#include <functional>
#include <memory>

#include "objectstorage/arvex/arvexerr/errors.h"

namespace objectstorage::http {

class Context {
 public:
  Context() = default;

  static Context Background();
  static Context WithCancel();

  // Whether this is a context (the background one or a cancellable one).
  explicit operator bool() const { return state_ != nullptr; }
  bool operator==(const Context& other) const { return state_ == other.state_; }

  // Cancels with the reason (the first cancellation wins); nothing for the background context.
  void Cancel(arvexerr::Err reason) const;
  bool Done() const;
  // The reason once cancelled, else empty.
  arvexerr::Err Err() const;
  // Waits until cancelled or the time has passed; true when cancelled.
  bool WaitFor(std::chrono::nanoseconds time) const;
  // Runs `wake` once when the context is cancelled (at once when it already is), unless the
  // returned registration has been dropped before. For waiting on a context and on something else
  // at the same time; `wake` must not block.
  [[nodiscard]] std::shared_ptr<void> OnCancel(std::function<void()> wake) const;

 private:
  struct State;
  explicit Context(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

}  // namespace objectstorage::http
