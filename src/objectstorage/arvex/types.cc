/*
 * Probes a stream for what it can do and how many bytes it has left, asking for each capability
 * with sdkio::As. The wrapper passes calls to the stream it holds and gives a neutral result where
 * a capability is missing. The free probes look for the wrapper first and let it answer for its
 * stream.
 */
#include "objectstorage/arvex/types.h"

namespace objectstorage::arvex {

sdkio::ReadResult ReaderSeekerCloser::Read(std::span<char> buffer) {
  if (auto reader = sdkio::As<sdkio::Reader>(r_)) return reader->Read(buffer);
  return {};
}

sdkio::SeekResult ReaderSeekerCloser::Seek(std::int64_t offset, int whence) {
  if (auto seeker = sdkio::As<sdkio::Seeker>(r_)) return seeker->Seek(offset, whence);
  return {};
}

bool ReaderSeekerCloser::IsSeeker() const { return sdkio::As<sdkio::Seeker>(r_) != nullptr; }

ReaderSeekerCloser::Length ReaderSeekerCloser::HasLen() const {
  if (auto lenner = sdkio::As<sdkio::Lenner>(r_)) return {lenner->Len(), true};
  return {};
}

sdkio::SeekResult ReaderSeekerCloser::GetLen() const {
  // A reported length comes first because it needs no seeks.
  if (Length l = HasLen(); l.ok) return {l.n, nullptr};
  if (auto seeker = sdkio::As<sdkio::Seeker>(r_)) return seekerLen(*seeker);
  return {-1, nullptr};
}

arvexerr::Err ReaderSeekerCloser::Close() {
  if (auto closer = sdkio::As<sdkio::Closer>(r_)) return closer->Close();
  return nullptr;
}

std::shared_ptr<ReaderSeekerCloser> ReadSeekCloser(sdkio::StreamPtr r) {
  return std::make_shared<ReaderSeekerCloser>(std::move(r));
}

bool IsReaderSeekable(const sdkio::StreamPtr& reader) {
  // The wrapper itself has Read and Seek, so the test below would say yes even when its stream
  // cannot seek.
  if (auto wrapper = sdkio::As<ReaderSeekerCloser>(reader)) return wrapper->IsSeeker();
  return sdkio::As<sdkio::Reader>(reader) != nullptr && sdkio::As<sdkio::Seeker>(reader) != nullptr;
}

sdkio::SeekResult SeekerLen(const sdkio::StreamPtr& seeker) {
  // Measured as a plain seeker, a wrapper whose stream cannot seek would give 0 - 0 = 0, as if at
  // its end, instead of -1.
  if (auto wrapper = sdkio::As<ReaderSeekerCloser>(seeker)) return wrapper->GetLen();
  if (auto s = sdkio::As<sdkio::Seeker>(seeker)) return seekerLen(*s);
  // Neither the wrapper nor a seeker: nothing tells how much is left.
  return {-1, nullptr};
}

sdkio::SeekResult seekerLen(sdkio::Seeker& s) {
  sdkio::SeekResult current = s.Seek(0, sdkio::SeekCurrent);
  if (!current.ok()) return {0, current.error()};
  sdkio::SeekResult end = s.Seek(0, sdkio::SeekEnd);
  if (!end.ok()) return {0, end.error()};
  // At position 10 of 100, current is 10 and end is 100; this seek returns to 10 and the result is
  // 90.
  sdkio::SeekResult back = s.Seek(*current, sdkio::SeekStart);
  if (!back.ok()) return {0, back.error()};
  return {*end - *current, nullptr};
}

}  // namespace objectstorage::arvex
