/*
 * Walks through the pages of a paginated operation by carrying tokens from one response into the
 * next request's input. The operation's paginator names the paths to read and write. One private
 * step computes the next input, and both the test for a further page and the making of its request
 * rely on it. It needs the output of a sent request, so EachPage sends a page before asking for
 * the next.
 */
#include "objectstorage/arvex/request/pagination.h"

#include "objectstorage/arvex/arvexutil/copy.h"
#include "objectstorage/arvex/arvexutil/path_value.h"
#include "objectstorage/arvex/arvexutil/prettify.h"
#include "objectstorage/arvex/request/request.h"

namespace objectstorage::request {

// Shared by all requests in the process, so each notice is logged at most once.
constinit std::atomic<bool> logDeprecatedHasNextPage{false};
constinit std::atomic<bool> logDeprecatedNextPage{false};
constinit std::atomic<bool> logDeprecatedEachPage{false};

void logDeprecatedf(arvex::Logger* logger, std::atomic<bool>& flag, std::string_view text) {
  // Returning before the flag is touched leaves the notice for a later request that has a logger.
  if (logger == nullptr) return;
  bool clear = false;
  // The exchange succeeds for one caller alone, even when several threads arrive together.
  if (flag.compare_exchange_strong(clear, true)) logger->Log({std::string(text)});
}

namespace {

// The first value at the path, or nothing; a path that fails to read gives nothing.
arvexutil::Value First(arvexutil::Described& data, const std::string& path) {
  arvexutil::ValuesResult r = arvexutil::ValuesAtPath(data, path);
  if (!r.ok() || r->empty()) return {};
  return r->front();
}

bool IsFalseFlag(const arvexutil::Value& v) {
  if (const bool* b = v.As<bool>()) return !*b;
  // A null pointer counts as false, while a value of another type does not and lets paging go on.
  if (const auto* b = v.As<std::shared_ptr<bool>>()) return !*b || !**b;
  return false;
}

bool IsEmptyText(const arvexutil::Value& v) {
  if (const std::string* s = v.As<std::string>()) return s->empty();
  if (const auto* s = v.As<std::shared_ptr<std::string>>()) return !*s || (*s)->empty();
  return false;
}

}  // namespace

std::vector<arvexutil::Value> Request::nextPageTokens() const {
  if (!Operation || !Operation->Paginator || !Data) return {};
  const Paginator& paginator = *Operation->Paginator;
  if (!paginator.TruncationToken.empty()) {
    arvexutil::Value truncated = First(*Data, paginator.TruncationToken);
    // A missing truncation value ends paging too, even if the response holds tokens.
    if (truncated.empty() || IsFalseFlag(truncated)) return {};
  }
  std::vector<arvexutil::Value> tokens;
  bool found = false;
  for (const std::string& path : paginator.OutputTokens) {
    arvexutil::Value token = First(*Data, path);
    if (token.empty() || IsEmptyText(token)) {
      // The placeholder keeps positions aligned with the input paths: if only the second token is
      // present, it still goes to the second input.
      tokens.emplace_back();
      continue;
    }
    tokens.push_back(std::move(token));
    found = true;
  }
  // Placeholders alone mean there is no next page, although the list is not empty.
  if (!found) return {};
  return tokens;
}

Request::NextPageInput Request::nextPageInput() const {
  std::vector<arvexutil::Value> tokens = nextPageTokens();
  if (tokens.empty()) return {};
  if (!Params) return {true, nullptr};
  // The tokens go into a copy, since the original input is needed for the comparison below.
  std::shared_ptr<request::Params> params = arvexutil::CopyOf(Params);
  const std::vector<std::string>& inputs = Operation->Paginator->InputTokens;
  for (size_t i = 0; i < inputs.size() && i < tokens.size(); ++i) {
    arvexutil::SetValueAtPath(*params, inputs[i], tokens[i]);
  }
  // The service answered with the tokens it was sent: the next page would be this one again,
  // and a walk would page for ever. The inputs differ in nothing but the tokens, so their text
  // forms compare the tokens, whatever their types and paths.
  if (arvexutil::Prettify(*params) == arvexutil::Prettify(*Params)) return {};
  return {true, std::move(params)};
}

bool Request::HasNextPage() {
  logDeprecatedf(Config.Logger.get(), logDeprecatedHasNextPage, kHasNextPageNotice);
  return nextPageInput().exists;
}

std::shared_ptr<Request> Request::NextPage() {
  logDeprecatedf(Config.Logger.get(), logDeprecatedNextPage, kNextPageNotice);
  NextPageInput input = nextPageInput();
  if (!input.exists) return nullptr;
  // Data is not null here, because a next page exists only when tokens were read from it.
  Output data = Data->DescribedType().NewDescribed();
  return New(Config, ClientInfo, Handlers, Retryer, Operation, std::move(input.params),
             std::move(data));
}

arvexerr::Err Request::EachPage(const std::function<bool(const Output& data, bool last_page)>& fn) {
  logDeprecatedf(Config.Logger.get(), logDeprecatedEachPage, kEachPageNotice);
  Request* page = this;
  std::shared_ptr<Request> next;
  while (page != nullptr) {
    if (arvexerr::Err err = page->Send()) return err;
    if (!fn(page->Data, !page->HasNextPage())) return page->Error;
    // The new request is made before the assignment releases the page it came from; the raw
    // pointer is then moved on at once.
    next = page->NextPage();
    page = next.get();
  }
  return nullptr;
}

}  // namespace objectstorage::request
