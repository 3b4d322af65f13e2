#pragma once
// Paging of operations whose results come in pages: the operation's Paginator says where the
// output names the next page and where the input takes it; Request::HasNextPage, NextPage and
// EachPage (request.h) use it. The three are superseded: each writes a notice to the request's
// logger the first time it is used in the process.
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "objectstorage/arvex/logger.h"

namespace objectstorage::request {

struct Paginator {
  // Where the next page's tokens go in the input (dotted paths), paired by position with
  // OutputTokens; never more of them than OutputTokens.
  std::vector<std::string> InputTokens;
  // Where the tokens are in the output (query expressions).
  std::vector<std::string> OutputTokens;
  // The input's limit field; not read here.
  std::string LimitToken;
  // A flag in the output telling whether the result was cut short; empty when there is none.
  std::string TruncationToken;
};

inline constexpr std::string_view kHasNextPageNotice =
    "Request.HasNextPage deprecated. Use Pagination type for configurable pagination of API "
    "operations";
inline constexpr std::string_view kNextPageNotice =
    "Request.NextPage deprecated. Use Pagination type for configurable pagination of API "
    "operations";
inline constexpr std::string_view kEachPageNotice =
    "Request.EachPage deprecated. Use Pagination type for configurable pagination of API "
    "operations";

// Set, once for the process, when the notice has been written.
extern constinit std::atomic<bool> logDeprecatedHasNextPage;
extern constinit std::atomic<bool> logDeprecatedNextPage;
extern constinit std::atomic<bool> logDeprecatedEachPage;

// Logs the text as one entry when there is a logger and the flag can be set from clear.
void logDeprecatedf(arvex::Logger* logger, std::atomic<bool>& flag, std::string_view text);

}  // namespace objectstorage::request
