/*
 * Supplies the error values for resource names that a request cannot use. Each factory pairs a
 * fixed message with the caller's resource and cause and returns them as a shared, immutable
 * object. Two factories make an invalidARNError, which knows nothing of the client; the other five
 * go through Configuration, which adds the client's partition and region. The text is put together
 * only when Error() is called, and the resource is rendered anew each time.
 */
#include "objectstorage/service/s3/endpoint_errors.h"

#include "base/format/format.h"

namespace objectstorage::s3 {

namespace {

// Partition and region are both plain strings, so swapping them still compiles and would only show
// as a wrong error text. Keep partition before region here and in the factories that call this.
arvexerr::Err Configuration(std::string message, ResourcePtr resource, std::string partition,
                            std::string region, arvexerr::Err err) {
  return std::make_shared<const configurationError>(std::move(message), std::move(resource),
                                                    std::move(partition), std::move(region),
                                                    std::move(err));
}

}  // namespace

std::string invalidARNError::Error() const {
  std::string resource = resourceText();
  // Without a resource the extra text is empty, not a bare "ARN: ". A text that did not parse has
  // no resource to show, so its error goes straight from the message to the cause.
  return arvexerr::SprintError(Code(), Message(), resource.empty() ? "" : "ARN: " + resource,
                               OrigErr());
}

std::string configurationError::Error() const {
  // The labels stay even when a value is empty, so an absent resource leaves nothing between "ARN:
  // " and the comma.
  std::string extra = base::Sprintf("ARN: %s, client partition: %s, client region: %s",
                                    resourceText(), clientPartitionID_, clientRegion_);
  return arvexerr::SprintError(Code(), Message(), extra, OrigErr());
}

// When parsing failed, the resource is null and err says why; when the name parsed but is of the
// wrong kind, the resource is set and err may be null.
arvexerr::Err newInvalidARNError(ResourcePtr resource, arvexerr::Err err) {
  return std::make_shared<const invalidARNError>("invalid ARN", std::move(resource),
                                                 std::move(err));
}

arvexerr::Err newInvalidARNWithCustomEndpointError(ResourcePtr resource, arvexerr::Err err) {
  // The code is the same "InvalidARNError" as for a malformed name, so a caller can tell the two
  // apart only by the message.
  return std::make_shared<const invalidARNError>(
      "resource ARN not supported with custom client endpoints", std::move(resource),
      std::move(err));
}

arvexerr::Err newClientPartitionMismatchError(ResourcePtr resource, std::string clientPartitionID,
                                              std::string clientRegion, arvexerr::Err err) {
  return Configuration("client partition does not match provided ARN partition",
                       std::move(resource), std::move(clientPartitionID), std::move(clientRegion),
                       std::move(err));
}

arvexerr::Err newClientRegionMismatchError(ResourcePtr resource, std::string clientPartitionID,
                                           std::string clientRegion, arvexerr::Err err) {
  return Configuration("client region does not match provided ARN region", std::move(resource),
                       std::move(clientPartitionID), std::move(clientRegion), std::move(err));
}

arvexerr::Err newClientConfiguredForAccelerateError(ResourcePtr resource,
                                                    std::string clientPartitionID,
                                                    std::string clientRegion, arvexerr::Err err) {
  return Configuration("a client configured for S3 Accelerate cannot be used with a resource ARN",
                       std::move(resource), std::move(clientPartitionID), std::move(clientRegion),
                       std::move(err));
}

arvexerr::Err newClientConfiguredForCrossRegionFIPSError(ResourcePtr resource,
                                                         std::string clientPartitionID,
                                                         std::string clientRegion,
                                                         arvexerr::Err err) {
  return Configuration(
      "a client configured for FIPS with cross-region ARN use enabled cannot be used with a "
      "cross-region resource ARN",
      std::move(resource), std::move(clientPartitionID), std::move(clientRegion), std::move(err));
}

arvexerr::Err newFailedToResolveEndpointError(ResourcePtr resource, std::string clientPartitionID,
                                              std::string clientRegion, arvexerr::Err err) {
  // The resolver's own error belongs in err, so that the text ends with its reason, such as "no
  // endpoint resolver configured".
  return Configuration("endpoint resolver failed to find an endpoint for the provided ARN region",
                       std::move(resource), std::move(clientPartitionID), std::move(clientRegion),
                       std::move(err));
}

}  // namespace objectstorage::s3
