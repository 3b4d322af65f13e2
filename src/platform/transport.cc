#include "platform/transport.h"

#include <linux/tcp.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "base/memory/no_destructor.h"
#include "base/strings/bounded_quote.h"
#include "platform/curl_library.h"

namespace platform {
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

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The limits of one exchange: the transport's, and the caller's lower body limit.
struct Limits {
  std::chrono::milliseconds connect;
  std::chrono::milliseconds stall;
  size_t body;
};

Limits LimitsOf(const ExchangeSettings& settings) {
  const TransportLimits& given = settings.Transport.Limits;
  Limits limits{given.Connect, given.Stall, given.ReplyBody};
  if (settings.MaxReplyBody > 0) limits.body = std::min(limits.body, settings.MaxReplyBody);
  return limits;
}

// "512 MiB"; limits are whole MiB.
std::string MiB(size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// "300 KiB"; limits are whole KiB.
std::string KiB(size_t bytes) { return std::to_string(bytes >> 10) + " KiB"; }

// "120 s", or "500 ms" for a limit shorter than a whole number of seconds.
std::string Duration(std::chrono::milliseconds d) {
  if (d.count() % 1000 == 0) return std::to_string(d.count() / 1000) + " s";
  return std::to_string(d.count()) + " ms";
}

// An easy handle and the multi handle that drives its exchanges, which keeps the connections
// open between them; and the sockets of those connections with the bytes each had received when
// last looked at (RegisterSocket, CloseSocket).
struct Connection {
  struct Socket {
    curl_socket_t fd;
    uint64_t received;
  };
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  std::vector<Socket> sockets;
};

// libcurl's socket-option callback: every connection's socket is known from its creation on.
int RegisterSocket(void* user, curl_socket_t fd, curlsocktype purpose) {
  if (purpose == CURLSOCKTYPE_IPCXN) {
    auto* connection = static_cast<Connection*>(user);
    std::erase_if(connection->sockets, [fd](const Connection::Socket& s) { return s.fd == fd; });
    connection->sockets.push_back({fd, 0});
  }
  return CURL_SOCKOPT_OK;
}

// libcurl's close-socket callback, which a connection keeps from its creation to its close.
int CloseSocket(void* user, curl_socket_t fd) {
  auto* connection = static_cast<Connection*>(user);
  std::erase_if(connection->sockets, [fd](const Connection::Socket& s) { return s.fd == fd; });
  return ::close(fd);
}

// Adds to *bytes what the connection's sockets have received since they were last looked at, as
// the kernel counts it (TCP_INFO): a header line still incomplete and TLS records included.
// False when no socket tells.
bool SocketBytesReceived(Connection& connection, uint64_t* bytes) {
  bool told = false;
  for (Connection::Socket& s : connection.sockets) {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (::getsockopt(s.fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
        length < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received) {
      continue;
    }
    told = true;
    if (info.tcpi_bytes_received > s.received) *bytes += info.tcpi_bytes_received - s.received;
    s.received = info.tcpi_bytes_received;
  }
  return told;
}

// The stall rule over the direction waited on: fewer bytes than the window has seconds (rounded
// up, at least one) moving within it is a stall. It keeps the count of bytes moved at the times it
// was told, from the newest time the count was at least `need_` bytes below the current one: at
// most need_ + 1 samples, whatever the rate.
class StallWindow {
 public:
  explicit StallWindow(std::chrono::milliseconds window)
      : window_(window), need_(std::max<uint64_t>(1, (window.count() + 999) / 1000)) {}

  // The window starts at `now`, with `moved` bytes so far.
  void Restart(Clock::time_point now, uint64_t moved) {
    samples_.clear();
    samples_.push_back({now, moved});
  }
  // Time not spent waiting on the peer (the reader of a streamed body was away) does not count.
  void Skip(Clock::duration away) {
    for (Sample& s : samples_) s.at += away;
  }
  // Records the count at `now`; true when fewer than need_ bytes have moved in the last window.
  bool Stalled(Clock::time_point now, uint64_t moved) {
    if (samples_.empty() || moved < samples_.back().moved) Restart(now, moved);
    if (moved > samples_.back().moved) samples_.push_back({now, moved});
    // A sample followed by one at least need_ below the count can no longer start a window.
    while (samples_.size() >= 2 && samples_[1].moved + need_ <= moved) samples_.pop_front();
    // The window is short when the first time the count was above moved - need_ lies a whole
    // window back; the newest sample is always above it, so a second one exists when needed.
    const Sample& first = samples_.front().moved + need_ <= moved ? samples_[1] : samples_.front();
    return now - first.at >= window_;
  }

 private:
  struct Sample {
    Clock::time_point at;
    uint64_t moved;
  };
  const std::chrono::milliseconds window_;
  const uint64_t need_;
  std::deque<Sample> samples_;
};

// One hop in flight: the reply as it arrives and what the limits say of it.
constexpr long kReadPiece = 256 * 1024;

struct Transfer {
  enum class Refusal { kNone, kHeader, kBody, kStalled, kCompressed };

  Transfer(const Limits& l, Connection* c, bool s)
      : limits(l),
        connection(c),
        handle(c != nullptr ? c->easy : nullptr),
        streamed(s),
        stall(l.stall) {
    stall.Restart(Clock::now(), 0);
  }

  // The bytes of the reply received so far, counted at the sockets, or else as they are handed
  // over here (complete header lines and body pieces).
  uint64_t Arrived() {
    const uint64_t handed = header_bytes + body_bytes;
    uint64_t counted = 0;
    const bool told = connection != nullptr && SocketBytesReceived(*connection, &counted);
    arrived += told ? counted : handed - handed_seen;
    handed_seen = handed;
    return arrived;
  }

  const Limits limits;
  Connection* connection;
  CURL* handle;
  const bool streamed;     // the body is read as the caller asks for it, not kept whole
  ExchangeReply reply;     // streamed: `body` holds what has arrived and is not yet read
  bool head_done = false;  // the final status line and its headers are in
  bool paused = false;     // streamed: libcurl holds a piece until the reader has read the rest
  size_t header_bytes = 0;
  size_t body_bytes = 0;
  std::istream* upload = nullptr;  // a streamed request body
  bool upload_done = false;        // read to its end
  bool asked_compression = false;  // the request sends an Accept-Encoding
  std::string unasked_coding;      // the final reply's Content-Encoding, when not asked for
  // The stall rule: the request is waited on until it has gone out or the reply has started,
  // the reply after that; the reader's absence from a streamed body is not counted.
  StallWindow stall;
  bool receiving = false;
  bool away = false;
  Clock::time_point away_since;
  uint64_t arrived = 0;      // reply bytes, as Arrived counts them
  uint64_t handed_seen = 0;  // header and body bytes when Arrived last looked
  Refusal refusal = Refusal::kNone;
  std::function<void(size_t)> on_body_start;  // the request's, when it has one
};

// The reader of a streamed reply goes away from the transfer and comes back.
void Leave(Transfer& t) {
  t.away = true;
  t.away_since = Clock::now();
}
void Return(Transfer& t) {
  if (!t.away) return;
  t.stall.Skip(Clock::now() - t.away_since);
  t.away = false;
}

size_t ReadStream(char* buffer, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::istream* in = t->upload;
  in->read(buffer, static_cast<std::streamsize>(size * count));
  if (in->bad()) return CURL_READFUNC_ABORT;
  if (in->gcount() == 0) t->upload_done = true;
  return static_cast<size_t>(in->gcount());
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  std::string& body = t->reply.body;
  if (!t->unasked_coding.empty()) {
    t->refusal = Transfer::Refusal::kCompressed;
    return 0;  // ends the transfer
  }
  if (t->streamed && body.size() >= static_cast<size_t>(kReadPiece)) {
    // Enough waits to be read: nothing more is taken from the connection until it has been.
    t->paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  if (n > t->limits.body - t->body_bytes) {
    t->refusal = Transfer::Refusal::kBody;
    return 0;  // ends the transfer
  }
  if (t->body_bytes == 0 && !t->streamed) {
    // Capacity for the whole declared body reserved up front, so a large reply is not copied as it
    // grows; the limit above still holds whatever the declaration says.
    curl_off_t declared = -1;
    Curl().easy_getinfo(t->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
    if (declared > 0) {
      body.reserve(std::min(static_cast<size_t>(declared), t->limits.body));
      if (t->on_body_start) t->on_body_start(static_cast<size_t>(declared));
    }
  }
  body.append(data, n);
  t->body_bytes += n;
  return n;
}

size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  ExchangeReply* reply = &t->reply;
  const size_t n = size * count;
  // Every header line of the hop counts, 1xx answers included.
  t->header_bytes += n;
  if (t->header_bytes > kMaxReplyHeader) {
    t->refusal = Transfer::Refusal::kHeader;
    return 0;
  }
  std::string_view line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.empty()) {  // the end of a block: the head once the status is no 1xx answer's
    if (reply->status >= 200) {
      t->head_done = true;
      const std::string coding = HeaderValue(reply->header, "Content-Encoding");
      if (!t->asked_compression && !coding.empty() && !SameName(coding, "identity")) {
        t->unasked_coding = coding;
      }
    }
    return n;
  }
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

// A hop ends when too few bytes have moved within the stall window in the direction waited on
// (StallWindow): the request going out until it is out whole or the reply starts, the reply
// after that (bytes still sent then do not count).
int CheckProgress(void* user, curl_off_t, curl_off_t, curl_off_t upload_total,
                  curl_off_t uploaded) {
  auto* t = static_cast<Transfer*>(user);
  const Clock::time_point now = Clock::now();
  if (!t->receiving) {
    const bool sent = t->upload != nullptr ? t->upload_done : uploaded >= upload_total;
    if (!sent && t->header_bytes == 0) {
      if (!t->stall.Stalled(now, static_cast<uint64_t>(uploaded))) return 0;
      t->refusal = Transfer::Refusal::kStalled;
      return 1;  // ends the transfer
    }
    t->receiving = true;
    t->stall.Restart(now, t->Arrived());
    return 0;
  }
  if (!t->stall.Stalled(now, t->Arrived())) return 0;
  t->refusal = Transfer::Refusal::kStalled;
  return 1;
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

// The proxy of a URL, or "" for none (TransportSettingsOf): its scheme's, else the one for any.
// libcurl reads only the lower-case http_proxy; the upper-case name is taken for a URL that names
// the http scheme.
const std::string& ProxyOf(std::string_view url, const TransportSettings& settings) {
  const std::string scheme = SchemeOf(url);
  const std::string* own = &settings.AnyProxy;
  if (SameName(scheme, "https")) {
    own = &settings.HTTPSProxy;
  } else if (scheme.empty() || SameName(scheme, "http")) {
    own = &settings.HTTPProxy;
    if (own->empty() && !scheme.empty()) own = &settings.HTTPProxyUpperCase;
  }
  return own->empty() ? settings.AnyProxy : *own;
}

void Close(Connection* connection) {
  if (connection == nullptr) return;
  if (connection->easy != nullptr) Curl().easy_cleanup(connection->easy);
  if (connection->multi != nullptr) Curl().multi_cleanup(connection->multi);
  delete connection;
}

Connection* Open() {
  auto* connection = new Connection{Curl().easy_init(), Curl().multi_init(), {}};
  if (connection->easy == nullptr || connection->multi == nullptr) {
    Close(connection);
    return nullptr;
  }
  return connection;
}

// A handle of the cache, or a new one; back to the cache (or closed) when the exchange ends.
class Handle {
 public:
  explicit Handle(const std::shared_ptr<ConnectionCache>& cache) : cache_(cache) {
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
  Connection* get() const { return connection_; }
  // Closes the connections now, so that none goes back to the cache.
  void Discard() {
    Close(connection_);
    connection_ = nullptr;
  }

 private:
  std::shared_ptr<ConnectionCache> cache_;  // held: a streamed body may outlive its client
  Connection* connection_ = nullptr;
};

// One hop from its set-up to the end of its reply: the handle and what libcurl holds pointers
// to, so it stays where it was made.
struct Hop {
  Hop(const std::shared_ptr<ConnectionCache>& cache, const Limits& limits, long timeout,
      bool streamed)
      : connection(cache),
        transfer(limits, connection.get(), streamed),
        timeout_ms(timeout),
        // The stall limit is checked at each wake-up: at least four times within it.
        poll_ms(static_cast<int>(std::clamp<long long>(limits.stall.count() / 4, 1, 1000))) {}
  ~Hop() {
    if (added) Curl().multi_remove_handle(connection.get()->multi, connection.get()->easy);
    // A reply not read to its end leaves its connection mid-reply: never handed on.
    if (!ended) connection.Discard();
  }
  Hop(const Hop&) = delete;
  Hop& operator=(const Hop&) = delete;

  Handle connection;
  Transfer transfer;
  const long timeout_ms;
  const int poll_ms;
  char error_buffer[CURL_ERROR_SIZE] = {0};
  std::unique_ptr<curl_slist, CurlDeleter> headers;
  bool added = false;  // to the handle's multi handle
  bool ended = false;
  CURLcode code = CURLE_OK;  // once ended
};

// How far `Drive` takes a hop short of its end.
enum class Until { kEnd, kHead, kBody };

// Does the request's wait-time work, if it has any left: it is done once.
void DoWhileWaiting(std::function<void()>& while_waiting) {
  if (while_waiting) std::exchange(while_waiting, nullptr)();
}

// The exchange, driven as curl_easy_perform drives it (and with its results), through the
// handle's own multi handle: once the request is out, `while_waiting` (when set) is done before
// the reply is awaited. It returns once the hop has ended, or before that once its head is in
// (kHead) or body bytes wait to be read (kBody).
void Drive(Hop& in_flight, Until until, std::function<void()>* while_waiting = nullptr) {
  const CurlLibrary& curl = Curl();
  const Connection& connection = *in_flight.connection.get();
  Transfer& transfer = in_flight.transfer;
  Return(transfer);
  CURLMcode status = CURLM_OK;
  if (!in_flight.added) {
    status = curl.multi_add_handle(connection.multi, connection.easy);
    if (status != CURLM_OK) {
      in_flight.ended = true;
      in_flight.code = status == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT;
      return;
    }
    in_flight.added = true;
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
    if ((until == Until::kHead && transfer.head_done) ||
        (until == Until::kBody && !transfer.reply.body.empty())) {
      Leave(transfer);
      return;
    }
    if (while_waiting != nullptr && *while_waiting) {
      long sent = 0;  // the bytes of the request's head sent so far
      if (curl.easy_getinfo(connection.easy, CURLINFO_REQUEST_SIZE, &sent) == CURLE_OK &&
          sent > 0) {
        DoWhileWaiting(*while_waiting);
        continue;  // what arrived in the meantime is taken at once
      }
    }
    status = curl.multi_poll(connection.multi, nullptr, 0, in_flight.poll_ms, nullptr);
    if (status != CURLM_OK) break;
  }
  curl.multi_remove_handle(connection.multi, connection.easy);
  in_flight.added = false;
  in_flight.ended = true;
  if (status != CURLM_OK) {
    // A multi handle fails only for want of memory or by misuse: reported as curl_easy_perform
    // reports it.
    in_flight.code =
        status == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_BAD_FUNCTION_ARGUMENT;
    return;
  }
  in_flight.code = finished ? code : CURLE_FAILED_INIT;
}

// Gives the hop's request and limits to its handle.
void SetUp(Hop& in_flight, const ExchangeRequest& hop, const ExchangeSettings& settings) {
  CURL* c = in_flight.connection.get()->easy;
  char* error_buffer = in_flight.error_buffer;
  Transfer& transfer = in_flight.transfer;
  const Limits& limits = transfer.limits;
  const long timeout_ms = in_flight.timeout_ms;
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
  transfer.on_body_start = hop.on_body_start;
  // A proxy's answer to CONNECT is no head of the reply the caller waits for.
  if (transfer.streamed) curl.easy_setopt(c, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl.easy_setopt(c, CURLOPT_XFERINFOFUNCTION, CheckProgress);
  curl.easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  curl.easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  // The stall check counts reply bytes at the connection's sockets.
  curl.easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, RegisterSocket);
  curl.easy_setopt(c, CURLOPT_SOCKOPTDATA, in_flight.connection.get());
  curl.easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, CloseSocket);
  curl.easy_setopt(c, CURLOPT_CLOSESOCKETDATA, in_flight.connection.get());
  transfer.asked_compression = HasHeader(hop.header, "Accept-Encoding");
  // A declared length beyond the limit is refused before any of the body is read.
  curl.easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.body));
  curl.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);  // redirects are followed here, by our rule
  // The pooled settings: connect within 30 s, TCP keep-alive every 30 s, idle connections closed
  // after 90 s, a 100-continue answer awaited 1 s, HTTP/2 over TLS; the proxy and its exceptions
  // come from the run's environment (ProxyOf), and both are always set: an empty one keeps
  // libcurl from reading the process environment. The stall check is CheckProgress.
  curl.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
  curl.easy_setopt(c, CURLOPT_TCP_KEEPALIVE, 1L);
  curl.easy_setopt(c, CURLOPT_TCP_KEEPIDLE, 30L);
  curl.easy_setopt(c, CURLOPT_TCP_KEEPINTVL, 30L);
  curl.easy_setopt(c, CURLOPT_MAXAGE_CONN, 90L);
  curl.easy_setopt(c, CURLOPT_EXPECT_100_TIMEOUT_MS, 1000L);
  curl.easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
  curl.easy_setopt(c, CURLOPT_PROXY, ProxyOf(hop.url, settings.Transport).c_str());
  curl.easy_setopt(c, CURLOPT_NOPROXY, settings.Transport.NoProxy.c_str());
  if (timeout_ms > 0) curl.easy_setopt(c, CURLOPT_TIMEOUT_MS, timeout_ms);
  curl_blob ca{};
  if (!settings.CACertificatePEM.empty()) {
    ca.data = const_cast<char*>(settings.CACertificatePEM.data());
    ca.len = settings.CACertificatePEM.size();
    ca.flags = CURL_BLOB_COPY;
    curl.easy_setopt(c, CURLOPT_CAINFO_BLOB, &ca);
  }
  const TransportSettings& transport = settings.Transport;
  if (!transport.CAFile.empty()) curl.easy_setopt(c, CURLOPT_CAINFO, transport.CAFile.c_str());
  if (!transport.CADirectory.empty()) {
    curl.easy_setopt(c, CURLOPT_CAPATH, transport.CADirectory.c_str());
  }
  if (settings.SkipVerification) {
    curl.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
    curl.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
  }

  static const base::NoDestructor<std::string> kEmpty;
  const std::string* body = hop.body;
  if (body == nullptr && hop.stream == nullptr && MethodSendsEmptyBody(hop.method)) body = &*kEmpty;
  if (hop.method == "HEAD") {
    curl.easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else if (body != nullptr) {
    curl.easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    curl.easy_setopt(c, CURLOPT_POSTFIELDS, body->data());
    curl.easy_setopt(c, CURLOPT_CUSTOMREQUEST, hop.method.c_str());
  } else if (hop.stream != nullptr) {
    curl.easy_setopt(c, CURLOPT_POST, 1L);
    curl.easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(-1));
    transfer.upload = hop.stream;
    curl.easy_setopt(c, CURLOPT_READFUNCTION, ReadStream);
    curl.easy_setopt(c, CURLOPT_READDATA, &transfer);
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
  in_flight.headers = std::move(headers);
}

// Why an ended hop failed; none when it did not.
base::Error Failed(const Hop& in_flight, const ExchangeRequest& hop) {
  CURL* c = in_flight.connection.get()->easy;
  const char* error_buffer = in_flight.error_buffer;
  const Transfer& transfer = in_flight.transfer;
  const Limits& limits = transfer.limits;
  const long timeout_ms = in_flight.timeout_ms;
  const CURLcode code = in_flight.code;
  const CurlLibrary& curl = Curl();
  switch (transfer.refusal) {
    case Transfer::Refusal::kNone:
      break;
    case Transfer::Refusal::kHeader:
      return TransportFailure(FailureKind::kOther, hop.url,
                              "reply headers larger than " + KiB(kMaxReplyHeader));
    case Transfer::Refusal::kBody:
      return TransportFailure(FailureKind::kOther, hop.url,
                              "reply body larger than " + MiB(limits.body));
    case Transfer::Refusal::kStalled:
      return TransportFailure(FailureKind::kOther, hop.url,
                              "stalled: less than 1 byte a second for " + Duration(limits.stall));
    case Transfer::Refusal::kCompressed: {
      // The coding is the peer's text: named only when it is a plain token.
      const std::string& coding = transfer.unasked_coding;
      return TransportFailure(
          FailureKind::kOther, hop.url,
          "compressed reply that was not asked for" +
              (IsHTTPToken(coding) ? " (Content-Encoding: " + coding + ")" : ""));
    }
  }
  if (code == CURLE_FILESIZE_EXCEEDED) {
    return TransportFailure(FailureKind::kOther, hop.url,
                            "reply body larger than " + MiB(limits.body));
  }
  if (code != CURLE_OK) {
    curl_off_t connected_after = 0;
    curl.easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &connected_after);
    if (code == CURLE_UNSUPPORTED_PROTOCOL) {
      // Only http and https are sent (CURLOPT_PROTOCOLS_STR): for them, or once connected, it is
      // libcurl's word for a reply that does not start with an HTTP status line it speaks.
      const std::string scheme = SchemeOf(hop.url);
      if (connected_after == 0 && !SameName(scheme, "http") && !SameName(scheme, "https")) {
        return TransportFailure(FailureKind::kUnsupportedScheme, hop.url,
                                "unsupported protocol scheme \"" + scheme + "\"");
      }
      return TransportFailure(FailureKind::kOther, hop.url,
                              "malformed reply: the first line is not an HTTP status line");
    }
    // libcurl's own limits on a reply's head, which it holds before a line reaches WriteHeader:
    // a header line it cannot take whole is reported as a failed allocation.
    if (code == CURLE_OUT_OF_MEMORY && !transfer.head_done && error_buffer[0] == '\0') {
      return TransportFailure(FailureKind::kOther, hop.url,
                              "reply header line longer than " + KiB(kMaxReplyHeaderLine));
    }
    if (code == CURLE_RECV_ERROR &&
        std::string_view(error_buffer).starts_with("Too large response headers")) {
      return TransportFailure(FailureKind::kOther, hop.url,
                              "reply headers larger than " + KiB(kMaxReplyHeader));
    }
    // Without a connection the time-out is the connect limit's, unless the whole exchange's
    // limit is the shorter one.
    if (code == CURLE_OPERATION_TIMEDOUT && connected_after == 0 &&
        (timeout_ms <= 0 || timeout_ms > limits.connect.count())) {
      return TransportFailure(FailureKind::kOther, hop.url,
                              "no connection within " + Duration(limits.connect));
    }
    std::string reason = error_buffer[0] != '\0' ? error_buffer : curl.easy_strerror(code);
    const FailureKind kind =
        code == CURLE_PEER_FAILED_VERIFICATION ? FailureKind::kCertificate : FailureKind::kOther;
    return TransportFailure(kind, hop.url, reason);
  }
  return {};
}

// Moves what has arrived of a streamed body into `out`, driving the transfer on (or letting it go
// on from a pause) when nothing has; false once the body has ended.
bool TakeBody(Hop& in_flight, std::string& out) {
  Transfer& transfer = in_flight.transfer;
  Return(transfer);
  if (transfer.reply.body.empty() && transfer.paused && !in_flight.ended) {
    transfer.paused = false;
    Curl().easy_pause(transfer.handle, CURLPAUSE_CONT);  // may hand over the piece it held
  }
  // The stall window counts only while the peer is waited on, not while the reader was away.
  if (transfer.reply.body.empty() && !in_flight.ended) Drive(in_flight, Until::kBody);
  out.clear();
  out.swap(transfer.reply.body);  // both buffers are used again
  return !out.empty();
}

// The body of the last hop, its transfer driven on as the reader asks for more.
class StreamedBody final : public ReplyBody {
 public:
  StreamedBody(std::unique_ptr<Hop> in_flight, ExchangeRequest hop)
      : in_flight_(std::move(in_flight)), hop_(std::move(hop)) {}
  base::Error error() const override { return error_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (in_flight_ != nullptr) {
      if (TakeBody(*in_flight_, read_)) {
        setg(read_.data(), read_.data(), read_.data() + read_.size());
        return traits_type::to_int_type(*gptr());
      }
      error_ = Failed(*in_flight_, hop_);
      in_flight_.reset();  // ended: its handle goes back to the cache now
    }
    // The stream turns bad: the reader sees the failure, not a short body.
    if (error_) throw std::runtime_error(error_.Message());
    return traits_type::eof();
  }

 private:
  std::unique_ptr<Hop> in_flight_;  // until the body has ended
  ExchangeRequest hop_;             // what the failure texts name
  std::string read_;                // the bytes handed to the reader
  base::Error error_;
};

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

TransportSettings TransportSettingsOf(const platform::EnvSnapshot& env) {
  TransportSettings settings;
  settings.HTTPProxy = env.Get(platform::EnvHTTPProxy);
  // In a CGI environment a request's "Proxy" header reaches the program as HTTP_PROXY.
  if (env.Get(platform::EnvCGIRequestMethod).empty()) {
    settings.HTTPProxyUpperCase = env.Get(platform::EnvHTTPProxyUpperCase);
  }
  settings.HTTPSProxy = env.Get(platform::EnvHTTPSProxy);
  settings.AnyProxy = env.Get(platform::EnvAllProxy);
  settings.NoProxy = env.Get(platform::EnvNoProxy);
  settings.CAFile = env.Get(platform::EnvSSLCertFile);
  settings.CADirectory = env.Get(platform::EnvSSLCertDir);
  return settings;
}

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

namespace {

// Sends the request and follows its redirects. The last hop has ended, or, `streamed`, has its
// head in and its body still to come; the body of every redirect followed is read and dropped.
base::Result<std::unique_ptr<Hop>> Follow(ExchangeRequest& hop, const ExchangeSettings& settings,
                                          bool streamed) {
  if (base::Error e = CheckHeaderLines(hop.header)) return e;
  std::string load_error;
  if (LoadCurl(&load_error) == nullptr) {
    return TransportFailure(FailureKind::kOther, hop.url, load_error);
  }
  const Limits limits = LimitsOf(settings);
  const auto timeout = settings.Timeout;
  const auto deadline = Clock::now() + timeout;
  std::unique_ptr<Hop> in_flight;
  for (int redirects = 0;; ++redirects) {
    long remaining = 0;
    if (timeout.count() > 0) {
      remaining = static_cast<long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
      if (remaining <= 0) {
        return TransportFailure(FailureKind::kOther, hop.url, "request timed out");
      }
    }
    in_flight.reset();  // its handle goes back to the cache first, for this hop to take
    in_flight = std::make_unique<Hop>(settings.Connections, limits, remaining, streamed);
    if (in_flight->connection.get() == nullptr) {
      return TransportFailure(FailureKind::kOther, hop.url, "no HTTP handle");
    }
    SetUp(*in_flight, hop, settings);
    Drive(*in_flight, streamed ? Until::kHead : Until::kEnd, &hop.while_waiting);
    // Once the head is in, what fails after it is the streamed body's, told by reading it.
    if (in_flight->ended && !(streamed && in_flight->transfer.head_done)) {
      if (base::Error e = Failed(*in_flight, hop)) return e;
    }
    ExchangeReply* reply = &in_flight->transfer.reply;
    long code = 0;
    Curl().easy_getinfo(in_flight->transfer.handle, CURLINFO_RESPONSE_CODE, &code);
    reply->status = static_cast<int>(code);
    const int status = reply->status;
    const bool keeps_body = status == 307 || status == 308;
    if (!(keeps_body || status == 301 || status == 302 || status == 303)) return in_flight;
    const std::string location = HeaderValue(reply->header, "Location");
    if (location.empty()) return in_flight;
    if (keeps_body && hop.stream != nullptr) return in_flight;
    if (!in_flight->ended) {
      std::string dropped;
      while (TakeBody(*in_flight, dropped)) {
      }
      if (base::Error e = Failed(*in_flight, hop)) return e;
    }
    if (redirects + 1 >= kMaxRedirects) {
      return TransportFailure(FailureKind::kTooManyRedirects, location,
                              "stopped after " + std::to_string(kMaxRedirects) + " redirects");
    }
    std::unique_ptr<CURLU, CurlDeleter> from(Curl().url());
    std::unique_ptr<CURLU, CurlDeleter> to(Curl().url());
    if (!from || !to ||
        Curl().url_set(from.get(), CURLUPART_URL, hop.url.c_str(), 0) != CURLUE_OK ||
        Curl().url_set(to.get(), CURLUPART_URL, hop.url.c_str(), 0) != CURLUE_OK ||
        Curl().url_set(to.get(), CURLUPART_URL, location.c_str(), 0) != CURLUE_OK) {
      return TransportFailure(FailureKind::kOther, hop.url,
                              "failed to parse Location header " +
                                  base::QuoteBounded(RedactedURL(location), "\"", "\""));
    }
    const Origin a = OriginOf(from.get());
    const Origin b = OriginOf(to.get());
    if (a.scheme == "https" && b.scheme != "https") {
      return TransportFailure(FailureKind::kOther, hop.url,
                              "refused a redirect from https to " + b.scheme);
    }
    if (!(a == b)) {
      // The body may be a secret of its own (the token refresh posts the refresh token).
      if (keeps_body && hop.body != nullptr && !hop.body->empty()) {
        return TransportFailure(FailureKind::kOther, hop.url,
                                "refused a " + std::to_string(status) +
                                    " redirect to another origin (" + b.scheme + "://" + b.host +
                                    ":" + b.port + "), which would resend the request body");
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

}  // namespace

base::Result<ExchangeReply> Exchange(ExchangeRequest hop, const ExchangeSettings& settings) {
  auto in_flight = Follow(hop, settings, false);
  DoWhileWaiting(hop.while_waiting);  // when no wait came
  if (!in_flight.ok()) return in_flight.error();
  return std::move((*in_flight)->transfer.reply);
}

base::Result<OpenReply> OpenExchange(ExchangeRequest hop, const ExchangeSettings& settings) {
  auto in_flight = Follow(hop, settings, true);
  DoWhileWaiting(hop.while_waiting);  // when no wait came
  if (!in_flight.ok()) return in_flight.error();
  OpenReply reply;
  static_cast<ReplyHead&>(reply) = std::move((*in_flight)->transfer.reply);
  reply.body = std::make_unique<StreamedBody>(std::move(*in_flight), std::move(hop));
  return reply;
}

}  // namespace platform
