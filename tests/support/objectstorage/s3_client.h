#pragma once
// An S3 client for tests: the operations the S3 handlers single out, an input record with every
// getter they ask for, and a client whose exchange is scripted (no network). The constructor fills
// the protocol's lists and then calls the S3 client hook; the request factory calls the S3 request
// hook on each new request, as a real S3 client would.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "objectstorage/arvex/arvexutil/type.h"
#include "objectstorage/arvex/client/client.h"
#include "objectstorage/service/s3/getters.h"
#include "tests/support/objectstorage/requests.h"

namespace support::objectstorage {

namespace client = ::objectstorage::client;
namespace metadata = ::objectstorage::metadata;
namespace s3 = ::objectstorage::s3;

struct S3OperationRecord {
  std::string_view name;
  std::string_view method;
  std::string_view path;  // "{Bucket}" stands for the bucket
};

// GetObject, PutObject, CopyObject, UploadPart, UploadPartCopy, CompleteMultipartUpload,
// DeleteObjects, GetBucketLocation, ListBuckets, CreateBucket, DeleteBucket, PutBucketCors,
// PutBucketLifecycleConfiguration, PutBucketProtectionConfiguration.
const std::vector<S3OperationRecord>& S3Operations();

// The operation of the name, or none.
std::shared_ptr<request::Operation> S3Operation(std::string_view name);

// The input record of every test operation. A bucket that begins with "arn:" is a resource name.
struct S3Input final : request::Params,
                       s3::bucketGetter,
                       s3::endpointARNGetter,
                       s3::sseCustomerKeyGetter,
                       s3::copySourceSSECustomerKeyGetter {
  std::string Bucket;
  std::string SSECustomerKey;
  std::string CopySourceSSECustomerKey;

  std::string getBucket() const override { return Bucket; }
  s3::arn::ParsedResource getEndpointARN() const override;
  bool hasEndpointARN() const override;
  std::string getSSECustomerKey() const override { return SSECustomerKey; }
  std::string getCopySourceSSECustomerKey() const override { return CopySourceSSECustomerKey; }

  static std::span<const ::objectstorage::arvexutil::Field> Fields();
  const ::objectstorage::arvexutil::Type& DescribedType() const override;
};

// What the test client builds on.
struct S3ClientSetup {
  arvex::Config config;
  std::string endpoint = "https://s3.us-west-2.arvex.example";  // ClientInfo's endpoint
  std::string partition = "arvex";
  std::string signing_region = "us-west-2";
  std::vector<ScriptedResponse> responses = {ScriptedResponse{}};
};

class S3TestClient {
 public:
  explicit S3TestClient(S3ClientSetup setup);

  // A request of the operation (which must be one of S3Operations()) with the S3 request hook
  // applied.
  std::shared_ptr<request::Request> NewRequest(std::string_view operation,
                                               std::shared_ptr<request::Params> params,
                                               request::Output data = nullptr) const;

  client::Client Client;
  std::shared_ptr<ScriptedExchange> Exchange;
};

}  // namespace support::objectstorage
