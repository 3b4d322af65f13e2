// Decoding in place (record_decode_in_place.cc): a value read before ends as a fresh one.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/no_destructor.h"
#include "base/records/record.h"
#include "base/records/record_test_records.h"

namespace base::record_test {
namespace {

// Members with values of their own, optional records with and without one, a nested record
// whose declared value differs from a fresh one of its kind, and lists of lists.
struct Preset {
  std::string Name = "a preset name long enough to live on the heap";
  std::int32_t Count = 7;
  double Score = 0.5;
  bool On = true;
  std::optional<std::string> Note = "kept";
  // Declared present, so an object read here starts from these contents: {"url":"u"} has to end as
  // {"u", "main"}. Backup below is declared absent, so an object read there starts from a fresh
  // Repo. ReplaceOptional picks between these two baselines.
  std::optional<Repo> Mirror = Repo{"mirror", "main"};
  std::optional<Repo> Backup;
  List<std::string> Tags = {"t"};
  std::vector<std::string> Plain = {"p", "q"};
  // Neither text is a fresh Repo's, so the baseline for this member has to come from the enclosing
  // Preset. With {"url":"r"} the branch must end as "preset-branch", even if the value held
  // another branch before.
  Repo Repository = {"preset-url", "preset-branch"};
  // The declared item must not leak into a list that is read: ReadItems starts each item from a
  // fresh Repo, so [{"branch":"b"}] ends with an empty url, not "h".
  List<Repo> History = {Repo{"h", ""}};
  std::vector<std::vector<std::int8_t>> Grid;
  // Maps add to what they hold, so reading {"a":"1"} must end with both "k" and "a", while entries
  // left from an earlier read have to go.
  StringMap<std::string> Labels = {{"k", "v"}};
  Json Any = Json::array({1, "x"});
  Time Created = Time::Unix(86400);
  Status State = "initial";
  bool operator==(const Preset&) const = default;

  static const Record<Preset>& Describe() {
    using R = Preset;
    // Built on the first call and, being in a NoDestructor, not destroyed at exit, so the returned
    // reference stays valid.
    static const NoDestructor<Record<R>> record("Preset", {
                                                              Always("name", &R::Name),
                                                              Always("count", &R::Count),
                                                              Always("score", &R::Score),
                                                              Always("on", &R::On),
                                                              Always("note", &R::Note),
                                                              Always("mirror", &R::Mirror),
                                                              WhenSet("backup", &R::Backup),
                                                              Always("tags", &R::Tags),
                                                              Always("plain", &R::Plain),
                                                              Always("repo", &R::Repository),
                                                              Always("history", &R::History),
                                                              Always("grid", &R::Grid),
                                                              Always("labels", &R::Labels),
                                                              Always("any", &R::Any),
                                                              Always("created_at", &R::Created),
                                                              Always("state", &R::State),
                                                          });
    return *record;
  }
};

struct PresetPage {
  // Not zero, so that a text without "count" has a visible value to return to.
  std::int64_t Count = 3;
  List<Preset> Items;
  std::vector<Sample> Samples;
  bool operator==(const PresetPage&) const = default;

  static const Record<PresetPage>& Describe() {
    using R = PresetPage;
    static const NoDestructor<Record<R>> record("PresetPage", {
                                                                  Always("count", &R::Count),
                                                                  Always("items", &R::Items),
                                                                  WhenSet("samples", &R::Samples),
                                                              });
    return *record;
  }
};

// Replacing reads (DecodeOptions::in_place): whatever a value held before, it ends exactly as the
// fresh value that DecodeJson fills, with the same failure.
class ReplacingReads : public UtcZone {
 protected:
  template <class T>
  static void ExpectAsFresh(const std::string& text, const std::vector<T>& before) {
    // `fresh` and its error are the reference from the plain decode. On a syntax error that decode
    // leaves T{} untouched, whereas the in-place one assigns a fresh value, so the two still have
    // to compare equal.
    T fresh{};
    const Error err = DecodeJson(text, fresh);
    T first_fresh{};
    // The trailing " x" would be a syntax error if the whole text had to be one value. With
    // first_value, reading must stop before it, in both ways of decoding.
    const Error first_err = DecodeJson(text + " x", first_fresh, {.first_value = true});
    for (std::size_t k = 0; k < before.size(); ++k) {
      // A copy for each decode, since decoding in place overwrites the old contents that the next
      // check needs again.
      T value = before[k];
      EXPECT_EQ(DecodeJson(text, value, {.in_place = true}).Message(), err.Message())
          << text << " #" << k;
      EXPECT_TRUE(value == fresh) << text << " #" << k << "\n"
                                  << Written(value) << "\n"
                                  << Written(fresh);
      T first = before[k];
      EXPECT_EQ(DecodeJson(text + " x", first, {.in_place = true, .first_value = true}).Message(),
                first_err.Message())
          << text << " #" << k;
      EXPECT_TRUE(first == first_fresh) << text << " #" << k;
    }
  }

  static std::vector<Preset> Presets() {
    Preset other;
    other.Name = "other";
    other.Count = 1;
    other.On = false;
    other.Note.reset();
    // Mirror and Backup are the reverse of what Preset declares, one absent and one present, so a
    // text that names neither must bring the first back and remove the second.
    other.Mirror.reset();
    other.Backup = Repo{"old-backup", "old-branch"};
    other.Tags.reset();
    other.Plain.clear();
    other.Repository = {"x", ""};
    // Five items, more than the lists in the inputs below, so that items left over have to be
    // dropped. The two-item history reads into the first two and drops three.
    other.History = {Repo{"1", "a"}, Repo{"2", "b"}, Repo{"3", "c"}, Repo{"4", "d"}, Repo{"5", ""}};
    other.Grid = {{1, 2, 3}, {}, {4}};
    other.Labels = {{"z", "1"}};
    other.Any = Json::object({{"k", 1}});
    other.Created = Time::Unix(5);
    other.State = "other";
    Preset bare = other;
    // Present like the declared one but with other contents: the old branch "b" must give way to
    // "main" when the text sets only the url.
    bare.Mirror = Repo{"m", "b"};
    bare.History.reset();
    // One row, so that [[1,2],[],[3]] reads into the row there and adds two, where the three rows
    // of `other` are all read into.
    bare.Grid = {{9}};
    return {Preset{}, other, bare};
  }
};

TEST_F(ReplacingReads, EveryReadingRuleEndsAsAFreshValue) {
  for (const std::string& input : ReadingRules()) {
    ExpectAsFresh<Sample>(input, Samples());
    ExpectAsFresh<std::vector<Sample>>("[" + input + "]", {{}, Samples()});
    // The lists before hold no item, one item or those of Samples(), so the second item is in turn
    // added and, where there is one to reuse, read into. A full sample after `input` also shows
    // whether anything of the first item carries over to the next.
    ExpectAsFresh<std::vector<Sample>>("[" + input + "," + kFullSample + "]",
                                       {{}, {Sample{}}, Samples()});
    // The text has no "count", so the 1 of the second page must return to the declared 3 while its
    // samples are read into.
    ExpectAsFresh<PresetPage>(R"({"samples":[)" + input + "]}",
                              {PresetPage{}, PresetPage{1, {}, Samples()}});
  }
}

TEST_F(ReplacingReads, MembersWithValuesOfTheirOwnEndAsDeclared) {
  // The cases are members left out, null for every member, shorter and longer lists, values of the
  // wrong kind or range, keys given twice, keys in other letter case, a text cut short and a bare
  // null. For a key given twice, DecodeInPlace drops what the first walk wrote, assigns a fresh
  // value and reads the whole text again, so "name" must end as "b".
  const std::vector<std::string> inputs = {
      "{}",
      R"({"name":"n","mirror":{"url":"u"},"repo":{"url":"r"}})",
      R"({"backup":{"branch":"b"},"mirror":{}})",
      (R"({"name":null,"count":null,"score":null,"on":null,"note":null,"mirror":null,"backup":null,)"
       R"("tags":null,"plain":null,"repo":null,"history":null,"grid":null,"labels":null,)"
       R"("any":null,"created_at":null,"state":null})"),
      R"({"history":[{"url":"a"},{"branch":"b"}],"grid":[[1,2],[],[3]],"tags":["a","b"]})",
      R"({"history":[],"grid":[[1]],"plain":["only"],"any":{"a":[1]}})",
      R"({"labels":{"a":"1"},"state":"s","created_at":"2021-03-04T05:06:07Z"})",
      R"({"count":1.5,"repo":{"url":2},"history":[{"url":"a"},5],"grid":[[300]]})",
      R"({"mirror":5,"backup":[],"repo":"x","note":1})",
      R"({"name":"a","name":"b","repo":{"url":"x"},"history":[{"url":"a","url":"b"}]})",
      R"({"NAME":"folded","Mirror":{"Branch":"f"}})",
      R"({"name":"x","history":[{"url":"a"})",
      "null",
  };
  std::vector<PresetPage> pages = {PresetPage{}};
  // Five old items against one or three read: those left over are dropped. The page after it holds
  // a single item, so there the second and third are added instead.
  pages.push_back({5, {Preset{}, Presets()[1], Presets()[2], Preset{}, Presets()[1]}, Samples()});
  pages.push_back({0, {Presets()[2]}, {}});
  for (const std::string& input : inputs) {
    ExpectAsFresh<Preset>(input, Presets());
    ExpectAsFresh<PresetPage>(R"({"items":[)" + input + "]}", pages);
    // The {} between the two inputs lands on an old item with other contents and must turn it into
    // a Preset as declared. When the input is null, ReplaceRecord assigns the baseline first, so
    // the old item does not survive either.
    ExpectAsFresh<PresetPage>(R"({"count":2,"items":[)" + input + ",{}," + input + "]}", pages);
    ExpectAsFresh<List<Preset>>("[" + input + "," + input + "]",
                                {List<Preset>{}, List<Preset>(Presets())});
  }
}

// The point of decoding in place: a page like the one before reuses the capacity of its texts.
TEST_F(ReplacingReads, APageLikeTheOneBeforeKeepsItsCapacity) {
  // The texts must be too long for a std::string's inline storage. A short text lives inside the
  // string object, and its address would then say nothing about a heap buffer being reused.
  const std::string item =
      R"({"name":"a workspace name longer than a short text","history":[{"url":"a url that )"
      R"(is long enough to live on the heap"}],"tags":["a tag long enough to live on the heap"]})";
  const std::string page = R"({"count":2,"items":[)" + item + "," + item + "]}";
  PresetPage value;
  ASSERT_TRUE(DecodeJson(page, value, {.in_place = true}).ok());
  ASSERT_EQ(value.Items.size(), 2u);
  // Taken from the second item, so the check covers items past the first as well.
  const char* name = value.Items[1].Name.data();
  const char* url = value.Items[1].History[0].URL.data();
  const char* tag = value.Items[1].Tags[0].data();
  const Preset* items = value.Items.items().data();
  // Both items are there already, so in the loop of ReadItems n < had holds for n = 0 and 1: the
  // list does not grow, and a replacing read returns before the step that shrinks it.
  ASSERT_TRUE(DecodeJson(page, value, {.in_place = true}).ok());
  EXPECT_EQ(value.Items.items().data(), items);
  EXPECT_EQ(value.Items[1].Name.data(), name);
  EXPECT_EQ(value.Items[1].History[0].URL.data(), url);
  EXPECT_EQ(value.Items[1].Tags[0].data(), tag);
  PresetPage fresh;
  ASSERT_TRUE(DecodeJson(page, fresh).ok());
  // Reusing the buffers must not change the outcome, so the value is also compared with a plain
  // decode.
  EXPECT_TRUE(value == fresh);
}

}  // namespace
}  // namespace base::record_test
