#pragma once
// One call of a service operation, from creation to completion: what every handler receives.
//
// New makes it; Build runs Validate and Build once; Sign builds, drops a default port from the
// host header and signs; Send signs and runs attempts (Send, UnmarshalMeta, ValidateResponse,
// then Unmarshal or UnmarshalError, then CompleteAttempt) while the Retry and AfterRetry
// handlers ask for another one, and runs Complete once at the end. The body is kept as a seekable
// source and handed to the HTTP request as a fresh reader at every reset (body.cc).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/errors/result.h"
#include "objectstorage/arvex/arvexerr/errors.h"
#include "objectstorage/arvex/arvexutil/described.h"
#include "objectstorage/arvex/client/metadata/client_info.h"
#include "objectstorage/arvex/config.h"
#include "objectstorage/arvex/request/handlers.h"
#include "objectstorage/http/request.h"
#include "objectstorage/internal/sdkio/io.h"

namespace objectstorage::arvexutil {
class Value;
}

namespace objectstorage::request {

class Request;
struct Paginator;

struct Operation {
  std::string Name;
  std::string HTTPMethod;  // empty: "POST"
  std::string HTTPPath;    // appended to the endpoint
  std::shared_ptr<request::Paginator> Paginator;
  std::function<arvexerr::Err(Request&)> BeforePresignFn;
};

// The input record of an operation. Handlers learn what a record offers (the bucket it names, a
// key it carries) by asking it, by dynamic cast, for the getter interfaces of their service; the
// value utilities walk its fields (arvexutil/type.h).
class Params : public arvexutil::Described {};

// The output record of an operation.
using Output = std::shared_ptr<arvexutil::Described>;

// A change to a request, applied by ApplyOptions.
using Option = std::function<void(Request&)>;

class Retryer {
 public:
  virtual ~Retryer() = default;
  // The most retries after the first attempt.
  virtual std::int64_t MaxRetries() const = 0;
  virtual std::chrono::nanoseconds RetryRules(Request& r) const = 0;
  virtual bool ShouldRetry(Request& r) const = 0;
};

// The policy of a client that names none: no retries.
class noOpRetryer final : public Retryer {
 public:
  std::int64_t MaxRetries() const override { return 0; }
  std::chrono::nanoseconds RetryRules(Request&) const override { return {}; }
  bool ShouldRetry(Request&) const override { return false; }
};

// The reader handed to the HTTP request: reads the request's body from where it starts, until
// closed. Reads, seeks and closes are exclusive, so one thread can close it while another reads.
class offsetReader final : public sdkio::Reader, public sdkio::Seeker, public sdkio::Closer {
 public:
  explicit offsetReader(sdkio::StreamPtr buf) : buf_(std::move(buf)) {}

  std::string TypeName() const override { return "*request.offsetReader"; }
  // Nothing more (end of stream) once closed.
  sdkio::ReadResult Read(std::span<char> buffer) override;
  sdkio::SeekResult Seek(std::int64_t offset, int whence) override;
  // Never fails; the stream itself stays open.
  arvexerr::Err Close() override;
  using Made = base::Result<std::shared_ptr<offsetReader>, arvexerr::Err>;
  Made CloseAndCopy(std::int64_t offset);

 private:
  sdkio::StreamPtr buf_;
  std::mutex lock_;
  bool closed_ = false;
};

// A reader over the stream positioned at the offset from its start, or the seek's error.
offsetReader::Made newOffsetReader(sdkio::StreamPtr buf, std::int64_t offset);

struct PresignedURL {
  std::string url;
  http::Header signed_headers;
};
using PresignResult = base::Result<PresignedURL, arvexerr::Err>;

class Request : public std::enable_shared_from_this<Request> {
 public:
  // A request for the operation (which must be given); no handler runs. A retry policy that is
  // empty is none.
  static std::shared_ptr<Request> New(arvex::Config cfg, metadata::ClientInfo client_info,
                                      const request::Handlers& handlers,
                                      std::shared_ptr<const request::Retryer> retryer,
                                      std::shared_ptr<request::Operation> operation,
                                      std::shared_ptr<request::Params> params, Output data);

  // For handler tests: a request that New did not make.
  Request() = default;

  arvex::Config Config;
  metadata::ClientInfo ClientInfo;
  request::Handlers Handlers;
  std::shared_ptr<const request::Retryer> Retryer;
  std::chrono::system_clock::time_point AttemptTime;
  std::chrono::system_clock::time_point Time;
  std::shared_ptr<request::Operation> Operation;
  std::shared_ptr<http::HttpRequest> HTTPRequest;
  std::shared_ptr<http::HttpResponse> HTTPResponse;
  sdkio::StreamPtr Body;
  std::int64_t BodyStart = 0;
  std::shared_ptr<request::Params> Params;
  arvexerr::Err Error;
  Output Data;
  std::string RequestID;
  std::int64_t RetryCount = 0;
  std::optional<bool> Retryable;
  std::chrono::nanoseconds RetryDelay{0};
  bool NotHoist = false;
  http::Header SignedHeaderVals;
  std::chrono::system_clock::time_point LastSignedAt;
  bool DisableFollowRedirects = false;
  std::vector<std::string> RetryErrorCodes;
  std::vector<std::string> ThrottleErrorCodes;
  std::chrono::nanoseconds ExpireTime{0};

  void ApplyOptions(const std::vector<Option>& opts);
  // The context set by SetContext, else the background context.
  http::Context Context() const;
  // Binds the request and its HTTP request to the context; no context raises a usage error.
  void SetContext(http::Context ctx);

  arvexerr::Err Build();
  arvexerr::Err Sign();
  arvexerr::Err Send();
  bool WillRetry() const;
  bool ParamsFilled() const { return Params != nullptr; }
  bool DataFilled() const { return Data != nullptr; }

  // A URL signed to stay valid for the duration, made on a copy of the request.
  PresignResult Presign(std::chrono::nanoseconds expire) const;
  PresignResult PresignRequest(std::chrono::nanoseconds expire) const;
  bool IsPresigned() const { return ExpireTime.count() != 0; }

  std::int64_t MaxRetries() const { return Retryer->MaxRetries(); }
  std::chrono::nanoseconds RetryRules() { return Retryer->RetryRules(*this); }
  bool ShouldRetry() { return Retryer->ShouldRetry(*this); }

  // Retry classification (retry.cc).
  bool IsErrorRetryable() const;
  bool IsErrorThrottle() const;
  bool IsErrorExpired() const;

  // Bodies (body.cc).
  void SetBufferBody(std::string buffer);
  void SetStringBody(std::string text);
  void SetReaderBody(const sdkio::StreamPtr& stream);
  void SetStreamingBody(sdkio::StreamPtr stream);
  void ResetBody();
  // What the signer hashes: the reader last handed to the HTTP request, or, for a body that is
  // sent but cannot be rewound, the body itself, which the signer hashes only when it can seek.
  // The reader would give the digest of no bytes there: a stream leaves the reader made for the
  // new request's empty body, and a reader over a source that cannot seek measures 0 bytes.
  sdkio::StreamPtr GetBody() const;

  // Paging (pagination.cc). Whether the output names another page; the request for it, made like
  // this one with a copy of the input that takes the tokens, or none; and a walk that sends every
  // page from this one on, calling `fn` with each page's output and whether it is the last, until
  // `fn` returns false. Tokens equal to those this page was sent name no next page: this page is
  // then the last.
  bool HasNextPage();
  std::shared_ptr<Request> NextPage();
  arvexerr::Err EachPage(const std::function<bool(const Output& data, bool last_page)>& fn);

 private:
  Request(const Request&) = default;

  arvexerr::Err sendRequest();
  arvexerr::Err prepareRetry();
  std::shared_ptr<Request> copy() const;
  PresignResult getPresignedURL(std::chrono::nanoseconds expire);
  void debugLogReqError(std::string_view stage, std::string_view retry,
                        const arvexerr::Err& err) const;
  std::string fmtAttemptCount() const;
  http::BodyResult getNextRequestBody();
  void setReaderBody(const sdkio::StreamPtr& stream);
  // The body goes out and cannot be sent again: a stream, or a source that cannot seek.
  bool sendsBodyOnce() const;
  // The output's tokens for the next page, an empty entry where one is unset; none when there is
  // no next page.
  std::vector<arvexutil::Value> nextPageTokens() const;
  // Whether there is a next page and, when this request has an input, the copy of it that asks
  // for that page.
  struct NextPageInput {
    bool exists = false;
    std::shared_ptr<request::Params> params;
  };
  NextPageInput nextPageInput() const;

  sdkio::StreamPtr streamingBody_;
  http::Context context_;
  bool built_ = false;
  std::shared_ptr<offsetReader> safeBody_;
};

// Drops a default port (80 for http, 443 for https) from the host the request names.
void SanitizeHostForHeader(http::HttpRequest& r);

// A new HTTP request with the fields of the given one, its own URL record, the body and a header
// map holding every value under its canonical name.
std::shared_ptr<http::HttpRequest> copyHTTPRequest(const http::HttpRequest& r,
                                                   sdkio::StreamPtr body);

}  // namespace objectstorage::request
