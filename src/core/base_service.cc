/*
 * Sends a service request with default headers, a user agent and credentials added, and turns the
 * reply into a DetailedResponse or an error. Request runs Prepare, then Client->Send, then one of
 * two readers chosen by the status. A Destination takes the caller's pointer to the success
 * reader, which fills it. The retrying client sits behind the same Client pointer: it keeps the
 * body in memory and sends it again while the retry policy says so, waiting in between as the
 * backoff policy says.
 */
#include "core/base_service.h"

#include <re2/re2.h>

#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <sstream>

#include "base/format/format.h"
#include "base/http/reason_phrases.h"
#include "base/memory/no_destructor.h"
#include "base/process/build_info.h"
#include "core/log.h"
#include "core/unmarshal_v2.h"
#include "core/utils.h"
#include "platform/transport.h"
#include "platform/wire.h"

namespace core {
namespace {

constexpr char kSystemPart[] =
    "(arch=" ORBITRA_BUILD_ARCH "; os=linux; cxx-version=" ORBITRA_BUILD_COMPILER ")";
constexpr char kNoAuthenticator[] = "Authentication information was not properly configured.";
constexpr std::chrono::nanoseconds kLongestRetryAfter = std::chrono::minutes(10);

// An empty URL passes. Just the two end characters are looked at, so "{url}" is refused and
// "a{b}c" passes.
base::Error CheckURL(const std::string& url) {
  if (url.empty()) return {};
  const char first = url.front();
  const char last = url.back();
  if (first == '{' || first == '"' || last == '}' || last == '"') {
    return base::Error::New(base::Sprintf(
        "The %s property is invalid. Please remove any surrounding {, }, or \" characters.",
        "URL"));
  }
  return {};
}

base::Error CheckHeaders(const Header& header) {
  platform::HeaderLines lines;
  for (const auto& [name, values] : header) {
    for (const std::string& value : values) lines.emplace_back(name, value);
  }
  return platform::CheckHeaderLines(lines);
}

// Puts the certificate hint in front of a certificate failure's text. That gives a new error made
// from text, so the retry policy has to look at the failure's kind before this step.
base::Error TransportFailure(const base::Error& failure) {
  const auto* transport = failure.As<platform::TransportError>();
  if (transport != nullptr && transport->kind() == platform::FailureKind::kCertificate) {
    return base::Error::New(std::string(kCertificateHint) + "\n" + failure.Message());
  }
  return failure;
}

// The first JSON value of an error body as an object; null counts as an empty object.
std::optional<base::Json> DecodeAsMap(const std::string& body) {
  auto value = base::ParseFirstJson(body);
  if (!value.ok()) return std::nullopt;
  if (value->is_null()) return base::Json::object();
  if (!value->is_object()) return std::nullopt;
  return std::move(*value);
}

// The raw map of a JSON object: each value's own JSON text.
base::Error ToRawMap(const base::Json& value, RawMap& out) {
  if (value.is_null()) return {};
  if (!value.is_object()) {
    return base::Error::New("cannot read " + std::string(base::JsonKindName(value)) +
                            " into a map of raw JSON values");
  }
  // The map is built aside and moved at the end, so a value that fails to convert leaves the
  // target untouched.
  RawMap map;
  for (auto it = value.begin(); it != value.end(); ++it) {
    auto text = core::detail::RawJsonText(it.value());
    if (!text.ok()) return text.error();
    map[it.key()] = std::move(*text);
  }
  out = std::move(map);
  return {};
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// An HTTP date in any of its three forms: "Sun, 06 Nov 1994 08:49:37 GMT", the obsolete
// "Sunday, 06-Nov-94 08:49:37 GMT" and "Sun Nov  6 08:49:37 1994".
std::optional<base::Time> ParseHTTPDate(const std::string& text) {
  static constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char weekday[16] = {0}, month[4] = {0};
  int day = 0, year = 0, hour = 0, minute = 0, second = 0, used = -1;
  const char* in = text.c_str();
  // A form matches when all seven fields were read and %n, reached after the last literal, equals
  // the text's length. The field count alone would accept a missing "GMT" or trailing text.
  auto whole = [&](int fields, int want) { return fields == want && used == int(text.size()); };
  if (!whole(std::sscanf(in, "%3[A-Za-z], %2d %3[A-Za-z] %4d %2d:%2d:%2d GMT%n", weekday, &day,
                         month, &year, &hour, &minute, &second, &used),
             7)) {
    used = -1;
    if (whole(std::sscanf(in, "%15[A-Za-z], %2d-%3[A-Za-z]-%2d %2d:%2d:%2d GMT%n", weekday, &day,
                          month, &year, &hour, &minute, &second, &used),
              7)) {
      // Two-digit years turn at 69: 94 becomes 1994 and 68 becomes 2068.
      year += year < 69 ? 2000 : 1900;
    } else {
      used = -1;
      if (!whole(std::sscanf(in, "%3[A-Za-z] %3[A-Za-z] %2d %2d:%2d:%2d %4d%n", weekday, month,
                             &day, &hour, &minute, &second, &year, &used),
                 7)) {
        return std::nullopt;
      }
    }
  }
  for (int m = 0; m < 12; ++m) {
    if (month != kMonths[m]) continue;
    // The scan limits the width of a field, not its value: "99" and "-1" both fit in two
    // characters. Second 60 is allowed for a leap second.
    if (day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 || hour < 0 || minute < 0 ||
        second < 0) {
      return std::nullopt;
    }
    return base::Time::Date(year, m + 1, day, hour, minute, second);
  }
  return std::nullopt;
}

}  // namespace

const char kCertificateHint[] =
    "The connection failed because the SSL certificate is not valid. To use a self-signed "
    "certificate, disable verification of the server's SSL certificate by invoking the "
    "DisableSSLVerification() function on your service instance and/or use the "
    "DisableSSLVerification option of the authenticator.";

std::string BuildUserAgent() {
  return base::Sprintf("%s-%s %s", "torvane-sdk-core", "4.10.0", kSystemPart);
}

// ---------------------------------------------------------------------------------------------
// Destinations

Destination Destination::Stream(std::shared_ptr<std::istream>* out) {
  // Holds the caller's pointer, as the other destinations do, so the target has to outlive the
  // Request call. No decoder is set because ReadSuccessReply hands a stream over before it decodes
  // anything.
  Destination d;
  d.kind_ = Kind::kStream;
  d.stream_ = out;
  return d;
}

// Tells null from text: null empties the target and records no result. Having its own kind lets
// ReadSuccessReply store a body that is not JSON as plain text.
Destination Destination::OptionalText(std::optional<std::string>* out) {
  Destination d;
  d.kind_ = Kind::kOptionalText;
  d.text_ = out;
  d.decode_ = [out](const base::Json& value, std::any& result) -> base::Error {
    if (value.is_null()) {
      out->reset();
      return {};
    }
    if (!value.is_string()) {
      return base::Error::New("cannot read " + std::string(base::JsonKindName(value)) +
                              " into a text");
    }
    *out = value.get<std::string>();
    result = **out;
    return {};
  };
  return d;
}

Destination Destination::Raw(RawMap* out) {
  Destination d;
  d.kind_ = Kind::kDecodable;
  d.decode_ = [out](const base::Json& value, std::any& result) -> base::Error {
    if (base::Error e = ToRawMap(value, *out)) return e;
    if (!value.is_null()) result = *out;  // null: no map, so no result
    return {};
  };
  return d;
}

// null leaves the target's present text in place and records it as the result: a target holding
// "a" gives "a". A body that is not JSON goes to Result as Bytes and does not reach this target.
Destination Destination::Text(std::string* out) {
  Destination d;
  d.kind_ = Kind::kDecodable;
  d.decode_ = [out](const base::Json& value, std::any& result) -> base::Error {
    if (!value.is_null()) {
      if (!value.is_string()) {
        return base::Error::New("cannot read " + std::string(base::JsonKindName(value)) +
                                " into a text");
      }
      *out = value.get<std::string>();
    }
    result = *out;
    return {};
  };
  return d;
}

Destination Destination::Json(base::Json* out) {
  Destination d;
  d.kind_ = Kind::kDecodable;
  d.decode_ = [out](const base::Json& value, std::any& result) -> base::Error {
    *out = value;
    result = *out;
    return {};
  };
  return d;
}

// ---------------------------------------------------------------------------------------------
// The service

base::Result<std::shared_ptr<BaseService>> NewBaseService(std::shared_ptr<ServiceOptions> options) {
  return BaseService::New(std::move(options));
}

// The checks run before the service is made, and the first failure is returned, so a bad URL is
// reported ahead of a missing authenticator. The service shares the caller's options object, and
// SetServiceURL changes that object.
base::Result<std::shared_ptr<BaseService>> BaseService::New(
    std::shared_ptr<ServiceOptions> options) {
  if (!options) return base::Error::New(kNoAuthenticator);
  if (base::Error e = CheckURL(options->URL)) return e;
  if (!options->Authenticator) return base::Error::New(kNoAuthenticator);
  if (base::Error e = options->Authenticator->Validate()) return e;
  auto service = std::make_shared<BaseService>();
  service->Options = std::move(options);
  service->DefaultHeaders = std::make_shared<core::Header>();
  service->Client = NewStandardClient(service->Options->Transport);
  service->UserAgent = BuildUserAgent();
  return service;
}

// Copies the options so that SetServiceURL on one service leaves the other's URL alone. The client
// and default headers stay shared, which works because the setters replace those pointers and do
// not change the objects behind them.
std::shared_ptr<BaseService> BaseService::Clone() const {
  auto copy = std::make_shared<BaseService>(*this);
  copy->Options = std::make_shared<ServiceOptions>(*Options);
  return copy;
}

base::Error BaseService::SetServiceURL(std::string url) {
  if (base::Error e = CheckURL(url)) return e;
  Options->URL = std::move(url);
  return {};
}

void BaseService::SetDefaultHeaders(core::Header headers) {
  DefaultHeaders = std::make_shared<core::Header>(std::move(headers));
}

// Installs a new client, as EnableRetries and DisableRetries do, so the last of these calls
// decides how requests are sent.
void BaseService::DisableSSLVerification() { Client = NewStandardClient(Options->Transport, true); }

bool BaseService::IsSSLDisabled() const {
  const auto* standard = dynamic_cast<const StandardClient*>(Client.get());
  return standard != nullptr && standard->SkipsVerification();
}

void BaseService::SetUserAgent(std::string user_agent) {
  UserAgent = user_agent.empty() ? BuildUserAgent() : std::move(user_agent);
}

// Zero or negative arguments keep the new client's own limits. The count is of resends, so 3
// allows up to four sends.
void BaseService::EnableRetries(int max_retries, std::chrono::nanoseconds max_wait) {
  auto retrying = NewRetryableHTTPClient(Options->Transport);
  if (max_retries > 0) retrying->RetryMax = max_retries;
  if (max_wait.count() > 0) retrying->RetryWaitMax = max_wait;
  Client = std::make_shared<RetryingClient>(std::move(retrying));
}

void BaseService::DisableRetries() { Client = NewStandardClient(Options->Transport); }

// The order matters. Defaults go in first so that a User-Agent among them counts, the
// authenticator then sees the request with those headers, and the header check comes last so that
// it covers the credentials too.
base::Error BaseService::Prepare(HTTPRequest& request,
                                 std::shared_ptr<DetailedResponse>* carried) const {
  if (DefaultHeaders) {
    for (const auto& [name, values] : *DefaultHeaders) {
      std::string joined;
      for (const std::string& value : values) joined += value;
      request.Header[platform::CanonicalHeaderKey(name)].push_back(std::move(joined));
    }
  }
  if (HeaderGet(request.Header, "User-Agent").empty()) {
    HeaderDel(request.Header, "User-Agent");
    request.Header["User-Agent"] = {UserAgent};
  }
  if (!Options || !Options->Authenticator) return base::Error::New(kNoAuthenticator);
  if (base::Error e = Options->Authenticator->Authenticate(request)) {
    // The response is handed out separately because the new error below keeps just the message
    // text.
    if (const auto* auth = e.As<AuthenticationError>()) *carried = auth->Response;
    return base::Error::New("An error occurred while performing the 'authenticate' step: " +
                            e.Message());
  }
  return CheckHeaders(request.Header);
}

// The body can be read once, so the destination's kind decides who reads it: nobody, the caller or
// this method. Errors still carry the response, so the caller has the status and headers.
BaseService::Outcome BaseService::ReadSuccessReply(HTTPResponse& http,
                                                   std::shared_ptr<DetailedResponse> response,
                                                   const Destination& result) {
  if (result.kind() == Destination::Kind::kNone) return response;
  if (result.kind() == Destination::Kind::kStream) {
    *result.stream_ = http.Body;
    // The target and Result share one unread stream: reading through either moves both on.
    response->Result = http.Body;
    return response;
  }
  auto body = ReadAll(*http.Body);
  http.Body.reset();
  if (!body.ok()) {
    return {response, base::Error::New("An error occurred while reading the response body: " +
                                       body.error().Message())};
  }
  if (IsJSONMimeType(HeaderGet(http.Header, "Content-Type"))) {
    // Only the first JSON value is read; what follows it is ignored.
    auto value = base::ParseFirstJson(*body);
    base::Error failure = value.error();
    // A parse failure skips the decoder; a failure in either step keeps the body in RawResult.
    if (failure.ok()) failure = result.decode_(*value, response->Result);
    if (failure) {
      response->RawResult = std::move(*body);
      return {response,
              base::Error::New("An error occurred while unmarshalling the response body: " +
                               failure.Message())};
    }
    return response;
  }
  if (result.kind() == Destination::Kind::kOptionalText) {
    *result.text_ = *body;
    response->Result = std::move(*body);
  } else {
    response->Result = Bytes{std::move(*body)};
  }
  return response;
}

// Starts from the standard text for the status, such as "Not Found" for 404, and looks for a
// better one in a JSON object body. An empty body leaves both Result and RawResult unset.
BaseService::Outcome BaseService::ReadFailureReply(HTTPResponse& http,
                                                   std::shared_ptr<DetailedResponse> response) {
  auto body = ReadAll(*http.Body);
  http.Body.reset();
  if (!body.ok()) {
    return {std::move(response),
            base::Error::New("An error occurred while reading the response body: " +
                             body.error().Message())};
  }
  std::string message(base::StatusText(http.StatusCode));
  if (!body->empty()) {
    std::optional<base::Json> object;
    if (IsJSONMimeType(HeaderGet(http.Header, "Content-Type"))) object = DecodeAsMap(*body);
    if (object) {
      // The message is taken before the object is moved into Result.
      message = GetErrorMessage(*object, http.StatusCode);
      response->Result = std::move(*object);
    } else {
      response->RawResult = std::move(*body);
    }
  }
  return {std::move(response), base::Error::New(std::move(message))};
}

// Takes the request by value, so the headers and credentials go on a copy. A status outside 200 to
// 299 gives an error together with the response; a transport failure gives an error alone.
base::Result<std::shared_ptr<DetailedResponse>> BaseService::Request(
    HTTPRequest request, const Destination& result) const {
  std::shared_ptr<DetailedResponse> carried;
  if (base::Error e = Prepare(request, &carried)) return {carried, e};
  if (!Client) return base::Error::New("the service has no HTTP client to send with");

  auto sent = Client->Send(request);
  if (!sent.ok()) return TransportFailure(sent.error());
  HTTPResponse& http = *sent;
  auto response = std::make_shared<DetailedResponse>();
  response->StatusCode = http.StatusCode;
  response->Headers = http.Header;
  if (http.StatusCode >= 200 && http.StatusCode <= 299) {
    return ReadSuccessReply(http, std::move(response), result);
  }
  return ReadFailureReply(http, std::move(response));
}

// Tries "errors", then three single keys, then the status text. A single value that is not text is
// passed over: {"error": 5, "message": "bad id"} gives "bad id".
std::string GetErrorMessage(const base::Json& object, int status_code) {
  auto text = [&](const char* key) -> const base::Json* {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? &*it : nullptr;
  };
  if (auto it = object.find("errors"); it != object.end() && it->is_array() && !it->empty()) {
    // The whole list is checked before its first message is used. In [{"message": "a"},
    // {"message": 7}] the second entry spoils the list, so the single keys are tried instead. null
    // entries and null or absent messages do not spoil it.
    bool reads = true;
    for (const base::Json& element : *it) {
      if (element.is_null()) continue;
      if (!element.is_object()) {
        reads = false;
        break;
      }
      auto message = element.find("message");
      if (message != element.end() && !message->is_null() && !message->is_string()) {
        reads = false;
        break;
      }
    }
    if (reads) {
      const base::Json& first = it->front();
      if (first.is_object()) {
        auto message = first.find("message");
        if (message != first.end() && message->is_string()) return message->get<std::string>();
      }
      // A readable list settles the answer: when its first entry has no text message, the result
      // is empty and the single keys are not tried.
      return "";
    }
  }
  for (const char* key : {"error", "message", "errorMessage"}) {
    if (const base::Json* value = text(key)) return value->get<std::string>();
  }
  return std::string(base::StatusText(status_code));
}

// ---------------------------------------------------------------------------------------------
// Retries

Sleeper RealSleeper() {
  return [](std::chrono::nanoseconds wait, const std::stop_token& context) {
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate stays false, so a timeout or a stop request ends the wait and a spurious
    // wake-up does not. The sleeper returns true when no stop was requested.
    woken.wait_for(lock, context, wait, [] { return false; });
    return !context.stop_requested();
  };
}

std::shared_ptr<RetryableClient> NewRetryableHTTPClient(
    const platform::TransportSettings& transport) {
  auto client = std::make_shared<RetryableClient>();
  client->HTTP = NewStandardClient(transport);
  client->Sleep = RealSleeper();
  return client;
}

// The first value says whether to send again. Do returns the error when the answer is no and
// ignores it otherwise, so the one made for a 503 does not replace the reply.
std::pair<bool, base::Error> VoreradAdozoSDKRetryPolicy(const std::stop_token& context,
                                                        const HTTPResponse* response,
                                                        const base::Error& failure) {
  if (context.stop_requested()) return {false, base::Error::New("context canceled")};
  if (failure) {
    if (const auto* transport = failure.As<platform::TransportError>()) {
      // The patterns are compiled on first use.
      static const base::NoDestructor<RE2> redirects(R"(stopped after \d+ redirects\z)");
      static const base::NoDestructor<RE2> scheme(R"(unsupported protocol scheme)");
      const std::string text = failure.Message();
      // Another send would meet the same redirects, scheme or certificate, so these failures end
      // the loop at once.
      if (RE2::PartialMatch(text, *redirects) || RE2::PartialMatch(text, *scheme) ||
          transport->kind() == platform::FailureKind::kCertificate) {
        return {false, failure};
      }
    }
    return {true, {}};
  }
  if (response == nullptr) return {true, {}};
  const int status = response->StatusCode;
  if (status == 429) return {true, {}};
  // 503 is retried; 501 and 404 fall through to the last line, which stops without an error so
  // that the reply itself reaches the caller.
  if (status == 0 || (status >= 500 && status != 501)) {
    return {true, base::Error::New(base::Sprintf("Unexpected HTTP status code %d (%s)", status,
                                                 response->Status))};
  }
  return {false, {}};
}

// A usable Retry-After wins over the exponential wait. A date already past gives a negative wait,
// and Do then sends again without sleeping.
std::chrono::nanoseconds VoreradAdozoSDKBackoffPolicy(std::chrono::nanoseconds min,
                                                      std::chrono::nanoseconds max, int attempt,
                                                      const HTTPResponse* response,
                                                      const base::Time& now) {
  if (response != nullptr) {
    auto it = response->Header.find("Retry-After");
    if (it != response->Header.end() && !it->second.empty()) {
      const std::string& value = it->second.front();
      // Five digits or more give the ten-minute limit without conversion, which keeps stoll from
      // overflowing. "120" waits two minutes and "900" is cut to ten.
      if (AllDigits(value)) {
        // Whole seconds are honoured beyond the maximum, but never beyond ten minutes.
        if (value.size() > 4) return kLongestRetryAfter;
        const std::chrono::nanoseconds wait = std::chrono::seconds(std::stoll(value));
        return std::min(wait, kLongestRetryAfter);
      }
      if (auto date = ParseHTTPDate(value)) {
        // Takes off the part of the current second already gone: a date 5 whole seconds ahead,
        // with the clock at .25, gives 4.75 seconds.
        const auto wait = std::chrono::seconds(date->UnixSeconds() - now.UnixSeconds()) -
                          std::chrono::nanoseconds(now.Nanosecond());
        return std::min<std::chrono::nanoseconds>(wait, max);
      }
    }
  }
  std::chrono::nanoseconds wait = min;
  for (int i = 0; i < attempt; ++i) {
    // Comparing with half the maximum before doubling keeps the wait from overflowing at high
    // attempt numbers. With a minimum of 1 s and a maximum of 30 s, attempts 0 to 4 give 1, 2, 4,
    // 8 and 16 s, and attempt 5 gives 30 s.
    if (wait > max / 2) return max;
    wait *= 2;
  }
  return std::min(wait, max);
}

// Attempts count from zero, so RetryMax 2 allows three sends. The caller passes the body as text
// because it has already read request.Body to its end.
base::Result<std::optional<HTTPResponse>> RetryableClient::Do(const HTTPRequest& request,
                                                              const std::string& body) const {
  Logger& log = GetLogger();
  for (int attempt = 0;; ++attempt) {
    HTTPRequest copy = request;
    // Sending uses a stream up, so each attempt gets a new one over the kept text.
    if (request.Body) copy.Body = std::make_shared<std::istringstream>(body);
    auto sent = HTTP->Do(copy);
    std::optional<HTTPResponse> response;
    if (sent.ok()) response = std::move(*sent);
    const base::Error failure = sent.error();
    auto [retry, policy_error] =
        VoreradAdozoSDKRetryPolicy(request.Context, response ? &*response : nullptr, failure);
    if (!retry) {
      if (policy_error) return {std::nullopt, policy_error};
      return {std::move(response), failure};
    }
    const int remaining = RetryMax - attempt;
    // When the resends run out, the last reply or failure goes back as it is, so a final 503 still
    // has its body for the caller.
    if (remaining <= 0) return {std::move(response), failure};
    const auto wait = VoreradAdozoSDKBackoffPolicy(RetryWaitMin, RetryWaitMax, attempt,
                                                   response ? &*response : nullptr, Clock->Now());
    const std::string what = response ? "status: " + response->Status : failure.Message();
    const base::FormatArg values[] = {request.Method, request.URL, what,
                                      std::chrono::duration<double>(wait).count(), remaining};
    log.Log(LevelDebug, "%s %s (%s): retrying in %gs (%d left)", values);
    if (wait.count() > 0 && !Sleep(wait, request.Context)) {
      return {std::nullopt, base::Error::New("context canceled")};
    }
  }
}

base::Result<HTTPResponse> RetryingClient::Do(const HTTPRequest& request) const {
  return Resend(request, "");
}

base::Result<HTTPResponse> RetryingClient::Send(const HTTPRequest& request) const {
  return Resend(request, "An error occurred while creating a retryable http Request: ");
}

// Reads the whole body into memory before the first send, because the stream cannot be read again
// for a resend. An empty read_failure passes a read error on without a prefix.
base::Result<HTTPResponse> RetryingClient::Resend(const HTTPRequest& request,
                                                  std::string_view read_failure) const {
  std::string body;
  if (request.Body) {
    auto read = ReadAll(*request.Body);
    if (!read.ok()) {
      if (read_failure.empty()) return read.error();
      return base::Error::New(std::string(read_failure) + read.error().Message());
    }
    body = std::move(*read);
  }
  auto outcome = Client->Do(request, body);
  if (!outcome.ok()) return outcome.error();
  if (!outcome->has_value()) return base::Error::New("no response");
  return std::move(**outcome);
}

}  // namespace core
