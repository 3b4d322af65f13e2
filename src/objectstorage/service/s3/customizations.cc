/*
 * Attaches S3 behaviour to the generic client by filling handler lists, first on the client and
 * then on each request. The client hook adds what applies to all operations, while the request
 * hook chooses by HTTP method and by exact operation name. The position in a list matters, since
 * some handlers must run before the marshaling or before the body is read. The code also reads the
 * reply of GetBucketLocation and describes its output record for printing.
 */
#include "objectstorage/service/s3/customizations.h"

#include <re2/re2.h>

#include <array>
#include <string_view>

#include "objectstorage/arvex/arvexutil/prettify.h"
#include "objectstorage/internal/s3err/error.h"
#include "objectstorage/service/s3/body_hashes.h"
#include "objectstorage/service/s3/endpoint.h"
#include "objectstorage/service/s3/sse.h"
#include "objectstorage/service/s3/unmarshal_error.h"
#include "objectstorage/service/s3/values.h"

namespace objectstorage::s3 {

namespace {

// The operations whose body always carries its MD5.
constexpr std::array<std::string_view, 5> kContentMD5Operations = {
    "PutBucketCors", "PutBucketLifecycleConfiguration", "DeleteObjects", "CompleteMultipartUpload",
    "PutBucketProtectionConfiguration"};

// The operations that may answer 200 with an error document.
constexpr std::array<std::string_view, 3> kCopyOperations = {"CopyObject", "UploadPartCopy",
                                                             "CompleteMultipartUpload"};

// The length is deduced, so the lists of five and of three names share this function. The match is
// exact, including letter case.
template <std::size_t N>
bool OneOf(const std::string& name, const std::array<std::string_view, N>& names) {
  for (std::string_view n : names) {
    if (name == n) return true;
  }
  return false;
}

// Placed in Sign and not in Build because add100Continue reads the content length, which is set
// while the request is built.
void platformRequestHandlers(request::Request& r) {
  if (r.Operation->HTTPMethod == "PUT") r.Handlers.Sign.PushBack(add100Continue);
}

}  // namespace

void defaultInitClientFn(client::Client& c) {
  // At the front, because the endpoint code searches the path for the literal {Bucket} placeholder
  // and has to run before marshaling fills it in.
  c.Handlers.Build.PushFront(endpointHandler);
  c.Handlers.Validate.PushBack(validateSSERequiresSSL);
  c.Handlers.Build.PushBack(computeSSEKeyMD5);
  c.Handlers.Build.PushBack(computeCopySourceSSEKeyMD5);
  // S3's own error reader replaces the protocol's.
  c.Handlers.UnmarshalError.Clear();
  // The order counts: the wrapper works on the error that unmarshalError has stored.
  c.Handlers.UnmarshalError.PushBack(unmarshalError);
  c.Handlers.UnmarshalError.PushBackNamed(s3err::RequestFailureWrapperHandler());
}

void defaultInitRequestFn(request::Request& r) {
  platformRequestHandlers(r);
  const std::string& name = r.Operation->Name;
  // Kept apart from the chain below because CompleteMultipartUpload is in both lists: it needs
  // contentMD5 and the copy handlers too.
  if (OneOf(name, kContentMD5Operations)) r.Handlers.Build.PushBack(contentMD5);
  if (name == "GetBucketLocation") {
    r.Handlers.Unmarshal.PushFront(buildGetBucketLocation);
  } else if (OneOf(name, kCopyOperations)) {
    // At the front, so that an error document in a 200 reply is noticed before other Unmarshal
    // handlers take the body for a result.
    r.Handlers.Unmarshal.PushFront(copyMultipartStatusOKUnmarhsalError);
    r.Handlers.Unmarshal.PushBackNamed(s3err::RequestFailureWrapperHandler());
  } else if (name == "PutObject" || name == "UploadPart") {
    r.Handlers.Build.PushBack(computeBodyHashes);
  }
}

// Constant initialization sets these pointers before any dynamic initializer runs, so even a
// client built during static initialization finds its hooks.
constinit const InitClientFunc initClient = defaultInitClientFn;
constinit const InitRequestFunc initRequest = defaultInitRequestFn;

void add100Continue(request::Request& r) {
  if (arvex::BoolValue(r.Config.S3Disable100Continue)) return;
  // The bound is inclusive: 2097152 bytes get the header and 2097151 do not. A body of unknown
  // length stays below it as well.
  if (r.HTTPRequest->ContentLength < k100ContinueThreshold) return;
  r.HTTPRequest->Header.Set("Expect", "100-Continue");
}

void buildGetBucketLocation(request::Request& r) {
  if (!r.DataFilled()) return;
  // The cast is unchecked, so this handler may be installed only where Data holds a
  // GetBucketLocationOutput.
  auto& out = *std::static_pointer_cast<GetBucketLocationOutput>(r.Data);
  auto body = sdkio::As<sdkio::Reader>(r.HTTPResponse->Body);
  // A reply without a body counts as empty text, which leaves the location unset and raises no
  // error.
  sdkio::ReadAllResult read = body ? sdkio::ReadAll(*body) : sdkio::ReadAllResult{"", nullptr};
  if (!read.ok()) {
    r.Error = arvexerr::New("SerializationError", "failed reading response body", read.error());
    return;
  }
  std::string location;
  // Without a match LocationConstraint stays null, so a caller can tell an absent location from a
  // given one.
  if (RE2::PartialMatch(*read, reBucketLocation(), &location)) {
    out.SetLocationConstraint(location);
  }
}

GetBucketLocationOutput& GetBucketLocationOutput::SetLocationConstraint(std::string v) {
  LocationConstraint = std::make_shared<std::string>(std::move(v));
  return *this;
}

namespace {
// Has static storage because Fields hands out a span over it.
constexpr arvexutil::Field kGetBucketLocationOutputFields[] = {
    arvexutil::Public<&GetBucketLocationOutput::LocationConstraint>("LocationConstraint"),
};
}  // namespace

std::string GetBucketLocationOutput::String() const { return arvexutil::Prettify(*this); }
std::string GetBucketLocationOutput::GoString() const { return String(); }

std::span<const arvexutil::Field> GetBucketLocationOutput::Fields() {
  return kGetBucketLocationOutputFields;
}

const arvexutil::Type& GetBucketLocationOutput::DescribedType() const {
  return arvexutil::TypeOf<GetBucketLocationOutput>();
}

}  // namespace objectstorage::s3
