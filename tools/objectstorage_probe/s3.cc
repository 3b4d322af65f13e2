// s3-endpoint --endpoint URL --op NAME --region R (--bucket B | --arn ARN) [--path-style]
//             [--accelerate] [--dualstack] [--use-arn-region] [--no-host-prefix]:
// builds a request of the test S3 client (the URL as the service endpoint, partition "arvex",
// signing region R, the default resolver) and prints the URL it goes to and the name and region
// it is signed for, or the error.
// s3-error --op NAME --status N [--header 'N: V']... < BODY: sends a request of the operation to
// an exchange that answers with the status, the headers and the body, and prints the request's
// final error or "ok".
#include "base/format/format.h"
#include "objectstorage/arvex/endpoints/table.h"
#include "tests/support/objectstorage/s3_client.h"
#include "tools/objectstorage_probe/subcommands.h"

namespace probe {

namespace os = objectstorage;
namespace fake = support::objectstorage;

int RunS3Endpoint(const Args& args) {
  auto endpoint = args.Flag("endpoint");
  auto op = args.Flag("op");
  auto region = args.Flag("region");
  auto bucket = args.Flag("bucket");
  auto arn = args.Flag("arn");
  if (!endpoint || !op || !region || bucket.has_value() == arn.has_value()) {
    return UsageError("s3-endpoint needs --endpoint, --op, --region and one of --bucket and --arn");
  }
  if (!fake::S3Operation(*op))
    return UsageError(base::Sprintf("s3-endpoint: unknown --op %q", *op));

  fake::S3ClientSetup setup;
  setup.endpoint = *endpoint;
  setup.signing_region = *region;
  os::arvex::Config& cfg = setup.config;
  cfg.WithRegion(*region).WithEndpointResolver(os::endpoints::DefaultResolver());
  if (args.Flag("path-style")) cfg.WithS3ForcePathStyle(true);
  if (args.Flag("accelerate")) cfg.WithS3UseAccelerate(true);
  if (args.Flag("dualstack")) cfg.WithUseDualStack(true);
  if (args.Flag("use-arn-region")) cfg.WithS3UseARNRegion(true);
  if (args.Flag("no-host-prefix")) cfg.WithDisableEndpointHostPrefix(true);
  fake::S3TestClient client(std::move(setup));

  auto input = std::make_shared<fake::S3Input>();
  input->Bucket = bucket ? *bucket : *arn;
  std::shared_ptr<os::request::Request> r = client.NewRequest(*op, input);
  if (os::arvexerr::Err err = r->Build()) return Fail(err->Error());
  return Print(base::Sprintf("url=%s\nsigning_name=%s\nsigning_region=%s",
                             r->HTTPRequest->URL->String(), r->ClientInfo.SigningName,
                             r->ClientInfo.SigningRegion));
}

int RunS3Error(const Args& args) {
  auto op = args.Flag("op");
  auto status = args.Flag("status");
  std::optional<long long> code = status ? ParseInteger(*status) : std::nullopt;
  if (!op || !code || *code < 100 || *code > 999) {
    return UsageError("s3-error needs --op and --status with a status code");
  }
  if (!fake::S3Operation(*op)) return UsageError(base::Sprintf("s3-error: unknown --op %q", *op));
  fake::ScriptedResponse response;
  response.status = static_cast<int>(*code);
  for (const std::string& header : args.FlagValues("header")) {
    std::optional<HeaderFlag> h = SplitHeaderFlag(header);
    if (!h) return UsageError("s3-error: --header needs 'Name: value'");
    response.header.Add(h->name, h->value);
  }
  response.body = ReadStandardInput();

  fake::S3ClientSetup setup;
  setup.config.WithRegion(setup.signing_region);
  setup.responses = {response};
  fake::S3TestClient client(std::move(setup));
  auto input = std::make_shared<fake::S3Input>();
  input->Bucket = "bkt";
  os::arvexerr::Err err = client.NewRequest(*op, input)->Send();
  return err ? Fail(err->Error()) : Print("ok");
}

}  // namespace probe
