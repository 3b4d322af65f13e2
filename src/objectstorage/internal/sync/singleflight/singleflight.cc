#include "objectstorage/internal/sync/singleflight/singleflight.h"

#include <system_error>

#include "base/threads/thread_start.h"

namespace objectstorage::singleflight {

bool ResultQueue::Send(Result result) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (slot_) return false;
    slot_ = std::move(result);
  }
  ready_.notify_all();
  return true;
}

std::optional<Result> ResultQueue::Receive(const std::function<bool()>& stop) {
  std::unique_lock<std::mutex> lock(mutex_);
  ready_.wait(lock, [&] { return slot_.has_value() || (stop && stop()); });
  if (!slot_) return std::nullopt;
  std::optional<Result> result = std::move(slot_);
  slot_.reset();
  return result;
}

void ResultQueue::Wake() {
  // Taking the lock first: a waiter that has just asked `stop` is then already waiting.
  { std::lock_guard<std::mutex> lock(mutex_); }
  ready_.notify_all();
}

void Group::call::Wait() {
  std::unique_lock<std::mutex> lock(wg_mutex);
  wg_done.wait(lock, [this] { return wg_released; });
}

void Group::call::Release() {
  {
    std::lock_guard<std::mutex> lock(wg_mutex);
    wg_released = true;
  }
  wg_done.notify_all();
}

Group::Group() : state_(std::make_shared<State>()) {}

Result Group::Do(const std::string& key, const Function& fn) {
  std::unique_lock<std::mutex> lock(state_->mu);
  if (!state_->m) state_->m.emplace();
  if (auto it = state_->m->find(key); it != state_->m->end()) {
    std::shared_ptr<call> c = it->second;
    ++c->dups;
    lock.unlock();
    c->Wait();
    return {Answer{c->val, true}, c->err};
  }
  auto c = std::make_shared<call>();
  (*state_->m)[key] = c;
  lock.unlock();
  doCall(state_, c, key, fn);
  lock.lock();
  bool shared = c->dups > 0;
  return {Answer{c->val, shared}, c->err};
}

ResultQueuePtr Group::DoChan(const std::string& key, Function fn) {
  auto ch = std::make_shared<ResultQueue>();
  std::unique_lock<std::mutex> lock(state_->mu);
  if (!state_->m) state_->m.emplace();
  if (auto it = state_->m->find(key); it != state_->m->end()) {
    ++it->second->dups;
    it->second->chans.push_back(ch);
    return ch;
  }
  auto c = std::make_shared<call>();
  c->chans.push_back(ch);
  (*state_->m)[key] = c;
  lock.unlock();
  // Detached: the run owns the group's state, the call and fn (with whatever fn captured), so
  // nothing it touches goes away while it runs, and nobody has to wait for it. When the system
  // gives no thread the run is made here, and the queue holds its result on return: a call left
  // under the key with no run would keep every later caller of the key waiting.
  auto run = [g = state_, c, key, fn = std::move(fn)] { doCall(g, c, key, fn); };
  try {
    base::StartThread(run).detach();
  } catch (const std::system_error&) {
    run();
  }
  return ch;
}

void Group::Forget(const std::string& key) {
  std::lock_guard<std::mutex> lock(state_->mu);
  if (!state_->m) return;
  if (auto it = state_->m->find(key); it != state_->m->end()) {
    it->second->forgotten = true;
    state_->m->erase(it);
  }
}

void doCall(const std::shared_ptr<Group::State>& g, const std::shared_ptr<Group::call>& c,
            const std::string& key, const Function& fn) {
  FunctionResult result = fn();
  c->err = result.error();
  c->val = std::move(result).value();
  c->Release();

  std::lock_guard<std::mutex> lock(g->mu);
  if (!c->forgotten && g->m) g->m->erase(key);
  for (const ResultQueuePtr& ch : c->chans) ch->Send(Result{Answer{c->val, c->dups > 0}, c->err});
}

}  // namespace objectstorage::singleflight
