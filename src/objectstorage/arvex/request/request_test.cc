/*
 * Checks how a request moves through its handler lists, when it is sent again, and what
 * presigning, contexts and host clean-up do to it. Make turns a short description into a request
 * whose recording handlers write each list's name to a shared trail and fail where told to. Most
 * tests then make one call and compare the trail, the returned error or the log. Tests that need
 * other behaviour add handlers after Make, which works because New has run none.
 */
#include "objectstorage/arvex/request/request.h"

#include <gtest/gtest.h>

#include "base/errors/error.h"
#include "tests/support/objectstorage/requests.h"
#include "tests/support/objectstorage/streams.h"

// The cases name only what they set; GCC 12 warns about designated initialisers that leave
// members to their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace objectstorage::request {
namespace {

namespace fake = support::objectstorage;

// The defaults describe a call that succeeds: a good endpoint, the default method and no failing
// list.
struct Given {
  std::string endpoint = "https://h";
  std::string method;
  // Names of the lists whose recording handler sets an error; the error text repeats the name, as
  // in "ProbeFailure: Sign".
  std::vector<std::string> fail;
  std::optional<arvex::LogLevelType> level;
  // Unset means that no policy is passed at all, which differs from a policy with a limit of 0.
  std::optional<std::int64_t> retries;
  bool retry_handler = false;
};

struct Outcome {
  // Shared with the recording handlers, which go on writing to it after Make has returned.
  std::shared_ptr<std::vector<std::string>> trail = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<fake::RecordingLogger> logger = std::make_shared<fake::RecordingLogger>();
  std::shared_ptr<Request> r;
};

Outcome Make(const Given& s) {
  Outcome run;
  arvex::Config cfg;
  cfg.WithLogger(run.logger);
  // Left alone when unset, so the configuration's own default level applies.
  if (s.level) cfg.WithLogLevel(*s.level);
  metadata::ClientInfo info;
  info.ServiceName = "svc";
  info.Endpoint = s.endpoint;
  Handlers handlers = fake::RecordingHandlers(run.trail, s.fail);
  // Without this handler nothing in the setup asks for another attempt, so a retry limit alone
  // never leads to a second Send.
  if (s.retry_handler) handlers.Retry.PushBackNamed(fake::RetryWhileAllowed());
  // Stays null when no limit is given, and New then puts in the policy without retries.
  std::shared_ptr<const Retryer> retryer;
  if (s.retries) retryer = std::make_shared<fake::FixedRetryer>(*s.retries);
  auto op = std::make_shared<Operation>();
  op->Name = "Op";
  op->HTTPMethod = s.method;
  op->HTTPPath = "/x";
  // Neither input nor output is passed; the recording handlers do not need them.
  run.r = Request::New(cfg, info, handlers, retryer, op, nullptr, nullptr);
  return run;
}

using NameList = std::vector<std::string>;

// A failing Validate gives three log entries for one error, because Build, Sign and Send each log
// it under their own stage name on the way out. A failing Send gives one, since it is logged only
// inside the attempt.
TEST(RequestTest, SendRunsTheListsInOrder) {
  struct Case {
    const char* name;
    Given setup;
    NameList trail;
    std::string error;
    NameList log;
  };
  // UnmarshalError, Retry and AfterRetry are absent: they run only after a failure.
  const NameList success = {"Validate",  "Build",           "Sign",
                            "Send",      "UnmarshalMeta",   "ValidateResponse",
                            "Unmarshal", "CompleteAttempt", "Complete"};
  const Case cases[] = {
      {"success", {}, success, "", {}},
      {"bad endpoint: only Complete runs",
       {.endpoint = "https://h\x01"},
       {"Complete"},
       "InvalidEndpointURL: invalid endpoint uri\ncaused by: parse \"https://h\\x01/x\": invalid "
       "control character in URL",
       {}},
      {"validation failure at 0x1008",
       {.fail = {"Validate"}, .level = arvex::LogDebugWithRequestErrors},
       {"Validate", "Complete"},
       "ProbeFailure: Validate",
       {"DEBUG: Validate Request svc/Op failed, not retrying, error ProbeFailure: Validate",
        "DEBUG: Build Request svc/Op failed, not retrying, error ProbeFailure: Validate",
        "DEBUG: Sign Request svc/Op failed, not retrying, error ProbeFailure: Validate"}},
      {"failing Sign",
       {.fail = {"Sign"}, .level = arvex::LogDebugWithRequestErrors},
       {"Validate", "Build", "Sign", "Complete"},
       "ProbeFailure: Sign",
       {"DEBUG: Sign Request svc/Op failed, not retrying, error ProbeFailure: Sign"}},
      {"failing Send under three retries",
       {.fail = {"Send"}, .level = arvex::LogDebugWithRequestErrors, .retries = 3},
       {"Validate", "Build", "Sign", "Send", "CompleteAttempt", "Retry", "AfterRetry", "Complete"},
       "ProbeFailure: Send",
       {"DEBUG: Send Request svc/Op failed, attempt 0/3, error ProbeFailure: Send"}},
      {"failing ValidateResponse runs UnmarshalError",
       {.fail = {"ValidateResponse"}},
       {"Validate", "Build", "Sign", "Send", "UnmarshalMeta", "ValidateResponse", "UnmarshalError",
        "CompleteAttempt", "Retry", "AfterRetry", "Complete"},
       "ProbeFailure: ValidateResponse",
       {}},
      {"debug level without the errors bit logs nothing",
       {.fail = {"Validate"}, .level = arvex::LogDebug},
       {"Validate", "Complete"},
       "ProbeFailure: Validate",
       {}},
      {"retried Send",
       {.fail = {"Send"},
        .level = arvex::LogDebugWithRequestRetries,
        .retries = 1,
        .retry_handler = true},
       {"Validate", "Build", "Sign", "Send", "CompleteAttempt", "Retry", "AfterRetry", "Sign",
        "Send", "CompleteAttempt", "Retry", "AfterRetry", "Complete"},
       "ProbeFailure: Send",
       {"DEBUG: Retrying Request svc/Op, attempt 1"}},
  };
  // The last case goes around twice. The first failure finds 0 of 1 retries used, so the handler
  // asks again and the entry says attempt 1; the second finds the limit reached, and its error is
  // the result.
  for (const Case& c : cases) {
    Outcome run = Make(c.setup);
    arvexerr::Err err = run.r->Send();
    EXPECT_EQ(*run.trail, c.trail) << c.name;
    EXPECT_EQ(err ? err->Error() : "", c.error) << c.name;
    EXPECT_EQ(run.logger->Texts(), c.log) << c.name;
  }
}

TEST(RequestTest, NewMakesAPostWithAnEmptyBodyAndRunsNothing) {
  Outcome run = Make({});
  EXPECT_TRUE(run.trail->empty());
  EXPECT_EQ(run.r->HTTPRequest->Method, "POST");
  EXPECT_EQ(run.r->HTTPRequest->URL->String(), "https://h/x");
  // Compared by identity: the empty body is one known object, which WillRetry also looks for.
  EXPECT_EQ(run.r->HTTPRequest->Body, http::NoBody());
  EXPECT_EQ(run.r->BodyStart, 0);
  EXPECT_EQ(run.r->MaxRetries(), 0);
  EXPECT_TRUE(run.r->Context() == http::Context::Background());

  Outcome bad = Make({.endpoint = "https://h\x01"});
  // The failed parse leaves an empty URL, not a null one, so this call can be made.
  EXPECT_EQ(bad.r->HTTPRequest->URL->String(), "");
  Outcome bad_method = Make({.method = "GE T"});
  // The blank in the middle makes the method invalid, and New reports it through Error without
  // throwing.
  EXPECT_EQ(bad_method.r->Error->Error(), "InvalidHTTPMethod: invalid method \"GE T\"");
}

TEST(RequestTest, BuildRunsOnce) {
  Outcome run = Make({});
  EXPECT_EQ(run.r->Build(), nullptr);
  EXPECT_EQ(run.r->Build(), nullptr);
  // The second call adds nothing to the trail.
  EXPECT_EQ(*run.trail, (NameList{"Validate", "Build"}));
}

TEST(RequestTest, ARetryGetsAFreshHttpRequestWithCanonicalHeaderKeys) {
  Outcome run = Make({.fail = {"Send"}, .retries = 2});
  int attempts = 0;
  std::vector<std::string> keys_seen;
  // Removes the recording handler, which would fail every attempt, in favour of one that fails
  // only the first.
  run.r->Handlers.Send.Clear();
  run.r->Handlers.Send.PushBack([&](Request& r) {
    ++attempts;
    // Reads the keys before adding one. The first attempt finds none, so the single key recorded
    // comes from the second attempt and shows the name the copy gave it.
    for (const auto& [key, values] : r.HTTPRequest->Header) keys_seen.push_back(key);
    r.HTTPRequest->Header["x-lower"] = {"v"};  // set directly, not canonical
    if (attempts == 1) r.Error = arvexerr::New("ProbeFailure", "Send", nullptr);
  });
  // Both fields are needed: a cleared Error without Retryable would end the send after one
  // attempt.
  run.r->Handlers.Retry.PushBack([](Request& r) {
    r.Error = nullptr;
    r.Retryable = true;
  });
  // Kept so that the check at the end can tell the retry's HTTP request from the first one.
  auto first = run.r->HTTPRequest;
  EXPECT_EQ(run.r->Send(), nullptr);
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(keys_seen, (NameList{"X-Lower"}));
  EXPECT_NE(run.r->HTTPRequest, first);
}

TEST(RequestTest, RetryHandlersThatClearTheErrorWithoutAskingEndTheSend) {
  Outcome run = Make({.fail = {"Send"}});
  // Retryable stays unset, so Send neither tries again nor reports the failure of the only
  // attempt.
  run.r->Handlers.Retry.PushBack([](Request& r) { r.Error = nullptr; });
  EXPECT_EQ(run.r->Send(), nullptr);
}

TEST(RequestTest, CompleteRunsOnceAndCompleteAttemptCannotFailASuccess) {
  Outcome run = Make({});
  // The attempt's outcome is fixed before this handler runs, so the late error is not returned and
  // starts no retry.
  run.r->Handlers.CompleteAttempt.PushBack(
      [](Request& r) { r.Error = arvexerr::New("Late", "x", nullptr); });
  EXPECT_EQ(run.r->Send(), nullptr);
  EXPECT_EQ(std::count(run.trail->begin(), run.trail->end(), "Complete"), 1);
  EXPECT_EQ(std::count(run.trail->begin(), run.trail->end(), "CompleteAttempt"), 1);
}

TEST(RequestTest, ABodyThatCannotBeRewoundIsNeverSentTwice) {
  struct Case {
    const char* name;
    std::function<void(Request&)> set_body;
  };
  const Case cases[] = {
      {"streaming body", [](Request& r) { r.SetStreamingBody(fake::NewStream("rc", "stream")); }},
      {"body that cannot seek", [](Request& r) { r.SetReaderBody(fake::NewStream("rc", "data")); }},
  };
  for (const Case& c : cases) {
    // The limit and the handler both allow another attempt, so the refusal has to come from the
    // preparation of the retry.
    Outcome run = Make({.fail = {"Send"}, .retries = 3, .retry_handler = true});
    // Done after Make, because New has already given the request an empty body that this one
    // replaces.
    c.set_body(*run.r);
    EXPECT_FALSE(run.r->WillRetry()) << c.name;
    arvexerr::Err err = run.r->Send();
    ASSERT_NE(err, nullptr) << c.name;
    EXPECT_EQ(err->Error(),
              "SerializationError: failed to prepare body for retry\n"
              "caused by: request body cannot be rewound")
        << c.name;
    // Counted in the trail, since the error text alone would not show whether the body went out
    // twice.
    EXPECT_EQ(std::count(run.trail->begin(), run.trail->end(), "Send"), 1) << c.name;
  }
}

TEST(RequestTest, WillRetry) {
  struct Case {
    const char* name;
    bool error;
    std::optional<bool> retryable;
    std::int64_t count;
    std::optional<std::int64_t> max;
    bool will;
  };
  const Case cases[] = {
      {"retryable with retries left", true, true, 0, 3, true},
      {"no retries left", true, true, 3, 3, false},
      {"no policy", true, true, 0, std::nullopt, false},
      {"not retryable", true, false, 0, 3, false},
      {"retryable unset", true, std::nullopt, 0, 3, false},
      {"no error", false, true, 0, 3, false},
  };
  for (const Case& c : cases) {
    // The state is set by hand below and nothing is sent, so each case differs in one condition
    // from the one that may retry.
    Outcome run = Make({.retries = c.max});
    if (c.error) run.r->Error = arvexerr::New("X", "y", nullptr);
    run.r->Retryable = c.retryable;
    run.r->RetryCount = c.count;
    EXPECT_EQ(run.r->WillRetry(), c.will) << c.name;
  }
  // A body that cannot seek is retried only while the HTTP body is the empty body.
  Outcome run = Make({.retries = 3});
  run.r->Error = arvexerr::New("X", "y", nullptr);
  run.r->Retryable = true;
  // Assigned directly and not through a setter, so the HTTP request still has the empty body from
  // New. Nothing would be sent, and the retry is allowed.
  run.r->Body = fake::NewStream("r", "x");
  EXPECT_TRUE(run.r->WillRetry());
  // Now the HTTP request carries a body as well, and the same state no longer allows a retry.
  run.r->HTTPRequest->Body = fake::NewStream("r", "x");
  EXPECT_FALSE(run.r->WillRetry());
}

TEST(RequestTest, PresignWorksOnACopy) {
  Outcome run = Make({});
  PresignResult zero = run.r->Presign(std::chrono::nanoseconds(0));
  ASSERT_NE(zero.error(), nullptr);
  EXPECT_EQ(zero.error()->Error(),
            "InvalidPresignExpireError: presigned URL requires an expire duration greater than 0");
  // A zero duration is refused before Build, so no list has run.
  EXPECT_TRUE(run.trail->empty());

  // Stands in for a signer: it writes to the query and to the signed headers, the two places the
  // result is read from.
  run.r->Handlers.Sign.PushBack([](Request& r) {
    // Holds because the duration is stored before the Sign handlers run.
    EXPECT_TRUE(r.IsPresigned());
    r.HTTPRequest->URL->RawQuery = "X-Signed=1";
    r.SignedHeaderVals.Set("Host", "h");
  });
  PresignResult ok = run.r->PresignRequest(std::chrono::minutes(5));
  ASSERT_EQ(ok.error(), nullptr);
  EXPECT_EQ(ok->url, "https://h/x?X-Signed=1");
  EXPECT_EQ(ok->signed_headers.Get("Host"), "h");
  // The duration was stored on the copy, so the request itself does not become a presigned one.
  EXPECT_FALSE(run.r->IsPresigned());
  EXPECT_EQ(run.r->ExpireTime.count(), 0);
  // The handler set a Host header here too; Presign removes it from the result.
  EXPECT_TRUE(run.r->Presign(std::chrono::minutes(5))->signed_headers.empty());
}

TEST(RequestTest, SetContextBindsTheHttpRequestAndRefusesNone) {
  Outcome run = Make({});
  auto before = run.r->HTTPRequest;
  EXPECT_THROW(
      {
        try {
          // The inner try checks the message and throws again, so that the outer check can still
          // confirm the type.
          run.r->SetContext(http::Context());
        } catch (const base::Raised& e) {
          EXPECT_STREQ(e.what(), "context cannot be nil");
          throw;
        }
      },
      base::Raised);
  EXPECT_EQ(run.r->HTTPRequest, before);
  http::Context ctx = http::Context::WithCancel();
  run.r->SetContext(ctx);
  EXPECT_TRUE(run.r->Context() == ctx);
  EXPECT_TRUE(run.r->HTTPRequest->ctx == ctx);
  // The new HTTP request has its own URL record, so changes to it do not reach the earlier one.
  EXPECT_NE(run.r->HTTPRequest->URL, before->URL);
}

TEST(SanitizeHostTest, DropsADefaultPort) {
  struct Case {
    std::string host;
    std::string url;
    std::string want;
  };
  // The port is judged by the URL's scheme: 443 goes under https but stays under http. "[::1]" has
  // no port and keeps its brackets, while "[::1]:443" loses both.
  const Case cases[] = {
      {"h:443", "https://h/", "h"},       {"h:80", "HTTP://h:80/", "h"},
      {"h:443", "http://h/", "h:443"},    {"h:8080", "https://h/", "h:8080"},
      {"[::1]:443", "https://h/", "::1"}, {"[::1]", "https://h/", "[::1]"},
      {"", "https://[::1]:443/", "::1"},  {"", "https://h/", ""},
      {"", "https://h:8443/", ""},
  };
  for (const Case& c : cases) {
    http::HttpRequest r;
    r.Host = c.host;
    r.URL = std::make_shared<http::Url>(http::ParseUrl(c.url).value());
    SanitizeHostForHeader(r);
    // For the last two URLs Host stays empty: the URL's host is copied over only when a default
    // port was dropped from it.
    EXPECT_EQ(r.Host, c.want) << c.host << " " << c.url;
  }
}

}  // namespace
}  // namespace objectstorage::request
