#pragma once
// The two failures of endpoint resolution: a service the partition does not list, and a region (or
// key) that a service has no endpoint for.
#include <string>
#include <vector>

#include "objectstorage/arvex/arvexerr/errors.h"

namespace objectstorage::endpoints {

class UnknownServiceError final : public arvexerr::CodedError {
 public:
  UnknownServiceError(arvexerr::ErrorPtr error, std::string partition, std::string service,
                      std::vector<std::string> known)
      : arvexError(std::move(error)),
        Partition(std::move(partition)),
        Service(std::move(service)),
        Known(std::move(known)) {}

  std::string Code() const override { return arvexError->Code(); }
  std::string Message() const override { return arvexError->Message(); }
  arvexerr::Err OrigErr() const override { return arvexError->OrigErr(); }
  // The code and message, then a line feed, a tab and `partition: "...", service: "..."`, and `,
  // known: [...]` when `Known` lists any service.
  std::string Error() const override;
  std::string String() const { return Error(); }

  const arvexerr::ErrorPtr arvexError;
  const std::string Partition;
  const std::string Service;
  const std::vector<std::string> Known;  // every service of the partition
};

class UnknownEndpointError final : public arvexerr::CodedError {
 public:
  UnknownEndpointError(arvexerr::ErrorPtr error, std::string partition, std::string service,
                       std::string region, std::vector<std::string> known)
      : arvexError(std::move(error)),
        Partition(std::move(partition)),
        Service(std::move(service)),
        Region(std::move(region)),
        Known(std::move(known)) {}

  std::string Code() const override { return arvexError->Code(); }
  std::string Message() const override { return arvexError->Message(); }
  arvexerr::Err OrigErr() const override { return arvexError->OrigErr(); }
  // As for UnknownServiceError, with `, region: "..."` after the service.
  std::string Error() const override;
  std::string String() const { return Error(); }

  const arvexerr::ErrorPtr arvexError;
  const std::string Partition;
  const std::string Service;
  const std::string Region;
  const std::vector<std::string> Known;  // every endpoint key of the service
};

std::shared_ptr<const UnknownServiceError> NewUnknownServiceError(std::string partition,
                                                                  std::string service,
                                                                  std::vector<std::string> known);
std::shared_ptr<const UnknownEndpointError> NewUnknownEndpointError(std::string partition,
                                                                    std::string service,
                                                                    std::string region,
                                                                    std::vector<std::string> known);

}  // namespace objectstorage::endpoints
