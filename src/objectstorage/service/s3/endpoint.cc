/*
 * Settles the host and path of an S3 request from its bucket name or from an ARN. A plain name
 * leads to path, host or accelerate style, depending on the client's settings. An ARN is first
 * checked against the client's partition, region and endpoint settings, and an access point then
 * gets a newly resolved endpoint and new signing fields in ClientInfo. The path must still hold
 * the {Bucket} placeholder when this runs. Failures end up in the request's Error.
 */
#include "objectstorage/service/s3/endpoint.h"

#include <re2/re2.h>

#include <vector>

#include "base/format/format.h"
#include "objectstorage/arvex/endpoints/model.h"
#include "objectstorage/private/protocol/host.h"
#include "objectstorage/service/s3/endpoint_errors.h"
#include "objectstorage/service/s3/getters.h"
#include "objectstorage/service/s3/values.h"

namespace objectstorage::s3 {

namespace {

// This is the configured region, used for resolving, host labels and messages. The cross-region
// checks use ClientInfo.SigningRegion instead.
std::string clientRegion(const request::Request& r) { return arvex::StringValue(r.Config.Region); }

// Gives an empty name when the request has no operation, so callers need no null check.
std::string operationName(const request::Request& r) {
  return r.Operation ? r.Operation->Name : std::string();
}

// Empty labels are kept, so JoinLabels restores the same host: "a..b" gives "a", "" and "b", and
// an empty host gives one empty label.
std::vector<std::string> SplitLabels(const std::string& host) {
  std::vector<std::string> labels;
  size_t start = 0;
  while (true) {
    size_t dot = host.find('.', start);
    labels.push_back(host.substr(start, dot == std::string::npos ? dot : dot - start));
    if (dot == std::string::npos) return labels;
    start = dot + 1;
  }
}

std::string JoinLabels(const std::vector<std::string>& labels) {
  std::string host;
  for (size_t i = 0; i < labels.size(); ++i) host += (i ? "." : "") + labels[i];
  return host;
}

}  // namespace

void endpointHandler(request::Request& r) {
  // Null parameters and a type without this interface both give a null getter and are treated as
  // carrying a plain bucket name.
  auto getter = std::dynamic_pointer_cast<const endpointARNGetter>(r.Params);
  if (!getter || !getter->hasEndpointARN()) {
    updateBucketEndpointFromParams(r);
    return;
  }
  arn::ParsedResource parsed = getter->getEndpointARN();
  if (!parsed.ok()) {
    r.Error = newInvalidARNError(nullptr, parsed.error());
    return;
  }
  resourceRequest resReq{*parsed, r};
  // The partition comes first and has no opt-out, whereas S3UseARNRegion can permit a different
  // region below.
  if (resReq.IsCrossPartition()) {
    r.Error = newClientPartitionMismatchError(*parsed, r.ClientInfo.PartitionID, clientRegion(r),
                                              nullptr);
    return;
  }
  if (!resReq.AllowCrossRegion() && resReq.IsCrossRegion()) {
    r.Error =
        newClientRegionMismatchError(*parsed, r.ClientInfo.PartitionID, clientRegion(r), nullptr);
    return;
  }
  // The access point code replaces the whole URL with a resolved one, so a custom endpoint would
  // be lost without notice.
  if (resReq.HasCustomEndpoint()) {
    r.Error = newInvalidARNWithCustomEndpointError(*parsed, nullptr);
    return;
  }
  // An ARN that parses but is of another kind has no endpoint rule here and falls through to the
  // error at the end.
  if (auto accessPoint = std::dynamic_pointer_cast<const arn::AccessPointARN>(*parsed)) {
    if (arvexerr::Err err = updateRequestAccessPointEndpoint(r, accessPoint)) r.Error = err;
    return;
  }
  r.Error = newInvalidARNError(*parsed, nullptr);
}

void updateBucketEndpointFromParams(request::Request& r) {
  BucketName name = bucketNameFromReqParams(r.Params.get());
  if (name.ok) updateEndpointForS3Config(r, name.bucket);
}

BucketName bucketNameFromReqParams(const request::Params* params) {
  auto getter = dynamic_cast<const bucketGetter*>(params);
  if (!getter) return {};
  std::string bucket = getter->getBucket();
  // Tested before the move in the next line takes the string's contents. An empty name counts as
  // no name, as it would otherwise produce a host that starts with a dot.
  bool ok = !bucket.empty();
  return {std::move(bucket), ok};
}

void updateEndpointForS3Config(request::Request& r, const std::string& bucketName) {
  bool forcePathStyle = arvex::BoolValue(r.Config.S3ForcePathStyle);
  bool accelerate = arvex::BoolValue(r.Config.S3UseAccelerate);
  // Accelerate takes precedence over path style. An operation held back by the list goes on to the
  // ordinary styles, where the bucket stays in the path if path style is forced or the operation
  // is GetBucketLocation.
  if (accelerate && accelerateOpBlacklist.Continue(r)) {
    if (forcePathStyle && r.Config.Logger) {
      r.Config.Logger->Log(
          {std::string("ERROR: arvex.Config.S3UseAccelerate is not compatible with "
                       "arvex.Config.S3ForcePathStyle, ignoring S3ForcePathStyle.")});
    }
    updateEndpointForAccelerate(r, bucketName);
  } else if (!forcePathStyle && operationName(r) != "GetBucketLocation") {
    updateEndpointForHostStyle(r, bucketName);
  }
}

void updateEndpointForHostStyle(request::Request& r, const std::string& bucketName) {
  http::Url& url = *r.HTTPRequest->URL;
  // An unsuitable name is no error here, since the bucket can remain in the path. Accelerate has
  // no such fallback and must fail.
  if (hostCompatibleBucketName(url, bucketName)) moveBucketToHost(url, bucketName);
}

void updateEndpointForAccelerate(request::Request& r, const std::string& bucketName) {
  http::Url& url = *r.HTTPRequest->URL;
  if (!hostCompatibleBucketName(url, bucketName)) {
    r.Error = arvexerr::New(
        "InvalidParameterException",
        base::Sprintf("bucket name %s is not compatible with S3 Accelerate", bucketName), nullptr);
    return;
  }
  std::vector<std::string> labels = SplitLabels(url.Host);
  if (labels.size() < 3) {
    r.Error = arvexerr::New(
        "InvalidParameterExecption",
        base::Sprintf("unable to update endpoint host for S3 accelerate, hostname invalid, %s",
                      url.Host),
        nullptr);
    return;
  }
  // The entire first label is replaced, so a region joined to it by a hyphen goes too. Take
  // s3.us-west-2.arvex.example with region us-west-2: it becomes
  // s3-accelerate.us-west-2.arvex.example here and s3-accelerate.arvex.example after the loop, and
  // then the bucket goes in front.
  if (labels[0] == "s3" || labels[0].rfind("s3-", 0) == 0) labels[0] = "s3-accelerate";
  const std::string region = clientRegion(r);
  // The first and last labels are never candidates, and the loop stops after one removal because
  // erasing shifts the labels behind it.
  for (size_t i = 1; i + 1 < labels.size(); ++i) {
    if (labels[i] == region) {
      labels.erase(labels.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  url.Host = JoinLabels(labels);
  moveBucketToHost(url, bucketName);
}

bool hostCompatibleBucketName(const http::Url& url, const std::string& bucket) {
  // A wildcard certificate covers a single label, so a bucket such as "my.bucket" in the host
  // would fail the TLS name check. Over plain http the dot does no harm.
  if (url.Scheme == "https" && bucket.find('.') != std::string::npos) return false;
  return dnsCompatibleBucketName(bucket);
}

bool dnsCompatibleBucketName(const std::string& bucket) {
  return RE2::PartialMatch(bucket, reDomain()) && !RE2::PartialMatch(bucket, reIPAddress()) &&
         bucket.find("..") == std::string::npos;
}

void moveBucketToHost(http::Url& url, const std::string& bucket) {
  url.Host = bucket + "." + url.Host;
  removeBucketFromPath(url);
}

void removeBucketFromPath(http::Url& url) {
  constexpr std::string_view kSegment = "/{Bucket}";
  // The search resumes at the point of erasure, since the text behind the placeholder has moved
  // there. "/{Bucket}/{Key+}" becomes "/{Key+}".
  for (size_t at = url.Path.find(kSegment); at != std::string::npos;
       at = url.Path.find(kSegment, at)) {
    url.Path.erase(at, kSegment.size());
  }
  // A path of just "/{Bucket}" is empty by now, and a request path needs its leading slash.
  if (url.Path.empty()) url.Path = "/";
}

bool resourceRequest::IsCrossPartition() const {
  return Request.ClientInfo.PartitionID != Resource->GetARN().Partition;
}

bool resourceRequest::AllowCrossRegion() const {
  return arvex::BoolValue(Request.Config.S3UseARNRegion);
}

bool resourceRequest::IsCrossRegion() const {
  return isCrossRegion(Request, Resource->GetARN().Region);
}

bool resourceRequest::HasCustomEndpoint() const {
  return !arvex::StringValue(Request.Config.Endpoint).empty();
}

bool isCrossRegion(const request::Request& r, const std::string& otherRegion) {
  return r.ClientInfo.SigningRegion != otherRegion;
}

// Accepts both "fips-us-east-1" and "us-east-1-fips". The size test keeps the subtraction from
// wrapping around for a region shorter than the suffix.
bool isFIPS(const std::string& clientRegion) {
  constexpr std::string_view kPrefix = "fips-", kSuffix = "-fips";
  return clientRegion.rfind(kPrefix, 0) == 0 ||
         (clientRegion.size() >= kSuffix.size() &&
          clientRegion.compare(clientRegion.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0);
}

arvexerr::Err updateRequestAccessPointEndpoint(
    request::Request& r, const std::shared_ptr<const arn::AccessPointARN>& accessPoint) {
  if (arvex::BoolValue(r.Config.S3UseAccelerate)) {
    return newClientConfiguredForAccelerateError(accessPoint, r.ClientInfo.PartitionID,
                                                 clientRegion(r), nullptr);
  }
  // The access point's host prefix is part of its address, whatever the client says of prefixes.
  r.Config.DisableEndpointHostPrefix = false;
  if (arvexerr::Err err = accessPointEndpointBuilder{accessPoint}.Build(r)) return err;
  // Has to follow Build, which replaces the URL and so brings back the operation's path with its
  // placeholder.
  removeBucketFromPath(*r.HTTPRequest->URL);
  return nullptr;
}

arvexerr::Err accessPointEndpointBuilder::Build(request::Request& r) const {
  std::string resolveRegion = accessPoint->Region;
  // What the resource name puts into the host, in host order. Each must be one whole label: the
  // region is filled into the resolved endpoint's URL text, so a ".", "/", "@" or "#" in it would
  // add labels or send the request to another host, and a "." in the name or the account would add
  // labels to the prefix.
  std::vector<std::string> labels{accessPoint->AccessPointName, accessPoint->AccountID};
  const std::string region = clientRegion(r);
  // A FIPS client keeps to its own region's endpoint, so an ARN from another region cannot be
  // followed even when S3UseARNRegion allows it elsewhere. The ARN's region then does not enter
  // the host and is not added to the labels to check.
  if (isFIPS(region)) {
    if (arvex::BoolValue(r.Config.S3UseARNRegion) && isCrossRegion(r, accessPoint->Region)) {
      return newClientConfiguredForCrossRegionFIPSError(accessPoint, r.ClientInfo.PartitionID,
                                                        region, nullptr);
    }
    resolveRegion = region;
  } else {
    labels.push_back(accessPoint->Region);
  }
  if (arvexerr::Err err = protocol::ValidateEndpointHostLabels(operationName(r), labels)) {
    return newInvalidARNError(accessPoint, err);
  }
  endpoints::EndpointResult resolved = resolveRegionalEndpoint(r, resolveRegion);
  if (!resolved.ok()) {
    return newFailedToResolveEndpointError(accessPoint, r.ClientInfo.PartitionID, region,
                                           resolved.error());
  }
  // The URL is replaced before the host is edited, because the steps below work on the resolved
  // host.
  if (arvexerr::Err err = updateRequestEndpoint(r, resolved->URL)) return err;

  http::Url& url = *r.HTTPRequest->URL;
  // Only the two characters "s3" are replaced and the rest is kept: s3.us-west-2.arvex.example
  // becomes s3-accesspoint.us-west-2.arvex.example. The prefix below then adds the access point
  // name and account as one label in front.
  if (url.Host.rfind("s3", 0) == 0) url.Host = "s3-accesspoint" + url.Host.substr(2);
  protocol::HostPrefixBuilder{"{accesspoint}-{accountID}.",
                              [this] { return hostPrefixLabelValues(); }}
      .Build(r);

  // The signature has to name the service and region of the resolved endpoint, which can differ
  // from the client's when the ARN's region is used.
  r.ClientInfo.SigningName = resolved->SigningName;
  r.ClientInfo.SigningRegion = resolved->SigningRegion;

  // Checks the finished host, because parts that are valid alone can be too long once joined: a
  // name of 60 characters, a hyphen and a 12-digit account make 73, above the 63 that DNS allows
  // in a label.
  if (arvexerr::Err err =
          protocol::ValidateEndpointHost(operationName(r), r.HTTPRequest->URL->Host)) {
    return newInvalidARNError(accessPoint, err);
  }
  return nullptr;
}

// The keys must match the names in braces in the host prefix template.
std::map<std::string, std::string> accessPointEndpointBuilder::hostPrefixLabelValues() const {
  return {{"accesspoint", accessPoint->AccessPointName}, {"accountID", accessPoint->AccountID}};
}

endpoints::EndpointResult resolveRegionalEndpoint(const request::Request& r,
                                                  const std::string& region) {
  if (!r.Config.EndpointResolver) {
    return {{}, arvexerr::NewPlain("no endpoint resolver configured")};
  }
  const bool disableSSL = arvex::BoolValue(r.Config.DisableSSL);
  const bool useDualStack = arvex::BoolValue(r.Config.UseDualStack);
  return r.Config.EndpointResolver->EndpointFor(
      "s3", region, {[disableSSL, useDualStack](endpoints::Options& o) {
        o.DisableSSL = disableSSL;
        o.UseDualStack = useDualStack;
        // Set whatever the client's own choice is, so that us-east-1 resolves to its regional host
        // and not to the global one.
        o.S3UsEast1RegionalEndpoint = endpoints::S3UsEast1RegionalEndpoint::kRegional;
      }});
}

// The operation's path is appended before parsing and the whole URL is overwritten, so nothing of
// the earlier host, path or query remains. If parsing fails, the old URL is left as it was.
arvexerr::Err updateRequestEndpoint(request::Request& r, const std::string& endpoint) {
  std::string withScheme = endpoints::AddScheme(endpoint, arvex::BoolValue(r.Config.DisableSSL));
  http::UrlParse parsed =
      http::ParseUrl(withScheme + (r.Operation ? r.Operation->HTTPPath : std::string()));
  if (!parsed.ok()) {
    return arvexerr::New("SerializationError", "failed to parse endpoint URL", parsed.error());
  }
  *r.HTTPRequest->URL = std::move(*parsed);
  return nullptr;
}

}  // namespace objectstorage::s3
