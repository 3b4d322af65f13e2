#include "core/http.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <utility>

#include "runtime/common/rest/rest.h"

namespace core {
namespace {

namespace rest = runtime::common::rest;

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

struct Phrase {
  int code;
  std::string_view text;
};

// clang-format off
constexpr std::array<Phrase, 62> kPhrases{{
    {100, "Continue"}, {101, "Switching Protocols"}, {102, "Processing"}, {103, "Early Hints"},
    {200, "OK"}, {201, "Created"}, {202, "Accepted"}, {203, "Non-Authoritative Information"},
    {204, "No Content"}, {205, "Reset Content"}, {206, "Partial Content"}, {207, "Multi-Status"},
    {208, "Already Reported"}, {226, "IM Used"},
    {300, "Multiple Choices"}, {301, "Moved Permanently"}, {302, "Found"}, {303, "See Other"},
    {304, "Not Modified"}, {305, "Use Proxy"}, {307, "Temporary Redirect"},
    {308, "Permanent Redirect"},
    {400, "Bad Request"}, {401, "Unauthorized"}, {402, "Payment Required"}, {403, "Forbidden"},
    {404, "Not Found"}, {405, "Method Not Allowed"}, {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"}, {408, "Request Timeout"}, {409, "Conflict"},
    {410, "Gone"}, {411, "Length Required"}, {412, "Precondition Failed"},
    {413, "Content Too Large"}, {414, "URI Too Long"}, {415, "Unsupported Media Type"},
    {416, "Range Not Satisfiable"}, {417, "Expectation Failed"}, {418, "I'm a teapot"},
    {421, "Misdirected Request"}, {422, "Unprocessable Content"}, {423, "Locked"},
    {424, "Failed Dependency"}, {425, "Too Early"}, {426, "Upgrade Required"},
    {428, "Precondition Required"}, {429, "Too Many Requests"},
    {431, "Request Header Fields Too Large"}, {451, "Unavailable For Legal Reasons"},
    {500, "Internal Server Error"}, {501, "Not Implemented"}, {502, "Bad Gateway"},
    {503, "Service Unavailable"}, {504, "Gateway Timeout"}, {505, "HTTP Version Not Supported"},
    {506, "Variant Also Negotiates"}, {507, "Insufficient Storage"}, {508, "Loop Detected"},
    {510, "Not Extended"}, {511, "Network Authentication Required"},
}};
// clang-format on

}  // namespace

std::string HeaderGet(const Header& header, std::string_view name) {
  for (const auto& [key, values] : header) {
    if (SameName(key, name) && !values.empty()) return values.front();
  }
  return "";
}

void HeaderDel(Header& header, std::string_view name) {
  std::erase_if(header, [&](const auto& entry) { return SameName(entry.first, name); });
}

std::string_view StatusText(int code) {
  for (const Phrase& p : kPhrases) {
    if (p.code == code) return p.text;
  }
  return "";
}

base::Result<std::string> ReadAll(std::istream& in) {
  std::string out;
  char buffer[16384];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    out.append(buffer, static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) {
    if (const auto* failure = dynamic_cast<const ReadFailure*>(&in)) {
      if (base::Error e = failure->ReadError()) return e;
    }
    return base::Error::New("the body could not be read");
  }
  return out;
}

namespace {

// A reply body as the transport reads it, keeping the request body it may still be sending.
class ResponseBody final : public std::istream, public ReadFailure {
 public:
  ResponseBody(std::unique_ptr<std::string> sent, std::unique_ptr<rest::ReplyBody> body)
      : std::istream(nullptr), sent_(std::move(sent)), body_(std::move(body)) {
    rdbuf(body_.get());
  }
  base::Error ReadError() const override { return body_->error(); }

 private:
  std::unique_ptr<std::string> sent_;  // destroyed after the body, which sends from it
  std::unique_ptr<rest::ReplyBody> body_;
};

}  // namespace

StandardClient::StandardClient(bool skip_verification) {
  settings_.SkipVerification = skip_verification;
  settings_.Connections = std::make_shared<rest::ConnectionCache>();
}

base::Result<HTTPResponse> StandardClient::Do(const HTTPRequest& request) const {
  rest::ExchangeRequest exchange;
  exchange.method = request.Method;
  exchange.url = request.URL;
  for (const auto& [name, values] : request.Header) {
    for (const std::string& value : values) exchange.header.emplace_back(name, value);
  }
  // Bodies go out with their length: the whole body is read first.
  std::unique_ptr<std::string> body;
  if (request.Body) {
    auto read = ReadAll(*request.Body);
    if (!read.ok()) {
      return base::Error::Make<rest::TransportError>(
          rest::FailureKind::kOther,
          request.Method + " \"" + request.URL + "\": " + read.error().Message());
    }
    body = std::make_unique<std::string>(std::move(*read));
    exchange.body = body.get();
  }
  // The head only: the body is read as the caller reads it, or not at all.
  auto reply = rest::OpenExchange(std::move(exchange), settings_);
  if (!reply.ok()) return reply.error();
  HTTPResponse response;
  response.StatusCode = reply->status;
  const std::string reason =
      reply->reason.empty() ? std::string(StatusText(reply->status)) : reply->reason;
  response.Status = std::to_string(reply->status) + (reason.empty() ? "" : " " + reason);
  for (auto& [name, value] : reply->header) {
    response.Header[rest::CanonicalHeaderKey(name)].push_back(std::move(value));
  }
  response.Body = std::make_shared<ResponseBody>(std::move(body), std::move(reply->body));
  return response;
}

std::shared_ptr<HTTPClient> NewStandardClient(bool skip_verification) {
  return std::make_shared<StandardClient>(skip_verification);
}

}  // namespace core
