// Reading with a selection: the members dropped are only checked (record_validate.cc).
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/no_destructor.h"
#include "base/records/record.h"
#include "base/records/record_parallel.h"
#include "base/records/record_test_records.h"
#include "base/threads/thread_pool.h"

namespace base::record_test {
namespace {

using RecordSelection = UtcZone;

// What the selection of ASelectionReadsOnlyWhatItKeeps keeps of samples, written out.
std::string KeptOf(const Sample& s) {
  std::string text = s.Name + "|" + std::to_string(s.Count) + "|" + s.Repository.URL + "|" +
                     (s.History.is_set() ? "set" : "unset");
  for (const Repo& r : s.History) text += "|" + r.URL;
  return text;
}
std::string KeptOf(const std::vector<Sample>& samples) {
  std::string text;
  for (const Sample& s : samples) text += "[" + KeptOf(s) + "]";
  return text;
}

// Reading with a selection: every reading rule fails alike, in a long list read in parallel too;
// the members kept end as reading everything leaves them; those dropped are left as they were
// (a plain read), and a read in place copies nothing into them.
TEST_F(RecordSelection, ASelectionReadsOnlyWhatItKeeps) {
  const JsonSelection keep =
      Keep<Sample>({&Sample::Name, &Sample::Count, &Sample::Repository, &Sample::History})
          .Keep<Repo>({&Repo::URL});
  const Sample before = Samples()[2];
  for (const std::size_t width : {1, 2}) {
    SetParallelWidthForTest(width);
    detail::SetParallelReadBytesForTest(width == 1 ? 0 : 1);
    for (const std::string& input : ReadingRules()) {
      Sample all;
      const std::string error = DecodeJson(input, all).Message();
      Sample some;
      EXPECT_EQ(DecodeJson(input, some, {.keep = &keep}).Message(), error) << input;
      EXPECT_EQ(KeptOf(some), KeptOf(all)) << input;
      EXPECT_EQ(some.Repository.Branch, "") << input;
      some = before;
      Sample first;
      const std::string first_error =
          DecodeJson(input + " x", first, {.first_value = true}).Message();
      EXPECT_EQ(DecodeJson(input + " x", some, {.keep = &keep, .first_value = true}).Message(),
                first_error)
          << input;
      EXPECT_EQ(some.Note, before.Note) << input;
      EXPECT_TRUE(some.Tags == before.Tags && some.Labels == before.Labels) << input;
      some = before;
      EXPECT_EQ(DecodeJson(input, some, {.keep = &keep, .in_place = true}).Message(), error)
          << input;
      EXPECT_EQ(KeptOf(some), KeptOf(all)) << input;
      EXPECT_TRUE(some.Note == before.Note || some.Note.empty()) << input;
      // All three options at once, as a reply body is read page after page.
      some = before;
      EXPECT_EQ(
          DecodeJson(input + " x", some, {.keep = &keep, .in_place = true, .first_value = true})
              .Message(),
          first_error)
          << input;
      EXPECT_EQ(KeptOf(some), KeptOf(first)) << input;

      const std::string list = "[" + input + "," + kFullSample + "," + input + "]";
      std::vector<Sample> every, kept;
      const std::string list_error = DecodeJson(list, every).Message();
      EXPECT_EQ(DecodeJson(list, kept, {.keep = &keep}).Message(), list_error) << list;
      EXPECT_EQ(KeptOf(kept), KeptOf(every)) << list;
      kept.assign(5, before);
      EXPECT_EQ(DecodeJson(list, kept, {.keep = &keep, .in_place = true}).Message(), list_error)
          << list;
      EXPECT_EQ(KeptOf(kept), KeptOf(every)) << list;
    }
  }
  detail::SetParallelReadBytesForTest(0);
  SetParallelWidthForTest(0);
}

// A record whose samples a selection drops whole: what they hold is only checked.
struct Holder {
  std::string Kept;
  List<Sample> Dropped;
  std::optional<Sample> One;
  std::vector<std::int8_t> Small;
  std::vector<std::uint16_t> Unsigned;
  std::vector<float> Ratios;
  std::vector<Time> Times;
  static const Record<Holder>& Describe() {
    static const NoDestructor<Record<Holder>> record("Holder",
                                                     {
                                                         Always("kept", &Holder::Kept),
                                                         Always("dropped", &Holder::Dropped),
                                                         Always("one", &Holder::One),
                                                         Always("small", &Holder::Small),
                                                         Always("unsigned", &Holder::Unsigned),
                                                         Always("ratios", &Holder::Ratios),
                                                         Always("times", &Holder::Times),
                                                     });
    return *record;
  }
};

// Dropped values are validated without building them where that pass can vouch for them, else
// checked by the walk: either way a dropped value fails, or not, exactly as reading it does, with
// the same text; and the members kept are read alike.
TEST_F(RecordSelection, DroppedValuesFailAsReadingThemDoes) {
  const JsonSelection keep = Keep<Holder>({&Holder::Kept});
  std::vector<std::string> inputs;
  for (const std::string& sample : ReadingRules()) {
    inputs.push_back(R"({"kept":"k","dropped":[)" + sample + "," + sample + R"(],"one":)" + sample +
                     "}");
  }
  const std::string deep_any = std::string(70, '[') + std::string(70, ']');
  const std::vector<std::string> edges = {
      // Forms the validation without building takes, and those it leaves to the walk.
      R"({"kept":"k", "dropped" : [ { "name" : "a" , "tags" : [ "x" , null ] } ] })",
      R"({"kept":"k","dropped":[{"name":"a","tags":["x\"y","\u00e9"]}]})",
      R"({"kept":"k","dropped":[{"name":"\u0041","note":"é","NOTE":"x"}]})",
      R"({"kept":"k","dropped":[{"nämé":"a","unknown":{"a":[1,-2.5e3,true,null,"s"]}}]})",
      R"({"kept":"k","dropped":[{"name":"a","name":"b"}]})",
      R"({"kept":"k","dropped":[{"Name":"a","name":"b"}]})",
      R"({"kept":"k","dropped":[{"position":-0,"count":-9223372036854775808}]})",
      R"({"kept":"k","dropped":[{"position":2147483647,"count":123456789012345678}]})",
      R"({"kept":"k","dropped":[{"position":01}]})",
      R"({"kept":"k","dropped":[{"position":1.0}]})",
      R"({"kept":"k","dropped":[{"size":-1}]})",
      R"({"kept":"k","dropped":[{"size":-0,"score":-0.0,"ratio":340282346638528859811704183484516925440}]})",
      R"({"kept":"k","dropped":[{"ratio":1e39}]})",
      R"({"kept":"k","dropped":[{"score":1.}]})",
      R"({"kept":"k","dropped":[{"frozen":tru}]})",
      R"({"kept":"k","dropped":[{"frozen":truex}]})",
      R"({"kept":"k","dropped":[{"created_at":"2024-02-29T00:00:00Z","updated_at":"2023-02-29T00:00:00Z"}]})",
      R"({"kept":"k","dropped":[{"created_at":"2021-07-10T10:00:00+02:00","exp":null}]})",
      R"({"kept":"k","dropped":[{"created_at":"2021-07-10T10:00:00.Z"}]})",
      R"({"kept":"k","dropped":[{"any":)" + deep_any + "}]}",
      R"({"kept":"k","dropped":[{"counts":null,"labels":{"a":"1"}}],"one":null})",
      R"({"kept":"k","dropped":[],"small":[-128,127,128],"unsigned":[0,65535]})",
      R"({"kept":"k","small":[-129],"unsigned":[65536]})",
      R"({"kept":"k","unsigned":[-1],"ratios":[1.5,-2]})",
      R"({"kept":"k","times":["2021-01-01T00:00:00Z",null,"2021-13-01T00:00:00Z"]})",
      R"({"kept":"k","dropped":[{"name":"a"},]})",
      R"({"kept":"k","dropped":[{"name":"a"})",
      R"({"kept":"k","dropped":[{"name":"a")",
      R"({"kept":"k","dropped":{"name":"a"}})",
      R"({"kept":"k","one":[]})",
  };
  inputs.insert(inputs.end(), edges.begin(), edges.end());
  for (const std::string& input : inputs) {
    Holder all;
    const std::string error = DecodeJson(input, all).Message();
    Holder some;
    EXPECT_EQ(DecodeJson(input, some, {.keep = &keep}).Message(), error) << input;
    EXPECT_EQ(some.Kept, all.Kept) << input;
    Holder over;
    over.Kept = "before";
    EXPECT_EQ(DecodeJson(input, over, {.keep = &keep, .in_place = true}).Message(), error) << input;
    EXPECT_EQ(over.Kept, all.Kept) << input;
  }
}

}  // namespace
}  // namespace base::record_test
