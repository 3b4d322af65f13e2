/*
 * Keeps customer keys off plain http and completes their headers for the object and for a copy's
 * source. A key comes from the input record if that offers one, else from its header. The handlers
 * report failure through r.Error, while computeKeyMD5 does the shared header work and returns its
 * error.
 */
#include "objectstorage/service/s3/sse.h"

#include "base/strings/encoding.h"
#include "objectstorage/internal/crypto/crypto.h"
#include "objectstorage/service/s3/getters.h"
#include "objectstorage/service/s3/values.h"

namespace objectstorage::s3 {

namespace {

constexpr std::string_view kKeyHeader = "x-amz-server-side-encryption-customer-key";
constexpr std::string_view kKeyMD5Header = "x-amz-server-side-encryption-customer-key-md5";
constexpr std::string_view kCopySourceKeyHeader =
    "x-amz-copy-source-server-side-encryption-customer-key";
constexpr std::string_view kCopySourceKeyMD5Header =
    "x-amz-copy-source-server-side-encryption-customer-key-md5";

std::string sseCustomerKey(const request::Request& r) {
  // A null Params casts to null as well, so it counts as no key.
  auto getter = std::dynamic_pointer_cast<const sseCustomerKeyGetter>(r.Params);
  return getter ? getter->getSSECustomerKey() : "";
}

std::string copySourceSSECustomerKey(const request::Request& r) {
  auto getter = std::dynamic_pointer_cast<const copySourceSSECustomerKeyGetter>(r.Params);
  return getter ? getter->getCopySourceSSECustomerKey() : "";
}

}  // namespace

void validateSSERequiresSSL(request::Request& r) {
  // The scheme decides, so the URL must be set before this runs.
  if (r.HTTPRequest->URL->Scheme == "https") return;
  const http::Header& header = r.HTTPRequest->Header;
  // A key that the caller put in its header itself travels just the same.
  if (!sseCustomerKey(r).empty() || !copySourceSSECustomerKey(r).empty() ||
      !header.Get(kKeyHeader).empty() || !header.Get(kCopySourceKeyHeader).empty()) {
    r.Error = errSSERequiresSSL();
  }
}

void computeSSEKeyMD5(request::Request& r) {
  // r.Error is written only on failure, so an earlier error is not cleared.
  if (arvexerr::Err err =
          computeKeyMD5(kKeyHeader, kKeyMD5Header, sseCustomerKey(r), *r.HTTPRequest)) {
    r.Error = err;
  }
}

void computeCopySourceSSEKeyMD5(request::Request& r) {
  if (arvexerr::Err err = computeKeyMD5(kCopySourceKeyHeader, kCopySourceKeyMD5Header,
                                        copySourceSSECustomerKey(r), *r.HTTPRequest)) {
    r.Error = err;
  }
}

arvexerr::Err computeKeyMD5(std::string_view keyHeader, std::string_view keyMD5Header,
                            std::string key, http::HttpRequest& httpRequest) {
  http::Header& header = httpRequest.Header;
  // A key from the record skips this block, so its own header is not written here. For a header
  // key, a second run would encode the base64 again.
  if (key.empty()) {
    key = header.Get(keyHeader);
    if (key.empty()) return nullptr;
    // A value set directly is the raw key: it goes on the wire in base64.
    header.Set(keyHeader, base::Base64Encode(key));
  }
  // Tested after the key header is encoded, so a caller who supplies the MD5 still gets the key in
  // wire form.
  if (!header.Get(keyMD5Header).empty()) return nullptr;
  // Digests the raw key, not its base64.
  crypto::Digest md5 = crypto::MD5(key);
  if (!md5.ok()) return md5.error();
  // The 16 digest bytes become 24 base64 characters.
  header.Set(keyMD5Header, base::Base64Encode(*md5));
  return nullptr;
}

}  // namespace objectstorage::s3
