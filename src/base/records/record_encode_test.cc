// Writing records (record_encode.cc).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json_writer.h"
#include "base/records/record.h"
#include "base/records/record_test_records.h"

namespace base::record_test {
namespace {

using RecordEncoding = UtcZone;

// Members such as note and position are missing because they are written only when set. The rest
// show each kind's empty form: null for a never-set list, [] for a vector, {} for a map. The
// nested repo is written although its own branch is left out.
TEST_F(RecordEncoding, EmptyRecordWritesAlwaysMembersOnly) {
  Sample s;
  EXPECT_EQ(
      *EncodeJson(s),
      R"({"name":"","frozen":false,"count":0,"score":0,"location":null,"tags":null,"type":null,)"
      R"("plain":[],"counts":{},"any":null,"created_at":"0001-01-01T00:00:00Z",)"
      R"("updated_at":"0001-01-01T00:00:00Z","exp":-62135596800,"interval":0,"state":"",)"
      R"("repo":{"url":""}})");
}

TEST_F(RecordEncoding, FilledRecordInDeclarationOrder) {
  Sample s;
  s.Name = "a<b&c";
  s.Note = "n";
  s.Frozen = true;
  s.Locked = true;
  s.Position = -3;
  // This is 2^53 + 1, which a double cannot hold: it would come out as 9007199254740992 if the
  // count passed through one.
  s.Count = 9007199254740993;
  s.Size = 18446744073709551615u;
  // Widened to a double this is 0.10000000149..., so the expected 0.1 needs the shortest digits
  // for a float.
  s.Ratio = 0.1f;
  s.Score = 1e21;
  // Set but empty, so it is written, while the unset description is missing from the empty record
  // above.
  s.Description = "";
  s.Location = "eu";
  s.Tags = List<std::string>::Empty();
  s.Types = {"terraform_v1.5"};
  s.Extra = {"x"};
  s.Plain = {"p"};
  // Given as z, a and expected as a, z: maps are written in key order, unlike a record's members.
  s.Labels = StringMap<std::string>{{"z", "1"}, {"a", "2"}};
  s.Counts = {{"b", 2}, {"a", 1}};
  // The 30-digit number fits no built-in integer and must keep all its digits. U+2028 is written
  // as an escape.
  s.Any = *ParseJson(R"({"y":[1,2.5,"\u2028"],"x":123456789012345678901234567890})");
  s.Missing = Json("present");
  s.Created = *ParseRFC3339("2021-03-04T05:06:07.25+01:00");
  s.Updated = Time::Unix(1600000000);
  // The 999 nanoseconds are dropped: exp is written in whole seconds.
  s.Expiry.value = Time::Unix(1700000000, 999);
  // Written in nanoseconds: 86400 seconds times 10^9.
  s.Interval = std::chrono::hours(24);
  s.State = "ACTIVE";
  s.Repository = {"https://example.test/r", "main"};
  s.Mirror = Repo{};
  s.History = {Repo{"u1", ""}, Repo{"u2", "b"}};
  s.Override = List<std::string>::Empty();
  EXPECT_EQ(
      *EncodeJson(s),
      R"({"name":"a\u003cb\u0026c","note":"n","frozen":true,"locked":true,"position":-3,)"
      R"("count":9007199254740993,"size":18446744073709551615,"ratio":0.1,"score":1e+21,)"
      R"("description":"","location":"eu","tags":[],"type":["terraform_v1.5"],"extra":["x"],)"
      R"("plain":["p"],"labels":{"a":"2","z":"1"},"counts":{"a":1,"b":2},)"
      R"("any":{"x":123456789012345678901234567890,"y":[1,2.5,"\u2028"]},"missing":"present",)"
      R"("created_at":"2021-03-04T05:06:07.25+01:00","updated_at":"2020-09-13T12:26:40Z",)"
      R"("exp":1700000000,"interval":86400000000000,"state":"ACTIVE",)"
      R"("repo":{"url":"https://example.test/r","branch":"main"},"mirror":{"url":""},)"
      R"("history":[{"url":"u1"},{"url":"u2","branch":"b"}],"override":[]})");
}

TEST_F(RecordEncoding, IndentedWithoutHtmlEscapes) {
  Repo r{"a<b", "&"};
  EXPECT_EQ(*EncodeJson(r, JsonStyle::Pretty()),
            "{\n"
            "  \"url\": \"a<b\",\n"
            "  \"branch\": \"&\"\n"
            "}");
  // Document indents as Pretty does but keeps the HTML escapes, so indenting and escaping are
  // separate choices of the style.
  EXPECT_EQ(*EncodeJson(r, JsonStyle::Document()),
            "{\n"
            "  \"url\": \"a\\u003cb\",\n"
            "  \"branch\": \"\\u0026\"\n"
            "}");
  std::vector<Repo> list{r};
  EXPECT_EQ(*EncodeJson(list), R"([{"url":"a\u003cb","branch":"\u0026"}])");
  // An empty list stays on one line even when indented.
  EXPECT_EQ(*EncodeJson(std::vector<Repo>{}, JsonStyle::Pretty()), "[]");
}

// EncodeJson reports both failures as an error result instead of giving partial text.
TEST_F(RecordEncoding, ValuesThatCannotBeWrittenFail) {
  Sample s;
  s.Score = std::nan("");
  Result<std::string> r = EncodeJson(s);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().Message(), "cannot write NaN as JSON");
  Sample far;
  far.Created = Time::Date(10000, 1, 1, 0, 0, 0);
  EXPECT_EQ(EncodeJson(far).error().Message(),
            "cannot write the time 10000-01-01T00:00:00Z as JSON: its year is outside 0 to 9999");
}

// Times written again and again, the same instant in other offsets, fractions and years out of
// range among them: each is written as it is, whatever was written before it.
TEST_F(RecordEncoding, TimesWrittenAgainAreWrittenAsTheyAre) {
  // The offsets are in seconds: -5400 is -01:30, which turns 12:26:40 into 10:56:40. The second,
  // third and fourth cases are one instant, so text kept by instant alone would be wrong for two
  // of them.
  const std::vector<std::pair<Time, std::string>> cases = {
      {Time(), "0001-01-01T00:00:00Z"},
      {Time::Unix(1600000000), "2020-09-13T12:26:40Z"},
      {Time::Unix(1600000000).In(3600), "2020-09-13T13:26:40+01:00"},
      {Time::Unix(1600000000).In(-5400), "2020-09-13T10:56:40-01:30"},
      {Time::Unix(1600000000, 170000000), "2020-09-13T12:26:40.17Z"},
      {Time::Unix(1600000004), "2020-09-13T12:26:44Z"},
      {Time::Unix(1600000008), "2020-09-13T12:26:48Z"},
  };
  // Later rounds write each time after all the others have been written, so anything remembered
  // from an earlier write would show.
  for (int round = 0; round < 3; ++round) {
    for (const auto& [time, text] : cases) {
      EXPECT_EQ(*EncodeJson(time), "\"" + text + "\"");
    }
  }
  const Time far = Time::Date(10000, 1, 1, 0, 0, 0);
  // The second attempt must fail with the same message as the first.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(EncodeJson(far).error().Message(),
              "cannot write the time 10000-01-01T00:00:00Z as JSON: its year is outside 0 to 9999");
  }
}

TEST_F(RecordEncoding, GenericFormKeepsDeclarationOrder) {
  Repo r{"u", ""};
  Json j = *EncodeJsonValue(r);
  EXPECT_EQ(j.dump(), R"({"url":"u"})");
  Sample s;
  s.Count = 5;
  Json g = *EncodeJsonValue(s);
  // In key order "any" would come first, so finding "name" shows that the declared order is kept.
  EXPECT_EQ(g.begin().key(), "name");
  EXPECT_EQ(g["count"].get<std::int64_t>(), 5);
  EXPECT_TRUE(g["tags"].is_null());
}

}  // namespace
}  // namespace base::record_test
