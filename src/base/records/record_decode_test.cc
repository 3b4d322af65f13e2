// Reading records (record_decode.cc): what each kind takes and how a failure is reported.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "base/json/json_writer.h"
#include "base/json/raw_json.h"
#include "base/memory/no_destructor.h"
#include "base/records/record.h"
#include "base/records/record_test_records.h"

namespace base::record_test {
namespace {

using RecordDecoding = UtcZone;

TEST_F(RecordDecoding, RoundTripKeepsEveryMember) {
  const std::string text = kFullSample;
  Sample s;
  Error err = DecodeJson(text, s);
  ASSERT_TRUE(err.ok()) << err.Message();
  EXPECT_EQ(s.Position, 7);
  // This is -(2^53 + 1), which a double cannot hold; it would come out as ...992 if the number
  // passed through one.
  EXPECT_EQ(s.Count, -9007199254740993);
  // The largest unsigned 64-bit value, 2^64 - 1, which a signed 64-bit integer cannot hold.
  EXPECT_EQ(s.Size, 18446744073709551615u);
  EXPECT_EQ(s.Ratio, 0.1f);
  // Set and empty are checked apart, because an empty list and one never set are written
  // differently.
  EXPECT_TRUE(s.Tags.is_set());
  EXPECT_TRUE(s.Tags.empty());
  EXPECT_EQ(s.Created.OffsetSeconds(), -7 * 3600);
  EXPECT_EQ(s.Expiry.Time().UnixSeconds(), 1700000000);
  EXPECT_EQ(s.Interval, std::chrono::nanoseconds(1500));
  EXPECT_EQ(s.State, "done");
  ASSERT_TRUE(s.Mirror.has_value());
  EXPECT_EQ(s.Mirror->URL, "m");
  // Compared byte for byte, so kFullSample has to be in the writer's own form, with the same
  // member order, spacing and number texts.
  EXPECT_EQ(*EncodeJson(s), text);
}

TEST_F(RecordDecoding, AbsentAndEmptyListsStayApart) {
  Sample s;
  ASSERT_TRUE(DecodeJson(R"({"tags":[],"type":null})", s).ok());
  EXPECT_TRUE(s.Tags.is_set());
  EXPECT_FALSE(s.Types.is_set());
  std::string out = *EncodeJson(s);
  // An unset list is written as null and a set but empty one as [], so reading the output again
  // keeps the difference.
  EXPECT_NE(out.find(R"("tags":[],"type":null)"), std::string::npos) << out;
  // A WhenSet list is left out both when never set and when empty.
  s.Extra = List<std::string>::Empty();
  EXPECT_EQ(EncodeJson(s)->find("extra"), std::string::npos);
}

TEST_F(RecordDecoding, NullLeavesPlainMembersAndClearsOptionalOnes) {
  Sample s;
  s.Name = "kept";
  s.Count = 4;
  s.Frozen = true;
  s.Created = Time::Unix(5);
  s.Repository.URL = "kept";
  s.Description = "gone";
  s.Tags = {"gone"};
  s.Any = Json(1);
  // Each member was given a value beforehand, so a null that wrongly reset a plain member, or
  // wrongly kept an optional one, would show. Lists go through ReadList, which makes them fresh on
  // null; nested records are left as they are.
  ASSERT_TRUE(DecodeJson(R"({"name":null,"count":null,"frozen":null,"created_at":null,"repo":null,)"
                         R"("description":null,"tags":null,"any":null})",
                         s)
                  .ok());
  EXPECT_EQ(s.Name, "kept");
  EXPECT_EQ(s.Count, 4);
  EXPECT_TRUE(s.Frozen);
  EXPECT_EQ(s.Created.UnixSeconds(), 5);
  EXPECT_EQ(s.Repository.URL, "kept");
  EXPECT_FALSE(s.Description.has_value());
  EXPECT_FALSE(s.Tags.is_set());
  EXPECT_TRUE(s.Any.is_null());
}

TEST_F(RecordDecoding, AWrongKindFailsNamingTheMemberWhileOthersAreFilled) {
  Sample s;
  // Three members fail here: name, tags and repo.url. Each wrong value is passed over and the walk
  // goes on, so count, score and even the branch beside the failed url are filled, while only the
  // first failure is reported.
  Error err = DecodeJson(
      R"({"name":5,"count":7,"tags":"x","repo":{"url":true,"branch":"b"},"score":1.5})", s);
  ASSERT_FALSE(err.ok());
  EXPECT_EQ(err.Message(), "cannot read a number into Sample.name, a string");
  ASSERT_NE(err.As<JsonDecodeError>(), nullptr);
  EXPECT_EQ(err.As<JsonDecodeError>()->field(), "name");
  EXPECT_EQ(s.Count, 7);
  EXPECT_EQ(s.Repository.Branch, "b");
  EXPECT_EQ(s.Score, 1.5);

  for (const auto& c : kWrongKinds) {
    Sample t;
    Error e = DecodeJson(c.input, t);
    ASSERT_FALSE(e.ok()) << c.input;
    EXPECT_EQ(e.Message(), c.message) << c.input;
  }
}

TEST_F(RecordDecoding, IntegersComeOnlyFromIntegralLiteralsInRange) {
  for (const auto& c : kIntegerFaults) {
    Sample t;
    // A value no failed read should touch: an integer that is refused must leave the member as it
    // was.
    t.Position = 11;
    Error e = DecodeJson(c.input, t);
    ASSERT_FALSE(e.ok()) << c.input;
    EXPECT_EQ(e.Message(), c.message) << c.input;
    EXPECT_EQ(t.Position, 11) << c.input;
  }
  Sample ok;
  // The limits themselves must be accepted. The count is -2^63, whose magnitude does not fit a
  // signed 64-bit integer, so negating a signed result would overflow.
  ASSERT_TRUE(
      DecodeJson(R"({"position":2147483647,"count":-9223372036854775808,"size":0})", ok).ok());
  EXPECT_EQ(ok.Position, 2147483647);
  EXPECT_EQ(ok.Count, std::numeric_limits<std::int64_t>::min());
}

TEST_F(RecordDecoding, FirstFailureIsTheOneReported) {
  Sample s;
  // Both members are wrong; position comes first in the text, so its message wins.
  Error e = DecodeJson(R"({"position":1.5,"name":1})", s);
  EXPECT_EQ(e.Message(),
            "cannot read the number 1.5 into Sample.position, an integer without a fraction or "
            "exponent");
}

TEST_F(RecordDecoding, TextThatIsNotJsonChangesNothing) {
  Sample s;
  s.Name = "before";
  // The text breaks off after "name" has been read. Decode fills a copy and drops it when Finish
  // fails, which is why the old name survives. Decoding in place would leave a fresh value
  // instead.
  Error e = DecodeJson(R"({"name":"after",)", s);
  EXPECT_EQ(e.Message(), "unexpected end of input");
  EXPECT_EQ(s.Name, "before");
}

TEST_F(RecordDecoding, TopLevelKindMismatchNamesTheType) {
  Sample s;
  EXPECT_EQ(DecodeJson("[]", s).Message(), "cannot read a list into a Sample record");
  // A null at the top is not a mismatch: it leaves the record as it is.
  EXPECT_TRUE(DecodeJson("null", s).ok());
  std::vector<Repo> repos;
  EXPECT_EQ(DecodeJson("{}", repos).Message(), "cannot read an object into a list of Repo records");
  // The message gives the member by its type and then the path from the top, with items counted
  // from 0, so the second record is [1].
  EXPECT_EQ(DecodeJson(R"([{"url":"a"},{"url":2}])", repos).Message(),
            "cannot read a number into Repo.url ([1].url), a string");
  std::vector<std::int8_t> small;
  // An item of a plain list belongs to no record, so the path alone names it.
  EXPECT_EQ(DecodeJson("[1,200]", small).Message(),
            "cannot read the number 200 into [1], an integer from -128 to 127");
  // "URL" finds the member "url": keys match without regard to letter case. The list was already
  // used for the failed read above, yet it ends with 2 items, since a plain read empties a list
  // first.
  ASSERT_TRUE(DecodeJson(R"([{"url":"a"},{"URL":"b"}])", repos).ok());
  ASSERT_EQ(repos.size(), 2u);
  EXPECT_EQ(repos[1].URL, "b");
}

TEST_F(RecordDecoding, UnixTimeReadsNullAndZeroAsTheEpoch) {
  Sample s;
  ASSERT_TRUE(DecodeJson(R"({"exp":null})", s).ok());
  EXPECT_EQ(s.Expiry.Time().UnixSeconds(), 0);
  EXPECT_EQ(s.Expiry.Time().String(), "1970-01-01 00:00:00 +0000 UTC");
  ASSERT_TRUE(DecodeJson(R"({"exp":0})", s).ok());
  EXPECT_EQ(s.Expiry.Time().UnixSeconds(), 0);
}

TEST_F(RecordDecoding, MapsAddToTheirEntriesAndFreeJsonKeepsExactNumbers) {
  Sample s;
  // A map that already holds entries sends ReadEntries to the duplicate-key pass at once; "old"
  // must stay and "new" join it.
  s.Counts = {{"old", 1}};
  // Not 0, so that reading -0 visibly writes the member.
  s.Position = 11;
  ASSERT_TRUE(DecodeJson(R"({"counts":{"new":2},"position":-0,)"
                         R"("any":{"n":12345678901234567890123,"i":9007199254740993,"z":-0}})",
                         s)
                  .ok());
  EXPECT_EQ(s.Counts.size(), 2u);
  EXPECT_EQ(s.Position, 0);  // an integer member reads -0 as 0; a free value keeps its sign
  // The 23-digit number exceeds 64 bits and 9007199254740993 is 2^53 + 1, so neither would survive
  // as a double. The keys come out sorted, not in the order n, i, z of the text.
  EXPECT_EQ(*WriteJson(s.Any), R"({"i":9007199254740993,"n":12345678901234567890123,"z":-0})");
}

// Free values read as their text: the same record, the same failures and the same JSON as free
// values read into base::Json, in every style.
template <class V>
struct FreeValues {
  V one;
  std::vector<V> many;
  V maybe;
  static const Record<FreeValues>& Describe() {
    // One static per V, so the Json and the RawJson variant each have a record of their own, under
    // the same name and keys.
    static const NoDestructor<Record<FreeValues>> record(
        "FreeValues", {Always("one", &FreeValues::one), Always("many", &FreeValues::many),
                       WhenSet("maybe", &FreeValues::maybe)});
    return *record;
  }
};

TEST_F(RecordDecoding, FreeValuesKeptAsTextReadAndWriteAsFreeJson) {
  // The texts put blanks, unsorted keys, a key given twice, an escape and 1e400 inside free
  // values. The faulty ones check that a value kept as text is still checked for syntax, with the
  // same message as one that is parsed.
  const std::string texts[] = {
      R"({"one":{"b":1,"a":[2,{"d":null,"c":"\u00e9"}],"b":3},"many":[1e400,"x",[],{}],"maybe":false})",
      R"({"one":  [ 1 , 2 ] ,"many":[{"resource_name":"n","resource_id":"r"}],"maybe":null})",
      R"({"one":null,"many":null})",
      R"({})",
      R"({"one":{"a":1,}})",  // a syntax error inside the value
      R"({"one":"\ud800","many":[tru]})",
      R"({"many":{"a":1}})",  // not a list
  };
  for (const std::string& text : texts) {
    FreeValues<Json> as_json;
    FreeValues<RawJson> as_text;
    const Error json_error = DecodeJson(text, as_json);
    const Error text_error = DecodeJson(text, as_text);
    EXPECT_EQ(text_error.Message(), json_error.Message()) << text;
    // Written even after a failed decode, so what the two records hold then must agree as well.
    // Kept text cannot simply be copied out: its blanks and key order have to give the same output
    // as the parsed value in both styles.
    for (const JsonStyle& style : {JsonStyle::Compact(), JsonStyle::Pretty()}) {
      JsonWriter from_json(style);
      WriteJsonValue(from_json, as_json);
      JsonWriter from_text(style);
      WriteJsonValue(from_text, as_text);
      EXPECT_EQ(from_text.text(), from_json.text()) << text;
    }
  }
  FreeValues<RawJson> read;
  ASSERT_TRUE(DecodeJson(R"({"one": {"b":1, "a":2} , "many":[]})", read).ok());
  // The blank between the colon and the value is not part of the text kept; those inside it are,
  // and so is the order of b before a.
  EXPECT_EQ(read.one.text(), R"({"b":1, "a":2})");  // the text as it came, blanks inside
  EXPECT_EQ(read.one.Parse(), Json::parse(R"({"b":1,"a":2})"));
  // Absent from the text, so it stays at its initial null.
  EXPECT_TRUE(read.maybe.is_null());
}

}  // namespace
}  // namespace base::record_test
