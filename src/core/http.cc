/*
 * Holds the header helpers, the reading of whole body streams and the client that sends requests
 * over the platform transport. A request body is read into memory before the exchange opens, while
 * the reply body is handed on as a stream that the caller reads later. The sent bytes therefore
 * travel with the reply body and live as long as it does. Stream failures are passed on through
 * ReadFailure, since an istream can only say that it turned bad.
 */
#include "core/http.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <utility>

#include "base/http/reason_phrases.h"
#include "platform/wire.h"

namespace core {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

std::string HeaderGet(const Header& header, std::string_view name) {
  // The map is in byte order, so among spellings of one name "Accept" comes before "accept". A
  // name without values is passed over.
  for (const auto& [key, values] : header) {
    if (SameName(key, name) && !values.empty()) return values.front();
  }
  return "";
}

void HeaderDel(Header& header, std::string_view name) {
  std::erase_if(header, [&](const auto& entry) { return SameName(entry.first, name); });
}

base::Result<std::string> ReadAll(std::istream& in) {
  std::string out;
  char buffer[16384];
  // The last, short read sets the fail state but still delivers bytes, so gcount decides. A body
  // of 20000 bytes comes as 16384, then 3616, then 0, which ends the loop.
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
  ResponseBody(std::unique_ptr<std::string> sent, std::unique_ptr<platform::ReplyBody> body)
      : std::istream(nullptr), sent_(std::move(sent)), body_(std::move(body)) {
    rdbuf(body_.get());
  }
  base::Error ReadError() const override { return body_->error(); }

 private:
  std::unique_ptr<std::string> sent_;  // destroyed after the body, which sends from it
  std::unique_ptr<platform::ReplyBody> body_;
};

}  // namespace

StandardClient::StandardClient(const platform::TransportSettings& transport,
                               bool skip_verification) {
  settings_.Transport = transport;
  settings_.SkipVerification = skip_verification;
  settings_.Connections = std::make_shared<platform::ConnectionCache>();
}

base::Result<HTTPResponse> StandardClient::Do(const HTTPRequest& request) const {
  platform::ExchangeRequest exchange;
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
      // A request body that cannot be read is reported in the form of a transport failure, before
      // an exchange is opened.
      return platform::TransportFailure(platform::FailureKind::kOther, request.URL,
                                        read.error().Message());
    }
    body = std::make_unique<std::string>(std::move(*read));
    // The exchange gets a plain pointer. The string is on the heap, so its address stays the same
    // when its owner moves into the ResponseBody below.
    exchange.body = body.get();
  }
  // The head only: the body is read as the caller reads it, or not at all.
  auto reply = platform::OpenExchange(std::move(exchange), settings_);
  if (!reply.ok()) return reply.error();
  HTTPResponse response;
  response.StatusCode = reply->status;
  // A reply without a reason phrase gets the standard one, so 503 becomes "503 Service
  // Unavailable". With no phrase from either source the status is the number alone, without a
  // trailing space.
  const std::string reason =
      reply->reason.empty() ? std::string(base::StatusText(reply->status)) : reply->reason;
  response.Status = std::to_string(reply->status) + (reason.empty() ? "" : " " + reason);
  for (auto& [name, value] : reply->header) {
    // Names that differ only in case meet under one canonical key, with their values in the order
    // received.
    response.Header[platform::CanonicalHeaderKey(name)].push_back(std::move(value));
  }
  response.Body = std::make_shared<ResponseBody>(std::move(body), std::move(reply->body));
  return response;
}

std::shared_ptr<HTTPClient> NewStandardClient(const platform::TransportSettings& transport,
                                              bool skip_verification) {
  return std::make_shared<StandardClient>(transport, skip_verification);
}

}  // namespace core
