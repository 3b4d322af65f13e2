#pragma once
// `Result<T>` pairs a value with an error, the way every fallible operation here reports back.
// The value is always present (default-constructed on failure) so that callers that need both,
// such as a response alongside its error, can have them.
#include <utility>

#include "base/error.h"

namespace base {

template <class T>
class Result {
 public:
  Result() = default;
  Result(T value) : value_(std::move(value)) {}      // NOLINT: implicit by design
  Result(Error error) : error_(std::move(error)) {}  // NOLINT: implicit by design
  Result(T value, Error error) : value_(std::move(value)), error_(std::move(error)) {}

  bool ok() const { return error_.ok(); }
  const Error& error() const { return error_; }
  const T& value() const& { return value_; }
  T& value() & { return value_; }
  T&& value() && { return std::move(value_); }
  const T* operator->() const { return &value_; }
  T* operator->() { return &value_; }
  const T& operator*() const { return value_; }
  T& operator*() { return value_; }

 private:
  T value_{};
  Error error_;
};

}  // namespace base
