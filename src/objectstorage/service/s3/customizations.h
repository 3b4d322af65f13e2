#pragma once
// How S3 adapts the generic client: a hook run on every new S3 client, which installs the
// client-wide S3 handlers, and one run on every new S3 request, which adds the handlers its HTTP
// method and operation call for.
#include <memory>
#include <span>
#include <string>

#include "objectstorage/arvex/arvexutil/type.h"
#include "objectstorage/arvex/client/client.h"
#include "objectstorage/arvex/request/request.h"

namespace objectstorage::s3 {

using InitClientFunc = void (*)(client::Client&);
using InitRequestFunc = void (*)(request::Request&);

// Called on each new S3 client once its lists are filled.
void defaultInitClientFn(client::Client& c);
// Called on each new S3 request once it holds its own copy of the client's lists.
void defaultInitRequestFn(request::Request& r);

// The hooks that an S3 client constructor and request factory call.
extern constinit const InitClientFunc initClient;
extern constinit const InitRequestFunc initRequest;

// A Sign handler: "Expect: 100-Continue" on a body of 2 MiB or more, unless disabled.
void add100Continue(request::Request& r);

// An Unmarshal handler of GetBucketLocation: the location constraint from the reply body, which it
// consumes.
void buildGetBucketLocation(request::Request& r);

// The output record of GetBucketLocation.
struct GetBucketLocationOutput final : arvexutil::Described {
  std::shared_ptr<std::string> LocationConstraint;

  GetBucketLocationOutput& SetLocationConstraint(std::string v);
  // The record as indented text; both forms are the same.
  std::string String() const;
  std::string GoString() const;

  static std::span<const arvexutil::Field> Fields();
  const arvexutil::Type& DescribedType() const override;
};

}  // namespace objectstorage::s3
