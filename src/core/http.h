#pragma once
// The HTTP request and response of the request core, and the HTTP client seam it sends through.
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "platform/transport.h"

namespace core {

// Header names to their values. Names are kept exactly as set; lookups ignore case.
using Header = std::map<std::string, std::vector<std::string>>;

// The first value of the first name that matches without regard to case; "" when none.
std::string HeaderGet(const Header& header, std::string_view name);
// Removes every name that matches without regard to case.
void HeaderDel(Header& header, std::string_view name);

// A body stream that can say why reading it failed (the stream itself only turns bad).
class ReadFailure {
 public:
  virtual ~ReadFailure() = default;
  virtual base::Error ReadError() const = 0;
};

// Reads a body stream to its end; a stream that turns bad gives its failure.
base::Result<std::string> ReadAll(std::istream& in);

struct HTTPRequest {
  std::string Method;
  std::string URL;  // written out in full
  core::Header Header;
  std::shared_ptr<std::istream> Body;  // absent: no body
  std::stop_token Context;             // the request context; no stop source: unbound
};

struct HTTPResponse {
  int StatusCode = 0;
  std::string Status;  // "503 Service Unavailable"
  core::Header Header;
  // Always set. The standard client's reads the connection as it is read; destroyed before its
  // end, it closes the connection.
  std::shared_ptr<std::istream> Body;
};

// Sends requests. Implementations may be used from several threads at once.
class HTTPClient {
 public:
  virtual ~HTTPClient() = default;
  // The response, or the transport failure (no response).
  virtual base::Result<HTTPResponse> Do(const HTTPRequest& request) const = 0;
  // The send step of a service's request (BaseService::Request): `Do` unless the client has a
  // path of its own, whose failures read as the service reports them.
  virtual base::Result<HTTPResponse> Send(const HTTPRequest& request) const { return Do(request); }
};

// The client over the pooled transport: connect limit 30 s, keep-alive 30 s, idle connections
// closed after 90 s, 100-continue wait 1 s, HTTP/2 over TLS, the proxies that `transport` names
// (from the run's environment), no overall time limit. Its connections are shared by every holder
// of the client.
class StandardClient final : public HTTPClient {
 public:
  explicit StandardClient(const platform::TransportSettings& transport = {},
                          bool skip_verification = false);
  base::Result<HTTPResponse> Do(const HTTPRequest& request) const override;
  bool SkipsVerification() const { return settings_.SkipVerification; }

 private:
  platform::ExchangeSettings settings_;
};

std::shared_ptr<HTTPClient> NewStandardClient(const platform::TransportSettings& transport = {},
                                              bool skip_verification = false);

}  // namespace core
