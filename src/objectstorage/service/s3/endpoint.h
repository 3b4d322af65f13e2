#pragma once
// Where an S3 request goes: to the endpoint of the access point its input names by a resource
// name, or to its bucket's own host (virtual-host addressing), or to the accelerate host; or it
// stays with the bucket in the path.
#include <map>
#include <string>

#include "objectstorage/arvex/arvexerr/errors.h"
#include "objectstorage/arvex/endpoints/options.h"
#include "objectstorage/arvex/request/request.h"
#include "objectstorage/http/url.h"
#include "objectstorage/service/s3/internal/arn/arn.h"

namespace objectstorage::s3 {

// The first step of every S3 request's Build list.
void endpointHandler(request::Request& r);

void updateBucketEndpointFromParams(request::Request& r);

struct BucketName {
  std::string bucket;
  bool ok = false;  // the input names a bucket, and it is not empty
};
BucketName bucketNameFromReqParams(const request::Params* params);

void updateEndpointForS3Config(request::Request& r, const std::string& bucketName);
void updateEndpointForHostStyle(request::Request& r, const std::string& bucketName);
void updateEndpointForAccelerate(request::Request& r, const std::string& bucketName);

// Whether the bucket can be the first label of the URL's host (no dot on https).
bool hostCompatibleBucketName(const http::Url& url, const std::string& bucket);
bool dnsCompatibleBucketName(const std::string& bucket);

void moveBucketToHost(http::Url& url, const std::string& bucket);
// Every "/{Bucket}" of the path removed; an empty path becomes "/".
void removeBucketFromPath(http::Url& url);

struct resourceRequest {
  std::shared_ptr<const arn::Resource> Resource;
  const request::Request& Request;

  bool IsCrossPartition() const;
  bool AllowCrossRegion() const;
  bool IsCrossRegion() const;
  bool HasCustomEndpoint() const;
};

bool isCrossRegion(const request::Request& r, const std::string& otherRegion);
bool isFIPS(const std::string& clientRegion);

arvexerr::Err updateRequestAccessPointEndpoint(
    request::Request& r, const std::shared_ptr<const arn::AccessPointARN>& accessPoint);

// The access point's endpoint: resolved for its region, with its own host. A resource name whose
// access-point name, account or region (where the region picks the endpoint) is not one host
// label gets none: an invalid-ARN error.
struct accessPointEndpointBuilder {
  std::shared_ptr<const arn::AccessPointARN> accessPoint;

  arvexerr::Err Build(request::Request& r) const;
  std::map<std::string, std::string> hostPrefixLabelValues() const;
};

endpoints::EndpointResult resolveRegionalEndpoint(const request::Request& r,
                                                  const std::string& region);
arvexerr::Err updateRequestEndpoint(request::Request& r, const std::string& endpoint);

}  // namespace objectstorage::s3
