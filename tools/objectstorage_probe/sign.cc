// sign METHOD URL --service S --region R --time T --key K --secret S [--token T]
//      [--header 'N: V']... [--body B] [--presign SECONDS] [--request] [--debug-signing]:
// signs the request by Signature Version 4 at the time T (RFC 3339), in its header or, with
// --presign, in its query. With --request it goes through the pipeline's handler with a clock
// that answers T. Prints the signing's log entry when asked (secrets masked), then every header
// the signing set or changed as "Name: value" in name order, then "url=" and the URL.
// escape-path PATH [--sep]: the path escaped for signing, "/" too with --sep.
#include "base/time/clock.h"
#include "base/time/times.h"
#include "objectstorage/arvex/credentials/credentials.h"
#include "objectstorage/arvex/signer/v4/v4.h"
#include "objectstorage/private/protocol/rest/escape_path.h"
#include "tests/support/objectstorage/requests.h"
#include "tools/objectstorage_probe/subcommands.h"

namespace probe {

namespace os = objectstorage;

int RunSign(const Args& args) {
  for (const char* required : {"service", "region", "time", "key", "secret"}) {
    if (!args.Flag(required)) return UsageError(std::string("sign: --") + required + " is needed");
  }
  base::Result<base::Time> time = base::ParseRFC3339(*args.Flag("time"));
  if (!time.ok()) return UsageError("sign: --time: " + time.error().Message());
  const base::FixedClock clock(*time);
  const os::v4::TimePoint when = time->ToTimePoint();
  std::chrono::seconds expiry{0};
  if (auto p = args.Flag("presign")) {
    auto n = ParseInteger(*p);
    if (!n || *n <= 0) return UsageError("sign: --presign needs a number of seconds above 0");
    expiry = std::chrono::seconds(*n);
  }

  auto http_request = std::make_shared<os::http::HttpRequest>();
  http_request->Method = args.positional[0];
  os::http::UrlParse parsed = os::http::ParseUrl(args.positional[1]);
  if (!parsed.ok()) return Fail(parsed.error()->Error());
  http_request->URL = std::make_shared<os::http::Url>(*parsed);
  for (const std::string& header : args.FlagValues("header")) {
    std::optional<HeaderFlag> h = SplitHeaderFlag(header);
    if (!h) return UsageError("sign: --header needs 'Name: value'");
    http_request->Header.Add(h->name, h->value);
  }
  const os::http::Header before = http_request->Header;

  auto creds = os::credentials::NewStaticCredentials(*args.Flag("key"), *args.Flag("secret"),
                                                     args.Flag("token").value_or(""));
  auto logger = std::make_shared<support::objectstorage::RecordingLogger>();
  const bool debug = args.Flag("debug-signing").has_value();
  const std::string service = *args.Flag("service"), region = *args.Flag("region");

  os::arvexerr::Err err;
  if (args.Flag("request")) {
    auto req = std::make_shared<os::request::Request>();
    req->Config.WithCredentials(creds).WithRegion(region).WithLogger(logger);
    if (debug) req->Config.WithLogLevel(os::arvex::LogDebugWithSigning);
    req->ClientInfo.ServiceName = service;
    req->HTTPRequest = http_request;
    req->ExpireTime = expiry;
    req->SetStringBody(args.Flag("body").value_or(""));
    os::v4::SignSDKRequestWithCurrentTime(*req, clock);
    err = req->Error;
  } else {
    os::v4::Signer signer = os::v4::NewSigner(creds);
    signer.Clock = &clock;
    if (debug) {
      signer.Debug = os::arvex::LogDebugWithSigning;
      signer.Logger = logger;
    }
    os::sdkio::StreamPtr body;
    if (auto b = args.Flag("body")) body = std::make_shared<os::sdkio::BytesReader>(*b);
    os::v4::SignResult result =
        expiry.count() > 0 ? signer.Presign(*http_request, body, service, region, expiry, when)
                           : signer.Sign(*http_request, body, service, region, when);
    err = result.error();
  }

  for (const std::string& entry : logger->Texts()) Print(entry);
  if (err) return Fail(err->Error());
  for (const auto& [name, values] : http_request->Header) {
    auto old = before.find(name);
    if (old != before.end() && old->second == values) continue;
    for (const std::string& value : values) Print(name + ": " + value);
  }
  return Print("url=" + http_request->URL->String());
}

int RunEscapePath(const Args& args) {
  return Print(os::rest::EscapePath(args.positional[0], args.Flag("sep").has_value()));
}

}  // namespace probe
