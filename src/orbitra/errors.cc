#include "orbitra/errors.h"

#include <map>

#include "base/format.h"
#include "runtime/common/rest/rest.h"

namespace orbitra {

std::string ErrorResponse::Message() const {
  return base::Sprintf("Status Code: \t%d\nMessage: \t%s\n", status_code_, message_);
}

std::string GenericError::Message() const {
  std::map<std::string, const nlohmann::ordered_json*> sorted;
  if (object_.is_object())
    for (auto it = object_.begin(); it != object_.end(); ++it) sorted[it.key()] = &it.value();
  std::string out;
  for (const auto& [key, value] : sorted) out += base::Sprintf("%v:\t%v\n", key, *value);
  return out;
}

base::Error NewErrorResponse(const base::Error& err) {
  const auto* status = err.As<runtime::common::rest::ErrorResponse>();
  if (status == nullptr || status->StatusCode == 0) return err;
  return base::Error::Make<ErrorResponse>(status->Body, status->StatusCode);
}

}  // namespace orbitra
