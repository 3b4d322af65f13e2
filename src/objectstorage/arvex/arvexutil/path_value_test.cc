/*
 * Checks how SetValueAtPath follows a path through a test record and what it stores there, and how
 * the index pattern splits a step. The first test is a table: each case prepares a ListInput, one
 * call applies the path and value, and a check looks at the record afterwards. Several cases pin
 * what must stay unchanged, or what is left behind when a walk stops halfway. The second test
 * feeds steps straight to the pattern.
 */
#include "objectstorage/arvex/arvexutil/path_value.h"

#include <gtest/gtest.h>
#include <re2/re2.h>

#include <functional>

#include "tests/support/objectstorage/records.h"

namespace objectstorage::arvexutil {
namespace {

namespace fake = support::objectstorage;
using fake::Entry;
using fake::ListInput;
using fake::Text;

std::shared_ptr<Entry> NewEntry(std::string key) {
  auto e = std::make_shared<Entry>();
  e->Key = Text(std::move(key));
  return e;
}

std::optional<std::vector<std::shared_ptr<Entry>>> Entries(std::vector<std::string> keys) {
  std::vector<std::shared_ptr<Entry>> list;
  for (std::string& k : keys) list.push_back(NewEntry(std::move(k)));
  return list;
}

// Shows a list as one text so that a check can compare it whole. A null entry and an entry with a
// null Key both give "-": a key "a" followed by a null one reads "a,-,".
std::string Keys(const ListInput& in) {
  if (!in.Entries) return "null";
  std::string out;
  for (const auto& e : *in.Entries) out += (e && e->Key ? *e->Key : std::string("-")) + ",";
  return out;
}

TEST(SetValueAtPathTest, Cases) {
  // Both texts live outside the cases so that checks can compare addresses: keep must still be the
  // field's target after an overwrite, while mine must not be, since a reference is stored as a
  // copy.
  auto keep = std::make_shared<std::string>("old");
  auto mine = std::make_shared<std::string>("mine");
  struct Case {
    std::string name;
    std::function<void(ListInput&)> setup;
    std::string path;
    Value value;
    std::function<void(const ListInput&)> check;
  };
  const Case cases[] = {
      {"a text into a null optional text", [](ListInput&) {}, "Marker", std::string("m"),
       [](const ListInput& in) {
         ASSERT_NE(in.Marker, nullptr);
         EXPECT_EQ(*in.Marker, "m");
       }},
      {"a reference to text is copied", [](ListInput&) {}, "Marker", mine,
       [&](const ListInput& in) {
         ASSERT_NE(in.Marker, nullptr);
         EXPECT_NE(in.Marker, mine);
         EXPECT_EQ(*in.Marker, "mine");
       }},
      {"a set text is overwritten in place", [&](ListInput& in) { in.Marker = keep; }, "marker",
       std::string("new"),
       [&](const ListInput& in) {
         EXPECT_EQ(in.Marker, keep);
         EXPECT_EQ(*keep, "new");
       }},
      {"nothing makes an optional field null", [](ListInput& in) { in.Marker = Text("x"); },
       "Marker", Value(), [](const ListInput& in) { EXPECT_EQ(in.Marker, nullptr); }},
      {"nothing makes a list null", [](ListInput& in) { in.Tags = std::vector<std::string>{"a"}; },
       "Tags", Value(), [](const ListInput& in) { EXPECT_FALSE(in.Tags.has_value()); }},
      {"a null reference to text leaves an empty text", [](ListInput&) {}, "Marker",
       std::shared_ptr<std::string>(),
       [](const ListInput& in) {
         // A typed reference that is null differs from Value(): the field is made and holds an
         // empty text instead of becoming null.
         ASSERT_NE(in.Marker, nullptr);
         EXPECT_EQ(*in.Marker, "");
       }},
      {"a missing record on the way is created", [](ListInput&) {}, "Start . Key", std::string("k"),
       [](const ListInput& in) {
         ASSERT_NE(in.Start, nullptr);
         ASSERT_NE(in.Start->Key, nullptr);
         EXPECT_EQ(*in.Start->Key, "k");
       }},
      {"two dots in a row set nothing", [](ListInput&) {}, "Start..Key", std::string("k"),
       [](const ListInput& in) {
         // The record made by the first step stays.
         ASSERT_NE(in.Start, nullptr);
         // The path splits into "Start", "" and "Key"; the empty step matches no field, so the
         // walk ends before Key.
         EXPECT_EQ(in.Start->Key, nullptr);
       }},
      {"a path ending in a dot sets nothing", [](ListInput&) {}, "Marker.", std::string("m"),
       [](const ListInput& in) {
         // Marker is made on the way to the empty last step, which selects nothing, so the new
         // text stays empty and "m" is not stored.
         ASSERT_NE(in.Marker, nullptr);
         EXPECT_EQ(*in.Marker, "");
       }},
      {"the second alternative when the first names no field", [](ListInput&) {},
       "Start.Nope || Token", std::string("t"),
       [](const ListInput& in) {
         EXPECT_NE(in.Start, nullptr);  // made while following the first
         ASSERT_NE(in.Token, nullptr);
         EXPECT_EQ(*in.Token, "t");
       }},
      {"index -1 is the last element",
       [](ListInput& in) {
         in.Entries = Entries({"a", "b"});
       },
       "Entries[-1].Key", std::string("z"),
       [](const ListInput& in) { EXPECT_EQ(Keys(in), "a,z,"); }},
      {"[] is every element",
       [](ListInput& in) {
         in.Entries = Entries({"a", "b"});
       },
       "Entries[].Key", std::string("z"), [](const ListInput& in) { EXPECT_EQ(Keys(in), "z,z,"); }},
      {"an index past the end sets nothing",
       [](ListInput& in) {
         in.Entries = Entries({"a", "b"});
       },
       "Entries[5].Key", std::string("z"),
       [](const ListInput& in) { EXPECT_EQ(Keys(in), "a,b,"); }},
      {"a negative index before the start sets nothing",
       [](ListInput& in) {
         // With two elements, -3 gives 2 - 3 = -1, which lies before the first one; the index does
         // not wrap round.
         in.Entries = Entries({"a", "b"});
       },
       "Entries[-3].Key", std::string("z"),
       [](const ListInput& in) { EXPECT_EQ(Keys(in), "a,b,"); }},
      {"an index beyond 32 bits takes the nearest bound",
       [](ListInput& in) {
         in.Entries = Entries({"a", "b"});
       },
       "Entries[-99999999999].Key", std::string("z"),
       [](const ListInput& in) { EXPECT_EQ(Keys(in), "a,b,"); }},
      {"two fields differing only in case", [](ListInput&) {}, "name", std::string("n"),
       [](const ListInput& in) {
         // Both Name and NAME match "name" when case is ignored; neither is chosen, so the plain
         // text stays empty and the optional one is not even created.
         EXPECT_EQ(in.Name, "");
         EXPECT_EQ(in.NAME, nullptr);
       }},
      {"nothing after [] clears only the first match",
       [](ListInput& in) {
         // With a value, "Entries[].Key" reaches both entries; with nothing, the first Key reached
         // is made null and is the sole place, so "b" survives.
         in.Entries = Entries({"a", "b"});
       },
       "Entries[].Key", Value(), [](const ListInput& in) { EXPECT_EQ(Keys(in), "-,b,"); }},
      {"nothing after * clears the field found",
       [](ListInput& in) {
         in.Start = NewEntry("a");
         in.Named = std::map<std::string, std::shared_ptr<Entry>>{};
       },
       "*.Key", Value(), [](const ListInput& in) { EXPECT_EQ(in.Start->Key, nullptr); }},
      {"a private field is skipped", [](ListInput&) {}, "secret", std::string("s"),
       [](const ListInput& in) { EXPECT_EQ(in.secret, nullptr); }},
      {"a value of another type is not stored", [](ListInput& in) { in.Marker = Text("m"); },
       "Marker", std::int64_t{5}, [](const ListInput& in) { EXPECT_EQ(*in.Marker, "m"); }},
      {"a plain field", [](ListInput&) {}, "Count", std::int64_t{5},
       [](const ListInput& in) { EXPECT_EQ(in.Count, 5); }},
      {"a field named in another case", [](ListInput&) {}, "BUCKEt", std::string("b"),
       [](const ListInput& in) { EXPECT_EQ(*in.Bucket, "b"); }},
      {"a step with two bracket pairs finds no field",
       [](ListInput& in) { in.Entries = Entries({"a"}); }, "Entries[0][0].Key", std::string("z"),
       [](const ListInput& in) { EXPECT_EQ(Keys(in), "a,"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new record for each case keeps changes from leaking into the next one. A failed ASSERT_NE
    // in a check returns from that lambda alone, so later cases still run.
    ListInput in;
    c.setup(in);
    SetValueAtPath(in, c.path, c.value);
    c.check(in);
  }
}

// The first group is greedy and leaves just the last bracket pair for the index; this is why the
// step "Entries[0][0]" looks for a field called "Entries[0]" and finds none.
TEST(SetValueAtPathTest, IndexExpressionSplitsOffTheLastBracketPair) {
  std::string name, index;
  EXPECT_TRUE(RE2::PartialMatch("Items[-12]", indexRe(), &name, &index));
  EXPECT_EQ(name, "Items");
  EXPECT_EQ(index, "-12");
  // The strings still hold "Items" and "-12" here; an index group without digits must overwrite
  // the latter with an empty text.
  EXPECT_TRUE(RE2::PartialMatch("a[0][]", indexRe(), &name, &index));
  EXPECT_EQ(name, "a[0]");
  EXPECT_EQ(index, "");
  // The name group needs at least one character before the bracket.
  EXPECT_FALSE(RE2::PartialMatch("[1]", indexRe(), &name, &index));
}

}  // namespace
}  // namespace objectstorage::arvexutil
