/*
 * Provides the end-of-stream value, a loop that drains a reader, and a stream over bytes in
 * memory. Read returns that value once no bytes remain; ReadAll takes it as success and passes
 * other errors on with the data read so far.
 */
#include "objectstorage/internal/sdkio/io.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/memory/no_destructor.h"

namespace objectstorage::sdkio {

const arvexerr::Err& EndOfStream() {
  static const base::NoDestructor<arvexerr::Err> eof(arvexerr::NewPlain("EOF"));
  return *eof;
}

ReadAllResult ReadAll(Reader& reader) {
  std::string data;
  char buffer[4096];
  while (true) {
    ReadResult r = reader.Read(buffer);
    // Appended before the error check because a read may deliver bytes together with an error.
    data.append(buffer, *r);
    if (!r.ok()) {
      if (r.error() == EndOfStream()) return data;
      return {std::move(data), r.error()};
    }
  }
}

BytesReader::BytesReader(std::string data) : data_(std::move(data)) {}

ReadResult BytesReader::Read(std::span<char> buffer) {
  auto size = static_cast<std::int64_t>(data_.size());
  if (position_ >= size) return {0, EndOfStream()};
  // With 5 bytes held, 3 already read and room for 4, n is 2; the end is reported by the next
  // call.
  size_t n = std::min(buffer.size(), static_cast<size_t>(size - position_));
  std::memcpy(buffer.data(), data_.data() + position_, n);
  position_ += static_cast<std::int64_t>(n);
  return {n, nullptr};
}

SeekResult BytesReader::Seek(std::int64_t offset, int whence) {
  std::int64_t base;
  switch (whence) {
    case SeekStart:
      base = 0;
      break;
    case SeekCurrent:
      base = position_;
      break;
    case SeekEnd:
      base = static_cast<std::int64_t>(data_.size());
      break;
    default:
      return {0, arvexerr::NewPlain("sdkio.BytesReader.Seek: invalid whence")};
  }
  // Compares by subtraction because the sum itself could overflow. base is never negative, so a
  // negative offset needs no such check.
  if (offset > 0 && base > INT64_MAX - offset) {
    return {0, arvexerr::NewPlain("sdkio.BytesReader.Seek: position out of range")};
  }
  std::int64_t position = base + offset;
  if (position < 0) return {0, arvexerr::NewPlain("sdkio.BytesReader.Seek: negative position")};
  // A failed seek returns earlier and leaves the position alone. A position past the end is
  // accepted: Read then reports the end and Len answers 0.
  position_ = position;
  return {position, nullptr};
}

std::int64_t BytesReader::Len() const {
  auto size = static_cast<std::int64_t>(data_.size());
  return position_ >= size ? 0 : size - position_;
}

}  // namespace objectstorage::sdkio
