// A resource name as a caller gives it in place of a bucket. A text parses exactly when it begins
// with "arn:" and has six colon-separated sections, and a parsed name written back is the text.
// S3 reads an access point from it exactly when the resource is "accesspoint/NAME" or
// "accesspoint:NAME". Sent through the S3 endpoint step, an access point either fails with an
// error or gets a host that begins with its name and account and passes the host check, and only
// when its name, its account and (where the client takes the region from it) its region are each
// one host label; a bucket that is no resource name moves into the host exactly when it is a
// DNS-compatible name.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "check.h"
#include "objectstorage/arvex/arn/arn.h"
#include "objectstorage/arvex/arvexutil/type.h"
#include "objectstorage/arvex/endpoints/table.h"
#include "objectstorage/arvex/request/request.h"
#include "objectstorage/private/protocol/host.h"
#include "objectstorage/service/s3/endpoint.h"
#include "objectstorage/service/s3/getters.h"
#include "objectstorage/service/s3/internal/arn/arn.h"

namespace {

namespace arn = objectstorage::arn;
namespace arvexutil = objectstorage::arvexutil;
namespace s3 = objectstorage::s3;

// An S3 input that names a bucket, which may be a resource name.
struct BucketInput final : objectstorage::request::Params, s3::bucketGetter, s3::endpointARNGetter {
  std::string Bucket;

  std::string getBucket() const override { return Bucket; }
  s3::arn::ParsedResource getEndpointARN() const override { return s3::arn::ParseResource(Bucket); }
  bool hasEndpointARN() const override { return arn::IsARN(Bucket); }

  static std::span<const arvexutil::Field> Fields();
  const arvexutil::Type& DescribedType() const override { return arvexutil::TypeOf<BucketInput>(); }
};

constexpr arvexutil::Field kBucketInputFields[] = {
    arvexutil::Public<&BucketInput::Bucket>("Bucket"),
};
std::span<const arvexutil::Field> BucketInput::Fields() { return kBucketInputFields; }

constexpr char kHost[] = "s3.us-west-2.arvex.example";

std::shared_ptr<objectstorage::request::Request> BucketRequest(const std::string& bucket,
                                                               bool use_arn_region) {
  auto r = std::make_shared<objectstorage::request::Request>();
  r->Config.WithRegion("us-west-2")
      .WithEndpointResolver(objectstorage::endpoints::DefaultResolver())
      .WithS3UseARNRegion(use_arn_region);
  r->ClientInfo.ServiceName = "s3";
  r->ClientInfo.SigningName = "s3";
  r->ClientInfo.PartitionID = "arvex";
  r->ClientInfo.SigningRegion = "us-west-2";
  r->ClientInfo.Endpoint = std::string("https://") + kHost;
  r->Operation = std::make_shared<objectstorage::request::Operation>();
  r->Operation->Name = "GetObject";
  r->Operation->HTTPPath = "/{Bucket}";
  r->HTTPRequest = std::make_shared<objectstorage::http::HttpRequest>();
  objectstorage::http::UrlParse url =
      objectstorage::http::ParseUrl(r->ClientInfo.Endpoint + r->Operation->HTTPPath);
  fuzz::Check(url.error() == nullptr, "the client's endpoint parses");
  r->HTTPRequest->URL = std::make_shared<objectstorage::http::Url>(*url);
  auto input = std::make_shared<BucketInput>();
  input->Bucket = bucket;
  r->Params = input;
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz::Bytes(data, size));
  const bool is_arn = text.rfind("arn:", 0) == 0;
  fuzz::Check(arn::IsARN(text) == is_arn, "a resource name is a text that begins with \"arn:\"");

  arn::Parsed parsed = arn::Parse(text);
  const bool six_sections = std::count(text.begin(), text.end(), ':') >= 5;
  fuzz::Check((parsed.error() == nullptr) == (is_arn && six_sections),
              "a text parses exactly when it begins with \"arn:\" and has six sections");
  if (!parsed.ok()) {
    fuzz::Check(!parsed.error()->Error().empty(), "a text that does not parse is told why");
  } else {
    fuzz::Check(parsed->String() == text, "a parsed resource name is written back as given");
    for (const std::string* section :
         {&parsed->Partition, &parsed->Service, &parsed->Region, &parsed->AccountID}) {
      fuzz::Check(section->find(':') == std::string::npos,
                  "only the resource section holds colons");
    }
  }

  s3::arn::ParsedResource resource = s3::arn::ParseResource(text);
  fuzz::Check((resource.error() == nullptr) == (parsed.error() == nullptr),
              "S3 reads a resource from every resource name");
  std::shared_ptr<const s3::arn::AccessPointARN> access_point;
  if (resource.ok()) {
    fuzz::Check((*resource)->String() == text, "an S3 resource is written back as given");
    fuzz::Check((*resource)->GetARN().String() == text, "an S3 resource keeps its name");
    const std::string& r = parsed->Resource;
    const bool names_access_point =
        r.size() > 12 && r.compare(0, 11, "accesspoint") == 0 && (r[11] == '/' || r[11] == ':');
    access_point = std::dynamic_pointer_cast<const s3::arn::AccessPointARN>(*resource);
    fuzz::Check((access_point != nullptr) == names_access_point,
                "an access point is \"accesspoint/NAME\" or \"accesspoint:NAME\"");
    if (access_point) {
      fuzz::Check(access_point->AccessPointName == r.substr(12),
                  "an access point's name follows its type");
    }
  }

  for (bool use_arn_region : {false, true}) {
    auto r = BucketRequest(text, use_arn_region);
    s3::endpointHandler(*r);
    const objectstorage::http::Url& url = *r->HTTPRequest->URL;
    if (r->Error) {
      fuzz::Check(is_arn, "only a resource name fails the endpoint step");
      (void)r->Error->Error();
      continue;
    }
    if (!is_arn) {
      const bool moved = s3::dnsCompatibleBucketName(text) && text.find('.') == std::string::npos;
      fuzz::Check(url.Host == (moved ? text + "." + kHost : std::string(kHost)),
                  "a DNS-compatible bucket moves into the host, another stays");
      fuzz::Check(url.Path == (moved ? "/" : "/{Bucket}"), "a moved bucket leaves the path");
      continue;
    }
    fuzz::Check(access_point != nullptr, "only an access point gets an endpoint");
    namespace protocol = objectstorage::protocol;
    fuzz::Check(protocol::ValidHostLabel(access_point->AccessPointName) &&
                    protocol::ValidHostLabel(access_point->AccountID),
                "an access point gets an endpoint only when its name and account are host labels");
    // The client is in its own region "us-west-2" unless it may take the resource name's.
    fuzz::Check(use_arn_region ? protocol::ValidHostLabel(access_point->Region)
                               : access_point->Region == "us-west-2",
                "an access point gets an endpoint only in a region that is a host label");
    const std::string prefix = access_point->AccessPointName + "-" + access_point->AccountID + ".";
    fuzz::Check(url.Host.rfind(prefix, 0) == 0,
                "an access point's host begins with its name and account");
    fuzz::Check(protocol::ValidateEndpointHost("GetObject", url.Host) == nullptr,
                "an access point's host passes the host check");
    fuzz::Check(url.User == nullptr && url.Fragment.empty(),
                "nothing of a resource name ends up as a user or a fragment of the URL");
    fuzz::Check(url.Path == "/", "an access point's request has the bare path, no bucket in it");
  }
  return 0;
}
