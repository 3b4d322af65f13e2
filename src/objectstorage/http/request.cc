/*
 * Copies requests for another context and writes requests and responses out as HTTP/1.1 text. A
 * dump is a start line, the headers, a blank line and, for requests when asked, the body. Dumping
 * a body consumes it, so the request is given a new one holding the same bytes.
 */
#include "objectstorage/http/request.h"

#include <string_view>

#include "base/http/reason_phrases.h"
#include "base/memory/no_destructor.h"

namespace objectstorage::http {

namespace {

class EmptyBody final : public sdkio::Reader, public sdkio::Closer {
 public:
  std::string TypeName() const override { return "http.noBody"; }
  sdkio::ReadResult Read(std::span<char>) override { return {0, sdkio::EndOfStream()}; }
  arvexerr::Err Close() override { return nullptr; }
};

void WriteHeaders(const Header& header, std::string& out) {
  // A name with several values gets one line per value, and names come in the map's sorted order.
  for (const auto& [name, values] : header) {
    for (const std::string& value : values)
      out.append(name).append(": ").append(value).append("\r\n");
  }
}

}  // namespace

// One shared instance, so that a request without a body can be recognised by comparing pointers,
// as DumpRequestOut does.
const sdkio::StreamPtr& NoBody() {
  static const base::NoDestructor<sdkio::StreamPtr> body(std::make_shared<EmptyBody>());
  return *body;
}

std::shared_ptr<HttpRequest> HttpRequest::WithContext(Context context) const {
  auto copy = std::make_shared<HttpRequest>(*this);
  copy->ctx = std::move(context);
  // The copied pointer would still refer to the original's URL; a separate Url lets either request
  // change its own.
  if (URL) copy->URL = std::make_shared<Url>(*URL);
  return copy;
}

Dump DumpRequestOut(HttpRequest& request, bool body) {
  std::string out;
  out.append(request.Method.empty() ? "GET" : request.Method).append(" ");
  out.append(request.URL ? request.URL->RequestURI() : "/").append(" HTTP/1.1\r\n");
  // The request's own Host wins over the URL's; with neither, the Host line is written with an
  // empty value.
  std::string host = !request.Host.empty() ? request.Host : request.URL ? request.URL->Host : "";
  out.append("Host: ").append(host).append("\r\n");
  WriteHeaders(request.Header, out);
  out.append("\r\n");
  if (body && request.Body && request.Body != NoBody()) {
    auto reader = sdkio::As<sdkio::Reader>(request.Body);
    if (!reader) return {std::move(out), arvexerr::NewPlain("request body cannot be read")};
    sdkio::ReadAllResult all = sdkio::ReadAll(*reader);
    // On failure the text written so far, without body bytes, is returned beside the error.
    if (!all.ok()) return {std::move(out), all.error()};
    out += *all;
    // The bytes must be appended to the dump before this line moves them into the new body.
    request.Body = std::make_shared<sdkio::BytesReader>(std::move(all).value());
  }
  return out;
}

Dump DumpResponse(const HttpResponse& response) {
  std::string out;
  std::string reason(base::StatusText(response.StatusCode));
  // A status line of its own names the reason the peer gave.
  std::string prefix = std::to_string(response.StatusCode) + " ";
  // For code 404 the prefix is "404 ", so a Status of "404 Gone Away" gives "Gone Away". A Status
  // that does not start this way leaves the standard text.
  if (response.Status.rfind(prefix, 0) == 0) reason = response.Status.substr(prefix.size());
  out.append("HTTP/1.1 ").append(std::to_string(response.StatusCode)).append(" ").append(reason);
  out.append("\r\n");
  WriteHeaders(response.Header, out);
  out.append("\r\n");
  return out;
}

}  // namespace objectstorage::http
