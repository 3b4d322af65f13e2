/*
 * Classifies a failure by its code first, then by what lies beneath it, then by its kind and text.
 * The free functions judge an error alone. For retry and throttling, the Request methods try the
 * request's own code list and the response status before falling back to the matching free
 * function. Retry is the recursive case: shouldRetryError walks down through causes and URL errors
 * until one level decides.
 */
#include "objectstorage/arvex/request/retry.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/memory/no_destructor.h"
#include "objectstorage/arvex/request/request.h"
#include "objectstorage/http/errors.h"

namespace objectstorage::request {

namespace {

using namespace std::string_view_literals;

// Each set is kept sorted, for a binary search.
constexpr std::array retryableCodes = {
    "RequestError"sv,
    "RequestTimeout"sv,
    "RequestTimeoutException"sv,
    "ResponseTimeout"sv,
};
constexpr std::array throttleCodes = {
    "EC2ThrottledException"sv,
    "PriorRequestNotComplete"sv,
    "ProvisionedThroughputExceededException"sv,
    "RequestLimitExceeded"sv,
    "RequestThrottled"sv,
    "RequestThrottledException"sv,
    "ThrottledException"sv,
    "Throttling"sv,
    "ThrottlingException"sv,
    "TooManyRequestsException"sv,
    "TransactionInProgressException"sv,
};
constexpr std::array credsExpiredCodes = {
    "ExpiredToken"sv,
    "ExpiredTokenException"sv,
    "RequestExpired"sv,
};
constexpr std::array validParentCodes = {
    "ReadError"sv,
    "SerializationError"sv,
};
// A binary search over unsorted names could miss an entry silently, so a code inserted out of
// order stops the build here.
static_assert(std::is_sorted(retryableCodes.begin(), retryableCodes.end()));
static_assert(std::is_sorted(throttleCodes.begin(), throttleCodes.end()));
static_assert(std::is_sorted(credsExpiredCodes.begin(), credsExpiredCodes.end()));
static_assert(std::is_sorted(validParentCodes.begin(), validParentCodes.end()));

template <size_t N>
bool In(const std::array<std::string_view, N>& set, std::string_view code) {
  return std::binary_search(set.begin(), set.end(), code);
}

// Expired credentials count as retryable, throttle codes do not: "Throttling" gives false here and
// is recognised by IsErrorThrottle instead.
bool isCodeRetryable(std::string_view code) {
  return In(retryableCodes, code) || In(credsExpiredCodes, code);
}

bool isErrCode(const arvexerr::Err& err, const std::vector<std::string>& codes) {
  auto coded = arvexerr::As<arvexerr::CodedError>(err);
  if (!coded) return false;
  std::string code = coded->Code();
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The read test has to come first, because "read: connection reset by peer" also contains the
// broader "connection reset" and would otherwise give true.
bool isErrConnectionReset(const arvexerr::Err& err) {
  std::string text = err->Error();
  if (Contains(text, "read: connection reset")) return false;
  return Contains(text, "connection reset") || Contains(text, "broken pipe");
}

// A coded cause is decided by its own code alone, without recursion. False is not final:
// shouldRetryError goes on to examine the cause itself.
bool isNestedErrorRetryable(const arvexerr::ErrorPtr& parent) {
  if (!parent || !In(validParentCodes, parent->Code())) return false;
  arvexerr::Err cause = parent->OrigErr();
  if (!cause) return false;
  if (auto coded = arvexerr::As<arvexerr::CodedError>(cause)) return isCodeRetryable(coded->Code());
  if (auto t = arvexerr::As<http::Temporary>(cause); t && t->IsTemporary()) return true;
  return isErrConnectionReset(cause);
}

bool shouldRetryError(const arvexerr::Err& err) {
  if (auto coded = arvexerr::As<arvexerr::CodedError>(err)) {
    std::string code = coded->Code();
    // Comes before any look at the cause, so a cancellation stays final even over a
    // RequestTimeout.
    if (code == "RequestCanceled") return false;
    if (isNestedErrorRetryable(coded)) return true;
    bool provisional = false;
    if (arvexerr::Err cause = coded->OrigErr()) {
      provisional = shouldRetryError(cause);
      // RequestError is itself in retryableCodes, so without this return the code would override a
      // cause that must not be retried. With no cause at all, RequestError is retried.
      if (!provisional && code == "RequestError") return false;
    }
    return isCodeRetryable(code) || provisional;
  }
  if (auto url = arvexerr::As<http::UrlError>(err)) {
    if (Contains(url->Error(), "connection refused")) return true;
    return shouldRetryError(url->Err);
  }
  if (auto t = arvexerr::As<http::Temporary>(err)) {
    // A failed dial is retried even when the error does not call itself temporary.
    if (auto op = arvexerr::As<http::NetOpError>(err); op && op->Op == "dial") return true;
    if (t->IsTemporary()) return true;
    return isErrConnectionReset(err);
  }
  // Reached through a wrapper without a lower error.
  if (!err) return true;
  // An error of no known kind is retried unless its whole text equals one of the two cancellation
  // texts.
  std::string text = err->Error();
  return text != http::kRequestCanceled && text != http::kRequestCanceledConn;
}

}  // namespace

const arvexerr::ErrorPtr& timeoutErr() {
  static const base::NoDestructor<arvexerr::ErrorPtr> err(
      arvexerr::New("ResponseTimeout", "read on body has reached the timeout limit", nullptr));
  return *err;
}

// Null has to stop here, since shouldRetryError answers true for it.
bool IsErrorRetryable(const arvexerr::Err& err) { return err && shouldRetryError(err); }

bool IsErrorThrottle(const arvexerr::Err& err) {
  auto coded = arvexerr::As<arvexerr::CodedError>(err);
  return coded && In(throttleCodes, coded->Code());
}

bool IsErrorExpiredCreds(const arvexerr::Err& err) {
  auto coded = arvexerr::As<arvexerr::CodedError>(err);
  return coded && In(credsExpiredCodes, coded->Code());
}

bool Request::IsErrorRetryable() const {
  if (isErrCode(Error, RetryErrorCodes)) return true;
  // A 500 is enough by itself, whatever the error says.
  if (HTTPResponse && HTTPResponse->StatusCode == 500) return true;
  return request::IsErrorRetryable(Error);
}

bool Request::IsErrorThrottle() const {
  if (isErrCode(Error, ThrottleErrorCodes)) return true;
  if (HTTPResponse) {
    switch (HTTPResponse->StatusCode) {
      case 429:
      case 502:
      case 503:
      case 504:
        return true;
      default:
        break;
    }
  }
  return request::IsErrorThrottle(Error);
}

bool Request::IsErrorExpired() const { return IsErrorExpiredCreds(Error); }

}  // namespace objectstorage::request
