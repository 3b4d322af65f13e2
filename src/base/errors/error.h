#pragma once
// Errors travel as values: every operation that can fail returns its result together with an
// `Error`. An empty `Error` means success. Concrete error kinds (service errors, exit-code errors,
// ...) derive from `ErrorValue` and are recovered with `As<T>()`.
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace base {

class ErrorValue {
 public:
  virtual ~ErrorValue() = default;
  virtual std::string Message() const = 0;
  // The name of the error's type as "%T" prints it.
  virtual std::string TypeName() const { return "*errors.errorString"; }
};

class [[nodiscard]] Error {
 public:
  Error() = default;
  explicit Error(std::shared_ptr<const ErrorValue> value) : value_(std::move(value)) {}

  // A plain error carrying only a message.
  static Error New(std::string message);
  // An error of a concrete kind.
  template <class E, class... Args>
  static Error Make(Args&&... args) {
    return Error(std::make_shared<const E>(std::forward<Args>(args)...));
  }

  explicit operator bool() const { return value_ != nullptr; }
  bool ok() const { return value_ == nullptr; }
  std::string Message() const { return value_ ? value_->Message() : std::string(); }
  const ErrorValue* get() const { return value_.get(); }
  const std::shared_ptr<const ErrorValue>& shared() const { return value_; }

  template <class E>
  const E* As() const {
    return dynamic_cast<const E*>(value_.get());
  }

 private:
  std::shared_ptr<const ErrorValue> value_;
};

// The message-only error kind behind `Error::New`.
class MessageError : public ErrorValue {
 public:
  explicit MessageError(std::string message) : message_(std::move(message)) {}
  std::string Message() const override { return message_; }

 private:
  std::string message_;
};

inline Error Error::New(std::string message) { return Make<MessageError>(std::move(message)); }

// A failure that the system raises rather than returns (configuration failures, faults). It is
// caught in exactly one place: the plug-in's last-resort handler.
class Raised : public std::runtime_error {
 public:
  explicit Raised(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace base
