/*
 * Builds a client that pages through numbered answers without a network. The constructor scripts
 * one response per page and installs the Build, Send and Unmarshal handlers, which turn the
 * input's marker into a query and the scripted body into an entry with its continuation. The page
 * served depends on how many requests were sent before, not on the marker, so one service suits
 * one pass through the pages.
 */
#include "tests/support/objectstorage/pages.h"

#include <string>

namespace support::objectstorage {

namespace {

std::vector<ScriptedResponse> Pages(int pages) {
  std::vector<ScriptedResponse> responses;
  // The body is the page number that Unmarshal parses back, so there must be at least one page: an
  // empty script answers with an empty body, which std::stoi rejects by throwing.
  for (int k = 1; k <= pages; ++k)
    responses.push_back(ScriptedResponse{200, {}, std::to_string(k), nullptr});
  return responses;
}

}  // namespace

PagedService::PagedService(int pages)
    : Exchange(std::make_shared<ScriptedExchange>(Pages(pages))),
      Operation(std::make_shared<request::Operation>()) {
  Client.ClientInfo.ServiceName = "pages";
  Client.ClientInfo.Endpoint = "https://pages.example";
  Operation->Name = "ListEntries";
  Operation->HTTPMethod = "GET";
  Operation->Paginator = std::make_shared<request::Paginator>(
      request::Paginator{{"Marker"}, {"NextMarker"}, "MaxKeys", "IsTruncated"});

  request::Handlers& h = Client.Handlers;
  h.Build.PushBackNamed({"pages.Marker", [](request::Request& r) {
                           auto input = std::dynamic_pointer_cast<ListInput>(r.Params);
                           // A marker that is set but empty gives "marker=", which stays distinct
                           // from an unset one.
                           std::string marker = input && input->Marker ? *input->Marker : "-";
                           r.HTTPRequest->URL->RawQuery = "marker=" + marker;
                         }});
  // The handler shares ownership, so the exchange lives as long as any copy of the handler.
  std::shared_ptr<ScriptedExchange> exchange = Exchange;
  h.Send.PushBackNamed(
      {"pages.Send", [exchange](request::Request& r) { exchange->Handler().Fn(r); }});
  h.Unmarshal.PushBackNamed(
      {"pages.Unmarshal", [pages](request::Request& r) {
         // The unchecked cast relies on NewRequest, which gives the request a ListOutput.
         auto out = std::static_pointer_cast<ListOutput>(r.Data);
         auto body =
             ::objectstorage::sdkio::As<::objectstorage::sdkio::Reader>(r.HTTPResponse->Body);
         const int k = std::stoi(::objectstorage::sdkio::ReadAll(*body).value());
         auto entry = std::make_shared<Entry>();
         entry->Key = Text("key-" + std::to_string(k));
         out->Contents = std::vector<std::shared_ptr<Entry>>{entry};
         out->IsTruncated = std::make_shared<bool>(k < pages);
         // With 3 pages, k = 1 gives "m1" and k = 3 leaves NextMarker null with IsTruncated false.
         if (k < pages) out->NextMarker = Text("m" + std::to_string(k));
       }});
}

std::shared_ptr<request::Request> PagedService::NewRequest(std::shared_ptr<ListInput> input) const {
  return Client.NewRequest(Operation, std::move(input), std::make_shared<ListOutput>());
}

}  // namespace support::objectstorage
