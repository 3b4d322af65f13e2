// send [--method M] [--endpoint URL] [--path P] [--status N] [--log-level HEX] [--fail LIST]
//      [--retries N]: sends one request of the service "svc", operation "Op", through a client
// whose exchange is scripted to answer with the status (no network). The lists named in the
// comma-separated LIST fail with "ProbeFailure: <list>". Prints every log entry, then "ok" or the
// error.
// sanitize-host HOST URL: the host header value after a default port is dropped.
#include "objectstorage/arvex/client/client.h"
#include "objectstorage/arvex/request/request.h"
#include "tests/support/objectstorage/requests.h"
#include "tools/objectstorage_probe/subcommands.h"

namespace probe {

namespace os = objectstorage;
namespace fake = support::objectstorage;

namespace {

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= text.size() && !text.empty()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    items.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

}  // namespace

int RunSend(const Args& args) {
  int status = 200;
  if (auto s = args.Flag("status")) {
    auto n = ParseInteger(*s);
    if (!n || *n < 100 || *n > 999) return UsageError("send: --status needs a status code");
    status = static_cast<int>(*n);
  }
  std::optional<long long> level, retries;
  if (auto l = args.Flag("log-level")) {
    if (!(level = ParseInteger(*l)) || *level < 0) return UsageError("send: bad --log-level");
  }
  if (auto n = args.Flag("retries")) {
    if (!(retries = ParseInteger(*n)) || *retries < 0) return UsageError("send: bad --retries");
  }

  auto logger = std::make_shared<fake::RecordingLogger>();
  auto trail = std::make_shared<std::vector<std::string>>();
  fake::ScriptedExchange exchange({fake::ScriptedResponse{status, {}, "", nullptr}});

  os::client::Client client;
  client.ClientInfo.ServiceName = "svc";
  client.ClientInfo.Endpoint = args.Flag("endpoint").value_or("https://h");
  client.Config.WithLogger(logger);
  if (level) client.Config.WithLogLevel(static_cast<os::arvex::LogLevelType>(*level));
  if (retries) client.Retryer = std::make_shared<fake::FixedRetryer>(*retries);
  client.Handlers = fake::RecordingHandlers(trail, SplitList(args.Flag("fail").value_or("")));
  client.Handlers.Send.PushBackNamed(exchange.Handler());
  client.Handlers.Retry.PushBackNamed(fake::RetryWhileAllowed());
  client.AddDebugHandlers();

  auto operation = std::make_shared<os::request::Operation>();
  operation->Name = "Op";
  operation->HTTPMethod = args.Flag("method").value_or("");
  operation->HTTPPath = args.Flag("path").value_or("");
  std::shared_ptr<os::request::Request> r = client.NewRequest(operation, nullptr, nullptr);
  os::arvexerr::Err err = r->Send();

  for (const std::string& entry : logger->Texts()) Print(entry);
  return err ? Fail(err->Error()) : Print("ok");
}

int RunSanitizeHost(const Args& args) {
  os::http::UrlParse parsed = os::http::ParseUrl(args.positional[1]);
  if (!parsed.ok()) return Fail(parsed.error()->Error());
  os::http::HttpRequest request;
  request.Host = args.positional[0];
  request.URL = std::make_shared<os::http::Url>(*parsed);
  os::request::SanitizeHostForHeader(request);
  return Print(request.Host);
}

}  // namespace probe
