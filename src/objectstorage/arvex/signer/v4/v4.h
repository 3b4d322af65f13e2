#pragma once
// Signature Version 4: an HMAC-SHA256 signature over a canonical form of the request, with a key
// derived from the secret access key, the date, the region and the service. A request is signed
// in its header (an Authorization header) or presigned in its query (a URL that carries the
// signature and an expiry).
//
// Where this signer goes its own way: header values lose their outer blanks and runs of blanks;
// the path is escaped once more unless the caller says it is already escaped; S3 and Glacier
// always receive the body digest header; presigning moves X-Amz- headers that are not pinned into
// the query (header_rules.h).
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "base/time/clock.h"
#include "objectstorage/arvex/arvexerr/errors.h"
#include "objectstorage/arvex/credentials/credentials.h"
#include "objectstorage/arvex/logger.h"
#include "objectstorage/arvex/request/handlers.h"
#include "objectstorage/arvex/request/request.h"
#include "objectstorage/http/request.h"

namespace objectstorage::v4 {

inline constexpr char authHeaderPrefix[] = "ARVEX4-HMAC-SHA256";
// The SHA-256 of no bytes: the digest of a request without body.
inline constexpr char emptyStringSHA256[] =
    "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
inline constexpr char unsignedPayloadDigest[] = "UNSIGNED-PAYLOAD";

using TimePoint = std::chrono::system_clock::time_point;

// The values of every signed header but the host, by lower-case name; empty when none.
using SignResult = base::Result<http::Header, arvexerr::Err>;

struct signingCtx;

class Signer {
 public:
  std::shared_ptr<credentials::Credentials> Credentials;
  arvex::LogLevelType Debug = arvex::LogOff;
  std::shared_ptr<arvex::Logger> Logger;
  // Presigning leaves every header a header.
  bool DisableHeaderHoisting = false;
  // The request's escaped path is the canonical path as it is.
  bool DisableURIPathEscaping = false;
  // Header signing leaves the request's body alone.
  bool DisableRequestBodyOverwrite = false;
  // The time of a signing again; it must outlive the signer.
  const base::Clock* Clock = &base::Clock::System();
  // "UNSIGNED-PAYLOAD" instead of the body's digest, always sent in X-Amz-Content-Sha256 (but for
  // an S3 presign).
  bool UnsignedPayload = false;

  // Signs the request in its header. A request that was signed before is signed with the current
  // time instead of the given one.
  SignResult Sign(http::HttpRequest& r, const sdkio::StreamPtr& body, std::string_view service,
                  std::string_view region, TimePoint signTime) const;
  // Signs the request in its query, valid for the expiry from the signing time.
  SignResult Presign(http::HttpRequest& r, const sdkio::StreamPtr& body, std::string_view service,
                     std::string_view region, std::chrono::nanoseconds expiry,
                     TimePoint signTime) const;

  SignResult signWithBody(http::HttpRequest& r, const sdkio::StreamPtr& body,
                          std::string_view service, std::string_view region,
                          std::chrono::nanoseconds expiry, bool isPresign,
                          TimePoint signTime) const;
  void logSigningInfo(const signingCtx& ctx) const;
};

// Sets any field of the signer.
using Option = std::function<void(Signer&)>;

// A signer of the credentials, every other field unset, then the options applied in order.
Signer NewSigner(std::shared_ptr<credentials::Credentials> credentials,
                 const std::vector<Option>& options = {});

// Signs a request of the pipeline with its configuration's clock: SignSDKRequestWithCurrentTime.
void SignSDKRequest(request::Request& req);
// Signs the request in place from its configuration and description, presigning when its
// ExpireTime is positive; a failure goes to its Error. The anonymous credentials leave the
// request unsigned; a configuration without credentials fails with "MissingCredentials".
void SignSDKRequestWithCurrentTime(request::Request& req, const base::Clock& clock,
                                   const std::vector<Option>& options = {});

// "v4.SignRequestHandler", running SignSDKRequest.
const request::NamedHandler& SignRequestHandler();

}  // namespace objectstorage::v4
