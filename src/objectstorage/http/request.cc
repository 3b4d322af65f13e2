#include "objectstorage/http/request.h"

#include <string_view>

namespace objectstorage::http {

namespace {

class EmptyBody final : public sdkio::Reader, public sdkio::Closer {
 public:
  std::string TypeName() const override { return "http.noBody"; }
  sdkio::ReadResult Read(std::span<char>) override { return {0, sdkio::EndOfStream()}; }
  arvexerr::Err Close() override { return nullptr; }
};

void WriteHeaders(const Header& header, std::string& out) {
  for (const auto& [name, values] : header) {
    for (const std::string& value : values)
      out.append(name).append(": ").append(value).append("\r\n");
  }
}

}  // namespace

const sdkio::StreamPtr& NoBody() {
  static const auto& body = *new sdkio::StreamPtr(std::make_shared<EmptyBody>());
  return body;
}

std::shared_ptr<HttpRequest> HttpRequest::WithContext(Context context) const {
  auto copy = std::make_shared<HttpRequest>(*this);
  copy->ctx = std::move(context);
  if (URL) copy->URL = std::make_shared<Url>(*URL);
  return copy;
}

std::string_view StatusText(int code) {
  switch (code) {
    // clang-format off
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 305: return "Use Proxy";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 421: return "Misdirected Request";
    case 422: return "Unprocessable Content";
    case 426: return "Upgrade Required";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    // clang-format on
    default:
      return "";
  }
}

Dump DumpRequestOut(HttpRequest& request, bool body) {
  Dump dump;
  std::string& out = dump.bytes;
  out.append(request.Method.empty() ? "GET" : request.Method).append(" ");
  out.append(request.URL ? request.URL->RequestURI() : "/").append(" HTTP/1.1\r\n");
  std::string host = !request.Host.empty() ? request.Host : request.URL ? request.URL->Host : "";
  out.append("Host: ").append(host).append("\r\n");
  WriteHeaders(request.Header, out);
  out.append("\r\n");
  if (body && request.Body && request.Body != NoBody()) {
    auto reader = sdkio::As<sdkio::Reader>(request.Body);
    if (!reader) {
      dump.err = arvexerr::NewPlain("request body cannot be read");
      return dump;
    }
    sdkio::ReadAllResult all = sdkio::ReadAll(*reader);
    if (all.err) {
      dump.err = all.err;
      return dump;
    }
    out += all.data;
    request.Body = std::make_shared<sdkio::BytesReader>(std::move(all.data));
  }
  return dump;
}

Dump DumpResponse(const HttpResponse& response) {
  Dump dump;
  std::string& out = dump.bytes;
  std::string reason(StatusText(response.StatusCode));
  // A status line of its own names the reason the peer gave.
  std::string prefix = std::to_string(response.StatusCode) + " ";
  if (response.Status.rfind(prefix, 0) == 0) reason = response.Status.substr(prefix.size());
  out.append("HTTP/1.1 ").append(std::to_string(response.StatusCode)).append(" ").append(reason);
  out.append("\r\n");
  WriteHeaders(response.Header, out);
  out.append("\r\n");
  return dump;
}

}  // namespace objectstorage::http
