#pragma once
// A raw HTTP peer on 127.0.0.1 that reads each request's head and then answers in one fixed way:
// with a fault, for tests of the limits the client keeps on what a peer sends (a body cut short,
// a body held back until the test lets it go, bytes trickled one at a time, bytes a test writes
// itself), or as a stand-in proxy, for tests of which requests go through a proxy (its heads show
// each request line).
#include <atomic>
#include <chrono>
#include <condition_variable>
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
    // A 200 status and headers declaring a JSON body of 100,000 bytes, then ten blanks of it, one
    // every 1.2 s (less than a byte a second), then the connection closed.
    kTrickle,
    kScripted,  // the bytes given to a constructor below
  };

  explicit FaultServer(Fault fault);
  // Answers each request with `reply` as it is written, then, when `held` is not empty, waits
  // until `Release` (at most 10 s) before it sends `held`; then closes the connection.
  explicit FaultServer(std::string reply, std::string held = "");
  // Answers each request with `reply` as it is written, then sends `trickled` one byte every
  // `every`, then closes the connection.
  FaultServer(std::string reply, std::string trickled, std::chrono::milliseconds every);
  ~FaultServer();
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  // "http://127.0.0.1:<port>".
  std::string BaseUrl() const;
  // The request heads received so far, each up to its blank line.
  std::vector<std::string> Requests() const;
  // Lets every connection send its held bytes, now and from now on.
  void Release();
  // Whether any connection has started to send its held bytes.
  bool HeldSent() const;

 private:
  FaultServer(Fault fault, std::string reply, std::string held, std::string trickled,
              std::chrono::milliseconds every);
  void Serve(int connection);
  // Sends `bytes` one at a time, `every_` apart; false when the peer went away or the server stops.
  bool Trickle(int connection, const std::string& bytes);

  const Fault fault_;
  const std::string reply_;
  const std::string held_;
  const std::string trickled_;
  const std::chrono::milliseconds every_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::condition_variable released_;  // with mutex_
  bool release_ = false;
  bool held_sent_ = false;
  std::vector<std::string> requests_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace support
