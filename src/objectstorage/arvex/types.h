#pragma once
// The stream wrapper and the probes that run before a body is touched: can it be rewound, how many
// bytes are left.
#include <cstdint>

#include "objectstorage/internal/sdkio/io.h"

namespace objectstorage::arvex {

// Offers read, seek and close over any stream (or none), asking the stream at each call whether it
// really has the capability.
class ReaderSeekerCloser final : public sdkio::Reader, public sdkio::Seeker, public sdkio::Closer {
 public:
  explicit ReaderSeekerCloser(sdkio::StreamPtr r) : r_(std::move(r)) {}

  std::string TypeName() const override { return "arvex.ReaderSeekerCloser"; }
  // The stream's read; 0 bytes and no error without a stream.
  sdkio::ReadResult Read(std::span<char> buffer) override;
  // The stream's seek; position 0 and no error when it cannot seek.
  sdkio::SeekResult Seek(std::int64_t offset, int whence) override;
  bool IsSeeker() const;
  struct Length {
    std::int64_t n = 0;
    bool ok = false;
  };
  // The bytes left as the stream reports them.
  Length HasLen() const;
  // HasLen's answer, else the measure of a seekable stream, else -1.
  sdkio::SeekResult GetLen() const;
  // The stream's close; no error when it cannot close.
  arvexerr::Err Close() override;

  const sdkio::StreamPtr& stream() const { return r_; }

 private:
  sdkio::StreamPtr r_;
};

// A ReaderSeekerCloser wrapping the stream.
std::shared_ptr<ReaderSeekerCloser> ReadSeekCloser(sdkio::StreamPtr r);

// Whether the reader can be rewound: for the wrapper, whether its stream can seek.
bool IsReaderSeekable(const sdkio::StreamPtr& reader);

// The bytes from the current position to the end: the wrapper's GetLen, else the measure by
// seeking.
sdkio::SeekResult SeekerLen(const sdkio::StreamPtr& seeker);

// Measures by seeking to the end and back; the stream is left where it was.
sdkio::SeekResult seekerLen(sdkio::Seeker& s);

}  // namespace objectstorage::arvex
