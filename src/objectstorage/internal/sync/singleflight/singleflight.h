#pragma once
// Runs one function per key at a time and hands its result to every caller that asked for that
// key meanwhile. `Do` runs the function on the caller's thread; `DoChan` runs it on a detached
// thread and answers through a one-slot queue, so a caller may stop waiting at any time: the run
// goes on, owning what it needs, and delivers into the queue whether or not anyone still reads it.
#include <any>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/errors/result.h"
#include "objectstorage/arvex/arvexerr/errors.h"

namespace objectstorage::singleflight {

struct Answer {
  std::any Val;
  bool Shared = false;  // the result went to more than one caller
};
// What a caller gets: the run's value and error, and whether they went to more than one caller.
using Result = base::Result<Answer, arvexerr::Err>;
// What the function of a run hands back.
using FunctionResult = base::Result<std::any, arvexerr::Err>;
using Function = std::function<FunctionResult()>;

// A queue with capacity for one result. Delivery never blocks: the one result a call sends always
// finds the slot free.
class ResultQueue {
 public:
  // Fills the slot; false (and nothing changed) when it is already full.
  bool Send(Result result);
  // Waits for the result, or until `stop` answers true; `stop` is asked under the queue's lock,
  // at the start and after every Wake.
  std::optional<Result> Receive(const std::function<bool()>& stop = nullptr);
  // Makes a waiting Receive ask its `stop` again.
  void Wake();

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::optional<Result> slot_;
};

using ResultQueuePtr = std::shared_ptr<ResultQueue>;

class Group {
 public:
  Group();
  Group(const Group&) = delete;
  Group& operator=(const Group&) = delete;

  // Runs fn unless a run for the key is in flight, then waits for that run instead.
  Result Do(const std::string& key, const Function& fn);
  // The same without waiting: the run starts on a thread of its own, and its result arrives in
  // the returned queue. Where the system gives no thread the run is made before the return.
  ResultQueuePtr DoChan(const std::string& key, Function fn);
  // Later calls for the key start a new run instead of joining the one in flight, which still
  // answers every caller that joined it.
  void Forget(const std::string& key);

  struct call;
  struct State;

 private:
  // Shared with every running call, so that a detached run outlives whatever made it.
  std::shared_ptr<State> state_;
};

struct Group::call {
  // The completion latch: released once fn has returned and val and err are written.
  std::mutex wg_mutex;
  std::condition_variable wg_done;
  bool wg_released = false;

  std::any val;
  arvexerr::Err err;
  // Guarded by the group's mu.
  bool forgotten = false;
  int dups = 0;
  std::vector<ResultQueuePtr> chans;

  void Wait();
  void Release();
};

struct Group::State {
  std::mutex mu;
  std::optional<std::map<std::string, std::shared_ptr<call>>> m;  // made on first use
};

// Runs fn for the call and hands out its result.
void doCall(const std::shared_ptr<Group::State>& g, const std::shared_ptr<Group::call>& c,
            const std::string& key, const Function& fn);

}  // namespace objectstorage::singleflight
