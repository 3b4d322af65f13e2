/*
 * Keeps ordered lists of named handlers, runs them over a request and builds the handler that
 * extends the User-Agent header. Edits go by name and affect every entry that has it, while the
 * Set methods try a swap first and insert only when nothing matched. Run tolerates handlers that
 * change the list it is walking. Copying, clearing and testing a whole set all go through one
 * helper that visits its lists in pairs.
 */
#include "objectstorage/arvex/request/handlers.h"

#include <algorithm>
#include <iterator>

#include "objectstorage/arvex/request/request.h"

namespace objectstorage::request {

namespace {

// Applies f to each of the fourteen lists of a set, with the same list of another set.
template <class A, class B, class F>
void ForEachList(A& a, B& b, F&& f) {
  // A list added to the set must be added here too, or Copy would drop its handlers, Clear would
  // keep them and IsEmpty would overlook them.
  f(a.Validate, b.Validate);
  f(a.Build, b.Build);
  f(a.BuildStream, b.BuildStream);
  f(a.Sign, b.Sign);
  f(a.Send, b.Send);
  f(a.ValidateResponse, b.ValidateResponse);
  f(a.Unmarshal, b.Unmarshal);
  f(a.UnmarshalStream, b.UnmarshalStream);
  f(a.UnmarshalMeta, b.UnmarshalMeta);
  f(a.UnmarshalError, b.UnmarshalError);
  f(a.Retry, b.Retry);
  f(a.AfterRetry, b.AfterRetry);
  f(a.CompleteAttempt, b.CompleteAttempt);
  f(a.Complete, b.Complete);
}

}  // namespace

void HandlerList::PushBack(HandlerFunc fn) {
  PushBackNamed({std::string(kAnonymousHandlerName), std::move(fn)});
}

void HandlerList::PushBackNamed(NamedHandler n) {
  if (list_.capacity() == 0) list_.reserve(5);
  list_.push_back(std::move(n));
}

void HandlerList::PushFront(HandlerFunc fn) {
  PushFrontNamed({std::string(kAnonymousHandlerName), std::move(fn)});
}

void HandlerList::PushFrontNamed(NamedHandler n) {
  // A full list, or a new one with no storage, is rebuilt with the new entry first, so the old
  // entries move once. With spare room they shift by one place instead.
  if (list_.size() == list_.capacity()) {
    std::vector<NamedHandler> grown;
    grown.reserve(list_.size() + 1);
    grown.push_back(std::move(n));
    std::move(list_.begin(), list_.end(), std::back_inserter(grown));
    list_ = std::move(grown);
  } else {
    list_.insert(list_.begin(), std::move(n));
  }
}

void HandlerList::Remove(const NamedHandler& n) { RemoveByName(n.Name); }

void HandlerList::RemoveByName(std::string_view name) {
  std::erase_if(list_, [&](const NamedHandler& h) { return h.Name == name; });
}

bool HandlerList::SwapNamed(const NamedHandler& n) {
  bool swapped = false;
  for (NamedHandler& h : list_) {
    if (h.Name == n.Name) {
      h.Fn = n.Fn;
      swapped = true;
    }
  }
  return swapped;
}

bool HandlerList::Swap(std::string_view name, const NamedHandler& replacement) {
  bool swapped = false;
  for (NamedHandler& h : list_) {
    if (h.Name == name) {
      h = replacement;
      swapped = true;
    }
  }
  return swapped;
}

void HandlerList::SetBackNamed(NamedHandler n) {
  // SwapNamed leaves n intact, so it can still be moved into the list when no entry matched.
  if (!SwapNamed(n)) PushBackNamed(std::move(n));
}

void HandlerList::SetFrontNamed(NamedHandler n) {
  if (!SwapNamed(n)) PushFrontNamed(std::move(n));
}

void HandlerList::Run(Request& r) const {
  const std::size_t count = list_.size();
  // The first bound skips entries appended during the run; the second is checked anew each time
  // because a handler may shrink the list.
  for (std::size_t i = 0; i < count && i < list_.size(); ++i) {
    // Our own reference, so that a handler that removes itself keeps running.
    HandlerFunc fn = list_[i].Fn;
    fn(r);
    AfterEachFunc after = AfterEachFn;
    // The position may now hold another entry than the one that ran, or none if the list shrank;
    // in the latter case the after-each function is skipped.
    if (after && i < list_.size() && !after(HandlerListRunItem{i, list_[i], r})) return;
  }
}

HandlerList HandlerList::copy() const {
  HandlerList n;
  n.AfterEachFn = AfterEachFn;
  // AfterEachFn is already carried over, so even an empty list keeps it.
  if (list_.empty()) return n;
  n.list_.reserve(list_.size());
  n.list_.assign(list_.begin(), list_.end());
  return n;
}

Handlers Handlers::Copy() const {
  Handlers n;
  ForEachList(n, *this, [](HandlerList& to, const HandlerList& from) { to = from.copy(); });
  return n;
}

void Handlers::Clear() {
  // The helper needs two sets, so this one is passed twice and the second is ignored.
  ForEachList(*this, *this, [](HandlerList& l, const HandlerList&) { l.Clear(); });
}

bool Handlers::IsEmpty() const {
  bool empty = true;
  ForEachList(*this, *this,
              [&](const HandlerList& l, const HandlerList&) { empty = empty && l.Len() == 0; });
  return empty;
}

HandlerFunc MakeAddToUserAgentHandler(std::string_view name, std::string_view version,
                                      const std::vector<std::string>& extra) {
  std::string token = std::string(name) + "/" + std::string(version);
  if (!extra.empty()) {
    token += " (";
    for (std::size_t i = 0; i < extra.size(); ++i) token += (i > 0 ? "; " : "") + extra[i];
    token += ")";
  }
  return [token = std::move(token)](Request& r) { AddToUserAgent(r, token); };
}

void AddToUserAgent(Request& r, std::string_view text) {
  http::Header& header = r.HTTPRequest->Header;
  std::string value = header.Get("User-Agent");
  if (!value.empty()) {
    value += " ";
    value += text;
  } else {
    // An empty header value is treated like a missing one, which avoids a leading blank.
    value = std::string(text);
  }
  header.Set("User-Agent", std::move(value));
}

}  // namespace objectstorage::request
