#pragma once
// The two error kinds of the service client and the rule that turns a failed call into one of them.
#include <nlohmann/json.hpp>
#include <string>

#include "base/errors/error.h"

namespace orbitra {

// A failed call that carries an HTTP status and whose body did not become a `GenericError`.
class ErrorResponse : public base::ErrorValue {
 public:
  ErrorResponse(std::string message, int statusCode)
      : message_(std::move(message)), status_code_(statusCode) {}
  // "Status Code: \t<code>\nMessage: \t<message>\n", the message's control characters other
  // than tab and line feed shown as U+FFFD; `message()` keeps the body text as it came.
  std::string Message() const override;
  std::string TypeName() const override { return "*orbitra.ErrorResponse"; }

  const std::string& message() const { return message_; }
  int status_code() const { return status_code_; }

 private:
  std::string message_;
  int status_code_;
};

// The decoded JSON object of a non-2xx answer. Its text is one "key:\tvalue\n" line per entry, keys
// in ascending order, each value in its default text form (a number as 1e+06, a list as [a b], an
// object as map[a:1 b:2], null as <nil>); control characters other than tab and line feed in keys
// and values are shown as U+FFFD.
class GenericError : public base::ErrorValue {
 public:
  explicit GenericError(nlohmann::ordered_json object) : object_(std::move(object)) {}
  std::string Message() const override;
  std::string TypeName() const override { return "orbitra.GenericError"; }

  const nlohmann::ordered_json& object() const { return object_; }

 private:
  nlohmann::ordered_json object_;
};

// Turns the REST client's status error into an `ErrorResponse` with its status code and body text;
// every other error (transport, time limit, building, decoding, "empty response body") and a status
// error with code 0 are returned unchanged.
base::Error NewErrorResponse(const base::Error& err);

// The error of a non-2xx answer to any call but the deletes and the uploads, from its status and
// whole body: a body whose first JSON value is an object (what follows it is not read) becomes a
// `GenericError` of that object; the JSON literal null an `ErrorResponse` with the message
// "null"; an empty or blank body, text that is not JSON and every other JSON value an
// `ErrorResponse` with the body text.
base::Error ErrorFromBody(int statusCode, const std::string& body);

}  // namespace orbitra
