// user-agent NAME VERSION [EXTRA...] [--existing VALUE]: the User-Agent header after a handler made
// from the name, version and extras has run on a request whose header holds VALUE.
#include "objectstorage/arvex/request/handlers.h"
#include "objectstorage/arvex/request/request.h"
#include "tools/objectstorage_probe/subcommands.h"

namespace probe {

namespace request = objectstorage::request;

int RunUserAgent(const Args& args) {
  request::Request r;
  r.HTTPRequest = std::make_shared<objectstorage::http::HttpRequest>();
  if (auto existing = args.Flag("existing")) r.HTTPRequest->Header.Set("User-Agent", *existing);
  std::vector<std::string> extra(args.positional.begin() + 2, args.positional.end());
  request::MakeAddToUserAgentHandler(args.positional[0], args.positional[1], extra)(r);
  return Print(r.HTTPRequest->Header.Get("User-Agent"));
}

}  // namespace probe
