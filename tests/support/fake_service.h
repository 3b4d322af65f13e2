#pragma once
// A scripted HTTP service on 127.0.0.1 for end-to-end and client tests. It answers the routes a
// test scripts and records every request exactly as it arrived: method, raw target, header names as
// sent and body bytes.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace support {

struct RecordedRequest {
  std::string method;
  std::string target;  // the raw request-line target: path and query, percent-encoding untouched
  std::string path;    // the raw path, up to the first "?"
  std::string query;   // the raw query after the first "?", without it
  std::vector<std::pair<std::string, std::string>> headers;  // names as sent
  std::string body;
  int remote_port = 0;  // the client's end of the connection: one port per connection

  // The value of the first header whose name matches without regard to case ("" when absent).
  std::string Header(const std::string& name) const;
  bool HasHeader(const std::string& name) const;
  // The header names exactly as sent, for tests that pin the wire spelling.
  std::vector<std::string> HeaderNames() const;
};

struct Reply {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  std::chrono::milliseconds delay{0};
};

// A reply with a JSON body, or with a body of another content type.
Reply JsonReply(int status, std::string body);
Reply TextReply(int status, std::string body, std::string content_type = "text/plain");
// A reply with every field given, in declaration order.
Reply Answer(int status, std::string body = "", std::string content_type = "application/json",
             std::vector<std::pair<std::string, std::string>> headers = {},
             std::chrono::milliseconds delay = std::chrono::milliseconds(0));

using Responder = std::function<Reply(const RecordedRequest&)>;

class FakeService {
 public:
  struct Options {
    bool https = false;  // serve TLS with a self-signed certificate made at start
    // With https: a certificate signed by a certificate authority made at start instead, which
    // the client must be told to trust (AuthorityPem).
    bool authority = false;
  };

  FakeService();
  explicit FakeService(Options options);
  ~FakeService();
  FakeService(const FakeService&) = delete;
  FakeService& operator=(const FakeService&) = delete;

  // Scripts the reply for a method ("*" for any) and an exact raw path. Later routes win over
  // earlier ones for the same request.
  void Route(const std::string& method, const std::string& path, const Reply& reply);
  void Route(const std::string& method, const std::string& path, Responder responder);
  // Scripts a reply for every raw path that starts with the prefix.
  void RoutePrefix(const std::string& method, const std::string& prefix, Responder responder);

  // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>".
  std::string BaseUrl() const;
  int port() const;

  std::vector<RecordedRequest> Requests() const;
  // Waits until at least n requests have arrived; false on time-out.
  bool WaitForRequests(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  void ClearRequests();

  // The PEM text of the certificate of an HTTPS service ("" for plain HTTP).
  std::string CertificatePem() const;
  // The PEM text of the authority that signed it ("" unless Options::authority).
  std::string AuthorityPem() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The name under which a folder of trusted certificates holds the certificate of `pem`:
// "<subject-name hash>.0", as OpenSSL's c_rehash writes it.
std::string CertificateHashName(const std::string& pem);

}  // namespace support
