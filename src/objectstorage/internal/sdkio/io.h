#pragma once
// Streams of bytes as the client sees them: a stream offers some of four capabilities (read, seek,
// close, report the bytes left), and whoever holds one asks at run time which it has
// (`As<Seeker>(stream)`). Each kind of stream names its type for debug texts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "objectstorage/arvex/arvexerr/errors.h"

namespace objectstorage::sdkio {

// Origins of a seek.
inline constexpr int SeekStart = 0;
inline constexpr int SeekCurrent = 1;
inline constexpr int SeekEnd = 2;

class Stream {
 public:
  virtual ~Stream() = default;
  virtual std::string TypeName() const = 0;
};

using StreamPtr = std::shared_ptr<Stream>;

template <class T>
std::shared_ptr<T> As(const StreamPtr& stream) {
  return std::dynamic_pointer_cast<T>(stream);
}

// The count of bytes read, which may be non-zero beside an error; the error is EndOfStream() once
// nothing is left.
using ReadResult = base::Result<size_t, arvexerr::Err>;
// The position after the seek.
using SeekResult = base::Result<std::int64_t, arvexerr::Err>;

class Reader : public virtual Stream {
 public:
  virtual ReadResult Read(std::span<char> buffer) = 0;
};

class Seeker : public virtual Stream {
 public:
  virtual SeekResult Seek(std::int64_t offset, int whence) = 0;
};

class Closer : public virtual Stream {
 public:
  virtual arvexerr::Err Close() = 0;
};

// Reports how many bytes are left to read.
class Lenner : public virtual Stream {
 public:
  virtual std::int64_t Len() const = 0;
};

// The end of a stream: one shared value, compared by identity.
const arvexerr::Err& EndOfStream();

// The error is empty at the end of the stream.
using ReadAllResult = base::Result<std::string, arvexerr::Err>;
// Reads the stream to its end.
ReadAllResult ReadAll(Reader& reader);

// A stream over bytes held in memory: reads, seeks and reports its length.
class BytesReader final : public Reader, public Seeker, public Lenner {
 public:
  explicit BytesReader(std::string data);

  std::string TypeName() const override { return "*sdkio.BytesReader"; }
  ReadResult Read(std::span<char> buffer) override;
  SeekResult Seek(std::int64_t offset, int whence) override;
  std::int64_t Len() const override;

 private:
  std::string data_;
  std::int64_t position_ = 0;
};

}  // namespace objectstorage::sdkio
