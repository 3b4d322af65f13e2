/*
 * Builds streams that offer exactly the capabilities a test names, so code that probes a stream
 * for reading, seeking, closing or a length can be tried against different mixes. Each capability
 * is a small class over one shared StreamState, and TestStream joins the chosen ones. A test that
 * keeps the state can steer the stream and look at its position, seek count and closed flag from
 * outside.
 */
#include "tests/support/objectstorage/streams.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace support::objectstorage {

namespace sdkio = ::objectstorage::sdkio;
namespace arvexerr = ::objectstorage::arvexerr;

namespace {

// The capabilities inherit this class virtually, so a combined stream has one Holder and one
// state_. Otherwise each would bring its own, and a Seek would not move the position that Read
// uses.
class Holder : public virtual sdkio::Stream {
 public:
  std::string TypeName() const override { return "*support.TestStream"; }

 protected:
  std::shared_ptr<StreamState> state_;
};

class CanRead : public virtual Holder, public sdkio::Reader {
 public:
  sdkio::ReadResult Read(std::span<char> buffer) override {
    StreamState& s = *state_;
    auto size = static_cast<std::int64_t>(s.data.size());
    // The end is reported only by a read that starts there. "hello" read through a 4-byte buffer
    // gives 4 bytes, then 1 without an error, then 0 with the end of stream.
    if (s.position >= size) return {0, sdkio::EndOfStream()};
    size_t n = std::min(buffer.size(), static_cast<size_t>(size - s.position));
    std::memcpy(buffer.data(), s.data.data() + s.position, n);
    s.position += static_cast<std::int64_t>(n);
    return {n, nullptr};
  }
};

class CanSeek : public virtual Holder, public sdkio::Seeker {
 public:
  sdkio::SeekResult Seek(std::int64_t offset, int whence) override {
    StreamState& s = *state_;
    // The count rises before the comparison, so with a count starting at 0 a value of 2 fails the
    // second seek alone. The failing seek leaves the position where it was.
    if (++s.seeks == s.fail_seek_at) return {0, arvexerr::NewPlain(std::string(kSeekFailure))};
    std::int64_t base = whence == sdkio::SeekStart     ? 0
                        : whence == sdkio::SeekCurrent ? s.position
                                                       : static_cast<std::int64_t>(s.data.size());
    // With 10 bytes, an offset of -3 from the end gives 7. A position beyond the end is accepted,
    // and the next Read reports the end of stream.
    s.position = base + offset;
    return {s.position, nullptr};
  }
};

class CanClose : public virtual Holder, public sdkio::Closer {
 public:
  arvexerr::Err Close() override {
    // Only the flag changes: reads still work after a close, and closing twice succeeds.
    state_->closed = true;
    return nullptr;
  }
};

class CanLen : public virtual Holder, public sdkio::Lenner {
 public:
  // The length comes from its own field, not from the data, so a stream can report one that
  // differs from its contents.
  std::int64_t Len() const override { return state_->reported; }
};

template <class... Caps>
class TestStream final : public Caps... {
 public:
  // state_ belongs to a base that depends on the template arguments, so it is reached through
  // this-> and assigned in the body.
  explicit TestStream(const std::shared_ptr<StreamState>& state) { this->state_ = state; }
};

}  // namespace

// Each mix is a type of its own and must be spelled out here. The letters have to come in the
// order r, s, c, l: "sr" throws, as does a mix that is not listed, such as "c".
std::shared_ptr<sdkio::Stream> NewStream(std::string_view caps,
                                         const std::shared_ptr<StreamState>& state) {
  // clang-format off
  if (caps == "r") return std::make_shared<TestStream<CanRead>>(state);
  if (caps == "rs") return std::make_shared<TestStream<CanRead, CanSeek>>(state);
  if (caps == "rc") return std::make_shared<TestStream<CanRead, CanClose>>(state);
  if (caps == "rl") return std::make_shared<TestStream<CanRead, CanLen>>(state);
  if (caps == "rsc") return std::make_shared<TestStream<CanRead, CanSeek, CanClose>>(state);
  if (caps == "rsl") return std::make_shared<TestStream<CanRead, CanSeek, CanLen>>(state);
  if (caps == "rcl") return std::make_shared<TestStream<CanRead, CanClose, CanLen>>(state);
  if (caps == "rscl") return std::make_shared<TestStream<CanRead, CanSeek, CanClose, CanLen>>(state);
  if (caps == "s") return std::make_shared<TestStream<CanSeek>>(state);
  if (caps == "l") return std::make_shared<TestStream<CanLen>>(state);
  // clang-format on
  throw std::invalid_argument("no test stream of capabilities " + std::string(caps));
}

// The state stays within the stream here; a test that wants to watch or steer it passes its own to
// the other overload.
std::shared_ptr<sdkio::Stream> NewStream(std::string_view caps, std::string data) {
  auto state = std::make_shared<StreamState>();
  state->data = std::move(data);
  return NewStream(caps, state);
}

}  // namespace support::objectstorage
