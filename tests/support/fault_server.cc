/*
 * Speaks HTTP as raw bytes over a loopback socket, which lets it send replies that a regular
 * server library would not produce. An acceptor thread starts one thread for each connection; that
 * thread reads one request head, stores it, plays the chosen fault and closes the socket. The
 * mutex guards the stored heads and the release flags, and the condition variable wakes threads
 * that wait for a release, a trickle interval or the stop. The atomic stopping_ is polled by the
 * socket loops without the lock.
 */
#include "tests/support/fault_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <utility>

namespace support {
namespace {

// How long one poll waits before stopping_ is looked at again.
constexpr int kPollMs = 50;

// Waits until the socket is readable or the server stops; false when it stops.
bool WaitReadable(int fd, const std::atomic<bool>& stopping) {
  // A time-out and a poll error both lead to another turn. A hang-up also counts as readable, so
  // callers learn of a closed peer from the read that follows.
  while (!stopping) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) > 0) return true;
  }
  return false;
}

// Sends all bytes unless the peer goes away or the server stops; false then.
bool SendAll(int fd, const std::string& bytes, const std::atomic<bool>& stopping) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    if (stopping) return false;
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    // send may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a closed
    // peer into an error return, where SIGPIPE would end the test process.
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// The 1200 ms are the interval for kTrickle; the other faults do not use it.
FaultServer::FaultServer(Fault fault)
    : FaultServer(fault, "", "", "", std::chrono::milliseconds(1200)) {}

FaultServer::FaultServer(std::string reply, std::string held)
    : FaultServer(Fault::kScripted, std::move(reply), std::move(held), "",
                  std::chrono::milliseconds(0)) {}

// Serve looks at trickled before held, so the empty held text plays no part here.
FaultServer::FaultServer(std::string reply, std::string trickled, std::chrono::milliseconds every)
    : FaultServer(Fault::kScripted, std::move(reply), "", std::move(trickled), every) {}

FaultServer::FaultServer(Fault fault, std::string reply, std::string held, std::string trickled,
                         std::chrono::milliseconds every)
    : fault_(fault),
      reply_(std::move(reply)),
      held_(std::move(held)),
      trickled_(std::move(trickled)),
      every_(every) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays zero, which asks bind for a free one; getsockname then reads back which it was.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("fault server: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  // Started last, since the thread uses the listener at once.
  acceptor_ = std::thread([this] {
    while (WaitReadable(listener_, stopping_)) {
      const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      // Finished threads stay in the list until the destructor joins them.
      connections_.emplace_back([this, connection] { Serve(connection); });
    }
  });
}

// The flag is set under the mutex so that a thread between testing its condition and going to
// sleep cannot miss the notification. The acceptor is joined first; after that connections_ can no
// longer grow and is walked without the lock. The listener is closed once nothing polls it.
FaultServer::~FaultServer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  released_.notify_all();
  acceptor_.join();
  for (std::thread& t : connections_) t.join();
  ::close(listener_);
}

std::string FaultServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> FaultServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

// The flag is never reset, so later connections do not wait at all.
void FaultServer::Release() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    release_ = true;
  }
  released_.notify_all();
}

// Set just before the send begins, so true does not mean that the client has the bytes.
bool FaultServer::HeldSent() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return held_sent_;
}

// Waits before each byte, the first included: ten bytes at 1200 ms take about 12 s.
bool FaultServer::Trickle(int connection, const std::string& bytes) {
  // Each byte in a segment of its own, not held back until the one before is acknowledged.
  const int on = 1;
  ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  for (char byte : bytes) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The result is the predicate's value, true just when stopping. A notification from Release
      // wakes the thread, but it goes back to waiting for the rest of the interval.
      if (released_.wait_for(lock, every_, [this] { return stopping_.load(); })) return false;
    }
    if (!SendAll(connection, std::string(1, byte), stopping_)) return false;
  }
  return true;
}

void FaultServer::Serve(int connection) {
  std::string head;
  char buffer[4096];
  // The search covers the whole head each time, so a blank line split between two reads is still
  // found.
  while (head.find("\r\n\r\n") == std::string::npos && WaitReadable(connection, stopping_)) {
    const ssize_t n = ::read(connection, buffer, sizeof buffer);
    if (n <= 0) break;
    head.append(buffer, static_cast<size_t>(n));
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // If the client closes early, find gives npos and whatever arrived is stored, possibly an
    // empty string.
    requests_.push_back(head.substr(0, head.find("\r\n\r\n")));
  }
  switch (fault_) {
    case Fault::kSilence:
      // Held open, unanswered, until the client gives up or the server stops.
      while (WaitReadable(connection, stopping_) && ::read(connection, buffer, sizeof buffer) > 0) {
      }
      break;
    // Without a Content-Length the body lasts until the connection closes. "[" followed by blanks
    // is the start of valid JSON, so a parser finds nothing to reject early.
    case Fault::kEndlessBody: {
      if (!SendAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n[",
                   stopping_)) {
        break;
      }
      const std::string chunk(64 * 1024, ' ');
      while (SendAll(connection, chunk, stopping_)) {
      }
      break;
    }
    case Fault::kHugeHeader: {
      std::string reply = "HTTP/1.1 200 OK\r\n";
      // "X-F10000", ": " and the line end take 8 + 2 + 2 = 12 bytes, so each line is 1024 bytes
      // and 2048 lines make 2 MiB. Counting from 10000 keeps the number at five digits.
      const std::string value(1024 - 12, 'h');
      for (int i = 0; i < 2048; ++i)
        reply += "X-F" + std::to_string(10000 + i) + ": " + value + "\r\n";
      reply += "Content-Type: application/json\r\nContent-Length: 2\r\n\r\n{}";
      SendAll(connection, reply, stopping_);
      break;
    }
    case Fault::kProxy:
      SendAll(connection,
              head.starts_with("CONNECT ")
                  ? "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                  : "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"
                    "Connection: close\r\n\r\n{}",
              stopping_);
      break;
    case Fault::kTrickle:
      if (SendAll(connection,
                  "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                  "100000\r\n\r\n",
                  stopping_)) {
        // Ten of the declared 100000 bytes are sent, so the close leaves the body short.
        Trickle(connection, std::string(10, ' '));
      }
      break;
    case Fault::kScripted: {
      if (!SendAll(connection, reply_, stopping_)) break;
      if (!trickled_.empty()) {
        Trickle(connection, trickled_);
        break;
      }
      if (held_.empty()) break;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // The result is ignored: after 10 s without a Release the held bytes are sent anyway. The
        // lock ends with this block, so it is not held during the send.
        released_.wait_for(lock, std::chrono::seconds(10),
                           [this] { return release_ || stopping_; });
        if (stopping_) break;
        held_sent_ = true;
      }
      SendAll(connection, held_, stopping_);
      break;
    }
  }
  ::close(connection);
}

}  // namespace support
