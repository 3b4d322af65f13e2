#pragma once
// `Result<T, E>` pairs a value with an error, the way every fallible operation here reports back.
// The value is always present (default-constructed on failure) so that callers that need both,
// such as a response alongside its error, can have them.
//
// `E` is `base::Error` in the plug-in's own code; a library with an error model of its own (the
// object-storage client's shared error pointer) names its type. Any `E` that tests true when it
// holds an error and false when empty serves, so base needs no header of such a library.
#include <concepts>
#include <utility>

#include "base/errors/error.h"

namespace base {

template <class E>
concept TestableError = std::default_initializable<E> && requires(const E& e) {
  { static_cast<bool>(e) } -> std::same_as<bool>;
};

template <class T, TestableError E = Error>
class [[nodiscard]] Result {
 public:
  Result() = default;
  Result(T value) : value_(std::move(value)) {}  // implicit by design
  Result(E error) : error_(std::move(error)) {}  // implicit by design
  Result(T value, E error) : value_(std::move(value)), error_(std::move(error)) {}

  bool ok() const { return !static_cast<bool>(error_); }
  const E& error() const { return error_; }
  const T& value() const& { return value_; }
  T& value() & { return value_; }
  T&& value() && { return std::move(value_); }
  const T* operator->() const { return &value_; }
  T* operator->() { return &value_; }
  const T& operator*() const { return value_; }
  T& operator*() { return value_; }

 private:
  T value_{};
  E error_{};
};

}  // namespace base
