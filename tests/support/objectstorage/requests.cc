/*
 * Implements the doubles that let tests drive a request's handler lists and look at the outcome
 * afterwards. RecordingHandlers fills a whole set of lists that write to one trail,
 * RetryWhileAllowed acts on the error a failed attempt left, and ScriptedExchange stands in for
 * sending: it stores what the request holds, then puts a scripted response or error on it. The
 * logger and the exchange guard their records with a mutex and hand out new vectors, so results
 * can be read while other threads still add to them.
 */
#include "tests/support/objectstorage/requests.h"

#include <algorithm>

#include "base/http/reason_phrases.h"
#include "base/memory/no_destructor.h"
#include "objectstorage/internal/sdkio/io.h"

namespace support::objectstorage {

namespace sdkio = ::objectstorage::sdkio;
namespace arvexerr = ::objectstorage::arvexerr;

void RecordingLogger::Log(const std::vector<arvex::LogItem>& items) {
  std::lock_guard<std::mutex> guard(mutex_);
  entries_.push_back(items);
}

// Entries are kept as items and turned into text only here, under the lock, so a concurrent Log
// waits until all are rendered.
std::vector<std::string> RecordingLogger::Texts() const {
  std::lock_guard<std::mutex> guard(mutex_);
  std::vector<std::string> texts;
  for (const auto& entry : entries_) texts.push_back(arvex::LogText(entry));
  return texts;
}

// RecordingHandlers pairs these names with its lists by index, so both must keep the same order
// and length.
const std::vector<std::string>& ListNames() {
  static const base::NoDestructor<std::vector<std::string>> names(std::vector<std::string>{
      "Validate", "Build", "BuildStream", "Sign", "Send", "ValidateResponse", "Unmarshal",
      "UnmarshalStream", "UnmarshalMeta", "UnmarshalError", "Retry", "AfterRetry",
      "CompleteAttempt", "Complete"});
  return *names;
}

request::Handlers RecordingHandlers(const std::shared_ptr<std::vector<std::string>>& trail,
                                    const std::vector<std::string>& fail) {
  request::Handlers h;
  // Entry i is the list that ListNames()[i] names. A list added on one side only would shift the
  // names or make the loop below run past this array.
  request::HandlerList* lists[] = {&h.Validate,
                                   &h.Build,
                                   &h.BuildStream,
                                   &h.Sign,
                                   &h.Send,
                                   &h.ValidateResponse,
                                   &h.Unmarshal,
                                   &h.UnmarshalStream,
                                   &h.UnmarshalMeta,
                                   &h.UnmarshalError,
                                   &h.Retry,
                                   &h.AfterRetry,
                                   &h.CompleteAttempt,
                                   &h.Complete};
  for (size_t i = 0; i < ListNames().size(); ++i) {
    std::string name = ListNames()[i];
    bool fails = std::find(fail.begin(), fail.end(), name) != fail.end();
    // The name goes on the trail before the error is set, so a failing handler is recorded too.
    // The trail has no lock: requests that share it must not run at the same time.
    lists[i]->PushBackNamed({name, [trail, name, fails](request::Request& r) {
                               trail->push_back(name);
                               if (fails) r.Error = arvexerr::New("ProbeFailure", name, nullptr);
                             }});
  }
  return h;
}

request::NamedHandler RetryWhileAllowed() {
  return {"support.RetryWhileAllowed", [](request::Request& r) {
            // With a limit of 2 and a request that keeps failing, RetryCount goes from 0 to 1 to 2
            // and the third failure keeps its error, which makes three attempts.
            if (r.Error && r.RetryCount < r.MaxRetries()) {
              ++r.RetryCount;
              r.Error = nullptr;
              r.Retryable = true;
            }
          }};
}

request::NamedHandler ScriptedExchange::Handler() {
  // The handler holds a plain pointer to this exchange, which must outlive every request that uses
  // it.
  return {"support.ScriptedExchange", [this](request::Request& r) { Exchange(r); }};
}

std::vector<SentRequest> ScriptedExchange::Sent() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return sent_;
}

void ScriptedExchange::Exchange(request::Request& r) {
  const http::HttpRequest& req = *r.HTTPRequest;
  SentRequest sent{req.Method, req.URL ? req.URL->String() : "", req.Host, req.Header, ""};
  // Reading uses up the request's body, so it has to be rewound or replaced before it can be sent
  // again in full. This happens before the lock is taken, so a slow body does not hold up other
  // requests.
  if (auto reader = sdkio::As<sdkio::Reader>(req.Body)) sent.body = sdkio::ReadAll(*reader).value();
  ScriptedResponse response;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // The count of earlier requests is the index, so it must be read before the push below. Two
    // responses serve three requests with indexes 0, 1 and 1; an empty script answers 200 with no
    // body.
    if (!responses_.empty()) response = responses_[std::min(sent_.size(), responses_.size() - 1)];
    sent_.push_back(std::move(sent));
  }
  // A scripted error sets no HTTPResponse, but the request has already been recorded as sent.
  if (response.error) {
    r.Error = response.error;
    return;
  }
  auto resp = std::make_shared<http::HttpResponse>();
  resp->StatusCode = response.status;
  resp->Status =
      std::to_string(response.status) + " " + std::string(base::StatusText(response.status));
  resp->Header = response.header;
  resp->ContentLength = static_cast<std::int64_t>(response.body.size());
  // Each answer gets its own reader, so a last response that is served again can be read from its
  // start.
  resp->Body = std::make_shared<sdkio::BytesReader>(response.body);
  r.HTTPResponse = std::move(resp);
}

}  // namespace support::objectstorage
