/*
 * Takes a request through its handler lists, from creation to a final error, a success or a
 * presigned URL. The steps talk through the Request's own fields: handlers report failure in Error
 * and ask for another attempt through Retryable, and the code reads these after a list has run.
 * Send calls Sign and Sign calls Build, so an outer call includes the inner ones; a successful
 * Build is not repeated, while signing is done again for each attempt. Presigning follows the same
 * Sign path on a copy.
 */
#include "objectstorage/arvex/request/request.h"

#include "base/errors/error.h"
#include "base/format/format.h"
#include "base/strings/ascii.h"
#include "objectstorage/arvex/types.h"

namespace objectstorage::request {

namespace {

// Fills the place in a log entry where failures inside an attempt show their attempt count.
constexpr std::string_view kNotRetrying = "not retrying";

// A method must be a token: no blanks, control bytes or separators.
bool ValidMethod(std::string_view method) {
  if (method.empty()) return false;
  for (char c : method) {
    // As unsigned values, bytes from 0x80 up compare as large numbers, so the upper bound refuses
    // them together with DEL.
    auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || u >= 0x7F) return false;
    if (std::string_view("()<>@,;:\\\"/[]?={}").find(c) != std::string_view::npos) return false;
  }
  return true;
}

// Gives "443" for both "h:443" and "[::1]:443", and nothing for "h" or "[::1]". The bracket checks
// keep the colons inside an IPv6 address from being taken for the start of a port.
std::string portOnly(std::string_view host) {
  size_t colon = host.find(':');
  if (colon == std::string_view::npos) return "";
  if (size_t i = host.find("]:"); i != std::string_view::npos)
    return std::string(host.substr(i + 2));
  if (host.find(']') != std::string_view::npos) return "";
  return std::string(host.substr(colon + 1));
}

// An absent port counts as default. The scheme is compared without regard to case, so "HTTP" with
// "80" matches.
bool isDefaultPort(std::string_view scheme, std::string_view port) {
  if (port.empty()) return true;
  std::string lower = base::AsciiLower(scheme);
  return (lower == "http" && port == "80") || (lower == "https" && port == "443");
}

// Cuts at the first colon, except for a bracketed address, which loses its brackets too:
// "[::1]:443" becomes "::1".
std::string stripPort(std::string_view host) {
  if (host.find(':') == std::string_view::npos) return std::string(host);
  if (size_t i = host.find(']'); i != std::string_view::npos) {
    std::string_view inside = host.substr(0, i);
    if (!inside.empty() && inside[0] == '[') inside.remove_prefix(1);
    return std::string(inside);
  }
  return std::string(host.substr(0, host.find(':')));
}

}  // namespace

// A bad method or endpoint does not stop the creation. The problem is kept in Error, and Send
// returns it later after running nothing but Complete.
std::shared_ptr<Request> Request::New(arvex::Config cfg, metadata::ClientInfo client_info,
                                      const request::Handlers& handlers,
                                      std::shared_ptr<const request::Retryer> retryer,
                                      std::shared_ptr<request::Operation> operation,
                                      std::shared_ptr<request::Params> params, Output data) {
  if (!retryer) retryer = std::make_shared<noOpRetryer>();
  std::string method = operation->HTTPMethod.empty() ? "POST" : operation->HTTPMethod;

  auto http_request = std::make_shared<http::HttpRequest>();
  http_request->Method = method;
  http_request->URL = std::make_shared<http::Url>();

  arvexerr::Err err;
  if (!ValidMethod(method)) {
    err = arvexerr::New("InvalidHTTPMethod", base::Sprintf("invalid method %q", method), nullptr);
  } else {
    // If parsing fails, the empty URL record made above stays in place, so the pointer is never
    // null after New. Endpoint is read here, before client_info is moved from.
    http::UrlParse parsed = http::ParseUrl(client_info.Endpoint + operation->HTTPPath);
    if (!parsed.ok()) {
      err = arvexerr::New("InvalidEndpointURL", "invalid endpoint uri", parsed.error());
    } else {
      *http_request->URL = std::move(*parsed);
    }
  }

  auto r = std::make_shared<Request>();
  r->Config = std::move(cfg);
  r->ClientInfo = std::move(client_info);
  // The request gets its own lists, so handlers added to it do not reach the caller's.
  r->Handlers = handlers.Copy();
  r->Retryer = std::move(retryer);
  // Reads the clock through r->Config because cfg has been moved from by now.
  r->Time = arvex::ClockValue(r->Config.Clock).Now().ToTimePoint();
  r->ExpireTime = std::chrono::nanoseconds(0);
  r->Operation = std::move(operation);
  r->HTTPRequest = std::move(http_request);
  r->Params = std::move(params);
  r->Error = std::move(err);
  r->Data = std::move(data);
  // Has to follow the HTTPRequest assignment, since it gives that HTTP request its empty body.
  r->SetBufferBody("");
  return r;
}

void Request::ApplyOptions(const std::vector<Option>& opts) {
  for (const Option& opt : opts) opt(*this);
}

http::Context Request::Context() const { return context_ ? context_ : http::Context::Background(); }

void Request::SetContext(http::Context ctx) {
  // Checked before anything is changed, so a refused call leaves the request as it was.
  if (!ctx) throw base::Raised("context cannot be nil");
  context_ = ctx;
  // This puts a new HTTP request in place; a pointer taken earlier no longer refers to the current
  // one.
  HTTPRequest = HTTPRequest->WithContext(std::move(ctx));
}

arvexerr::Err Request::Build() {
  if (built_) return Error;
  Handlers.Validate.Run(*this);
  if (Error) {
    debugLogReqError("Validate Request", kNotRetrying, Error);
    return Error;
  }
  Handlers.Build.Run(*this);
  if (Error) {
    debugLogReqError("Build Request", kNotRetrying, Error);
    return Error;
  }
  // Set only when both lists passed. After a failure the next call runs Validate again; after a
  // success, calls only return the current Error.
  built_ = true;
  return Error;
}

arvexerr::Err Request::Sign() {
  // The return value can be dropped because Build leaves the same error in Error.
  Build();
  if (Error) {
    debugLogReqError("Build Request", kNotRetrying, Error);
    return Error;
  }
  // Comes before the Sign handlers so that they see the host in its final form.
  SanitizeHostForHeader(*HTTPRequest);
  Handlers.Sign.Run(*this);
  return Error;
}

arvexerr::Err Request::Send() {
  // The result is settled before Complete runs; what Complete does to Error does not change it.
  auto attempts = [this]() -> arvexerr::Err {
    // An error left by New ends the send before any attempt.
    if (Error) return Error;
    while (true) {
      Error = nullptr;
      AttemptTime = arvex::ClockValue(Config.Clock).Now().ToTimePoint();
      if (arvexerr::Err err = Sign()) {
        debugLogReqError("Sign Request", kNotRetrying, err);
        return err;
      }
      // Success is judged by the returned outcome, not by Error, which a CompleteAttempt handler
      // may have set since.
      if (!sendRequest()) return nullptr;
      Handlers.Retry.Run(*this);
      Handlers.AfterRetry.Run(*this);
      // To get another attempt the handlers must both clear Error and set Retryable to true.
      // Clearing Error alone ends the send as a success.
      if (Error || !Retryable.value_or(false)) return Error;
      if (arvexerr::Err err = prepareRetry()) {
        Error = err;
        return err;
      }
    }
  };
  arvexerr::Err result = attempts();
  Handlers.Complete.Run(*this);
  return result;
}

arvexerr::Err Request::sendRequest() {
  auto attempt = [this]() -> arvexerr::Err {
    // Drops the answer of the attempt before, so a retry has to be asked for anew each time.
    Retryable.reset();
    Handlers.Send.Run(*this);
    if (Error) {
      debugLogReqError("Send Request", fmtAttemptCount(), Error);
      return Error;
    }
    Handlers.UnmarshalMeta.Run(*this);
    Handlers.ValidateResponse.Run(*this);
    if (Error) {
      // Runs before the log entry is written, so the entry shows the error these handlers leave.
      Handlers.UnmarshalError.Run(*this);
      debugLogReqError("Validate Response", fmtAttemptCount(), Error);
      return Error;
    }
    Handlers.Unmarshal.Run(*this);
    if (Error) {
      debugLogReqError("Unmarshal Response", fmtAttemptCount(), Error);
      return Error;
    }
    return nullptr;
  };
  // The attempt is a lambda so that each of its exits leads to CompleteAttempt, with the outcome
  // already fixed.
  arvexerr::Err outcome = attempt();
  Handlers.CompleteAttempt.Run(*this);
  return outcome;
}

arvexerr::Err Request::prepareRetry() {
  // Send and its helpers never raise RetryCount; that is left to the handlers. If one raises it
  // from 0 to 1, this entry says attempt 1.
  if (Config.LogLevel.Matches(arvex::LogDebugWithRequestRetries) && Config.Logger) {
    Config.Logger->Log({base::Sprintf("DEBUG: Retrying Request %s/%s, attempt %d",
                                      ClientInfo.ServiceName, Operation->Name, RetryCount)});
  }
  // Sending part of a stream again could pass for success: a body that cannot be rewound is
  // never sent twice.
  if (sendsBodyOnce()) {
    return arvexerr::New("SerializationError", "failed to prepare body for retry",
                         arvexerr::NewPlain("request body cannot be rewound"));
  }
  // The copy starts without a body, and ResetBody then gives it a fresh reader from the start of
  // the source.
  HTTPRequest = copyHTTPRequest(*HTTPRequest, nullptr);
  ResetBody();
  if (Error) {
    return arvexerr::New("SerializationError", "failed to prepare body for retry", Error);
  }
  // A failed Send may have left no response, and a body that offers no Closer is left alone.
  if (HTTPResponse && HTTPResponse->Body) {
    if (auto closer = sdkio::As<sdkio::Closer>(HTTPResponse->Body)) closer->Close();
  }
  return nullptr;
}

// A body that cannot seek rules out a retry only if the HTTP request really carries one. Otherwise
// a retry needs an error, an explicit yes in Retryable and a count below the limit: 2 of 3 passes,
// 3 of 3 does not.
bool Request::WillRetry() const {
  if (!arvex::IsReaderSeekable(Body) && HTTPRequest->Body && HTTPRequest->Body != http::NoBody()) {
    return false;
  }
  return Error && Retryable.value_or(false) && RetryCount < MaxRetries();
}

std::shared_ptr<Request> Request::copy() const {
  // Uses new because the copy constructor is private and make_shared could not reach it. The copy
  // keeps the built mark, so a request already built does not run Validate and Build again.
  std::shared_ptr<Request> r(new Request(*this));
  r->Handlers = Handlers.Copy();
  if (Operation) r->Operation = std::make_shared<request::Operation>(*Operation);
  return r;
}

PresignResult Request::Presign(std::chrono::nanoseconds expire) const {
  std::shared_ptr<Request> r = copy();
  r->NotHoist = false;
  PresignResult result = r->getPresignedURL(expire);
  // The only difference in what comes back: PresignRequest keeps the signed headers.
  result->signed_headers.clear();
  return result;
}

PresignResult Request::PresignRequest(std::chrono::nanoseconds expire) const {
  return copy()->getPresignedURL(expire);
}

PresignResult Request::getPresignedURL(std::chrono::nanoseconds expire) {
  if (expire.count() <= 0) {
    return {{},
            arvexerr::New("InvalidPresignExpireError",
                          "presigned URL requires an expire duration greater than 0", nullptr)};
  }
  // Set before signing because IsPresigned is derived from it, and the Sign handlers may ask.
  ExpireTime = expire;
  if (Operation->BeforePresignFn) {
    if (arvexerr::Err err = Operation->BeforePresignFn(*this)) return err;
  }
  if (arvexerr::Err err = Sign()) return err;
  // The URL is read after Sign, since the handlers may have added to its query.
  return PresignedURL{HTTPRequest->URL ? HTTPRequest->URL->String() : "", SignedHeaderVals};
}

void Request::debugLogReqError(std::string_view stage, std::string_view retry,
                               const arvexerr::Err& err) const {
  if (!Config.LogLevel.Matches(arvex::LogDebugWithRequestErrors) || !Config.Logger) return;
  Config.Logger->Log({base::Sprintf("DEBUG: %s %s/%s failed, %s, error %v", stage,
                                    ClientInfo.ServiceName, Operation ? Operation->Name : "", retry,
                                    err ? err->Error() : std::string("<nil>"))});
}

std::string Request::fmtAttemptCount() const {
  return base::Sprintf("attempt %v/%v", RetryCount, MaxRetries());
}

void SanitizeHostForHeader(http::HttpRequest& r) {
  std::string host = !r.Host.empty() ? r.Host : r.URL ? r.URL->Host : "";
  std::string port = portOnly(host);
  if (!port.empty() && isDefaultPort(r.URL ? r.URL->Scheme : "", port)) r.Host = stripPort(host);
}

std::shared_ptr<http::HttpRequest> copyHTTPRequest(const http::HttpRequest& r,
                                                   sdkio::StreamPtr body) {
  // Copying the record copies the URL pointer too, so the next line gives the copy a record of its
  // own.
  auto copy = std::make_shared<http::HttpRequest>(r);
  if (r.URL) copy->URL = std::make_shared<http::Url>(*r.URL);
  copy->Body = std::move(body);
  // Adding the values one by one renames keys that were set directly: "x-lower" comes out as
  // "X-Lower".
  copy->Header.clear();
  for (const auto& [key, values] : r.Header) {
    for (const std::string& value : values) copy->Header.Add(key, value);
  }
  return copy;
}

}  // namespace objectstorage::request
