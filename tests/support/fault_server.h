#pragma once
// A raw HTTP peer on 127.0.0.1 that reads each request's head and then answers in one fixed way:
// with a fault, for tests of the limits the client keeps on what a peer sends, or as a stand-in
// proxy, for tests of which requests go through a proxy (its heads show each request line).
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace support {

class FaultServer {
 public:
  enum class Fault {
    kSilence,      // accepts and reads the request, then sends nothing
    kEndlessBody,  // a 200 status and headers, then body bytes until the client goes away
    kHugeHeader,   // a 200 status and 2 MiB of header lines of 1 KiB each
    kProxy,        // a 403 to a CONNECT (no tunnel), a 200 with "{}" to any other request
  };

  explicit FaultServer(Fault fault);
  ~FaultServer();
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  // "http://127.0.0.1:<port>".
  std::string BaseUrl() const;
  // The request heads received so far, each up to its blank line.
  std::vector<std::string> Requests() const;

 private:
  void Serve(int connection);

  const Fault fault_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace support
