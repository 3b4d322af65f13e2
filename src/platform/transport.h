#pragma once
// The one place where HTTP exchanges happen: the REST client sends through `Exchange`, which reads
// the whole reply body, and the service request core through `OpenExchange`, which gives the reply
// once its head is in and reads the body as the caller reads it. libcurl is loaded when the first
// exchange is made, never before.
//
// Header names go out exactly as the caller gives them. A header whose name is not an HTTP token,
// or whose value holds CR, LF or NUL, is refused before anything is sent. Redirects are followed
// here, at most ten: never from https to http, and credentials (Authorization, Refresh_token,
// X-Github-Token, cookies) are dropped on a redirect to another origin; a 307 or 308 redirect
// that would resend a body to another origin is refused.
//
// What a peer may send is bounded: a connection within 30 s; at least 120 bytes in every 120 s
// in the direction being waited on (the request body while it is sent, the reply after that,
// its header bytes counted as they arrive, not as whole lines), so neither silence nor a trickle
// holds an exchange; header lines of at most 100 KiB and a header block of at most 300 KiB
// (libcurl's own limits); a reply body of at most 512 MiB (or the caller's own lower limit).
// These are the settings' limits (TransportLimits), which tests lower. A reply body in a
// Content-Encoding that the request did not ask for (it sent no Accept-Encoding) is refused.
//
// HTTPS trusts the system's certificates, or those of the file SSL_CERT_FILE and the folder
// SSL_CERT_DIR name (TransportSettingsOf), as OpenSSL-based tools read them.
//
// Proxies come from the run's environment snapshot (TransportSettingsOf), by libcurl's own rule
// for its variables, and for plain HTTP also from HTTP_PROXY, unless REQUEST_METHOD is set: in a
// CGI environment a request's "Proxy" header reaches the program as HTTP_PROXY. libcurl is given
// the proxy and the exceptions of every exchange, so it never reads the process environment.
//
// Every failure reads "cannot reach <url>: <reason>". Errors show a URL with its user name and
// password as "***".
#include <chrono>
#include <cstddef>
#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/errors/error.h"
#include "base/errors/result.h"
#include "platform/env.h"
#include "platform/wire.h"

namespace platform {

inline constexpr std::chrono::milliseconds kConnectLimit{30000};
inline constexpr std::chrono::milliseconds kStallLimit{120000};
inline constexpr std::size_t kMaxReplyHeaderLine = std::size_t{100} << 10;
inline constexpr std::size_t kMaxReplyHeader = std::size_t{300} << 10;
inline constexpr std::size_t kMaxReplyBody = std::size_t{512} << 20;

// Header lines in order, names as written.
using HeaderLines = std::vector<std::pair<std::string, std::string>>;

// Connections kept open between exchanges. One cache belongs to one HTTP client and is shared by
// its copies; exchanges may run through it from several threads at once.
class ConnectionCache {
 public:
  ConnectionCache() = default;
  ~ConnectionCache();
  ConnectionCache(const ConnectionCache&) = delete;
  ConnectionCache& operator=(const ConnectionCache&) = delete;

  // A handle with its open connections, or nullptr when none is idle.
  void* Take();
  // Hands a handle back for a later exchange; beyond the idle limit it is closed.
  void Give(void* handle);

 private:
  std::mutex mutex_;
  std::vector<void*> idle_;
};

// The limits an exchange holds a peer to: the constants above, which tests lower to see a limit
// fire within a test's time.
struct TransportLimits {
  std::chrono::milliseconds Connect = kConnectLimit;
  // The stall window: fewer bytes than it has whole seconds (rounded up, at least one) moving in
  // its span is a stall, so 120 bytes in 120 s, one byte in 500 ms.
  std::chrono::milliseconds Stall = kStallLimit;
  std::size_t ReplyBody = kMaxReplyBody;  // a whole number of MiB
};

// What every exchange of a run takes from its start: the proxies and the trusted certificates
// that the environment names, and the limits. An empty proxy is none.
struct TransportSettings {
  // For http URLs and URLs without a scheme, which libcurl takes for http.
  std::string HTTPProxy;
  // For http URLs without an HTTPProxy: "" in a CGI environment.
  std::string HTTPProxyUpperCase;
  std::string HTTPSProxy;  // for https URLs
  std::string AnyProxy;    // for a URL without a proxy of its scheme
  std::string NoProxy;     // the hosts reached without a proxy, as libcurl reads the list
  // A file of PEM certificates trusted in place of the system's bundle; "" for the system's.
  std::string CAFile;
  // A folder of certificates named by subject hash ("<hash>.0"), or a list of them joined by ":",
  // searched in place of the system's; "" for the system's.
  std::string CADirectory;
  TransportLimits Limits;
};

// The settings of a run in `env`: the real limits; the proxies as libcurl reads its variables
// (http_proxy; the first set non-empty of https_proxy and HTTPS_PROXY, of all_proxy and ALL_PROXY,
// of no_proxy and NO_PROXY), and HTTP_PROXY unless REQUEST_METHOD is set; the trusted
// certificates of SSL_CERT_FILE and SSL_CERT_DIR.
TransportSettings TransportSettingsOf(const platform::EnvSnapshot& env);

struct ExchangeSettings {
  // The limit of one whole exchange, redirects and the reply body included; zero is none.
  std::chrono::milliseconds Timeout{0};
  // A certificate (PEM) to trust in place of the system's; "" for the system's own.
  std::string CACertificatePEM;
  // Accept any server certificate.
  bool SkipVerification = false;
  // Where connections are kept between exchanges; none: each exchange opens its own.
  std::shared_ptr<ConnectionCache> Connections;
  // The largest reply body taken, a whole number of MiB; zero: the transport's limit.
  std::size_t MaxReplyBody = 0;
  TransportSettings Transport;
};

struct ExchangeRequest {
  std::string method;
  std::string url;
  HeaderLines header;
  const std::string* body = nullptr;  // in-memory body, sent with its length
  std::istream* stream = nullptr;     // streamed body, sent as it reads
  // Work done once on the calling thread instead of only waiting: at the first wait after the
  // request's head is out, or else before the exchange returns, whatever its outcome (it may
  // fail before anything is sent). It should not throw: base::WorkWhileWaiting keeps what its
  // work throws for the caller.
  std::function<void()> while_waiting;
  // Called with the declared length when a reply body with one starts to arrive (once a hop),
  // for instance to start the threads that will read it; inside libcurl's write callback, so
  // it must be quick and must not throw.
  std::function<void(std::size_t)> on_body_start;
};

// A reply's status line and headers.
struct ReplyHead {
  int status = 0;
  std::string reason;  // the status line's reason text ("" over HTTP/2)
  HeaderLines header;  // names as received
};

struct ExchangeReply : ReplyHead {
  std::string body;
};

// The body of a reply that `OpenExchange` gave, read from the connection as it is asked for and
// under the same limits as a whole body. When reading fails, a stream over it turns bad and
// `error` says why. Its connection goes back to the client's cache once the body has been read to
// its end; destroyed before that, it closes the connection.
class ReplyBody : public std::streambuf {
 public:
  // The exchange's failure once reading it has failed; none before that.
  virtual base::Error error() const = 0;
};

struct OpenReply : ReplyHead {
  std::unique_ptr<ReplyBody> body;  // always set
};

// Why an exchange failed.
enum class FailureKind {
  kCertificate,        // the server's certificate was refused (unknown authority)
  kUnsupportedScheme,  // `unsupported protocol scheme "ftp"`
  kTooManyRedirects,   // `stopped after 10 redirects`
  kOther,
};

// A failed exchange: `cannot reach <url>: <reason>`.
class TransportError : public base::ErrorValue {
 public:
  TransportError(FailureKind kind, std::string message)
      : kind_(kind), message_(std::move(message)) {}
  std::string Message() const override { return message_; }
  std::string TypeName() const override { return "*rest.TransportError"; }
  FailureKind kind() const { return kind_; }

 private:
  FailureKind kind_;
  std::string message_;
};

// The failure of an exchange with `url`: "cannot reach <url>: <reason>", the URL redacted.
base::Error TransportFailure(FailureKind kind, std::string_view url, std::string_view reason);

// The URL with a user name and a password in it each replaced by "***", for texts a user sees.
// When an "@" comes after the authority (a password holding "/", "?" or "#" ends the authority
// early), everything between "//" and the last "@" is shown as "***".
std::string RedactedURL(std::string_view url);

// A clear error when a header name is not an HTTP token or a value holds CR, LF or NUL.
base::Error CheckHeaderLines(const HeaderLines& header);

// Sends one request and follows its redirects: 301, 302 and 303 continue without the body (as
// GET unless the method was GET or HEAD), 307 and 308 with method and body, which a streamed body
// cannot give twice and which is never resent to another origin. Refused headers, refused
// redirects, failed exchanges and replies beyond the limits are errors; every other reply is a
// reply.
base::Result<ExchangeReply> Exchange(ExchangeRequest request, const ExchangeSettings& settings);

// Sends as `Exchange` does, and gives the last reply as soon as its head is in (the body of each
// redirect followed is read and dropped). The request's body and stream must outlive the reply's
// body, which a server may answer before it has taken them whole.
base::Result<OpenReply> OpenExchange(ExchangeRequest request, const ExchangeSettings& settings);

}  // namespace platform
