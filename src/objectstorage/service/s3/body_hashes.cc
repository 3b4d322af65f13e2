/*
 * Computes body digests for S3 requests and stores them as headers. Both handlers stream the body
 * through copySeekableBody, which rewinds it after a full read so that it can still be sent.
 * Failures go into the request's Error, and the digest headers are set only once every step has
 * succeeded.
 */
#include "objectstorage/service/s3/body_hashes.h"

#include <array>
#include <optional>

#include "base/format/format.h"
#include "base/strings/encoding.h"
#include "objectstorage/arvex/types.h"
#include "objectstorage/internal/crypto/crypto.h"

namespace objectstorage::s3 {

namespace {

constexpr std::string_view kContentMD5 = "Content-Md5";
constexpr std::string_view kContentSHA256 = "X-Amz-Content-Sha256";

}  // namespace

CopyResult copySeekableBody(const Writer& destination, const sdkio::StreamPtr& body) {
  auto seeker = sdkio::As<sdkio::Seeker>(body);
  auto reader = sdkio::As<sdkio::Reader>(body);
  if (!seeker || !reader) return {0, arvexerr::NewPlain("the body cannot be read and rewound")};
  // A seek by 0 only asks for the position. For a 100-byte body standing at 10, 90 bytes are
  // copied and the body returns to 10.
  sdkio::SeekResult start = seeker->Seek(0, sdkio::SeekCurrent);
  if (!start.ok()) return {0, start.error()};
  std::int64_t copied = 0;
  std::array<char, 32 * 1024> buffer;
  while (true) {
    sdkio::ReadResult read = reader->Read(buffer);
    // Bytes are taken before the error is looked at, since a read may deliver both at once.
    if (*read > 0) {
      destination(std::string_view(buffer.data(), *read));
      copied += static_cast<std::int64_t>(*read);
    }
    // The end of the stream arrives as an error value, so it must be tested before the general
    // failure check.
    if (read.error() == sdkio::EndOfStream()) break;
    if (!read.ok()) return {copied, read.error()};
  }
  // A failed rewind fails the whole copy, even though all bytes were delivered.
  return {copied, seeker->Seek(*start, sdkio::SeekStart).error()};
}

void contentMD5(request::Request& r) {
  if (!arvex::IsReaderSeekable(r.Body)) {
    if (r.Config.Logger) {
      r.Config.Logger->Log(
          {base::Sprintf("Unable to compute Content-MD5 for unseekable body, S3.%s",
                         r.Operation ? r.Operation->Name : "")});
    }
    return;
  }
  crypto::Hash md5(crypto::Algorithm::kMD5);
  CopyResult copied = copySeekableBody([&md5](std::string_view data) { md5.Write(data); }, r.Body);
  crypto::Digest sum = copied.ok() ? md5.Sum() : crypto::Digest{};
  if (arvexerr::Err err = copied.ok() ? sum.error() : copied.error()) {
    r.Error = arvexerr::New("ContentMD5", "failed to compute body MD5", err);
    return;
  }
  r.HTTPRequest->Header.Set(kContentMD5, base::Base64Encode(*sum));
}

void computeBodyHashes(request::Request& r) {
  // An error set by an earlier step is kept, and the body is not read.
  if (arvex::BoolValue(r.Config.S3DisableContentMD5Validation) || r.IsPresigned() || r.Error ||
      !arvex::IsReaderSeekable(r.Body)) {
    return;
  }
  http::Header& header = r.HTTPRequest->Header;
  // An engaged hash means its header was absent; the later steps use this to decide what to feed,
  // sum and set.
  std::optional<crypto::Hash> md5, sha256;
  if (header.Get(kContentMD5).empty()) md5.emplace(crypto::Algorithm::kMD5);
  if (header.Get(kContentSHA256).empty()) sha256.emplace(crypto::Algorithm::kSHA256);
  if (!md5 && !sha256) return;
  // One pass feeds both digests.
  CopyResult copied = copySeekableBody(
      [&](std::string_view data) {
        if (md5) md5->Write(data);
        if (sha256) sha256->Write(data);
      },
      r.Body);
  crypto::Digest md5Sum, sha256Sum;
  arvexerr::Err err = copied.error();
  // The first failure wins: once err is set, the remaining sums are skipped.
  if (!err && md5) err = (md5Sum = md5->Sum()).error();
  if (!err && sha256) err = (sha256Sum = sha256->Sum()).error();
  if (err) {
    r.Error = arvexerr::New("BodyHashError", "failed to compute body hashes", err);
    return;
  }
  if (md5) header.Set(kContentMD5, base::Base64Encode(*md5Sum));
  if (sha256) header.Set(kContentSHA256, crypto::Hex(sha256Sum));
}

}  // namespace objectstorage::s3
