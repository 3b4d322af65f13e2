#pragma once
// The one error model of the object-storage client and its endpoint table.
//
// Every failure is an immutable object shared through a pointer to const (`Err`); an empty pointer
// is no error. `ErrorValue` is the root: anything with a text is an error, a plain text included.
// The kinds below extend it and are found by dynamic cast (`As<RequestFailure>(err)`):
//
//   CodedError      code, message and an optional cause
//   BatchedErrors   ... and the list of its causes
//   RequestFailure  ... and the HTTP status code and request id of a service response
//   UnmarshalError  ... and the bytes that failed to decode
//
// `CodedError` is what the library's own texts call an "Error": in C++ a class cannot have an
// operation of its own name, and `Error()` is the operation every error has.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace objectstorage::arvexerr {

class ErrorValue {
 public:
  virtual ~ErrorValue() = default;
  // The whole text of the error.
  virtual std::string Error() const = 0;
};

using Err = std::shared_ptr<const ErrorValue>;

// The error as the kind T, or empty when it is not one.
template <class T>
std::shared_ptr<const T> As(const Err& err) {
  return std::dynamic_pointer_cast<const T>(err);
}

class CodedError : public virtual ErrorValue {
 public:
  virtual std::string Code() const = 0;
  virtual std::string Message() const = 0;
  // The cause, or empty.
  virtual Err OrigErr() const = 0;
};

class BatchedErrors : public virtual CodedError {
 public:
  virtual std::vector<Err> OrigErrs() const = 0;
};

class RequestFailure : public virtual CodedError {
 public:
  virtual std::string RequestID() const = 0;
  virtual std::int64_t StatusCode() const = 0;
};

class UnmarshalError : public virtual CodedError {
 public:
  virtual std::string Bytes() const = 0;
};

using ErrorPtr = std::shared_ptr<const CodedError>;
using BatchedErrorsPtr = std::shared_ptr<const BatchedErrors>;
using RequestFailurePtr = std::shared_ptr<const RequestFailure>;
using UnmarshalErrorPtr = std::shared_ptr<const UnmarshalError>;

// An error that is only a text.
class PlainError final : public ErrorValue {
 public:
  explicit PlainError(std::string text) : text_(std::move(text)) {}
  std::string Error() const override { return text_; }

 private:
  std::string text_;
};

Err NewPlain(std::string text);

// A list of errors that is itself an error: the members' texts, one per line.
class errorList final : public ErrorValue {
 public:
  explicit errorList(std::vector<Err> errs) : errs_(std::move(errs)) {}
  std::string Error() const override;

 private:
  std::vector<Err> errs_;
};

class baseError final : public BatchedErrors {
 public:
  baseError(std::string code, std::string message, std::vector<Err> errs)
      : code_(std::move(code)), message_(std::move(message)), errs_(std::move(errs)) {}

  std::string Code() const override { return code_; }
  std::string Message() const override { return message_; }
  // No cause; the one cause; or, for several, a batch (see errors.cc).
  Err OrigErr() const override;
  std::vector<Err> OrigErrs() const override { return errs_; }
  std::string Error() const override;
  std::string String() const { return Error(); }

 private:
  std::string code_;
  std::string message_;
  std::vector<Err> errs_;
};

class requestError final : public RequestFailure, public BatchedErrors {
 public:
  requestError(ErrorPtr err, std::int64_t status_code, std::string request_id)
      : err_(std::move(err)), status_code_(status_code), request_id_(std::move(request_id)) {}

  std::string Code() const override;
  std::string Message() const override;
  Err OrigErr() const override;
  // The wrapped error's causes when it lists any, else a list of the one cause (which may be
  // empty).
  std::vector<Err> OrigErrs() const override;
  std::string RequestID() const override { return request_id_; }
  std::int64_t StatusCode() const override { return status_code_; }
  std::string Error() const override;
  std::string String() const { return Error(); }

 private:
  ErrorPtr err_;
  std::int64_t status_code_;
  std::string request_id_;
  std::string bytes_;  // no constructor fills it
};

class unmarshalError final : public UnmarshalError {
 public:
  unmarshalError(ErrorPtr err, std::string bytes)
      : err_(std::move(err)), bytes_(std::move(bytes)) {}

  std::string Bytes() const override { return bytes_; }
  std::string Code() const override;
  std::string Message() const override;
  Err OrigErr() const override;
  std::string Error() const override;
  std::string String() const { return Error(); }

 private:
  ErrorPtr err_;
  std::string bytes_;
};

// An error with the code, the message and, unless `orig_err` is empty, that one cause.
ErrorPtr New(std::string code, std::string message, Err orig_err);
std::shared_ptr<const baseError> newBaseError(std::string code, std::string message,
                                              std::vector<Err> orig_errs);
BatchedErrorsPtr NewBatchError(std::string code, std::string message, std::vector<Err> errs);
RequestFailurePtr NewRequestFailure(ErrorPtr err, std::int64_t status_code, std::string req_id);
// An "UnmarshalError" with the message and cause, carrying the bytes that failed to decode.
UnmarshalErrorPtr NewUnmarshalError(Err err, std::string msg, std::string bytes);

// "<code>: <message>", then a line feed, a tab and `extra` when there is extra text, then a line
// feed, "caused by: " and the cause's text when there is a cause.
std::string SprintError(std::string_view code, std::string_view message, std::string_view extra,
                        const Err& orig_err);

// The classic hex-and-characters dump, 16 bytes a line, each line ending in a line feed; empty for
// no bytes.
std::string HexDump(std::string_view bytes);

}  // namespace objectstorage::arvexerr
