#include "runtime/common/rest/transport.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

#include "base/json.h"
#include "base/waiting_work.h"
#include "runtime/common/rest/curl_library.h"
#include "runtime/env.h"

namespace runtime::common::rest {
namespace {

using Clock = std::chrono::steady_clock;

// Headers that carry credentials: they never follow a redirect to another origin.
constexpr const char* kCredentialHeaders[] = {"Authorization", "Refresh_token", "X-Github-Token",
                                              "Cookie", "Cookie2"};
constexpr int kMaxRedirects = 10;
constexpr size_t kMaxIdleConnections = 100;

// The library, once Exchange has loaded it: everything else here runs after that.
const CurlLibrary& Curl() { return *LoadCurl(nullptr); }

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool HasHeader(const HeaderLines& header, std::string_view name) {
  for (const auto& line : header) {
    if (SameName(line.first, name)) return true;
  }
  return false;
}

std::string HeaderValue(const HeaderLines& header, std::string_view name) {
  for (const auto& line : header) {
    if (SameName(line.first, name)) return line.second;
  }
  return "";
}

void DropHeader(HeaderLines& header, std::string_view name) {
  std::erase_if(header, [&](const auto& line) { return SameName(line.first, name); });
}

size_t ReadStream(char* buffer, size_t size, size_t count, void* user) {
  auto* in = static_cast<std::istream*>(user);
  in->read(buffer, static_cast<std::streamsize>(size * count));
  if (in->bad()) return CURL_READFUNC_ABORT;
  return static_cast<size_t>(in->gcount());
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The limits of one exchange: the defaults, the caller's lower body limit, and whatever the test
// setting lowers further.
struct Limits {
  std::chrono::milliseconds connect = kConnectLimit;
  std::chrono::milliseconds stall = kStallLimit;
  size_t body = kMaxReplyBody;
};

// The test setting's value for `key` ("key=N" in a list joined by ","), or none.
std::optional<long long> TestLimit(std::string_view setting, std::string_view key) {
  while (!setting.empty()) {
    const size_t comma = setting.find(',');
    std::string_view item = TrimBlanks(setting.substr(0, comma));
    setting = comma == std::string_view::npos ? std::string_view() : setting.substr(comma + 1);
    if (!item.starts_with(key) || item.substr(key.size(), 1) != "=") continue;
    item.remove_prefix(key.size() + 1);
    long long value = 0;
    const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
    if (ec == std::errc() && end == item.data() + item.size() && value > 0) return value;
  }
  return std::nullopt;
}

Limits LimitsOf(const ExchangeSettings& settings) {
  Limits limits;
  if (settings.MaxReplyBody > 0) limits.body = std::min(limits.body, settings.MaxReplyBody);
  const std::string setting = runtime::EnvTransportTestLimits.Get();
  if (setting.empty()) return limits;
  if (auto ms = TestLimit(setting, "connect_ms")) {
    limits.connect = std::min(limits.connect, std::chrono::milliseconds(*ms));
  }
  if (auto ms = TestLimit(setting, "stall_ms")) {
    limits.stall = std::min(limits.stall, std::chrono::milliseconds(*ms));
  }
  if (auto mib = TestLimit(setting, "body_mib"); mib && *mib < (1 << 20)) {
    limits.body = std::min(limits.body, static_cast<size_t>(*mib) << 20);
  }
  return limits;
}

// "512 MiB"; limits are whole MiB.
std::string MiB(size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// "120 s", or "500 ms" for a limit shorter than a whole number of seconds.
std::string Duration(std::chrono::milliseconds d) {
  if (d.count() % 1000 == 0) return std::to_string(d.count() / 1000) + " s";
  return std::to_string(d.count()) + " ms";
}

// One hop in flight: the reply as it arrives and what the limits say of it.
constexpr long kReadPiece = 256 * 1024;

struct Transfer {
  enum class Refusal { kNone, kHeader, kBody, kStalled };

  Transfer(const Limits& l, CURL* h) : limits(l), handle(h), window_start(Clock::now()) {}

  const Limits& limits;
  CURL* handle;
  ExchangeReply reply;
  size_t header_bytes = 0;
  curl_off_t received = 0;  // header and body bytes
  Clock::time_point window_start;
  curl_off_t window_bytes = 0;  // received and sent at the window's start
  Refusal refusal = Refusal::kNone;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  std::string& body = t->reply.body;
  if (n > t->limits.body - body.size()) {
    t->refusal = Transfer::Refusal::kBody;
    return 0;  // ends the transfer
  }
  if (body.empty()) {
    // Room for the whole declared body at once, so a large reply is not copied as it grows; the
    // limit above still holds whatever the declaration says.
    curl_off_t declared = -1;
    Curl().easy_getinfo(t->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
    if (declared > 0) {
      body.reserve(std::min(static_cast<size_t>(declared), t->limits.body));
      // A long reply: the threads that read it in pieces start while it arrives.
      base::ExpectJsonText(static_cast<size_t>(declared));
    }
  }
  body.append(data, n);
  t->received += static_cast<curl_off_t>(n);
  return n;
}

size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  ExchangeReply* reply = &t->reply;
  const size_t n = size * count;
  // Every header line of the hop counts, 1xx answers included.
  t->header_bytes += n;
  t->received += static_cast<curl_off_t>(n);
  if (t->header_bytes > kMaxReplyHeader) {
    t->refusal = Transfer::Refusal::kHeader;
    return 0;
  }
  std::string_view line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {  // a new status line: 1xx answers come before the real one
    reply->header.clear();
    reply->reason.clear();
    const size_t blank = line.find(' ');
    if (blank != std::string_view::npos) {
      std::string_view rest = line.substr(blank + 1);
      reply->status = std::atoi(std::string(rest.substr(0, 3)).c_str());
      if (rest.size() > 4) reply->reason = std::string(TrimBlanks(rest.substr(4)));
    }
    return n;
  }
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return n;
  reply->header.emplace_back(std::string(line.substr(0, colon)),
                             std::string(TrimBlanks(line.substr(colon + 1))));
  return n;
}

// A hop that moves less than a byte a second, both ways together, over the stall window ends.
int CheckProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent) {
  auto* t = static_cast<Transfer*>(user);
  const Clock::time_point now = Clock::now();
  if (now - t->window_start < t->limits.stall) return 0;
  const curl_off_t moved = t->received + sent;
  const curl_off_t needed = std::max<curl_off_t>(1, t->limits.stall.count() / 1000);
  if (moved - t->window_bytes < needed) {
    t->refusal = Transfer::Refusal::kStalled;
    return 1;  // ends the transfer
  }
  t->window_start = now;
  t->window_bytes = moved;
  return 0;
}

struct CurlDeleter {
  void operator()(curl_slist* l) const { Curl().slist_free_all(l); }
  void operator()(CURLU* u) const { Curl().url_cleanup(u); }
};

bool MethodSendsEmptyBody(const std::string& method) {
  return method == "POST" || method == "PUT" || method == "PATCH";
}

std::string SchemeOf(std::string_view url) {
  const size_t colon = url.find("://");
  return std::string(colon == std::string_view::npos ? "" : url.substr(0, colon));
}

// The method is not part of the text: every failure reads "cannot reach <url>: <reason>".
base::Error Failure(FailureKind kind, const std::string& /*method*/, const std::string& url,
                    const std::string& reason) {
  return TransportFailure(kind, url, reason);
}

// The proxy of a plain-HTTP URL, or "". libcurl reads the proxy variables itself, but of the
// plain-HTTP ones only the lower-case http_proxy; the upper-case HTTP_PROXY is taken here, except
// when REQUEST_METHOD is set: in a CGI environment that name comes from a request's "Proxy"
// header. no_proxy and NO_PROXY still apply to the proxy set here.
std::string PlainHTTPProxy(std::string_view url) {
  if (!SameName(SchemeOf(url), "http")) return "";
  std::string proxy = runtime::EnvHTTPProxy.Get();
  if (proxy.empty() && runtime::EnvCGIRequestMethod.Get().empty()) {
    proxy = runtime::EnvHTTPProxyUpperCase.Get();
  }
  return proxy;
}

// An easy handle and the multi handle that drives its exchanges, which keeps the connections
// open between them.
struct Connection {
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
};

void Close(Connection* connection) {
  if (connection == nullptr) return;
  if (connection->easy != nullptr) Curl().easy_cleanup(connection->easy);
  if (connection->multi != nullptr) Curl().multi_cleanup(connection->multi);
  delete connection;
}

Connection* Open() {
  auto* connection = new Connection{Curl().easy_init(), Curl().multi_init()};
  if (connection->easy == nullptr || connection->multi == nullptr) {
    Close(connection);
    return nullptr;
  }
  return connection;
}

// A handle of the cache, or a new one; back to the cache (or closed) when the exchange ends.
class Handle {
 public:
  explicit Handle(const std::shared_ptr<ConnectionCache>& cache) : cache_(cache.get()) {
    if (cache_ != nullptr) connection_ = static_cast<Connection*>(cache_->Take());
    if (connection_ != nullptr) {
      Curl().easy_reset(connection_->easy);
    } else {
      connection_ = Open();
    }
  }
  ~Handle() {
    if (connection_ == nullptr) return;
    if (cache_ != nullptr) {
      cache_->Give(connection_);
    } else {
      Close(connection_);
    }
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  const Connection* get() const { return connection_; }

 private:
  ConnectionCache* cache_;
  Connection* connection_ = nullptr;
};

// The exchange, driven as curl_easy_perform drives it (and with its results), through the
// handle's own multi handle: once the request is out, the work this thread was given for its
// waits is done before the reply is awaited.
CURLcode Perform(const Connection& connection) {
  const CurlLibrary& curl = Curl();
  CURLMcode status = curl.multi_add_handle(connection.multi, connection.easy);
  if (status != CURLM_OK) {
    return status == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT;
  }
  CURLcode code = CURLE_OK;
  bool finished = false;
  int running = 0;
  while ((status = curl.multi_perform(connection.multi, &running)) == CURLM_OK) {
    if (running == 0) {
      int left = 0;
      while (CURLMsg* message = curl.multi_info_read(connection.multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == connection.easy) {
          code = message->data.result;
          finished = true;
        }
      }
      break;
    }
    if (base::HasWorkWhileWaiting()) {
      long sent = 0;  // the bytes of the request's head sent so far
      if (curl.easy_getinfo(connection.easy, CURLINFO_REQUEST_SIZE, &sent) == CURLE_OK &&
          sent > 0) {
        base::DoWorkWhileWaiting();
        continue;  // what arrived in the meantime is taken at once
      }
    }
    status = curl.multi_poll(connection.multi, nullptr, 0, 1000, nullptr);
    if (status != CURLM_OK) break;
  }
  curl.multi_remove_handle(connection.multi, connection.easy);
  if (status != CURLM_OK) {
    // A multi handle fails only for want of memory or by misuse: reported as curl_easy_perform
    // reports it.
    return status == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_BAD_FUNCTION_ARGUMENT;
  }
  return finished ? code : CURLE_FAILED_INIT;
}

base::Result<ExchangeReply> SendOnce(const ExchangeRequest& hop, const ExchangeSettings& settings,
                                     const Limits& limits, long timeout_ms) {
  Handle handle(settings.Connections);
  if (handle.get() == nullptr) {
    return Failure(FailureKind::kOther, hop.method, hop.url, "no HTTP handle");
  }
  CURL* c = handle.get()->easy;
  char error_buffer[CURL_ERROR_SIZE] = {0};
  Transfer transfer(limits, c);
  const CurlLibrary& curl = Curl();

  curl.easy_setopt(c, CURLOPT_URL, hop.url.c_str());
  curl.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(c, CURLOPT_ERRORBUFFER, error_buffer);
  curl.easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
  // Large replies are read in large pieces: fewer reads from the socket and fewer calls here.
  curl.easy_setopt(c, CURLOPT_BUFFERSIZE, kReadPiece);
  curl.easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl.easy_setopt(c, CURLOPT_HEADERFUNCTION, WriteHeader);
  curl.easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
  curl.easy_setopt(c, CURLOPT_XFERINFOFUNCTION, CheckProgress);
  curl.easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  curl.easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  // A declared length beyond the limit is refused before any of the body is read.
  curl.easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.body));
  curl.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);  // redirects are followed here, by our rule
  // The pooled settings: connect within 30 s, TCP keep-alive every 30 s, idle connections closed
  // after 90 s, a 100-continue answer awaited 1 s, HTTP/2 over TLS; the proxy comes from the
  // environment (PlainHTTPProxy). The stall check is CheckProgress.
  curl.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
  curl.easy_setopt(c, CURLOPT_TCP_KEEPALIVE, 1L);
  curl.easy_setopt(c, CURLOPT_TCP_KEEPIDLE, 30L);
  curl.easy_setopt(c, CURLOPT_TCP_KEEPINTVL, 30L);
  curl.easy_setopt(c, CURLOPT_MAXAGE_CONN, 90L);
  curl.easy_setopt(c, CURLOPT_EXPECT_100_TIMEOUT_MS, 1000L);
  curl.easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
  if (const std::string proxy = PlainHTTPProxy(hop.url); !proxy.empty()) {
    curl.easy_setopt(c, CURLOPT_PROXY, proxy.c_str());
  }
  if (timeout_ms > 0) curl.easy_setopt(c, CURLOPT_TIMEOUT_MS, timeout_ms);
  curl_blob ca{};
  if (!settings.CACertificatePEM.empty()) {
    ca.data = const_cast<char*>(settings.CACertificatePEM.data());
    ca.len = settings.CACertificatePEM.size();
    ca.flags = CURL_BLOB_COPY;
    curl.easy_setopt(c, CURLOPT_CAINFO_BLOB, &ca);
  }
  if (settings.SkipVerification) {
    curl.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
    curl.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
  }

  static const std::string kEmpty;
  const std::string* body = hop.body;
  if (body == nullptr && hop.stream == nullptr && MethodSendsEmptyBody(hop.method)) body = &kEmpty;
  if (hop.method == "HEAD") {
    curl.easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else if (body != nullptr) {
    curl.easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    curl.easy_setopt(c, CURLOPT_POSTFIELDS, body->data());
    curl.easy_setopt(c, CURLOPT_CUSTOMREQUEST, hop.method.c_str());
  } else if (hop.stream != nullptr) {
    curl.easy_setopt(c, CURLOPT_POST, 1L);
    curl.easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(-1));
    curl.easy_setopt(c, CURLOPT_READFUNCTION, ReadStream);
    curl.easy_setopt(c, CURLOPT_READDATA, hop.stream);
    curl.easy_setopt(c, CURLOPT_CUSTOMREQUEST, hop.method.c_str());
  } else if (hop.method != "GET") {
    curl.easy_setopt(c, CURLOPT_CUSTOMREQUEST, hop.method.c_str());
  }

  curl_slist* list = nullptr;
  std::string line;
  for (const auto& [name, value] : hop.header) {
    // "Name;" is how an empty value is sent rather than dropped.
    line.assign(name);
    if (value.empty()) {
      line += ';';
    } else {
      line.append(": ").append(value);
    }
    list = curl.slist_append(list, line.c_str());
  }
  // Only what the caller gives goes out: no Expect, Accept or form content type of libcurl's own.
  if (!HasHeader(hop.header, "Expect")) list = curl.slist_append(list, "Expect:");
  if (!HasHeader(hop.header, "Accept")) list = curl.slist_append(list, "Accept:");
  if (!HasHeader(hop.header, "Content-Type")) list = curl.slist_append(list, "Content-Type:");
  std::unique_ptr<curl_slist, CurlDeleter> headers(list);
  curl.easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  const CURLcode code = Perform(*handle.get());
  switch (transfer.refusal) {
    case Transfer::Refusal::kNone:
      break;
    case Transfer::Refusal::kHeader:
      return Failure(FailureKind::kOther, hop.method, hop.url,
                     "reply header block larger than " + MiB(kMaxReplyHeader));
    case Transfer::Refusal::kBody:
      return Failure(FailureKind::kOther, hop.method, hop.url,
                     "reply body larger than " + MiB(limits.body));
    case Transfer::Refusal::kStalled:
      return Failure(FailureKind::kOther, hop.method, hop.url,
                     "stalled: less than 1 byte a second for " + Duration(limits.stall));
  }
  if (code == CURLE_FILESIZE_EXCEEDED) {
    return Failure(FailureKind::kOther, hop.method, hop.url,
                   "reply body larger than " + MiB(limits.body));
  }
  if (code != CURLE_OK) {
    if (code == CURLE_UNSUPPORTED_PROTOCOL) {
      return Failure(FailureKind::kUnsupportedScheme, hop.method, hop.url,
                     "unsupported protocol scheme \"" + SchemeOf(hop.url) + "\"");
    }
    curl_off_t connected_after = 0;
    curl.easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &connected_after);
    // Without a connection the time-out is the connect limit's, unless the whole exchange's
    // limit is the shorter one.
    if (code == CURLE_OPERATION_TIMEDOUT && connected_after == 0 &&
        (timeout_ms <= 0 || timeout_ms > limits.connect.count())) {
      return Failure(FailureKind::kOther, hop.method, hop.url,
                     "no connection within " + Duration(limits.connect));
    }
    std::string reason = error_buffer[0] != '\0' ? error_buffer : curl.easy_strerror(code);
    const FailureKind kind =
        code == CURLE_PEER_FAILED_VERIFICATION ? FailureKind::kCertificate : FailureKind::kOther;
    return Failure(kind, hop.method, hop.url, reason);
  }
  long status = 0;
  curl.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  transfer.reply.status = static_cast<int>(status);
  return std::move(transfer.reply);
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

}  // namespace

base::Error TransportFailure(FailureKind kind, std::string_view url, std::string_view reason) {
  std::string text = "cannot reach " + RedactedURL(url);
  text.append(": ").append(reason);
  return base::Error::Make<TransportError>(kind, std::move(text));
}

std::string RedactedURL(std::string_view url) {
  // The authority runs from after "scheme://" (or the start, for a URL without a scheme) to the
  // first "/", "?" or "#"; the user information is what comes before its last "@".
  const size_t scheme_end = url.find("://");
  const size_t start = scheme_end == std::string_view::npos ? 0 : scheme_end + 3;
  const size_t end = std::min(url.find_first_of("/?#", start), url.size());
  const size_t at = url.substr(start, end - start).rfind('@');
  if (at == std::string_view::npos) {
    // An "@" further on may end a password that holds "/", "?" or "#", and what comes before
    // such a character can pass for a host and port ("http://u:12/34@h"): the authority cannot
    // be told apart from the path, so all up to the last "@" is hidden.
    const size_t last = url.rfind('@');
    if (last == std::string_view::npos || last < start) return std::string(url);
    return std::string(url.substr(0, start)) + "***" + std::string(url.substr(last));
  }
  const std::string_view user_info = url.substr(start, at);
  std::string out(url.substr(0, start));
  out += user_info.find(':') == std::string_view::npos ? "***" : "***:***";
  out += url.substr(start + at);
  return out;
}

base::Error CheckHeaderLines(const HeaderLines& header) {
  for (const auto& [name, value] : header) {
    // The name is not quoted: a whole "Authorization: Bearer ..." line given as a name would
    // put its secret into the error.
    if (!IsHTTPToken(name)) {
      return base::Error::New("refused to send a header whose name is not an HTTP token");
    }
    if (HasLineBreakOrNul(value)) {
      return base::Error::New("refused to send header " + name + ": its value holds CR, LF or NUL");
    }
  }
  return {};
}

ConnectionCache::~ConnectionCache() {
  // Handles exist only once libcurl has been loaded.
  for (void* connection : idle_) Close(static_cast<Connection*>(connection));
}

void* ConnectionCache::Take() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (idle_.empty()) return nullptr;
  void* handle = idle_.back();
  idle_.pop_back();
  return handle;
}

void ConnectionCache::Give(void* handle) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (idle_.size() < kMaxIdleConnections) {
      idle_.push_back(handle);
      return;
    }
  }
  Close(static_cast<Connection*>(handle));
}

base::Result<ExchangeReply> Exchange(ExchangeRequest hop, const ExchangeSettings& settings) {
  if (base::Error e = CheckHeaderLines(hop.header)) return e;
  std::string load_error;
  if (LoadCurl(&load_error) == nullptr) {
    return Failure(FailureKind::kOther, hop.method, hop.url, load_error);
  }
  const Limits limits = LimitsOf(settings);
  const auto timeout = settings.Timeout;
  const auto deadline = Clock::now() + timeout;
  for (int redirects = 0;; ++redirects) {
    long remaining = 0;
    if (timeout.count() > 0) {
      remaining = static_cast<long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
      if (remaining <= 0) {
        return Failure(FailureKind::kOther, hop.method, hop.url, "request timed out");
      }
    }
    auto reply = SendOnce(hop, settings, limits, remaining);
    if (!reply.ok()) return reply;
    const int status = reply->status;
    const bool keeps_body = status == 307 || status == 308;
    if (!(keeps_body || status == 301 || status == 302 || status == 303)) return reply;
    const std::string location = HeaderValue(reply->header, "Location");
    if (location.empty()) return reply;
    if (keeps_body && hop.stream != nullptr) return reply;
    if (redirects + 1 >= kMaxRedirects) {
      return Failure(FailureKind::kTooManyRedirects, hop.method, location,
                     "stopped after " + std::to_string(kMaxRedirects) + " redirects");
    }
    std::unique_ptr<CURLU, CurlDeleter> from(Curl().url());
    std::unique_ptr<CURLU, CurlDeleter> to(Curl().url());
    if (!from || !to ||
        Curl().url_set(from.get(), CURLUPART_URL, hop.url.c_str(), 0) != CURLUE_OK ||
        Curl().url_set(to.get(), CURLUPART_URL, hop.url.c_str(), 0) != CURLUE_OK ||
        Curl().url_set(to.get(), CURLUPART_URL, location.c_str(), 0) != CURLUE_OK) {
      return Failure(FailureKind::kOther, hop.method, hop.url,
                     "failed to parse Location header \"" + RedactedURL(location) + "\"");
    }
    const Origin a = OriginOf(from.get());
    const Origin b = OriginOf(to.get());
    if (a.scheme == "https" && b.scheme != "https") {
      return Failure(FailureKind::kOther, hop.method, hop.url,
                     "refused a redirect from https to " + b.scheme);
    }
    if (!(a == b)) {
      // The body may be a secret of its own (the token refresh posts the refresh token).
      if (keeps_body && hop.body != nullptr && !hop.body->empty()) {
        return Failure(FailureKind::kOther, hop.method, hop.url,
                       "refused a " + std::to_string(status) + " redirect to another origin (" +
                           b.scheme + "://" + b.host + ":" + b.port +
                           "), which would resend the request body");
      }
      for (const char* name : kCredentialHeaders) DropHeader(hop.header, name);
    }
    hop.url = UrlPart(to.get(), CURLUPART_URL);
    if (!keeps_body) {
      if (hop.method != "GET" && hop.method != "HEAD") hop.method = "GET";
      hop.body = nullptr;
      hop.stream = nullptr;
    }
  }
}

}  // namespace runtime::common::rest
