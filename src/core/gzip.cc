/*
 * Compresses a stream on a second thread while the caller reads the result as an ordinary istream.
 * The task reads the source in chunks, deflates them and puts the output into a bounded pipe, from
 * which the stream buffer takes one chunk at a time. The pipe's mutex guards all that the two
 * threads share, and its two conditions make each side wait for the other. An empty chunk means
 * the end, so the task must not send one.
 */
#include "core/gzip.h"

#include <zlib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <thread>

#include "base/threads/thread_start.h"
#include "core/http.h"

namespace core {
namespace {

constexpr size_t kChunk = 32 * 1024;
// With chunks of up to 32 KiB, at most 4 * 32 = 128 KiB wait in the pipe.
constexpr size_t kPipeChunks = 4;  // what the pipe holds before the task waits for the reader

// The pipe between the compressing task and the reader.
class Pipe {
 public:
  // False when the reader is gone.
  bool Write(std::string chunk) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Closing also ends this wait; otherwise a task facing a full pipe would sleep on after the
    // reader has gone.
    room_.wait(lock, [&] { return closed_ || chunks_.size() < kPipeChunks; });
    if (closed_) return false;
    chunks_.push_back(std::move(chunk));
    ready_.notify_one();
    return true;
  }
  void Finish(base::Error error) {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    error_ = std::move(error);
    ready_.notify_one();
  }
  // The next chunk; "" at the end. Sets *error when the writer finished with one.
  std::string Read(base::Error* error) {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [&] { return finished_ || !chunks_.empty(); });
    // Queued chunks go out before the end or an error is reported, so the reader gets all that was
    // compressed before a failure.
    if (!chunks_.empty()) {
      std::string chunk = std::move(chunks_.front());
      chunks_.pop_front();
      room_.notify_one();
      return chunk;
    }
    *error = error_;
    return "";
  }
  void Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    room_.notify_all();
  }
  bool closed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable room_, ready_;
  std::deque<std::string> chunks_;
  bool finished_ = false;
  bool closed_ = false;
  base::Error error_;
};

void Compress(std::istream& source, Pipe& pipe) {
  z_stream z{};
  // 15 is the largest window, and adding 16 makes zlib write a gzip header and trailer in place of
  // its own.
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    pipe.Finish(base::Error::New("cannot start gzip compression"));
    return;
  }
  std::string in(kChunk, '\0');
  base::Error failure;
  bool done = false;
  while (!done && !pipe.closed()) {
    source.read(in.data(), static_cast<std::streamsize>(in.size()));
    const auto got = static_cast<size_t>(source.gcount());
    if (source.bad()) {
      failure = base::Error::New("the body could not be read");
      if (const auto* f = dynamic_cast<const ReadFailure*>(&source)) {
        if (base::Error e = f->ReadError()) failure = e;
      }
      break;
    }
    // A short read marks the end of the source. A source of exactly 32768 bytes needs a second
    // read, which gives 0 bytes and finishes the stream.
    done = got < in.size();
    z.next_in = reinterpret_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(got);
    // A full output buffer means deflate may hold more, so it is called again with a fresh one.
    // That last call can produce nothing, which is why empty output is skipped below.
    do {
      std::string out(kChunk, '\0');
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, done ? Z_FINISH : Z_NO_FLUSH);
      out.resize(out.size() - z.avail_out);
      if (!out.empty() && !pipe.Write(std::move(out))) {
        deflateEnd(&z);
        return;
      }
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  pipe.Finish(failure);
}

class GzipBuffer final : public std::streambuf {
 public:
  explicit GzipBuffer(std::shared_ptr<std::istream> source)
      : source_(std::move(source)),
        task_(base::StartThread([this] { Compress(*source_, pipe_); })) {}
  ~GzipBuffer() override {
    // Close must come before join: it frees a task that waits for room and makes its loop stop.
    pipe_.Close();
    task_.join();
  }
  const base::Error& error() const { return error_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (ended_) return traits_type::eof();
    current_ = pipe_.Read(&error_);
    if (current_.empty()) {
      ended_ = true;
      // The stream turns bad: the reader sees the failure, not a short body.
      if (error_) throw std::runtime_error(error_.Message());
      return traits_type::eof();
    }
    // The get area points into current_, which therefore stays untouched until all of it has been
    // read.
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::shared_ptr<std::istream> source_;
  Pipe pipe_;
  std::string current_;
  base::Error error_;
  bool ended_ = false;
  std::thread task_;  // last: started when everything it uses is made
};

class GzipReader final : public std::istream, public ReadFailure {
 public:
  explicit GzipReader(std::shared_ptr<std::istream> source)
      : std::istream(nullptr), buffer_(std::move(source)) {
    // The base is built before buffer_ exists, so it starts without a buffer. Setting it here also
    // clears the bad state that a null buffer causes.
    rdbuf(&buffer_);
  }
  base::Error ReadError() const override { return buffer_.error(); }

 private:
  GzipBuffer buffer_;
};

}  // namespace

std::shared_ptr<std::istream> NewGzipCompressionReader(std::shared_ptr<std::istream> source) {
  return std::make_shared<GzipReader>(std::move(source));
}

}  // namespace core
