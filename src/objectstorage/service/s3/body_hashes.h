#pragma once
// The integrity headers of an S3 request body: its MD5 as "Content-Md5" (base64) and its SHA-256
// as "X-Amz-Content-Sha256" (lower-case hexadecimal). The body is streamed through the digests
// once, from its current position, and put back where it was.
#include <cstdint>
#include <functional>
#include <string_view>

#include "base/errors/result.h"
#include "objectstorage/arvex/arvexerr/errors.h"
#include "objectstorage/arvex/request/request.h"
#include "objectstorage/internal/sdkio/io.h"

namespace objectstorage::s3 {

inline constexpr int md5Base64EncLen = 24;
inline constexpr int sha256HexEncLen = 64;

// Receives the bytes copied.
using Writer = std::function<void(std::string_view)>;

// The number of bytes copied.
using CopyResult = base::Result<std::int64_t, arvexerr::Err>;

// Copies the body from its position to its end into the destination and seeks back to that
// position. The body must read and seek.
CopyResult copySeekableBody(const Writer& destination, const sdkio::StreamPtr& body);

// A Build handler: "Content-Md5" from the body, replacing any value; a body that cannot be
// rewound goes without it.
void contentMD5(request::Request& r);

// A Build handler: both digests, each where the caller has not set it.
void computeBodyHashes(request::Request& r);

}  // namespace objectstorage::s3
