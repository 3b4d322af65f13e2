/*
 * Checks the handler lists: edits by name, the order of a run while handlers change the list,
 * copying of whole sets and the User-Agent text. Most handlers here are recorders that append a
 * label to a shared trail, so a test can compare what ran and in which order. Tables hold
 * functions that build or fill a list, and the loops below them compare the resulting names or
 * trail.
 */
#include "objectstorage/arvex/request/handlers.h"

#include <gtest/gtest.h>

#include "objectstorage/arvex/request/request.h"

namespace objectstorage::request {
namespace {

// A request whose handlers record their names in its trail.
struct Trail {
  std::vector<std::string> names;
};

// The trail is captured by reference and must outlive the handler. The label is separate from the
// entry's name, so functions under one name can be told apart.
HandlerFunc Record(Trail& trail, const std::string& name) {
  return [&trail, name](Request&) { trail.names.push_back(name); };
}

std::vector<std::string> Names(const HandlerList& l) {
  std::vector<std::string> names;
  for (const NamedHandler& h : l.entries()) names.push_back(h.Name);
  return names;
}

// The trail is emptied first, so the result covers this run alone.
std::vector<std::string> RunNames(const HandlerList& l, Trail& trail) {
  trail.names.clear();
  Request r;
  l.Run(r);
  return trail.names;
}

TEST(HandlerListTest, OperationsByName) {
  Trail trail;
  auto named = [&](const char* name) { return NamedHandler{name, Record(trail, name)}; };
  auto list_of = [&](const std::vector<const char*>& names) {
    HandlerList l;
    for (const char* n : names) l.PushBackNamed(named(n));
    return l;
  };
  struct Case {
    const char* name;
    // Called in the loop below; the lambdas capture the trail and both helpers by reference, which
    // live until the test ends.
    std::function<HandlerList()> make;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"push back without name",
       [&] {
         HandlerList l;
         l.PushBack(Record(trail, "x"));
         return l;
       },
       {"__anonymous"}},
      {"push front",
       [&] {
         auto l = list_of({"A", "B"});
         // The first append reserved room for five, so this insertion shifts entries within
         // existing storage.
         l.PushFrontNamed(named("N"));
         return l;
       },
       {"N", "A", "B"}},
      {"push front on a new list",
       [&] {
         HandlerList l;
         // Size and capacity are both zero here, so this takes the path that builds new storage.
         l.PushFrontNamed(named("N"));
         return l;
       },
       {"N"}},
      {"remove without match",
       [&] {
         auto l = list_of({"A", "B"});
         l.RemoveByName("C");
         return l;
       },
       {"A", "B"}},
      {"remove every match",
       [&] {
         auto l = list_of({"A", "B", "A", "D"});
         l.RemoveByName("A");
         return l;
       },
       {"B", "D"}},
      {"remove ignores the function",
       [&] {
         auto l = list_of({"A", "B"});
         // This makes a new function object, so nothing but the name can match the listed entry.
         l.Remove(named("A"));
         return l;
       },
       {"B"}},
      {"remove is case-sensitive",
       [&] {
         auto l = list_of({"A"});
         l.RemoveByName("a");
         return l;
       },
       {"A"}},
      {"swap renames",
       [&] {
         auto l = list_of({"A", "C"});
         l.Swap("A", named("B"));
         // The swap replaced the name as well, so this removal finds nothing and "B" stays.
         l.RemoveByName("A");
         return l;
       },
       {"B", "C"}},
      {"set back of a new name appends",
       [&] {
         auto l = list_of({"A"});
         l.SetBackNamed(named("B"));
         return l;
       },
       {"A", "B"}},
      {"set front of a new name inserts",
       [&] {
         auto l = list_of({"A"});
         l.SetFrontNamed(named("B"));
         return l;
       },
       {"B", "A"}},
      {"set back of a listed name stays in place",
       [&] {
         auto l = list_of({"A", "B"});
         // The name is listed, so the function is replaced where it stands and the order is kept.
         l.SetBackNamed(named("A"));
         return l;
       },
       {"A", "B"}},
  };
  for (const Case& c : cases) {
    HandlerList l = c.make();
    EXPECT_EQ(Names(l), c.names) << c.name;
  }
}

TEST(HandlerListTest, SwapNamedGivesEveryMatchTheFunction) {
  Trail trail;
  HandlerList l;
  l.PushBackNamed({"A", Record(trail, "a1")});
  l.PushBackNamed({"B", Record(trail, "b")});
  l.PushBackNamed({"A", Record(trail, "a2")});
  // Without a match the result is false and the functions are untouched, as the next run shows.
  EXPECT_FALSE(l.SwapNamed({"C", Record(trail, "c")}));
  EXPECT_EQ(RunNames(l, trail), (std::vector<std::string>{"a1", "b", "a2"}));
  EXPECT_TRUE(l.SwapNamed({"A", Record(trail, "new")}));
  EXPECT_EQ(RunNames(l, trail), (std::vector<std::string>{"new", "b", "new"}));
  l.SetBackNamed({"B", Record(trail, "b2")});
  EXPECT_EQ(RunNames(l, trail), (std::vector<std::string>{"new", "b2", "new"}));
  // The swaps changed functions alone; the names and their order are as first added.
  EXPECT_EQ(Names(l), (std::vector<std::string>{"A", "B", "A"}));
}

TEST(HandlerListTest, RunVisitsTheEntriesHeldAtTheStart) {
  Trail trail;
  int after_calls = 0;
  struct Case {
    const char* name;
    // Fills the list in place, because some handlers capture it by reference and must change the
    // very list that is running.
    std::function<void(HandlerList&)> setup;
    std::vector<std::string> ran;
  };
  const Case cases[] = {
      {"empty list", [](HandlerList&) {}, {}},
      {"after-each false stops",
       [&](HandlerList& l) {
         l.PushBackNamed({"1", Record(trail, "1")});
         l.PushBackNamed({"2", Record(trail, "2")});
         l.AfterEachFn = [&](const HandlerListRunItem& item) {
           ++after_calls;
           // Index 0 gives false, so the run ends after the first handler and the second is not
           // reached.
           return item.Index != 0;
         };
       },
       {"1"}},
      {"an error does not stop the list",
       [&](HandlerList& l) {
         l.PushBack([&](Request& r) {
           trail.names.push_back("fail");
           r.Error = arvexerr::New("X", "y", nullptr);
         });
         l.PushBackNamed({"next", Record(trail, "next")});
       },
       {"fail", "next"}},
      {"appended during the run is not visited",
       [&](HandlerList& l) {
         l.PushBackNamed({"grow", [&](Request&) {
                            trail.names.push_back("grow");
                            // One entry was held at the start, so the run ends after index 0
                            // although the list now has two.
                            l.PushBackNamed({"late", Record(trail, "late")});
                          }});
       },
       {"grow"}},
      {"a handler that removes itself",
       [&](HandlerList& l) {
         l.PushBackNamed({"self", [&](Request&) {
                            trail.names.push_back("self");
                            // Run holds its own reference to this function, which keeps it alive
                            // while its entry is erased.
                            l.RemoveByName("self");
                          }});
         l.PushBackNamed({"a", Record(trail, "a")});
         l.PushBackNamed({"b", Record(trail, "b")});
       },
       // "a" moved into the visited position; the run goes on from there.
       {"self", "b"}},
      {"a handler that inserts at the front",
       [&](HandlerList& l) {
         l.PushBackNamed({"front", [&](Request&) {
                            trail.names.push_back("front");
                            // The first insertion gives "new", "front", "a", so index 1 is "front"
                            // again. The limit of two taken at the start then ends the run before
                            // "a" is reached.
                            l.PushFrontNamed({"new", Record(trail, "new")});
                          }});
         l.PushBackNamed({"a", Record(trail, "a")});
       },
       {"front", "front"}},
  };
  for (const Case& c : cases) {
    HandlerList l;
    c.setup(l);
    EXPECT_EQ(RunNames(l, trail), c.ran) << c.name;
  }
  // One case sets the after-each function, and its first call stops the run, so the total over the
  // table is one.
  EXPECT_EQ(after_calls, 1);
}

TEST(HandlersTest, CopyClearAndIsEmpty) {
  Handlers h;
  EXPECT_TRUE(h.IsEmpty());
  h.BuildStream.PushBack([](Request&) {});
  EXPECT_FALSE(h.IsEmpty());
  // Clearing the whole set must also reach the stream phases, which IsEmpty has just been shown to
  // count.
  h.Clear();
  EXPECT_TRUE(h.IsEmpty());
  h.UnmarshalStream.PushBack([](Request&) {});
  EXPECT_FALSE(h.IsEmpty());

  AfterEachFunc after = [](const HandlerListRunItem&) { return true; };
  h.Send.AfterEachFn = after;
  h.Send.PushBack([](Request&) {});
  Handlers copy = h.Copy();
  copy.Send.PushBack([](Request&) {});
  // The lists are separate after the copy, so the append to one leaves the other at one entry.
  EXPECT_EQ(h.Send.Len(), 1u);
  EXPECT_EQ(copy.Send.Len(), 2u);
  EXPECT_TRUE(copy.Send.AfterEachFn == after);
  EXPECT_TRUE(copy.Send.entries()[0].Fn == h.Send.entries()[0].Fn);  // shared, not copied
  h.Send.Clear();
  EXPECT_TRUE(h.Send.AfterEachFn == after);
}

TEST(UserAgentTest, AddsTheTokenAfterAnyValue) {
  struct Case {
    std::vector<std::string> extra;
    // No value means the header is absent; an empty text means it is present but blank. Both give
    // the token alone.
    std::optional<std::string> existing;
    std::string want;
  };
  const Case cases[] = {
      {{"A", "B"}, std::nullopt, "N/V (A; B)"},
      {{"A", "B"}, "U", "U N/V (A; B)"},
      {{}, std::nullopt, "N/V"},
      {{}, "", "N/V"},
  };
  for (const Case& c : cases) {
    Request r;
    r.HTTPRequest = std::make_shared<http::HttpRequest>();
    if (c.existing) r.HTTPRequest->Header.Add("User-Agent", *c.existing);
    MakeAddToUserAgentHandler("N", "V", c.extra)(r);
    // Comparing all values shows that the header was replaced rather than given a second value.
    EXPECT_EQ(r.HTTPRequest->Header.Values("User-Agent"), std::vector<std::string>{c.want});
  }
}

}  // namespace
}  // namespace objectstorage::request
