#pragma once
// The fourteen phases a request runs through, each an ordered list of named handlers. A client
// keeps one template set; each request runs its own copy, so handlers can be added, replaced and
// removed by name for one request without touching another.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace objectstorage::request {

class Request;

// A function shared by every copy of the list that holds it: copying a list never copies what a
// function captured.
template <class Signature>
class SharedFunction;

template <class R, class... Args>
class SharedFunction<R(Args...)> {
 public:
  SharedFunction() = default;
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, SharedFunction> &&
           std::is_invocable_r_v<R, F&, Args...>)
      SharedFunction(F f)  // implicit, so that a lambda can be given where a handler goes
      : fn_(std::make_shared<const std::function<R(Args...)>>(std::move(f))) {}

  R operator()(Args... args) const { return (*fn_)(std::forward<Args>(args)...); }
  explicit operator bool() const { return fn_ != nullptr; }
  // The same function (not merely an equal one).
  bool operator==(const SharedFunction& other) const { return fn_ == other.fn_; }

 private:
  std::shared_ptr<const std::function<R(Args...)>> fn_;
};

// A handler reports failure by setting the request's Error.
using HandlerFunc = SharedFunction<void(Request&)>;

struct NamedHandler {
  std::string Name;
  HandlerFunc Fn;
};

inline constexpr std::string_view kAnonymousHandlerName = "__anonymous";

struct HandlerListRunItem {
  std::size_t Index;
  // The entry at that position once it has run.
  const NamedHandler& Handler;
  request::Request& Request;
};

using AfterEachFunc = SharedFunction<bool(const HandlerListRunItem&)>;

class HandlerList {
 public:
  // Called after each handler during Run: true goes on, false ends the run.
  AfterEachFunc AfterEachFn;

  std::size_t Len() const { return list_.size(); }
  const std::vector<NamedHandler>& entries() const { return list_; }
  // Empties the list; its storage and AfterEachFn remain.
  void Clear() { list_.clear(); }

  void PushBack(HandlerFunc fn);
  void PushBackNamed(NamedHandler n);
  void PushFront(HandlerFunc fn);
  void PushFrontNamed(NamedHandler n);
  // Removes every entry of the name; the function given is not compared.
  void Remove(const NamedHandler& n);
  void RemoveByName(std::string_view name);
  // Gives every entry of the name the function; true when one was changed.
  bool SwapNamed(const NamedHandler& n);
  // Replaces every entry of the name, name and function; true when one was replaced.
  bool Swap(std::string_view name, const NamedHandler& replacement);
  // SwapNamed, and when nothing had the name, PushBackNamed / PushFrontNamed.
  void SetBackNamed(NamedHandler n);
  void SetFrontNamed(NamedHandler n);

  // Runs the entries in order. The entries visited are those held when the run starts; a handler
  // that removes entries or inserts some at the front shifts the ones that follow, and the run
  // stops at the list's end. Run never looks at the request's Error.
  void Run(Request& r) const;

  // A new list with the same entries and AfterEachFn, its storage exactly the size.
  HandlerList copy() const;

 private:
  std::vector<NamedHandler> list_;
};

struct Handlers {
  HandlerList Validate;
  HandlerList Build;
  HandlerList BuildStream;
  HandlerList Sign;
  HandlerList Send;
  HandlerList ValidateResponse;
  HandlerList Unmarshal;
  HandlerList UnmarshalStream;
  HandlerList UnmarshalMeta;
  HandlerList UnmarshalError;
  HandlerList Retry;
  HandlerList AfterRetry;
  HandlerList CompleteAttempt;
  HandlerList Complete;

  Handlers Copy() const;
  void Clear();
  bool IsEmpty() const;
};

// A handler that adds "name/version" to the User-Agent, followed by " (extra; extra)" when extras
// are given; the token is made once, here.
HandlerFunc MakeAddToUserAgentHandler(std::string_view name, std::string_view version,
                                      const std::vector<std::string>& extra = {});

// Sets the User-Agent header to its first value, a blank and the text, or to the text alone.
void AddToUserAgent(Request& r, std::string_view text);

}  // namespace objectstorage::request
