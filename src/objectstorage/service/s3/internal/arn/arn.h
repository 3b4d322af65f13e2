#pragma once
// The resources that S3 requests can name by a resource name in place of a bucket. An access point
// ("accesspoint/NAME" or "accesspoint:NAME") is the one that S3 serves; any other resource is
// reported as such and refused by the endpoint handler.
#include <memory>
#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "objectstorage/arvex/arn/arn.h"
#include "objectstorage/arvex/arvexerr/errors.h"

namespace objectstorage::s3::arn {

using ARN = ::objectstorage::arn::ARN;

class Resource {
 public:
  virtual ~Resource() = default;
  virtual ARN GetARN() const = 0;
  virtual std::string String() const = 0;
};

// The resource name's own fields, then the access point's name.
struct AccessPointARN final : ARN, Resource {
  AccessPointARN(ARN arn, std::string name)
      : ARN(std::move(arn)), AccessPointName(std::move(name)) {}

  std::string AccessPointName;

  ARN GetARN() const override { return *this; }
  std::string String() const override { return ARN::String(); }
};

// A resource that S3 does not serve.
class otherResource final : public Resource {
 public:
  explicit otherResource(ARN arn) : arn_(std::move(arn)) {}
  ARN GetARN() const override { return arn_; }
  std::string String() const override { return arn_.String(); }

 private:
  ARN arn_;
};

// The error says the text is no resource name.
using ParsedResource = base::Result<std::shared_ptr<const Resource>, arvexerr::Err>;

// The resource that the text names: an AccessPointARN for "accesspoint" and a non-empty name,
// else an otherResource.
ParsedResource ParseResource(std::string_view text);

}  // namespace objectstorage::s3::arn
