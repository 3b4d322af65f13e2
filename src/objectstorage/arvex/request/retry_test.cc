/*
 * Checks the classification with tables of errors put together by small helpers, each row pairing
 * an input with its expected answer. The first table goes through the free retry function; the
 * last one fills in a Request with extra codes and a status and asks its methods. Between them,
 * single checks cover throttling, expired credentials and the shared timeout error. Each table row
 * carries a name that is printed when its check fails.
 */
#include "objectstorage/arvex/request/retry.h"

#include <gtest/gtest.h>

#include <utility>

#include "objectstorage/arvex/request/request.h"
#include "objectstorage/http/errors.h"

namespace objectstorage::request {
namespace {

using arvexerr::Err;

// A failure of no known kind that may say it is passing.
class TemporaryText final : public http::Temporary {
 public:
  // Flag and text are set separately, because the text is consulted only when the flag is false.
  TemporaryText(std::string text, bool temporary) : text_(std::move(text)), temporary_(temporary) {}
  std::string Error() const override { return text_; }
  bool IsTemporary() const override { return temporary_; }

 private:
  std::string text_;
  bool temporary_;
};

// The message is a fixed filler: for a coded error the retry decision reads only the code and the
// cause.
Err Coded(const char* code, Err cause = nullptr) {
  return arvexerr::New(code, "m", std::move(cause));
}
// The operation matters as well as the flag: "dial" is retried with the flag false, while "read"
// then depends on the text.
Err NetOp(const char* op, bool temporary, const char* text) {
  return std::make_shared<http::NetOpError>(op, temporary, arvexerr::NewPlain(text));
}
Err Temp(const char* text, bool temporary) {
  return std::make_shared<TemporaryText>(text, temporary);
}
// The wrapped error may be null, which stands for a URL error with nothing beneath it.
Err Url(const Err& wrapped, const char* url = "https://h/") {
  return std::make_shared<http::UrlError>("Get", url, wrapped);
}

TEST(RetryClassificationTest, Retryable) {
  struct Case {
    const char* name;
    Err err;
    bool retryable;
  };
  // Two rows traced: RequestError over the read reset finds a cause that is neither a dial nor
  // temporary and whose text names a read reset, so the cause gives false and RequestError follows
  // it. Code "Other" is in no set, yet over a temporary cause it is retried, because the cause's
  // answer is carried up.
  const Case cases[] = {
      {"no error", nullptr, false},
      {"RequestCanceled with a retryable cause", Coded("RequestCanceled", Coded("RequestTimeout")),
       false},
      {"SerializationError over RequestTimeout",
       Coded("SerializationError", Coded("RequestTimeout")), true},
      {"SerializationError over Throttling", Coded("SerializationError", Coded("Throttling")),
       false},
      {"SerializationError over a temporary cause",
       Coded("SerializationError", Temp("passing", true)), true},
      {"ReadError over a reset connection",
       Coded("ReadError", arvexerr::NewPlain("write: connection reset by peer")), true},
      {"RequestError without cause", Coded("RequestError"), true},
      {"RequestError over a read reset",
       Coded("RequestError", NetOp("read", false, "read: connection reset by peer")), false},
      {"RequestError over an error of no known kind",
       Coded("RequestError", arvexerr::NewPlain("odd")), true},
      {"ExpiredToken", Coded("ExpiredToken"), true},
      {"RequestExpired", Coded("RequestExpired"), true},
      {"Throttling", Coded("Throttling"), false},
      {"unknown code without cause", Coded("Other"), false},
      {"unknown code over a temporary cause", Coded("Other", Temp("t", true)), true},
      {"URL error: connection refused", Url(NetOp("dial", false, "connect: connection refused")),
       true},
      {"URL error wrapping nothing", Url(nullptr), true},
      {"URL error wrapping a cancellation", Url(arvexerr::NewPlain("request canceled")), false},
      {"dial, not temporary", NetOp("dial", false, "no route"), true},
      {"not temporary, broken pipe", Temp("write: broken pipe", false), true},
      {"not temporary, connection reset", Temp("write: connection reset", false), true},
      {"not temporary, read reset", Temp("read: connection reset by peer", false), false},
      {"temporary", Temp("anything", true), true},
      {"request canceled", arvexerr::NewPlain("request canceled"), false},
      {"canceled waiting for a connection",
       arvexerr::NewPlain("request canceled while waiting for connection"), false},
      {"no known kind", arvexerr::NewPlain("something else"), true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsErrorRetryable(c.err), c.retryable) << c.name;
}

TEST(RetryClassificationTest, ThrottleAndExpiredCredentials) {
  EXPECT_TRUE(IsErrorThrottle(Coded("Throttling")));
  EXPECT_TRUE(IsErrorThrottle(Coded("EC2ThrottledException")));
  // Codes are compared with case, so the lower-case spelling matches nothing.
  EXPECT_FALSE(IsErrorThrottle(Coded("throttling")));
  // A plain error has no code, and its text is not searched for one.
  EXPECT_FALSE(IsErrorThrottle(arvexerr::NewPlain("Throttling")));
  EXPECT_TRUE(IsErrorExpiredCreds(Coded("ExpiredTokenException")));
  EXPECT_FALSE(IsErrorExpiredCreds(Coded("RequestTimeout")));
  EXPECT_EQ(timeoutErr()->Error(), "ResponseTimeout: read on body has reached the timeout limit");
  EXPECT_TRUE(IsErrorRetryable(timeoutErr()));
  // Compares addresses, not texts: both calls must hand out the same object.
  EXPECT_EQ(timeoutErr().get(), timeoutErr().get());
}

TEST(RetryClassificationTest, OfARequest) {
  struct Case {
    const char* name;
    Err err;
    std::vector<std::string> retry_codes;
    std::vector<std::string> throttle_codes;
    int status;  // 0: no response
    bool retryable;
    bool throttle;
  };
  // The 503 row is true twice for different reasons: the plain error is of no known kind and so
  // retryable, and the status means throttling. The 429 row has no error, so the status alone
  // gives throttling and nothing makes it retryable.
  const Case cases[] = {
      {"extra retry code", Coded("X"), {"X"}, {}, 0, true, false},
      {"extra throttle code", Coded("X"), {}, {"X"}, 0, false, true},
      {"status 500 with a code in no set", Coded("X"), {}, {}, 500, true, false},
      {"status 503 without code", arvexerr::NewPlain("plain"), {}, {}, 503, true, true},
      {"status 429 without error", nullptr, {}, {}, 429, false, true},
      {"status 400", Coded("X"), {}, {}, 400, false, false},
  };
  for (const Case& c : cases) {
    // A new Request for each row keeps the codes and response of one row out of the next.
    Request r;
    r.Error = c.err;
    r.RetryErrorCodes = c.retry_codes;
    r.ThrottleErrorCodes = c.throttle_codes;
    // With status 0 the response stays null, so the methods have only the error and the extra
    // codes to go by.
    if (c.status) {
      r.HTTPResponse = std::make_shared<http::HttpResponse>();
      r.HTTPResponse->StatusCode = c.status;
    }
    EXPECT_EQ(r.IsErrorRetryable(), c.retryable) << c.name;
    EXPECT_EQ(r.IsErrorThrottle(), c.throttle) << c.name;
  }
  // A request that has not failed holds no error, and so no expired credentials.
  Request none;
  EXPECT_FALSE(none.IsErrorExpired());
}

}  // namespace
}  // namespace objectstorage::request
