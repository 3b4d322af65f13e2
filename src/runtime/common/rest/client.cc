/*
 * Carries a built REST request over the platform transport and routes the reply body to the
 * destination its status calls for. Do builds the request, fills in missing headers, sends it
 * through Send, then hands the body to Take on the result for a 2xx status or on the error value
 * for another one. SendAsBuilt shares Send but returns status, headers and body undecoded. Send
 * moves texts out of the Built it is given, so a Built serves one exchange.
 */
#include <cctype>
#include <chrono>
#include <memory>
#include <sstream>
#include <utility>

#include "base/json/json.h"
#include "base/memory/no_destructor.h"
#include "base/records/record_parallel.h"
#include "platform/transport.h"
#include "runtime/common/rest/rest.h"

namespace runtime::common::rest {
namespace {

// A null `http` keeps the defaults that ExchangeSettings starts with. Connections is a shared
// pointer, so exchanges made through one HTTPClient use the same cache.
platform::ExchangeSettings SettingsOf(const HTTPClient* http) {
  platform::ExchangeSettings settings;
  if (http != nullptr) {
    settings.Timeout = http->Timeout;
    settings.CACertificatePEM = http->CACertificatePEM;
    settings.MaxReplyBody = http->MaxReplyBody;
    settings.Connections = http->Connections;
    settings.Transport = http->Transport;
  }
  return settings;
}

// Sends `built` with its own headers; its method, URL and header texts are moved into the
// exchange, its body is sent from where it is. `exchange` brings the hooks.
base::Result<platform::ExchangeReply> Send(Request::Built& built, const HTTPClient* http,
                                           platform::ExchangeRequest exchange = {}) {
  exchange.method = std::move(built.method);
  exchange.url = std::move(built.url);
  // One header line is made per value, not per name: a name with two values and another with one
  // reserve three lines.
  size_t lines = 0;
  for (const auto& entry : built.header.entries()) lines += entry.second.size();
  exchange.header.reserve(lines);
  for (const auto& [name, values] : built.header.entries()) {
    for (const std::string& value : values) exchange.header.emplace_back(name, value);
  }
  // The exchange holds plain pointers to the stream or the body, so `built` has to stay alive
  // until Exchange returns.
  if (built.stream) {
    exchange.stream = built.stream.get();
  } else if (built.has_body) {
    exchange.body = &built.body;
  }
  return platform::Exchange(std::move(exchange), SettingsOf(http));
}

// Add puts names in canonical form, so lines that differ just in case gather under one entry, in
// the order they came.
rest::Header HeaderOf(platform::HeaderLines&& lines) {
  rest::Header header;
  for (auto& [name, value] : lines) header.Add(name, std::move(value));
  return header;
}

// Whether `header` lacks `name` or holds it with an empty first value.
bool LacksValue(const rest::Header& header, std::string_view name) {
  const std::vector<std::string>* values = header.Values(name);
  return values == nullptr || values->empty() || values->front().empty();
}

bool IsBlank(const std::string& body) {
  return body.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

Destination Destination::Bytes(std::string* out) {
  Destination d;
  d.bytes_ = out;
  return d;
}

Destination Destination::Stream(std::ostream* out) {
  Destination d;
  d.stream_ = out;
  return d;
}

Destination Destination::JSON(Decoder decode) {
  Destination d;
  d.decode_ = std::move(decode);
  return d;
}

base::Error Destination::Take(const std::string& body, bool success) const {
  if (bytes_ != nullptr) {
    // Appends, so what the string held before stays in front of the body.
    bytes_->append(body);
    return {};
  }
  if (stream_ != nullptr) {
    stream_->write(body.data(), static_cast<std::streamsize>(body.size()));
    if (!*stream_) return base::Error::New("write error");
    return {};
  }
  if (!reads_json()) return {};
  if (IsBlank(body)) {
    // A blank body of a failure status has to give an error here, because Do then falls back to an
    // ErrorResponse. With a JSON error value, status 500 and the body "\n" end as an ErrorResponse
    // whose Body is "\n".
    return success ? ErrEmptyResponseBody() : base::ParseJson(body).error();
  }
  if (read_) {
    // null leaves the destination as it was; what follows the first value is not read.
    base::JsonReader in(body);
    in.SkipBlanks();
    if (in.Peek() == base::JsonToken::kNull && in.ReadNull()) return read_(body, true);
    return read_(body, false);
  }
  auto value = base::ParseFirstJson(body);  // what follows the first value is not read
  if (!value.ok()) return value.error();
  if (value->is_null()) return {};
  return decode_(*value);
}

std::string ErrorResponse::Message() const {
  return "Error response from server. Status code: " + std::to_string(StatusCode) +
         "; message: " + Body;
}

base::Json ErrorResponse::ToJSON() const { return {{"StatusCode", StatusCode}, {"Message", Body}}; }

// Built on first use and never destroyed, so the reference stays valid during static destruction
// too.
const base::Error& ErrEmptyResponseBody() {
  static const base::NoDestructor<base::Error> error(base::Error::New("empty response body"));
  return *error;
}

Client NewClient() { return Client{}; }

base::Result<std::optional<Response>> Client::Do(const Request& r, const Destination& result,
                                                 const Destination& errorValue,
                                                 std::function<void()> while_waiting) const {
  platform::ExchangeRequest hooks;
  hooks.while_waiting = std::move(while_waiting);
  // A reply read as JSON: a long one is read by several threads, which start while it arrives.
  if (result.reads_json()) hooks.on_body_start = base::ExpectJsonText;
  auto built = r.Build();
  if (!built.ok()) {
    if (hooks.while_waiting) hooks.while_waiting();  // done all the same, with nothing to wait for
    return {std::nullopt, built.error()};
  }
  rest::Header& header = built->header;
  for (const auto& [name, values] : DefaultHeader.entries()) {
    if (!LacksValue(header, name)) continue;
    for (const std::string& value : values) header.Add(name, value);
  }
  // Comes after the defaults, so a DefaultHeader value for a header the request does not carry is
  // kept and JSON is the fallback.
  if (LacksValue(header, "Accept")) header.Set("Accept", "application/json");
  if (LacksValue(header, "Content-Type")) header.Set("Content-Type", "application/json");
  auto raw = Send(*built, HTTP.get(), std::move(hooks));
  if (!raw.ok()) return {std::nullopt, raw.error()};

  Response response{raw->status, HeaderOf(std::move(raw->header))};
  // Whatever lies outside 200 to 299 takes this path, a 304 as well as a 500.
  if (raw->status < 200 || raw->status > 299) {
    // Once the error value has taken the body, no error is returned, so the caller tells this case
    // from success by StatusCode.
    if (!raw->body.empty() && !errorValue.empty() && errorValue.Take(raw->body, false).ok()) {
      return {response, {}};
    }
    return {response, base::Error::Make<ErrorResponse>(raw->status, raw->body)};
  }
  // Without a destination the body is dropped, so an empty 2xx reply is no error here, while a
  // JSON destination turns it into ErrEmptyResponseBody.
  if (result.empty()) return {response, {}};
  return {response, result.Take(raw->body, true)};
}

// An error means that building or sending failed. A failure status is returned as an ordinary
// reply, so the caller has to check StatusCode.
base::Result<RawReply> SendAsBuilt(const Request& r, const HTTPClient* http) {
  auto built = r.Build();
  if (!built.ok()) return built.error();
  auto raw = Send(*built, http);
  if (!raw.ok()) return raw.error();
  return RawReply{raw->status, HeaderOf(std::move(raw->header)), std::move(raw->body)};
}

}  // namespace runtime::common::rest
