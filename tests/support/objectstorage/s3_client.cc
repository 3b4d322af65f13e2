/*
 * Assembles a client that runs the S3 customizations against scripted answers. The constructor
 * fills the handler lists with minimal protocol steps and then lets s3::initClient work on them;
 * NewRequest looks the operation up in a fixed table, makes the request and passes it to
 * s3::initRequest. While a request is built, the bucket and keys of its S3Input go into the path
 * and headers and the body's length is set; the Send handler then stores the request and takes the
 * next scripted response.
 */
#include "tests/support/objectstorage/s3_client.h"

#include "base/memory/no_destructor.h"
#include "base/strings/encoding.h"
#include "objectstorage/arvex/arn/arn.h"
#include "objectstorage/arvex/types.h"
#include "objectstorage/service/s3/customizations.h"

namespace support::objectstorage {

namespace arvexerr = ::objectstorage::arvexerr;

namespace {

// The search goes on behind the inserted text, so a replacement that itself contains the pattern
// is not expanded again and the loop ends. The pattern must not be empty, as it would then match
// at every position without end.
void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// What a REST marshaller does once the endpoint is settled: the bucket into the path's
// placeholder, the customer keys into their headers as base64.
void Marshal(request::Request& r) {
  // Params of another type, or none at all, leave the path and headers as they are.
  if (auto input = std::dynamic_pointer_cast<const S3Input>(r.Params)) {
    // The bucket goes in as written, without escaping. A path with no placeholder, such as "/" of
    // ListBuckets, does not change.
    ReplaceAll(r.HTTPRequest->URL->Path, "{Bucket}", input->Bucket);
    http::Header& h = r.HTTPRequest->Header;
    // An empty key means that none was given, so no header is sent for it. The key "abc" would be
    // sent as "YWJj".
    if (!input->SSECustomerKey.empty()) {
      h.Set("X-Amz-Server-Side-Encryption-Customer-Key", base::Base64Encode(input->SSECustomerKey));
    }
    if (!input->CopySourceSSECustomerKey.empty()) {
      h.Set("X-Amz-Copy-Source-Server-Side-Encryption-Customer-Key",
            base::Base64Encode(input->CopySourceSSECustomerKey));
    }
  }
}

void BuildContentLength(request::Request& r) {
  ::objectstorage::sdkio::SeekResult length = ::objectstorage::arvex::SeekerLen(r.Body);
  // A length that cannot be determined becomes -1, which keeps it apart from the 0 of an empty
  // body.
  r.HTTPRequest->ContentLength = length.error() ? -1 : *length;
}

}  // namespace

// Built on the first call and not destroyed at exit, so references to the table stay valid.
// Operations on an object use the fixed key "obj", the others stop at the bucket or at the root.
const std::vector<S3OperationRecord>& S3Operations() {
  static const base::NoDestructor<std::vector<S3OperationRecord>> operations(
      std::vector<S3OperationRecord>{
          {"GetObject", "GET", "/{Bucket}/obj"},
          {"PutObject", "PUT", "/{Bucket}/obj"},
          {"CopyObject", "PUT", "/{Bucket}/obj"},
          {"UploadPart", "PUT", "/{Bucket}/obj"},
          {"UploadPartCopy", "PUT", "/{Bucket}/obj"},
          {"CompleteMultipartUpload", "POST", "/{Bucket}/obj"},
          {"DeleteObjects", "POST", "/{Bucket}"},
          {"GetBucketLocation", "GET", "/{Bucket}"},
          {"ListBuckets", "GET", "/"},
          {"CreateBucket", "PUT", "/{Bucket}"},
          {"DeleteBucket", "DELETE", "/{Bucket}"},
          {"PutBucketCors", "PUT", "/{Bucket}"},
          {"PutBucketLifecycleConfiguration", "PUT", "/{Bucket}"},
          {"PutBucketProtectionConfiguration", "PUT", "/{Bucket}"},
      });
  return *operations;
}

// Each call makes a new Operation, so a test can change one without affecting later requests.
// Names are compared exactly: "getobject" finds nothing and gives null.
std::shared_ptr<request::Operation> S3Operation(std::string_view name) {
  for (const S3OperationRecord& o : S3Operations()) {
    if (o.name != name) continue;
    auto op = std::make_shared<request::Operation>();
    op->Name = o.name;
    op->HTTPMethod = o.method;
    op->HTTPPath = o.path;
    return op;
  }
  return nullptr;
}

// Parses the current bucket on each call, so a changed Bucket takes effect at once;
// hasEndpointARN() tells whether it is a resource name at all.
s3::arn::ParsedResource S3Input::getEndpointARN() const { return s3::arn::ParseResource(Bucket); }

bool S3Input::hasEndpointARN() const { return ::objectstorage::arn::IsARN(Bucket); }

namespace {
namespace arvexutil = ::objectstorage::arvexutil;
constexpr arvexutil::Field kS3InputFields[] = {
    arvexutil::Public<&S3Input::Bucket>("Bucket"),
    arvexutil::Public<&S3Input::SSECustomerKey>("SSECustomerKey"),
    arvexutil::Public<&S3Input::CopySourceSSECustomerKey>("CopySourceSSECustomerKey"),
};
}  // namespace

std::span<const arvexutil::Field> S3Input::Fields() { return kS3InputFields; }

const arvexutil::Type& S3Input::DescribedType() const { return arvexutil::TypeOf<S3Input>(); }

S3TestClient::S3TestClient(S3ClientSetup setup)
    : Exchange(std::make_shared<ScriptedExchange>(std::move(setup.responses))) {
  // Each part of the setup is moved out once; the responses already went to the exchange in the
  // initializer list.
  Client.Config = std::move(setup.config);
  Client.ClientInfo.ServiceName = "s3";
  Client.ClientInfo.ServiceID = "S3";
  Client.ClientInfo.SigningName = "s3";
  Client.ClientInfo.Endpoint = std::move(setup.endpoint);
  Client.ClientInfo.PartitionID = std::move(setup.partition);
  Client.ClientInfo.SigningRegion = std::move(setup.signing_region);

  request::Handlers& h = Client.Handlers;
  // A build step that fails ends the list: nothing is built on a request whose endpoint failed.
  h.Build.AfterEachFn = [](const request::HandlerListRunItem& item) {
    return item.Request.Error == nullptr;
  };
  h.Build.PushBackNamed({"s3test.Marshal", Marshal});
  h.Build.PushBackNamed({"s3test.BuildContentLength", BuildContentLength});
  // Sharing the exchange with the handler keeps it alive for copies of the handler that outlast
  // this object.
  std::shared_ptr<ScriptedExchange> exchange = Exchange;
  h.Send.PushBackNamed(
      {"s3test.Send", [exchange](request::Request& r) { exchange->Handler().Fn(r); }});
  h.UnmarshalMeta.PushBackNamed({"s3test.RequestID", [](request::Request& r) {
                                   // This needs a response on the request, which an exchange that
                                   // ends in a scripted error does not provide.
                                   r.RequestID = r.HTTPResponse->Header.Get("X-Amz-Request-Id");
                                 }});
  h.ValidateResponse.PushBackNamed({"s3test.ValidateResponse", [](request::Request& r) {
                                      // The status alone decides: 299 passes, while a redirect
                                      // such as 301 fails just as 404 does.
                                      if (r.HTTPResponse->StatusCode >= 300) {
                                        r.Error =
                                            arvexerr::New("UnknownError", "unknown error", nullptr);
                                      }
                                    }});
  // The protocol's own error reader, which the S3 hook replaces.
  h.UnmarshalError.PushBackNamed({"s3test.UnmarshalError", [](request::Request& r) {
                                    r.Error = arvexerr::New("ProtocolError", "generic", nullptr);
                                  }});
  // The hook has to come last, because it can only replace or extend handlers that are already in
  // the lists.
  s3::initClient(Client);
}

std::shared_ptr<request::Request> S3TestClient::NewRequest(std::string_view operation,
                                                           std::shared_ptr<request::Params> params,
                                                           request::Output data) const {
  std::shared_ptr<request::Request> r =
      Client.NewRequest(S3Operation(operation), std::move(params), std::move(data));
  // The request now carries its operation, params and output, so the hook can choose by them what
  // to add.
  s3::initRequest(*r);
  return r;
}

}  // namespace support::objectstorage
