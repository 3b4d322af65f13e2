#include "orbitra/errors.h"

#include <map>
#include <optional>

#include "base/format/format.h"
#include "runtime/common/rest/rest.h"
#include "runtime/terminal/control_characters.h"

namespace orbitra {

// The texts below reach the user's terminal: a reply's control characters are shown as U+FFFD
// there, as in tables.
std::string ErrorResponse::Message() const {
  return base::Sprintf("Status Code: \t%d\nMessage: \t%s\n", status_code_,
                       runtime::terminal::ReplaceControlCharacters(message_));
}

std::string GenericError::Message() const {
  std::map<std::string, const nlohmann::ordered_json*> sorted;
  if (object_.is_object())
    for (auto it = object_.begin(); it != object_.end(); ++it) sorted[it.key()] = &it.value();
  std::string out;
  for (const auto& [key, value] : sorted) out += base::Sprintf("%v:\t%v\n", key, *value);
  return runtime::terminal::ReplaceControlCharacters(out);
}

base::Error NewErrorResponse(const base::Error& err) {
  const auto* status = err.As<runtime::common::rest::ErrorResponse>();
  if (status == nullptr || status->StatusCode == 0) return err;
  return base::Error::Make<ErrorResponse>(status->Body, status->StatusCode);
}

base::Error ErrorFromBody(int statusCode, const std::string& body) {
  // Read the way the REST client reads a reply for a decoded result.
  std::optional<nlohmann::ordered_json> object;
  const auto into = runtime::common::rest::Destination::JSON(
      [&object](const nlohmann::ordered_json& value) -> base::Error {
        if (!value.is_object()) return base::Error::New("not a JSON object");
        object = value;
        return {};
      });
  if (body.empty() || into.Take(body, false)) {
    return base::Error::Make<ErrorResponse>(body, statusCode);
  }
  // The JSON literal null decodes into nothing.
  if (!object) return base::Error::Make<ErrorResponse>("null", statusCode);
  return base::Error::Make<GenericError>(std::move(*object));
}

}  // namespace orbitra
