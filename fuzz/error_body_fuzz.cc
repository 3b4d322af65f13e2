// The body of a failed call as the service client turns it into the caller's error: always an
// error, either a `GenericError` of a JSON object or an `ErrorResponse` with the status and the
// body text (or "null"); both messages are written for any content.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/json/json.h"
#include "check.h"
#include "orbitra/errors.h"
#include "runtime/terminal/control_characters.h"

namespace {

// Service text as the error texts show it: control characters as U+FFFD.
std::string Shown(const std::string& text) {
  return runtime::terminal::ReplaceControlCharacters(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(fuzz::Bytes(data, size));
  for (int status : {400, 503}) {
    base::Error err = orbitra::ErrorFromBody(status, body);
    fuzz::Check(!err.ok(), "a failed call is an error");
    const auto* generic = err.As<orbitra::GenericError>();
    const auto* response = err.As<orbitra::ErrorResponse>();
    fuzz::Check((generic != nullptr) != (response != nullptr),
                "a failed call is either a GenericError or an ErrorResponse");
    base::Result<base::Json> first = base::ParseFirstJson(body);
    if (generic != nullptr) {
      fuzz::Check(first.ok() && first->is_object() && generic->object() == *first,
                  "a GenericError holds the body's first JSON value, an object");
      const std::string message = err.Message();
      for (auto it = generic->object().begin(); it != generic->object().end(); ++it) {
        fuzz::Check(message.find(Shown(it.key()) + ":\t") != std::string::npos,
                    "a GenericError's text has a line for every key");
      }
      continue;
    }
    fuzz::Check(!(first.ok() && first->is_object()), "an object body is a GenericError");
    fuzz::Check(response->status_code() == status, "an ErrorResponse keeps the status");
    const bool null_body = !body.empty() && first.ok() && first->is_null();
    fuzz::Check(response->message() == (null_body ? std::string("null") : body),
                "an ErrorResponse holds the body text, or null");
    fuzz::Check(err.Message() == "Status Code: \t" + std::to_string(status) + "\nMessage: \t" +
                                     Shown(response->message()) + "\n",
                "an ErrorResponse's text is its status and message");
  }
  return 0;
}
