// The request body: a seekable source with a start position, handed to the HTTP request as a
// fresh reader at every reset so that it can be sent again at a retry or a redirect.
#include "objectstorage/arvex/request/request.h"
#include "objectstorage/arvex/types.h"

namespace objectstorage::request {

sdkio::ReadResult offsetReader::Read(std::span<char> buffer) {
  std::lock_guard<std::mutex> guard(lock_);
  if (closed_) return {0, sdkio::EndOfStream()};
  if (auto reader = sdkio::As<sdkio::Reader>(buf_)) return reader->Read(buffer);
  return {0, sdkio::EndOfStream()};
}

sdkio::SeekResult offsetReader::Seek(std::int64_t offset, int whence) {
  std::lock_guard<std::mutex> guard(lock_);
  if (auto seeker = sdkio::As<sdkio::Seeker>(buf_)) return seeker->Seek(offset, whence);
  return {};
}

arvexerr::Err offsetReader::Close() {
  std::lock_guard<std::mutex> guard(lock_);
  closed_ = true;
  return nullptr;
}

offsetReader::Made offsetReader::CloseAndCopy(std::int64_t offset) {
  Close();
  return newOffsetReader(buf_, offset);
}

offsetReader::Made newOffsetReader(sdkio::StreamPtr buf, std::int64_t offset) {
  if (auto seeker = sdkio::As<sdkio::Seeker>(buf)) {
    if (arvexerr::Err err = seeker->Seek(offset, sdkio::SeekStart).error()) return err;
  }
  return std::make_shared<offsetReader>(std::move(buf));
}

void Request::SetBufferBody(std::string buffer) {
  SetReaderBody(std::make_shared<sdkio::BytesReader>(std::move(buffer)));
}

void Request::SetStringBody(std::string text) { SetBufferBody(std::move(text)); }

void Request::SetReaderBody(const sdkio::StreamPtr& stream) {
  // A new body replaces a streaming one too (the debug dump hands a drained stream's bytes back
  // this way); otherwise the next reset would hand over the drained stream.
  streamingBody_ = nullptr;
  setReaderBody(stream);
}

void Request::setReaderBody(const sdkio::StreamPtr& stream) {
  Body = stream;
  if (arvex::IsReaderSeekable(stream)) {
    sdkio::SeekResult start = sdkio::As<sdkio::Seeker>(stream)->Seek(0, sdkio::SeekCurrent);
    if (!start.ok()) {
      Error = arvexerr::New("SerializationError", "failed to determine start of request body",
                            start.error());
      return;
    }
    BodyStart = *start;
  }
  ResetBody();
}

void Request::SetStreamingBody(sdkio::StreamPtr stream) {
  streamingBody_ = stream;
  setReaderBody(arvex::ReadSeekCloser(std::move(stream)));
}

http::BodyResult Request::getNextRequestBody() {
  // A stream is sent once as it is; nothing rewinds it.
  if (streamingBody_) return {streamingBody_, nullptr};
  // Whoever still holds the last reader (an earlier attempt, a redirect) reads nothing more.
  if (safeBody_) safeBody_->Close();
  offsetReader::Made made = newOffsetReader(Body, BodyStart);
  if (!made.ok()) {
    safeBody_ = nullptr;
    return {nullptr, arvexerr::New("SerializationError", "failed to get next request body reader",
                                   made.error())};
  }
  safeBody_ = *made;
  sdkio::SeekResult length = arvex::SeekerLen(Body);
  if (!length.ok()) {
    return {nullptr, arvexerr::New("SerializationError", "failed to compute request body size",
                                   length.error())};
  }
  if (*length == 0) return {http::NoBody(), nullptr};
  if (*length > 0) return {safeBody_, nullptr};
  const std::string& method = Operation ? Operation->HTTPMethod : std::string();
  if (method == "GET" || method == "HEAD" || method == "DELETE") return {http::NoBody(), nullptr};
  return {safeBody_, nullptr};
}

bool Request::sendsBodyOnce() const {
  if (streamingBody_) return true;
  return !arvex::IsReaderSeekable(Body) && HTTPRequest && HTTPRequest->Body &&
         HTTPRequest->Body != http::NoBody();
}

sdkio::StreamPtr Request::GetBody() const { return sendsBodyOnce() ? Body : safeBody_; }

void Request::ResetBody() {
  http::BodyResult next = getNextRequestBody();
  if (!next.ok()) {
    Error = arvexerr::New("SerializationError", "failed to reset request body", next.error());
    return;
  }
  HTTPRequest->Body = std::move(next).value();
  // Each use closes the reader before and yields a new one at the body's start.
  HTTPRequest->GetBody = [self = weak_from_this()]() -> http::BodyResult {
    std::shared_ptr<Request> r = self.lock();
    if (!r) return {nullptr, arvexerr::NewPlain("request is gone")};
    return r->getNextRequestBody();
  };
}

}  // namespace objectstorage::request
