// pages N [--unlogged-first]: walks the N scripted pages of a paged operation with EachPage and
// prints, per page, the callback's entry and last-page flag, then the URLs sent and every log
// entry. With --unlogged-first the pages are walked once before by a client without logger, which
// writes no notice and so leaves them all to the logged walk.
#include "tests/support/objectstorage/pages.h"

#include "objectstorage/arvex/request/request.h"
#include "tools/objectstorage_probe/subcommands.h"

namespace probe {

namespace os = objectstorage;
namespace fake = support::objectstorage;

namespace {

os::arvexerr::Err Walk(fake::PagedService& service, std::vector<std::string>* lines) {
  int page = 0;
  return service.NewRequest(std::make_shared<fake::ListInput>())
      ->EachPage([&](const os::request::Output& data, bool last) {
        auto out = std::static_pointer_cast<fake::ListOutput>(data);
        if (lines) {
          lines->push_back("page " + std::to_string(++page) + ": " + *out->Contents->front()->Key +
                           ", last page " + (last ? "true" : "false"));
        }
        return true;
      });
}

}  // namespace

int RunPages(const Args& args) {
  auto n = ParseInteger(args.positional[0]);
  if (!n || *n < 1 || *n > 100) return UsageError("pages: N must be 1 to 100");
  const int pages = static_cast<int>(*n);
  if (args.Flag("unlogged-first")) {
    fake::PagedService unlogged(pages);
    if (os::arvexerr::Err err = Walk(unlogged, nullptr)) return Fail(err->Error());
  }
  fake::PagedService service(pages);
  auto logger = std::make_shared<fake::RecordingLogger>();
  service.Client.Config.WithLogger(logger);
  std::vector<std::string> lines;
  os::arvexerr::Err err = Walk(service, &lines);
  for (const std::string& line : lines) Print(line);
  for (const fake::SentRequest& sent : service.Exchange->Sent()) Print("sent " + sent.url);
  for (const std::string& entry : logger->Texts()) Print("log: " + entry);
  return err ? Fail(err->Error()) : 0;
}

}  // namespace probe
