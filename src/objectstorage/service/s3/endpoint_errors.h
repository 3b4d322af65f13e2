#pragma once
// The two kinds of error that the handling of resource names reports: a resource name the
// request cannot use, and a client whose configuration does not fit the resource name.
#include <memory>
#include <string>

#include "objectstorage/arvex/arvexerr/errors.h"
#include "objectstorage/service/s3/internal/arn/arn.h"

namespace objectstorage::s3 {

using ResourcePtr = std::shared_ptr<const arn::Resource>;

// What both kinds hold: the message, the resource (may be absent) and the cause (may be absent).
class resourceError : public arvexerr::CodedError {
 public:
  resourceError(std::string message, ResourcePtr resource, arvexerr::Err origErr)
      : message_(std::move(message)),
        resource_(std::move(resource)),
        origErr_(std::move(origErr)) {}

  std::string Message() const override { return message_; }
  arvexerr::Err OrigErr() const override { return origErr_; }

 protected:
  std::string resourceText() const { return resource_ ? resource_->String() : ""; }

 private:
  std::string message_;
  ResourcePtr resource_;
  arvexerr::Err origErr_;
};

// "InvalidARNError"; the text's second line names the resource when there is one.
class invalidARNError final : public resourceError {
 public:
  using resourceError::resourceError;

  std::string Code() const override { return "InvalidARNError"; }
  std::string Error() const override;
};

// "ConfigurationError"; the text's second line names the resource, the client's partition and
// the client's region.
class configurationError final : public resourceError {
 public:
  configurationError(std::string message, ResourcePtr resource, std::string clientPartitionID,
                     std::string clientRegion, arvexerr::Err origErr)
      : resourceError(std::move(message), std::move(resource), std::move(origErr)),
        clientPartitionID_(std::move(clientPartitionID)),
        clientRegion_(std::move(clientRegion)) {}

  std::string Code() const override { return "ConfigurationError"; }
  std::string Error() const override;

 private:
  std::string clientPartitionID_;
  std::string clientRegion_;
};

arvexerr::Err newInvalidARNError(ResourcePtr resource, arvexerr::Err err);
arvexerr::Err newInvalidARNWithCustomEndpointError(ResourcePtr resource, arvexerr::Err err);
arvexerr::Err newClientPartitionMismatchError(ResourcePtr resource, std::string clientPartitionID,
                                              std::string clientRegion, arvexerr::Err err);
arvexerr::Err newClientRegionMismatchError(ResourcePtr resource, std::string clientPartitionID,
                                           std::string clientRegion, arvexerr::Err err);
arvexerr::Err newClientConfiguredForAccelerateError(ResourcePtr resource,
                                                    std::string clientPartitionID,
                                                    std::string clientRegion, arvexerr::Err err);
arvexerr::Err newClientConfiguredForCrossRegionFIPSError(ResourcePtr resource,
                                                         std::string clientPartitionID,
                                                         std::string clientRegion,
                                                         arvexerr::Err err);
arvexerr::Err newFailedToResolveEndpointError(ResourcePtr resource, std::string clientPartitionID,
                                              std::string clientRegion, arvexerr::Err err);

}  // namespace objectstorage::s3
