#pragma once
// The service object of the request core and the one operation that talks to a server:
// `Request` completes a request with the default headers, a User-Agent and the authenticator's
// credentials, sends it, and turns the response into a DetailedResponse together with a decoded
// result or an error whose text is the server's message.
#include <any>
#include <chrono>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "base/errors/error.h"
#include "base/errors/result.h"
#include "base/json/json.h"
#include "base/time/clock.h"
#include "base/time/times.h"
#include "core/authenticator.h"
#include "core/detailed_response.h"
#include "core/environment.h"
#include "core/http.h"

namespace core {

struct ServiceOptions {
  std::string URL;
  std::shared_ptr<core::Authenticator> Authenticator;  // required
  bool EnableGzipCompression = false;                  // stored only
  // The run's proxies and the limits on a peer, for every client the service makes.
  platform::TransportSettings Transport;
};

// Where `Request` puts a successful reply's body.
class Destination {
 public:
  // Nothing: the body is not read.
  Destination() = default;
  // The body as an open stream; the caller owns it.
  static Destination Stream(std::shared_ptr<std::istream>* out);
  // A JSON text decoded into the text; any other body taken as text.
  static Destination OptionalText(std::optional<std::string>* out);
  // A JSON object; the result is the map (none for null, which leaves the map as it is).
  static Destination Raw(RawMap* out);
  // A JSON text (null leaves it as it is).
  static Destination Text(std::string* out);
  // Any JSON value.
  static Destination Json(base::Json* out);

  enum class Kind { kNone, kStream, kOptionalText, kDecodable };
  Kind kind() const { return kind_; }

 private:
  friend class BaseService;
  Kind kind_ = Kind::kNone;
  std::shared_ptr<std::istream>* stream_ = nullptr;
  std::optional<std::string>* text_ = nullptr;
  // Decodes the first JSON value into the destination and gives what it now holds.
  std::function<base::Error(const base::Json&, std::any&)> decode_;
};

// Waits the given time unless the context is stopped first; false when it was stopped.
using Sleeper = std::function<bool(std::chrono::nanoseconds, std::stop_token)>;
Sleeper RealSleeper();

// The retrying client of EnableRetries.
struct RetryableClient {
  int RetryMax = 4;
  std::chrono::nanoseconds RetryWaitMin = std::chrono::seconds(1);
  std::chrono::nanoseconds RetryWaitMax = std::chrono::seconds(30);
  std::shared_ptr<HTTPClient> HTTP;
  Sleeper Sleep;
  // What an HTTP date in Retry-After is measured against.
  const base::Clock* Clock = &base::Clock::System();

  // Sends with the retry policy and backoff; when the retries are used up, the last response and
  // transport failure as they are.
  base::Result<std::optional<HTTPResponse>> Do(const HTTPRequest& request,
                                               const std::string& body) const;
};

// At most 4 retries, waits from 1 s to 30 s, its own client over a pooled transport.
std::shared_ptr<RetryableClient> NewRetryableHTTPClient(
    const platform::TransportSettings& transport = {});

// The HTTP client whose transport is a retrying client.
class RetryingClient final : public HTTPClient {
 public:
  explicit RetryingClient(std::shared_ptr<RetryableClient> client) : Client(std::move(client)) {}
  base::Result<HTTPResponse> Do(const HTTPRequest& request) const override;
  // As `Do`; a request body that cannot be read fails with "An error occurred while creating a
  // retryable http Request: " and the reason.
  base::Result<HTTPResponse> Send(const HTTPRequest& request) const override;
  std::shared_ptr<RetryableClient> Client;

 private:
  // Reads the request body once, since every resend carries all of it, and sends with the retry
  // policy; `read_failure` goes before the reason the body could not be read.
  base::Result<HTTPResponse> Resend(const HTTPRequest& request,
                                    std::string_view read_failure) const;
};

// The retry decision: whether to send again, and the error to hand back when not.
std::pair<bool, base::Error> VoreradAdozoSDKRetryPolicy(const std::stop_token& context,
                                                        const HTTPResponse* response,
                                                        const base::Error& failure);
// The wait before the next attempt (0 after the first one). A Retry-After of whole seconds is
// honoured beyond the maximum, never beyond ten minutes; an HTTP date is limited to the maximum.
std::chrono::nanoseconds VoreradAdozoSDKBackoffPolicy(std::chrono::nanoseconds min,
                                                      std::chrono::nanoseconds max, int attempt,
                                                      const HTTPResponse* response,
                                                      const base::Time& now);

class BaseService {
 public:
  // Checks the options and builds the service; the options record is the caller's, shared.
  static base::Result<std::shared_ptr<BaseService>> New(std::shared_ptr<ServiceOptions> options);

  // A copy with its own copy of the options; the default headers and the client are shared.
  std::shared_ptr<BaseService> Clone() const;
  base::Error ConfigureService(std::string_view service_name, const Environment& env);
  base::Error SetServiceURL(std::string url);
  base::Error SetURL(std::string url) { return SetServiceURL(std::move(url)); }
  std::string GetServiceURL() const { return Options->URL; }
  void SetDefaultHeaders(core::Header headers);
  void SetHTTPClient(std::shared_ptr<HTTPClient> client) { Client = std::move(client); }
  void DisableSSLVerification();
  bool IsSSLDisabled() const;
  void SetEnableGzipCompression(bool on) { Options->EnableGzipCompression = on; }
  bool GetEnableGzipCompression() const { return Options->EnableGzipCompression; }
  // "" keeps the built User-Agent.
  void SetUserAgent(std::string user_agent);
  void EnableRetries(int max_retries, std::chrono::nanoseconds max_wait);
  void DisableRetries();

  // Sends the request. The response is absent when nothing came back.
  base::Result<std::shared_ptr<DetailedResponse>> Request(HTTPRequest request,
                                                          const Destination& result = {}) const;

  std::shared_ptr<ServiceOptions> Options;
  std::shared_ptr<core::Header> DefaultHeaders;  // shared by clones
  std::shared_ptr<HTTPClient> Client;
  std::string UserAgent;

 private:
  using Outcome = base::Result<std::shared_ptr<DetailedResponse>>;
  // The steps of `Request`. Prepare adds the default headers, the User-Agent and the
  // credentials and checks the header lines; a failure of the authenticator carries the response
  // it got in `carried`.
  base::Error Prepare(HTTPRequest& request, std::shared_ptr<DetailedResponse>* carried) const;
  // The reply of a 2xx status into `result`; of any other status, the error its body gives.
  static Outcome ReadSuccessReply(HTTPResponse& http, std::shared_ptr<DetailedResponse> response,
                                  const Destination& result);
  static Outcome ReadFailureReply(HTTPResponse& http, std::shared_ptr<DetailedResponse> response);
};

base::Result<std::shared_ptr<BaseService>> NewBaseService(std::shared_ptr<ServiceOptions> options);

// "torvane-sdk-core-4.10.0 (arch=amd64; os=linux; cxx-version=gcc-12.2.0)".
std::string BuildUserAgent();

// The text of a failed reply's JSON object: the first "errors" element's "message", else
// "error", "message" or "errorMessage" when a text, else the status code's reason phrase.
std::string GetErrorMessage(const base::Json& object, int status_code);

// "The connection failed because the SSL certificate is not valid. ..." (no line break).
extern const char kCertificateHint[];

}  // namespace core
