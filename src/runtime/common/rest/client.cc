#include <cctype>
#include <chrono>
#include <memory>
#include <sstream>

#include "runtime/common/rest/curl_library.h"
#include "runtime/common/rest/rest.h"

namespace runtime::common::rest {
namespace {

using Clock = std::chrono::steady_clock;

// Headers that carry credentials: they never follow a redirect to another origin.
constexpr const char* kCredentialHeaders[] = {"Authorization", "Refresh_token", "X-Github-Token",
                                              "Cookie", "Cookie2"};
constexpr int kMaxRedirects = 10;

struct RawResponse {
  int status = 0;
  rest::Header header;
  std::string body;
};

struct Hop {
  std::string method;
  std::string url;
  rest::Header header;
  const std::string* body = nullptr;  // in-memory body, declared length
  std::istream* stream = nullptr;     // streamed body, no declared length
};

// The library, once SendOnce has loaded it: everything else here runs after a first SendOnce.
const CurlLibrary& Curl() { return *LoadCurl(nullptr); }

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

size_t ReadStream(char* buffer, size_t size, size_t count, void* user) {
  auto* in = static_cast<std::istream*>(user);
  in->read(buffer, static_cast<std::streamsize>(size * count));
  if (in->bad()) return CURL_READFUNC_ABORT;
  return static_cast<size_t>(in->gcount());
}

size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
  auto* response = static_cast<RawResponse*>(user);
  std::string_view line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {  // a new status line: 1xx answers come before the real one
    response->header = rest::Header();
    const size_t blank = line.find(' ');
    if (blank != std::string_view::npos) {
      response->status = std::atoi(std::string(line.substr(blank + 1, 3)).c_str());
    }
    return size * count;
  }
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return size * count;
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  response->header.Add(line.substr(0, colon), std::string(value));
  return size * count;
}

struct CurlDeleter {
  void operator()(CURL* c) const { Curl().easy_cleanup(c); }
  void operator()(curl_slist* l) const { Curl().slist_free_all(l); }
  void operator()(CURLU* u) const { Curl().url_cleanup(u); }
};

bool MethodSendsEmptyBody(const std::string& method) {
  return method == "POST" || method == "PUT" || method == "PATCH";
}

base::Result<RawResponse> SendOnce(const Hop& hop, const HTTPClient* http, long timeout_ms) {
  std::string load_error;
  if (LoadCurl(&load_error) == nullptr) {
    return base::Error::New(hop.method + " \"" + hop.url + "\": " + load_error);
  }
  std::unique_ptr<CURL, CurlDeleter> curl(Curl().easy_init());
  if (!curl) return base::Error::New("cannot create an HTTP handle");
  CURL* c = curl.get();
  char error_buffer[CURL_ERROR_SIZE] = {0};
  RawResponse response;

  Curl().easy_setopt(c, CURLOPT_URL, hop.url.c_str());
  Curl().easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(c, CURLOPT_ERRORBUFFER, error_buffer);
  Curl().easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
  Curl().easy_setopt(c, CURLOPT_WRITEDATA, &response.body);
  Curl().easy_setopt(c, CURLOPT_HEADERFUNCTION, WriteHeader);
  Curl().easy_setopt(c, CURLOPT_HEADERDATA, &response);
  Curl().easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);  // redirects are followed here, by our rule
  if (timeout_ms > 0) Curl().easy_setopt(c, CURLOPT_TIMEOUT_MS, timeout_ms);
  curl_blob ca{};
  if (http != nullptr && !http->CACertificatePEM.empty()) {
    ca.data = const_cast<char*>(http->CACertificatePEM.data());
    ca.len = http->CACertificatePEM.size();
    ca.flags = CURL_BLOB_COPY;
    Curl().easy_setopt(c, CURLOPT_CAINFO_BLOB, &ca);
  }

  static const std::string kEmpty;
  const std::string* body = hop.body;
  if (body == nullptr && hop.stream == nullptr && MethodSendsEmptyBody(hop.method)) body = &kEmpty;
  if (hop.method == "HEAD") {
    Curl().easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else if (body != nullptr) {
    Curl().easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    Curl().easy_setopt(c, CURLOPT_POSTFIELDS, body->data());
    Curl().easy_setopt(c, CURLOPT_CUSTOMREQUEST, hop.method.c_str());
  } else if (hop.stream != nullptr) {
    Curl().easy_setopt(c, CURLOPT_POST, 1L);
    Curl().easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(-1));
    Curl().easy_setopt(c, CURLOPT_READFUNCTION, ReadStream);
    Curl().easy_setopt(c, CURLOPT_READDATA, hop.stream);
    Curl().easy_setopt(c, CURLOPT_CUSTOMREQUEST, hop.method.c_str());
  } else if (hop.method != "GET") {
    Curl().easy_setopt(c, CURLOPT_CUSTOMREQUEST, hop.method.c_str());
  }

  curl_slist* list = nullptr;
  for (const auto& [name, values] : hop.header.entries()) {
    for (const std::string& value : values) {
      // "Name;" is how an empty value is sent rather than dropped.
      const std::string line = value.empty() ? name + ";" : name + ": " + value;
      list = Curl().slist_append(list, line.c_str());
    }
  }
  list = Curl().slist_append(list, "Expect:");
  // A request without an Accept of its own goes without one, not with the transport's default.
  if (!hop.header.Has("Accept")) list = Curl().slist_append(list, "Accept:");
  std::unique_ptr<curl_slist, CurlDeleter> headers(list);
  Curl().easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  const CURLcode code = Curl().easy_perform(c);
  if (code != CURLE_OK) {
    std::string reason = error_buffer[0] != '\0' ? error_buffer : Curl().easy_strerror(code);
    return base::Error::New(hop.method + " \"" + hop.url + "\": " + reason);
  }
  long status = 0;
  Curl().easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  return response;
}

struct Origin {
  std::string scheme, host, port;
  bool operator==(const Origin&) const = default;
};

std::string UrlPart(CURLU* u, CURLUPart part, unsigned flags = 0) {
  char* text = nullptr;
  if (Curl().url_get(u, part, &text, flags) != CURLUE_OK) return "";
  std::string out(text);
  Curl().free(text);
  return out;
}

Origin OriginOf(CURLU* u) {
  Origin o{UrlPart(u, CURLUPART_SCHEME), UrlPart(u, CURLUPART_HOST),
           UrlPart(u, CURLUPART_PORT, CURLU_DEFAULT_PORT)};
  for (char& ch : o.scheme) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (char& ch : o.host) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return o;
}

// Sends one request and follows its redirects: 301, 302 and 303 continue without the body (as
// GET unless the method was GET or HEAD), 307 and 308 with method and body, which a streamed
// body cannot give twice.
base::Result<RawResponse> Send(Hop hop, const HTTPClient* http) {
  const auto timeout = http != nullptr ? http->Timeout : std::chrono::milliseconds(0);
  const auto deadline = Clock::now() + timeout;
  for (int redirects = 0;; ++redirects) {
    long remaining = 0;
    if (timeout.count() > 0) {
      remaining = static_cast<long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
      if (remaining <= 0) {
        return base::Error::New(hop.method + " \"" + hop.url + "\": request timed out");
      }
    }
    auto response = SendOnce(hop, http, remaining);
    if (!response.ok()) return response;
    const int status = response->status;
    const bool keeps_body = status == 307 || status == 308;
    if (!(keeps_body || status == 301 || status == 302 || status == 303)) return response;
    const std::string location = response->header.Get("Location");
    if (location.empty()) return response;
    if (keeps_body && hop.stream != nullptr) return response;
    if (redirects + 1 >= kMaxRedirects) {
      return base::Error::New(hop.method + " \"" + location + "\": stopped after " +
                              std::to_string(kMaxRedirects) + " redirects");
    }
    std::unique_ptr<CURLU, CurlDeleter> from(Curl().url());
    std::unique_ptr<CURLU, CurlDeleter> to(Curl().url());
    if (!from || !to ||
        Curl().url_set(from.get(), CURLUPART_URL, hop.url.c_str(), 0) != CURLUE_OK ||
        Curl().url_set(to.get(), CURLUPART_URL, hop.url.c_str(), 0) != CURLUE_OK ||
        Curl().url_set(to.get(), CURLUPART_URL, location.c_str(), 0) != CURLUE_OK) {
      return base::Error::New(hop.method + " \"" + hop.url +
                              "\": failed to parse Location header " + "\"" + location + "\"");
    }
    const Origin a = OriginOf(from.get());
    const Origin b = OriginOf(to.get());
    if (a.scheme == "https" && b.scheme != "https") {
      return base::Error::New(hop.method + " \"" + hop.url +
                              "\": refused a redirect from https to " + b.scheme);
    }
    if (!(a == b)) {
      for (const char* name : kCredentialHeaders) hop.header.Del(name);
    }
    hop.url = UrlPart(to.get(), CURLUPART_URL);
    if (!keeps_body) {
      if (hop.method != "GET" && hop.method != "HEAD") hop.method = "GET";
      hop.body = nullptr;
      hop.stream = nullptr;
    }
  }
}

base::Error CheckHeaders(const rest::Header& header) {
  for (const auto& [name, values] : header.entries()) {
    if (name.empty() || HasLineBreakOrNul(name)) {
      return base::Error::New("refused to send a header whose name holds CR, LF or NUL");
    }
    for (const std::string& value : values) {
      if (HasLineBreakOrNul(value)) {
        return base::Error::New("refused to send header " + name +
                                ": its value holds CR, LF or NUL");
      }
    }
  }
  return {};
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
    bytes_->append(body);
    return {};
  }
  if (stream_ != nullptr) {
    stream_->write(body.data(), static_cast<std::streamsize>(body.size()));
    if (!*stream_) return base::Error::New("write error");
    return {};
  }
  if (!decode_) return {};
  if (IsBlank(body)) {
    return success ? ErrEmptyResponseBody() : base::Error::New("unexpected end of JSON input");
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

const base::Error& ErrEmptyResponseBody() {
  static const base::Error error = base::Error::New("empty response body");
  return error;
}

Client NewClient() { return Client{}; }

base::Result<std::optional<Response>> Client::Do(const Request& r, const Destination& respV,
                                                 const Destination& errV) const {
  auto built = r.Build();
  if (!built.ok()) return {std::nullopt, built.error()};
  rest::Header& header = built->header;
  for (const auto& [name, values] : DefaultHeader.entries()) {
    if (!header.Get(name).empty()) continue;
    for (const std::string& value : values) header.Add(name, value);
  }
  if (header.Get("Accept").empty()) header.Set("Accept", "application/json");
  if (header.Get("Content-Type").empty()) header.Set("Content-Type", "application/json");
  if (base::Error e = CheckHeaders(header)) return {std::nullopt, e};

  Hop hop;
  hop.method = built->method;
  hop.url = built->url;
  hop.header = header;
  if (built->stream) {
    hop.stream = built->stream.get();
  } else if (built->has_body) {
    hop.body = &built->body;
  }
  auto raw = Send(std::move(hop), HTTP.get());
  if (!raw.ok()) return {std::nullopt, raw.error()};

  Response response{raw->status, raw->header};
  if (raw->status < 200 || raw->status > 299) {
    if (!raw->body.empty() && !errV.empty() && errV.Take(raw->body, false).ok()) {
      return {response, {}};
    }
    return {response, base::Error::Make<ErrorResponse>(raw->status, raw->body)};
  }
  if (respV.empty()) return {response, {}};
  return {response, respV.Take(raw->body, true)};
}

base::Result<RawReply> SendAsBuilt(const Request& r, const HTTPClient* http) {
  auto built = r.Build();
  if (!built.ok()) return built.error();
  if (base::Error e = CheckHeaders(built->header)) return e;
  Hop hop;
  hop.method = built->method;
  hop.url = built->url;
  hop.header = built->header;
  if (built->stream) {
    hop.stream = built->stream.get();
  } else if (built->has_body) {
    hop.body = &built->body;
  }
  auto raw = Send(std::move(hop), http);
  if (!raw.ok()) return raw.error();
  return RawReply{raw->status, raw->header, std::move(raw->body)};
}

}  // namespace runtime::common::rest
