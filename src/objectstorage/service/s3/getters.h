#pragma once
// What the S3 handlers ask of an operation's input record. A record implements those of these
// interfaces that fit its fields; a handler finds them by dynamic cast of the request's Params and
// skips what the record does not offer.
#include <string>

#include "objectstorage/service/s3/internal/arn/arn.h"

namespace objectstorage::s3 {

// The bucket the input names.
class bucketGetter {
 public:
  virtual ~bucketGetter() = default;
  virtual std::string getBucket() const = 0;
};

// A bucket that may be given as a resource name.
class endpointARNGetter {
 public:
  virtual ~endpointARNGetter() = default;
  // The resource name parsed, or why it does not parse.
  virtual arn::ParsedResource getEndpointARN() const = 0;
  // Whether the bucket is given as a resource name.
  virtual bool hasEndpointARN() const = 0;
};

// The customer-provided encryption key of the object, exactly as the caller gave it; empty when
// unset.
class sseCustomerKeyGetter {
 public:
  virtual ~sseCustomerKeyGetter() = default;
  virtual std::string getSSECustomerKey() const = 0;
};

// The customer-provided encryption key of a copy's source, as above.
class copySourceSSECustomerKeyGetter {
 public:
  virtual ~copySourceSSECustomerKeyGetter() = default;
  virtual std::string getCopySourceSSECustomerKey() const = 0;
};

}  // namespace objectstorage::s3
