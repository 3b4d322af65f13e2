/*
 * Builds the two resolution errors and their texts. The New functions wrap a coded error without
 * an underlying cause together with the names that were looked up; Error later joins the wrapped
 * code and message with those names and the known alternatives. Both are handed out as shared
 * pointers to const, so several holders can keep one error and none can change it.
 */
#include "objectstorage/arvex/endpoints/errors.h"

#include "base/format/format.h"

namespace objectstorage::endpoints {
namespace {

// `extra` is taken by value and extended in place. An empty list adds nothing, so the text then
// ends with the last name looked up.
std::string WithKnown(std::string extra, const std::vector<std::string>& known) {
  if (!known.empty()) extra += base::Sprintf(", known: %v", known);
  return extra;
}

}  // namespace

std::string UnknownServiceError::Error() const {
  std::string extra =
      WithKnown(base::Sprintf("partition: %q, service: %q", Partition, Service), Known);
  return arvexerr::SprintError(Code(), Message(), extra, OrigErr());
}

std::string UnknownEndpointError::Error() const {
  std::string extra = WithKnown(
      base::Sprintf("partition: %q, service: %q, region: %q", Partition, Service, Region), Known);
  return arvexerr::SprintError(Code(), Message(), extra, OrigErr());
}

std::shared_ptr<const UnknownServiceError> NewUnknownServiceError(std::string partition,
                                                                  std::string service,
                                                                  std::vector<std::string> known) {
  return std::make_shared<const UnknownServiceError>(
      arvexerr::New("UnknownServiceError", "could not resolve endpoint for unknown service",
                    nullptr),
      std::move(partition), std::move(service), std::move(known));
}

std::shared_ptr<const UnknownEndpointError> NewUnknownEndpointError(
    std::string partition, std::string service, std::string region,
    std::vector<std::string> known) {
  return std::make_shared<const UnknownEndpointError>(
      arvexerr::New("UnknownEndpointError", "could not resolve endpoint", nullptr),
      std::move(partition), std::move(service), std::move(region), std::move(known));
}

}  // namespace objectstorage::endpoints
