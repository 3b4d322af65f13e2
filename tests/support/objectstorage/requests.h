#pragma once
// Doubles for driving object-storage requests without a network: a logger that keeps its entries,
// handler lists that record which lists ran (and fail where asked), a retry policy of a chosen
// size and a scripted exchange in place of the HTTP client.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "objectstorage/arvex/logger.h"
#include "objectstorage/arvex/request/handlers.h"
#include "objectstorage/arvex/request/request.h"

namespace support::objectstorage {

namespace arvex = ::objectstorage::arvex;
namespace http = ::objectstorage::http;
namespace request = ::objectstorage::request;

class RecordingLogger final : public arvex::Logger {
 public:
  void Log(const std::vector<arvex::LogItem>& items) override;
  // Each entry as one text.
  std::vector<std::string> Texts() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::vector<arvex::LogItem>> entries_;
};

// The fourteen list names, in the order of the set.
const std::vector<std::string>& ListNames();

// Lists whose one handler, named after its list, appends that name to the trail; the handler of a
// list named in `fail` also sets the error "ProbeFailure: <list>".
request::Handlers RecordingHandlers(const std::shared_ptr<std::vector<std::string>>& trail,
                                    const std::vector<std::string>& fail = {});

class FixedRetryer final : public request::Retryer {
 public:
  explicit FixedRetryer(std::int64_t max) : max_(max) {}
  std::int64_t MaxRetries() const override { return max_; }
  std::chrono::nanoseconds RetryRules(request::Request&) const override { return {}; }
  bool ShouldRetry(request::Request&) const override { return true; }

 private:
  std::int64_t max_;
};

// A Retry handler that asks for another attempt while the policy allows one.
request::NamedHandler RetryWhileAllowed();

struct ScriptedResponse {
  int status = 200;
  http::Header header;
  std::string body;
  ::objectstorage::arvexerr::Err error;  // the exchange fails instead of answering
};

struct SentRequest {
  std::string method;
  std::string url;
  std::string host;
  http::Header header;
  std::string body;
};

// Answers the requests it sends with the scripted responses in turn, the last one again once all
// have been used, and keeps what was sent.
class ScriptedExchange {
 public:
  explicit ScriptedExchange(std::vector<ScriptedResponse> responses)
      : responses_(std::move(responses)) {}

  // A Send handler, "support.ScriptedExchange".
  request::NamedHandler Handler();
  std::vector<SentRequest> Sent() const;

 private:
  void Exchange(request::Request& r);

  std::vector<ScriptedResponse> responses_;
  mutable std::mutex mutex_;
  std::vector<SentRequest> sent_;
};

}  // namespace support::objectstorage
