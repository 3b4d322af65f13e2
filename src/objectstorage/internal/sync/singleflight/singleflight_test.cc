#include "objectstorage/internal/sync/singleflight/singleflight.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "base/threads/thread_start.h"

namespace objectstorage::singleflight {
namespace {

// A function that blocks until released and then answers with its text.
struct Gate {
  std::promise<void> open;
  std::shared_future<void> opened = open.get_future().share();
  std::atomic<int> runs{0};

  Function Answer(const std::string& text) {
    return [this, text] {
      ++runs;
      opened.wait();
      return FunctionResult{text, nullptr};
    };
  }
};

std::string Text(const Result& r) { return std::any_cast<std::string>(r->Val); }

TEST(GroupTest, DoRunsTheFunctionAlone) {
  Group g;
  Result r = g.Do("k", [] { return FunctionResult{std::string("v"), arvexerr::NewPlain("e")}; });
  EXPECT_EQ(std::any_cast<std::string>(r->Val), "v");
  EXPECT_EQ(r.error()->Error(), "e");
  EXPECT_FALSE(r->Shared);
}

TEST(GroupTest, CallersThatJoinShareOneRunAndAllSeeItShared) {
  Group g;
  Gate gate;
  ResultQueuePtr first = g.DoChan("k", gate.Answer("one"));
  ResultQueuePtr second = g.DoChan("k", gate.Answer("two"));
  // A Do that joins waits for the same run.
  auto joined = std::async(std::launch::async, [&] { return g.Do("k", gate.Answer("three")); });
  ResultQueuePtr other_key = g.DoChan("other", [] {
    return FunctionResult{std::string("x"), nullptr};
  });
  gate.open.set_value();

  Result a = *first->Receive(), b = *second->Receive();
  EXPECT_EQ(Text(a), "one");
  EXPECT_EQ(Text(b), "one");
  EXPECT_TRUE(a->Shared);
  EXPECT_TRUE(b->Shared);
  Result c = joined.get();
  // The Do may have come after the run ended, and then ran on its own.
  if (c->Shared) {
    EXPECT_EQ(std::any_cast<std::string>(c->Val), "one");
  }
  EXPECT_FALSE(other_key->Receive()->value().Shared);
}

TEST(GroupTest, ForgetLetsANewRunStartAndTheOldOneLeavesItAlone) {
  Group g;
  Gate gate1, gate2;
  ResultQueuePtr first = g.DoChan("k", gate1.Answer("one"));
  g.Forget("k");
  ResultQueuePtr second = g.DoChan("k", gate2.Answer("two"));
  gate1.open.set_value();
  EXPECT_EQ(Text(*first->Receive()), "one");
  // The first run has ended; the second still stands under the key.
  ResultQueuePtr third = g.DoChan("k", gate1.Answer("three"));
  gate2.open.set_value();
  EXPECT_EQ(Text(*second->Receive()), "two");
  Result joined = *third->Receive();
  EXPECT_EQ(Text(joined), "two");
  EXPECT_TRUE(joined->Shared);
  EXPECT_EQ(gate1.runs, 1);
  EXPECT_EQ(gate2.runs, 1);
}

TEST(GroupTest, AnAbandonedQueueStillTakesItsResult) {
  Group g;
  std::promise<void> ran;
  {
    ResultQueuePtr dropped = g.DoChan("k", [&ran] {
      ran.set_value();
      return FunctionResult{std::string("v"), nullptr};
    });
  }
  ran.get_future().wait();
  // Whether this call still joins the abandoned run or comes after it, it is answered.
  Result r = g.Do("k", [] { return FunctionResult{std::string("w"), nullptr}; });
  EXPECT_EQ(std::any_cast<std::string>(r->Val), r->Shared ? "v" : "w");
}

// A thread the system refuses: the run is made before DoChan returns, and leaves the key free.
TEST(GroupTest, WithoutAThreadDoChanRunsOnTheCallerAndFreesTheKey) {
  Group g;
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id ran_on;
  ResultQueuePtr queue;
  {
    const base::ThreadStartLimitForTest refused(0);
    queue = g.DoChan("k", [&ran_on] {
      ran_on = std::this_thread::get_id();
      return FunctionResult{std::string("v"), nullptr};
    });
  }
  EXPECT_EQ(ran_on, caller);
  const std::optional<Result> r = queue->Receive([] { return true; });  // there without a wait
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(Text(*r), "v");
  EXPECT_FALSE((*r)->Shared);
  EXPECT_EQ(Text(g.Do("k", [] { return FunctionResult{std::string("w"), nullptr}; })), "w");
}

TEST(ResultQueueTest, HoldsOneResultAndStopsWaitingWhenAsked) {
  ResultQueue q;
  EXPECT_TRUE(q.Send(Result{Answer{std::string("a")}, nullptr}));
  EXPECT_FALSE(q.Send(Result{Answer{std::string("b")}, nullptr}));
  EXPECT_EQ(Text(*q.Receive()), "a");

  std::atomic<bool> stop{false};
  auto waiting =
      std::async(std::launch::async, [&] { return q.Receive([&] { return stop.load(); }); });
  stop = true;
  q.Wake();
  EXPECT_FALSE(waiting.get().has_value());
}

}  // namespace
}  // namespace objectstorage::singleflight
