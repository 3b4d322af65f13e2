/*
 * Checks how a record, described by a table of keys and member pointers, is written as JSON and
 * read back. The first tests pin exact texts and failure messages. The later fixtures take one
 * input through two ways of reading (into a fresh value or over an old one, whole or by a
 * selection, in one go or in pieces) and ask for the same value and the same failure. They share
 * the error tables and the sample values, so an entry added there reaches several tests at once.
 * The thread width and the piece setting outlive the test that sets them, so they are set before a
 * read and put back at the end.
 */
#include "base/record.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/list_pieces.h"
#include "base/parallel.h"

namespace base {
namespace {

// A string type of its own: it compares with plain text and is written as a bare JSON string, so a
// State of "done" becomes "state":"done" with no object around it.
struct Status : TextType<Status> {
  using TextType::TextType;
};

// The small record nested in the larger ones, directly, in an optional and in lists. An empty
// Branch is left out while an empty URL is still written: Repo{"u", ""} gives {"url":"u"}.
struct Repo {
  std::string URL;
  std::string Branch;
  bool operator==(const Repo&) const = default;

  static const Record<Repo>& Describe() {
    // The table is a function-local static, so it is built once, on the first call, and the
    // reference handed out stays valid for later calls.
    static const Record<Repo> record("Repo", {
                                                 Always("url", &Repo::URL),
                                                 WhenSet("branch", &Repo::Branch),
                                             });
    return record;
  }
};

// A record with every kind of member.
struct Sample {
  std::string Name;
  std::string Note;
  bool Frozen = false;
  bool Locked = false;
  // The three integer members differ in width and sign so that each range can be checked by
  // itself: 2147483648 is too large for Position but would fit Count, and -1 fails only for Size.
  std::int32_t Position = 0;
  std::int64_t Count = 0;
  std::uint64_t Size = 0;
  float Ratio = 0;
  double Score = 0;
  // Description is a WhenSet member and Location an Always one, which shows both ways of writing
  // an optional without a value: the first is left out, the second is written as null.
  std::optional<std::string> Description;
  std::optional<std::string> Location;
  // A List knows whether it was ever set: unset it is written as null, set and empty as []. The
  // vector in Plain has no such state and is written as [] when empty.
  List<std::string> Tags;
  List<std::string> Types;
  List<std::string> Extra;
  std::vector<std::string> Plain;
  StringMap<std::string> Labels;
  std::map<std::string, int> Counts;
  Json Any;
  Json Missing;
  Time Created;
  Time Updated;
  // Written as whole seconds since 1970 rather than as an RFC 3339 text like Created and Updated,
  // so any fraction of a second is lost on writing.
  UnixTime Expiry;
  std::chrono::nanoseconds Interval{0};
  Status State;
  Repo Repository;
  std::optional<Repo> Mirror;
  List<Repo> History;
  // The optional around the List lets a WhenSet member write an empty list: a set but empty List
  // in Extra is left out, the same List inside Override is written as [].
  std::optional<List<std::string>> Override;
  // Compares member by member. The replacing reads rely on it to find a member left over from an
  // old value, so a new member is covered there without further code.
  bool operator==(const Sample&) const = default;

  static const Record<Sample>& Describe() {
    // The order of this table is the order of writing, and kFullSample and the expected texts
    // below follow it, so moving an entry means moving it there too. Keys need not match member
    // names: Types goes by "type" and Expiry by "exp".
    static const Record<Sample> record(
        "Sample",
        {
            Always("name", &Sample::Name),           WhenSet("note", &Sample::Note),
            Always("frozen", &Sample::Frozen),       WhenSet("locked", &Sample::Locked),
            WhenSet("position", &Sample::Position),  Always("count", &Sample::Count),
            WhenSet("size", &Sample::Size),          WhenSet("ratio", &Sample::Ratio),
            Always("score", &Sample::Score),         WhenSet("description", &Sample::Description),
            Always("location", &Sample::Location),   Always("tags", &Sample::Tags),
            Always("type", &Sample::Types),          WhenSet("extra", &Sample::Extra),
            Always("plain", &Sample::Plain),         WhenSet("labels", &Sample::Labels),
            Always("counts", &Sample::Counts),       Always("any", &Sample::Any),
            WhenSet("missing", &Sample::Missing),    Always("created_at", &Sample::Created),
            WhenSet("updated_at", &Sample::Updated), Always("exp", &Sample::Expiry),
            Always("interval", &Sample::Interval),   Always("state", &Sample::State),
            Always("repo", &Sample::Repository),     WhenSet("mirror", &Sample::Mirror),
            WhenSet("history", &Sample::History),    WhenSet("override", &Sample::Override),
        });
    return record;
  }
};

class UtcZone : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected texts assume UTC, so the zone of the machine must not matter. The environment
    // change reaches the C library's time functions only once tzset has read it, hence the order.
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

using RecordEncoding = UtcZone;
using RecordDecoding = UtcZone;

// Every member given, in declaration order, as the compact form writes it.
const char kFullSample[] =
    R"({"name":"n","note":"x","frozen":true,"locked":true,"position":7,"count":-9007199254740993,)"
    R"("size":18446744073709551615,"ratio":0.1,"score":2.5,"description":"","location":"eu",)"
    R"("tags":[],"type":["a","b"],"extra":["e"],"plain":["p"],"labels":{"a":"1"},"counts":{"c":3},)"
    R"("any":{"k":[1,{"z":null}]},"missing":false,"created_at":"2021-03-04T05:06:07.123456789-07:00",)"
    R"("updated_at":"2020-09-13T12:26:40Z","exp":1700000000,"interval":1500,"state":"done",)"
    R"("repo":{"url":"u","branch":"b"},"mirror":{"url":"m"},"history":[{"url":"h"}],"override":["o"]})";

// Shows what counts as empty. A zero Time is the start of year 1, which in seconds since 1970 is
// -62135596800. It is written even for the WhenSet member updated_at, whereas empty text, zero
// numbers, empty maps and a null Json are left out. The nested record is written by its own table,
// so it shows only "url".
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
  // This is 2^53 + 1, the first whole number that a double cannot hold; a path through double
  // would write 9007199254740992.
  s.Count = 9007199254740993;
  s.Size = 18446744073709551615u;
  // Must come out as 0.1, the shortest digits that give back the same float. Widened to double
  // first, it would show the digits of 0.10000000149011612.
  s.Ratio = 0.1f;
  s.Score = 1e21;
  s.Description = "";
  s.Location = "eu";
  // Unlike the default null, this list is set and empty, so "tags":[] is expected.
  s.Tags = List<std::string>::Empty();
  s.Types = {"terraform_v1.5"};
  s.Extra = {"x"};
  s.Plain = {"p"};
  // Given with z first and expected with a first: map entries are written in key order, not in the
  // order they were added. The objects inside Any are ordered the same way, x before y.
  s.Labels = StringMap<std::string>{{"z", "1"}, {"a", "2"}};
  s.Counts = {{"b", 2}, {"a", 1}};
  s.Any = *ParseJson(R"({"y":[1,2.5,"\u2028"],"x":123456789012345678901234567890})");
  s.Missing = Json("present");
  s.Created = *ParseRFC3339("2021-03-04T05:06:07.25+01:00");
  s.Updated = Time::Unix(1600000000);
  // The 999 nanoseconds have to vanish: "exp" is expected as exactly 1700000000.
  s.Expiry.value = Time::Unix(1700000000, 999);
  // A duration is written in nanoseconds: 24 hours are 86400 seconds, times 10^9 gives
  // 86400000000000.
  s.Interval = std::chrono::hours(24);
  s.State = "ACTIVE";
  s.Repository = {"https://example.test/r", "main"};
  // An optional that holds an empty record counts as set, so "mirror":{"url":""} is written
  // although nothing in it has a value.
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
  EXPECT_EQ(*EncodeJson(r, JsonStyle::Document()),
            "{\n"
            "  \"url\": \"a\\u003cb\",\n"
            "  \"branch\": \"\\u0026\"\n"
            "}");
  std::vector<Repo> list{r};
  EXPECT_EQ(*EncodeJson(list), R"([{"url":"a\u003cb","branch":"\u0026"}])");
  EXPECT_EQ(*EncodeJson(std::vector<Repo>{}, JsonStyle::Pretty()), "[]");
}

// JSON has no form for NaN, and the time form has four digits for the year, so either value makes
// the whole write fail instead of giving a text that could not be read back.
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
  // The second, third and fourth entries are one instant, 1600000000, in three offsets: 3600
  // seconds move 12:26 to 13:26, and -5400 seconds (an hour and a half back) to 10:56. The
  // fraction of 170000000 nanoseconds is written as .17, without its trailing zeros.
  const std::vector<std::pair<Time, std::string>> cases = {
      {Time(), "0001-01-01T00:00:00Z"},
      {Time::Unix(1600000000), "2020-09-13T12:26:40Z"},
      {Time::Unix(1600000000).In(3600), "2020-09-13T13:26:40+01:00"},
      {Time::Unix(1600000000).In(-5400), "2020-09-13T10:56:40-01:30"},
      {Time::Unix(1600000000, 170000000), "2020-09-13T12:26:40.17Z"},
      {Time::Unix(1600000004), "2020-09-13T12:26:44Z"},
      {Time::Unix(1600000008), "2020-09-13T12:26:48Z"},
  };
  // Going round three times also puts the first case after the last, so anything a write
  // remembered from the time before it would show up as a wrong text.
  for (int round = 0; round < 3; ++round) {
    for (const auto& [time, text] : cases) {
      EXPECT_EQ(*EncodeJson(time), "\"" + text + "\"");
    }
  }
  const Time far = Time::Date(10000, 1, 1, 0, 0, 0);
  // Asked for twice because a time that failed once must fail again with the same message, not be
  // taken as already written.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(EncodeJson(far).error().Message(),
              "cannot write the time 10000-01-01T00:00:00Z as JSON: its year is outside 0 to 9999");
  }
}

// The generic value has to keep the order of the table as well: were its keys sorted, "any" would
// come first instead of "name".
TEST_F(RecordEncoding, GenericFormKeepsDeclarationOrder) {
  Repo r{"u", ""};
  Json j = *ToJsonValue(r);
  EXPECT_EQ(j.dump(), R"({"url":"u"})");
  Sample s;
  s.Count = 5;
  Json g = *ToJsonValue(s);
  EXPECT_EQ(g.begin().key(), "name");
  EXPECT_EQ(g["count"].get<std::int64_t>(), 5);
  EXPECT_TRUE(g["tags"].is_null());
}

// The text can be compared as a whole only because kFullSample is already in the form the writer
// uses: declaration order, no blanks, shortest numbers. A change to the sample must keep to that
// form or the last check fails.
TEST_F(RecordDecoding, RoundTripKeepsEveryMember) {
  const std::string text = kFullSample;
  Sample s;
  Error err = DecodeJson(text, s);
  ASSERT_TRUE(err.ok()) << err.Message();
  EXPECT_EQ(s.Position, 7);
  EXPECT_EQ(s.Count, -9007199254740993);
  EXPECT_EQ(s.Size, 18446744073709551615u);
  EXPECT_EQ(s.Ratio, 0.1f);
  EXPECT_TRUE(s.Tags.is_set());
  EXPECT_TRUE(s.Tags.empty());
  // The offset of -07:00 is kept with the time, as -25200 seconds. A reader that kept just the
  // instant would write the text back with another offset.
  EXPECT_EQ(s.Created.OffsetSeconds(), -7 * 3600);
  EXPECT_EQ(s.Expiry.Time().UnixSeconds(), 1700000000);
  EXPECT_EQ(s.Interval, std::chrono::nanoseconds(1500));
  EXPECT_EQ(s.State, "done");
  ASSERT_TRUE(s.Mirror.has_value());
  EXPECT_EQ(s.Mirror->URL, "m");
  EXPECT_EQ(*EncodeJson(s), text);
}

// An empty list in the text sets the member, null leaves it unset, and writing must tell the two
// apart again.
TEST_F(RecordDecoding, AbsentAndEmptyListsStayApart) {
  Sample s;
  ASSERT_TRUE(DecodeJson(R"({"tags":[],"type":null})", s).ok());
  EXPECT_TRUE(s.Tags.is_set());
  EXPECT_FALSE(s.Types.is_set());
  std::string out = *EncodeJson(s);
  EXPECT_NE(out.find(R"("tags":[],"type":null)"), std::string::npos) << out;
  // A WhenSet list is left out both when never set and when empty.
  s.Extra = List<std::string>::Empty();
  EXPECT_EQ(EncodeJson(s)->find("extra"), std::string::npos);
}

// What null does depends on the member's type: text, numbers, booleans, times and nested records
// have no null state and stay as they were, while an optional, a List and a free Json value become
// unset or null.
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

// NAME and REPO match no key exactly and are then matched without case. The same holds inside the
// nested record, where URL fills "url". Keys that match no member are passed over without a
// failure.
TEST_F(RecordDecoding, KeysMatchExactlyElseWithoutRegardToCase) {
  Sample s;
  ASSERT_TRUE(
      DecodeJson(R"({"NAME":"upper","Created_At":"2021-01-01T00:00:00Z","REPO":{"URL":"u"},)"
                 R"("unknown":1,"k":2})",
                 s)
          .ok());
  EXPECT_EQ(s.Name, "upper");
  EXPECT_EQ(FormatRFC3339(s.Created), "2021-01-01T00:00:00Z");
  EXPECT_EQ(s.Repository.URL, "u");
}

struct TwoCases {
  std::string Lower;
  std::string Upper;
  static const Record<TwoCases>& Describe() {
    // The two keys differ only in case, so they fold to the same text, and the order of the
    // entries decides which member a third spelling fills.
    static const Record<TwoCases> record("TwoCases",
                                         {
                                             Always("resourcequeries", &TwoCases::Lower),
                                             Always("ResourceQueries", &TwoCases::Upper),
                                         });
    return record;
  }
};

// "ResourceQueries" fits the second entry exactly and goes there, although the first entry folds
// alike. "RESOURCEQUERIES" fits neither exactly, so it falls to the first entry.
TEST_F(RecordDecoding, AnExactKeyWinsOverACaseInsensitiveOne) {
  TwoCases t;
  ASSERT_TRUE(DecodeJson(R"({"ResourceQueries":"u","RESOURCEQUERIES":"folded"})", t).ok());
  EXPECT_EQ(t.Upper, "u");
  EXPECT_EQ(t.Lower, "folded");  // the first member whose key folds the same
}

// Spellings that reach the same member are applied in text order, with no preference for the exact
// one: NAME comes last in the first text and wins. The second read goes into the same value, whose
// Count stays 1 because that text does not name it.
TEST_F(RecordDecoding, ALaterDuplicateKeyWins) {
  Sample s;
  ASSERT_TRUE(DecodeJson(R"({"name":"first","count":1,"name":"second","NAME":"third"})", s).ok());
  EXPECT_EQ(s.Name, "third");
  ASSERT_TRUE(DecodeJson(R"({"NAME":"third","name":"fourth"})", s).ok());
  EXPECT_EQ(s.Name, "fourth");
  EXPECT_EQ(s.Count, 1);
}

// Of a key given twice only the later one counts, at the later one's place: the earlier value is
// not read at all, so it neither fails nor merges into the later one.
TEST_F(RecordDecoding, ADuplicateKeyCountsOnlyAtItsLaterPlace) {
  // Name starts as "before", so the third field shows whether anything was stored. In
  // {"name":"a","name":null} the "a" is skipped and null changes nothing, so "before" stays. In
  // the counts case with "bad" and "worse", the first "a" is never read, which makes b the first
  // failure. "Name" and "name" are different keys, so both are read, one after the other.
  struct Case {
    std::string input, error, name;
  } cases[] = {
      {R"({"name":5,"name":"x"})", "", "x"},
      {R"({"name":"a","name":null})", "", "before"},
      {R"({"repo":{"url":"a","branch":"b"},"repo":{"url":"c"}})", "", "before"},
      {R"({"counts":{"a":"bad","a":1}})", "", "before"},
      {R"({"counts":{"a":"bad","b":"worse","a":1}})",
       "cannot read a string into Sample.counts[b], an integer", "before"},
      {R"({"history":[{"url":1,"url":"ok"}],"Name":"folded","name":"exact"})", "", "exact"},
      {R"({"score":"x","count":"y","score":"z"})",
       "cannot read a string into Sample.count, an integer", "before"},
      {R"({"name":"a","name":"b",)", "unexpected end of input", "before"},
  };
  for (const Case& c : cases) {
    Sample s;
    s.Name = "before";
    // An empty message stands for success, which lets one comparison serve both kinds of case.
    EXPECT_EQ(DecodeJson(c.input, s).Message(), c.error) << c.input;
    EXPECT_EQ(s.Name, c.name) << c.input;
    // The same as reading the parsed value, where the earlier key is gone already.
    Result<Json> parsed = ParseJson(c.input);
    // A text that does not parse gives no value to read from, so the second half of the comparison
    // has nothing to work on.
    if (!parsed.ok()) continue;
    Sample t;
    t.Name = "before";
    EXPECT_EQ(DecodeJsonValue(*parsed, t).Message(), c.error) << c.input;
    EXPECT_EQ(*EncodeJson(s), *EncodeJson(t)) << c.input;
  }
}

// An input with the exact message expected for it. A failure inside a nested record names that
// record first and then the path from the outermost one, as in Repo.url (Sample.history[0].url).
// Numbers may appear in another form than in the input: 1e39 is shown as 1e+39 and 1e2 as 100.
struct ErrorCase {
  std::string input;
  std::string message;
};

// Values of a kind that the member does not take.
const ErrorCase kWrongKinds[] = {
    {R"({"tags":"x"})", "cannot read a string into Sample.tags, a list of strings"},
    {R"({"repo":{"url":true}})", "cannot read a boolean into Repo.url (Sample.repo.url), a string"},
    {R"({"history":[{"url":1}]})",
     "cannot read a number into Repo.url (Sample.history[0].url), a string"},
    {R"({"history":[{"url":"a"},[]]})", "cannot read a list into Sample.history[1], a Repo record"},
    {R"({"repo":"x"})", "cannot read a string into Sample.repo, a Repo record"},
    {R"({"labels":{"a":1}})", "cannot read a number into Sample.labels[a], a string"},
    {R"({"state":[]})", "cannot read a list into Sample.state, a string"},
    {R"({"frozen":"true"})", "cannot read a string into Sample.frozen, a boolean"},
    {R"({"mirror":[]})", "cannot read a list into Sample.mirror, a Repo record"},
    {R"({"override":{}})", "cannot read an object into Sample.override, a list of strings"},
    {R"({"created_at":""})",
     R"(cannot read the string "" into Sample.created_at, a time in RFC 3339 form)"},
    {R"({"created_at":5})", "cannot read a number into Sample.created_at, a time in RFC 3339 form"},
    {R"({"exp":"soon"})", "cannot read a string into Sample.exp, a time in seconds since 1970"},
    {R"({"exp":1.5})",
     "cannot read the number 1.5 into Sample.exp, a time in seconds since 1970 without a "
     "fraction or exponent"},
    {R"({"score":"1"})", "cannot read a string into Sample.score, a number"},
    {R"({"score":1e400})",
     "cannot read the number 1e400 into Sample.score, a number in the range of a double"},
    {R"({"ratio":1e39})",
     "cannot read the number 1e+39 into Sample.ratio, a number in the range of a float"},
};

// Numbers that an integer member does not take.
const ErrorCase kIntegerFaults[] = {
    {R"({"position":1.5})",
     "cannot read the number 1.5 into Sample.position, an integer without a fraction or "
     "exponent"},
    {R"({"position":1e2})",
     "cannot read the number 100 into Sample.position, an integer without a fraction or "
     "exponent"},
    {R"({"position":2147483648})",
     "cannot read the number 2147483648 into Sample.position, an integer from -2147483648 to "
     "2147483647"},
    {R"({"position":-2147483649})",
     "cannot read the number -2147483649 into Sample.position, an integer from -2147483648 to "
     "2147483647"},
    {R"({"count":9223372036854775808})",
     "cannot read the number 9223372036854775808 into Sample.count, an integer from "
     "-9223372036854775808 to 9223372036854775807"},
    {R"({"size":-1})",
     "cannot read the number -1 into Sample.size, an integer from 0 to 18446744073709551615"},
    {R"({"size":18446744073709551616})",
     "cannot read the number 18446744073709551616 into Sample.size, an integer from 0 to "
     "18446744073709551615"},
    {R"({"count":"5"})", "cannot read a string into Sample.count, an integer"},
    {R"({"interval":0.5})",
     "cannot read the number 0.5 into Sample.interval, a duration in nanoseconds without a "
     "fraction or exponent"},
};

// A value of the wrong kind does not stop the read. "name", "tags" and "url" all fail here, and
// only the first is reported, yet Count, Score and even Branch, the neighbour of a failed member,
// are filled.
TEST_F(RecordDecoding, AWrongKindFailsNamingTheMemberWhileOthersAreFilled) {
  Sample s;
  Error err = DecodeJson(
      R"({"name":5,"count":7,"tags":"x","repo":{"url":true,"branch":"b"},"score":1.5})", s);
  ASSERT_FALSE(err.ok());
  EXPECT_EQ(err.Message(), "cannot read a number into Sample.name, a string");
  ASSERT_NE(err.As<JsonDecodeError>(), nullptr);
  // The error also carries the key path by itself, without the record's name that the message puts
  // in front.
  EXPECT_EQ(err.As<JsonDecodeError>()->field(), "name");
  EXPECT_EQ(s.Count, 7);
  EXPECT_EQ(s.Repository.Branch, "b");
  EXPECT_EQ(s.Score, 1.5);

  for (const auto& c : kWrongKinds) {
    // A new value for each input keeps one case from hiding what another left behind.
    Sample t;
    Error e = DecodeJson(c.input, t);
    ASSERT_FALSE(e.ok()) << c.input;
    EXPECT_EQ(e.Message(), c.message) << c.input;
  }
}

// The form of the number matters as well as its value: 1e2 is refused although it equals 100. The
// last check takes the outermost values that still fit, 2147483647 and the smallest 64-bit
// integer, against the table's 2147483648, which is one too many.
TEST_F(RecordDecoding, IntegersComeOnlyFromIntegralLiteralsInRange) {
  for (const auto& c : kIntegerFaults) {
    Sample t;
    // Any value that a failed read would not produce will do: finding 11 afterwards shows that the
    // failed number was not stored, cut down or set to zero.
    t.Position = 11;
    Error e = DecodeJson(c.input, t);
    ASSERT_FALSE(e.ok()) << c.input;
    EXPECT_EQ(e.Message(), c.message) << c.input;
    EXPECT_EQ(t.Position, 11) << c.input;
  }
  Sample ok;
  ASSERT_TRUE(
      DecodeJson(R"({"position":2147483647,"count":-9223372036854775808,"size":0})", ok).ok());
  EXPECT_EQ(ok.Position, 2147483647);
  EXPECT_EQ(ok.Count, std::numeric_limits<std::int64_t>::min());
}

// First means first in the text: "position" comes before "name" here, although the table declares
// them the other way round.
TEST_F(RecordDecoding, FirstFailureIsTheOneReported) {
  Sample s;
  Error e = DecodeJson(R"({"position":1.5,"name":1})", s);
  EXPECT_EQ(e.Message(),
            "cannot read the number 1.5 into Sample.position, an integer without a fraction or "
            "exponent");
}

// The first member is complete and could have been stored before the end was missed, so this asks
// that broken text be noticed before the value is touched. This differs from a value of the wrong
// kind, which leaves the other members filled.
TEST_F(RecordDecoding, TextThatIsNotJsonChangesNothing) {
  Sample s;
  s.Name = "before";
  Error e = DecodeJson(R"({"name":"after",)", s);
  EXPECT_EQ(e.Message(), "unexpected end of input");
  EXPECT_EQ(s.Name, "before");
}

// With no record around the value, the message names the type alone, and a path begins with the
// index, as in [1].url. A bare null is accepted at the top level as it is for a member.
TEST_F(RecordDecoding, TopLevelKindMismatchNamesTheType) {
  Sample s;
  EXPECT_EQ(DecodeJson("[]", s).Message(), "cannot read a list into a Sample record");
  EXPECT_TRUE(DecodeJson("null", s).ok());
  std::vector<Repo> repos;
  EXPECT_EQ(DecodeJson("{}", repos).Message(), "cannot read an object into a list of Repo records");
  EXPECT_EQ(DecodeJson(R"([{"url":"a"},{"url":2}])", repos).Message(),
            "cannot read a number into Repo.url ([1].url), a string");
  std::vector<std::int8_t> small;
  EXPECT_EQ(DecodeJson("[1,200]", small).Message(),
            "cannot read the number 200 into [1], an integer from -128 to 127");
  ASSERT_TRUE(DecodeJson(R"([{"url":"a"},{"URL":"b"}])", repos).ok());
  ASSERT_EQ(repos.size(), 2u);
  EXPECT_EQ(repos[1].URL, "b");
}

// Null does something here, unlike for Created, which keeps its old time. It gives 1970, which is
// also not the year 1 that a fresh Expiry holds.
TEST_F(RecordDecoding, UnixTimeReadsNullAndZeroAsTheEpoch) {
  Sample s;
  ASSERT_TRUE(DecodeJson(R"({"exp":null})", s).ok());
  EXPECT_EQ(s.Expiry.Time().UnixSeconds(), 0);
  EXPECT_EQ(s.Expiry.Time().String(), "1970-01-01 00:00:00 +0000 UTC");
  ASSERT_TRUE(DecodeJson(R"({"exp":0})", s).ok());
  EXPECT_EQ(s.Expiry.Time().UnixSeconds(), 0);
}

// Entries already in a map survive a read that does not name them, so "old" and "new" give a size
// of 2. Free values keep numbers too long for 64 bits digit by digit, and their objects are
// written in key order, i before n.
TEST_F(RecordDecoding, MapsAddToTheirEntriesAndFreeJsonKeepsExactNumbers) {
  Sample s;
  s.Counts = {{"old", 1}};
  ASSERT_TRUE(
      DecodeJson(R"({"counts":{"new":2},"any":{"n":12345678901234567890123,"i":9007199254740993}})",
                 s)
          .ok());
  EXPECT_EQ(s.Counts.size(), 2u);
  EXPECT_EQ(*WriteJson(s.Any), R"({"i":9007199254740993,"n":12345678901234567890123})");
}

// Members with values of their own, optional records with and without one, a nested record
// whose declared value differs from a fresh one of its kind, and lists of lists.
struct Preset {
  std::string Name = "a preset name long enough to live on the heap";
  std::int32_t Count = 7;
  double Score = 0.5;
  bool On = true;
  std::optional<std::string> Note = "kept";
  // Mirror starts with a record and Backup without one, so reading {} over an old value has to
  // create the one and remove the other.
  std::optional<Repo> Mirror = Repo{"mirror", "main"};
  std::optional<Repo> Backup;
  List<std::string> Tags = {"t"};
  std::vector<std::string> Plain = {"p", "q"};
  // When the text leaves "repo" out, a replacing read has to return to these two texts, not to the
  // empty ones of Repo{}.
  Repo Repository = {"preset-url", "preset-branch"};
  List<Repo> History = {Repo{"h", ""}};
  // Inner lists need the same care as outer ones when an old value is reused: a row of three read
  // over with a row of one must lose its last two numbers. The narrow item type also gives a range
  // failure, as with 300.
  std::vector<std::vector<std::int8_t>> Grid;
  StringMap<std::string> Labels = {{"k", "v"}};
  Json Any = Json::array({1, "x"});
  Time Created = Time::Unix(86400);
  Status State = "initial";
  bool operator==(const Preset&) const = default;

  static const Record<Preset>& Describe() {
    using R = Preset;
    static const Record<R> record("Preset", {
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
    return record;
  }
};

struct PresetPage {
  // Not zero, so that a page read from a text without "count" must return to 3 rather than to 0 or
  // to the old number.
  std::int64_t Count = 3;
  List<Preset> Items;
  std::vector<Sample> Samples;
  bool operator==(const PresetPage&) const = default;

  static const Record<PresetPage>& Describe() {
    using R = PresetPage;
    static const Record<R> record("PresetPage", {
                                                    Always("count", &R::Count),
                                                    Always("items", &R::Items),
                                                    WhenSet("samples", &R::Samples),
                                                });
    return record;
  }
};

template <class T>
std::string Written(const T& value) {
  // A value that cannot be written yields the message of that failure instead, so callers can
  // compare or print the result without checking first.
  const Result<std::string> text = EncodeJson(value);
  return text.ok() ? *text : text.error().Message();
}

// Replacing reads (DecodeJsonReplacing): whatever a value held before, it ends exactly as the
// fresh value that DecodeJson fills, with the same failure.
class ReplacingReads : public UtcZone {
 protected:
  template <class T>
  static void ExpectAsFresh(const std::string& text, const std::vector<T>& before) {
    // The value filled from scratch is the yardstick, not a result spelled out here: both reads
    // could fail, and the test still asks for the same message and the same members, however far
    // the read came.
    T fresh{};
    const Error err = DecodeJson(text, fresh);
    T first_fresh{};
    // The added " x" leaves something after the first value, which is the case the DecodeFirst
    // functions are for. The replacing form must treat it just as the plain form does.
    const Error first_err = DecodeFirstJson(text + " x", first_fresh);
    for (std::size_t k = 0; k < before.size(); ++k) {
      // Read into a copy, because the same starting value is needed again for the second kind of
      // read below.
      T value = before[k];
      EXPECT_EQ(DecodeJsonReplacing(text, value).Message(), err.Message()) << text << " #" << k;
      EXPECT_TRUE(value == fresh) << text << " #" << k << "\n"
                                  << Written(value) << "\n"
                                  << Written(fresh);
      T first = before[k];
      EXPECT_EQ(DecodeFirstJsonReplacing(text + " x", first).Message(), first_err.Message())
          << text << " #" << k;
      EXPECT_TRUE(first == first_fresh) << text << " #" << k;
    }
  }

  static std::vector<Sample> Samples() {
    Sample full;
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and can stand
    // only in functions that return void.
    EXPECT_TRUE(DecodeJson(kFullSample, full).ok());
    Sample more = full;
    // The third sample mostly holds more than a text brings: a longer name, five tags and four
    // history entries, so a read over it has to remove what is left. Types and Mirror go the other
    // way and must be created.
    more.Name = "a name long enough to live on the heap, longer than any read";
    more.Note.clear();
    more.Tags = {"a", "b", "c", "d", "e"};
    more.Types.reset();
    more.Labels = {{"z", "26"}, {"a", "0"}};
    more.Counts = {{"x", 1}, {"y", 2}};
    more.Any = Json::object({{"deep", Json::array({1, 2})}});
    more.Repository.Branch = "other";
    more.Mirror.reset();
    more.History = {Repo{"1", "a"}, Repo{"2", "b"}, Repo{"3", "c"}, Repo{"4", "d"}};
    more.Override = List<std::string>::Empty();
    // The order matters to ASelectionReadsOnlyWhatItKeeps, which takes the third entry as its
    // starting value because its dropped members differ from fresh ones.
    return {Sample{}, full, more};
  }

  // An input for each reading rule, and each kind of failure.
  static std::vector<std::string> ReadingRules() {
    // No results are listed, since the callers only compare two ways of reading. They also set
    // these texts into larger ones, so an entry may change its meaning there: the empty text fails
    // alone, but between brackets it gives [], an empty list.
    std::vector<std::string> inputs = {
        kFullSample,
        (R"({"name":null,"count":null,"frozen":null,"created_at":null,"repo":null,)"
         R"("description":null,"tags":null,"any":null,"mirror":null,"history":null,"state":null})"),
        R"({"NAME":"upper","Created_At":"2021-01-01T00:00:00Z","REPO":{"URL":"u"},"unknown":1})",
        R"({"name":"first","count":1,"name":"second","NAME":"third"})",
        R"({"name":5,"name":"x"})",
        R"({"repo":{"url":"a","branch":"b"},"repo":{"url":"c"}})",
        R"({"counts":{"a":"bad","a":1}})",
        R"({"history":[{"url":1,"url":"ok"}],"Name":"folded","name":"exact"})",
        R"({"score":"x","count":"y","score":"z"})",
        R"({"name":5,"count":7,"tags":"x","repo":{"url":true,"branch":"b"},"score":1.5})",
        R"({"history":[{"branch":"x"}],"mirror":{"branch":"y"},"repo":{},"tags":["t"]})",
        R"({"history":[],"tags":[],"plain":[],"labels":{},"counts":{},"override":null})",
        R"({"name":"after",)",
        R"({"name":"a"} x)",
        R"({"history":[{"url":"a"},{"url":"b"})",
        R"({"note":"\u00e9\"x","labels":{"a\u0062":1,"ab":"y"},"repo":{"url":"\u0041"}})",
        R"({"any":[1,{"k":"\u12G"}],"name":"n"})",
        "{}",
        "null",
        "[]",
        "5",
        R"("x")",
        "",
    };
    for (const auto& c : kWrongKinds) inputs.push_back(c.input);
    for (const auto& c : kIntegerFaults) inputs.push_back(c.input);
    return inputs;
  }

  static std::vector<Preset> Presets() {
    Preset other;
    // Differs from the declared values on purpose, mostly in the opposite direction: Mirror is
    // gone, Backup is there, Tags is unset and History has five entries instead of one. A member
    // that a replacing read forgot to reset would show against the fresh value.
    other.Name = "other";
    other.Count = 1;
    other.On = false;
    other.Note.reset();
    other.Mirror.reset();
    other.Backup = Repo{"old-backup", "old-branch"};
    other.Tags.reset();
    other.Plain.clear();
    other.Repository = {"x", ""};
    other.History = {Repo{"1", "a"}, Repo{"2", "b"}, Repo{"3", "c"}, Repo{"4", "d"}, Repo{"5", ""}};
    other.Grid = {{1, 2, 3}, {}, {4}};
    other.Labels = {{"z", "1"}};
    other.Any = Json::object({{"k", 1}});
    other.Created = Time::Unix(5);
    other.State = "other";
    // A third starting point that keeps the changes above but has Mirror again, an unset History
    // and a Grid with one short row.
    Preset bare = other;
    bare.Mirror = Repo{"m", "b"};
    bare.History.reset();
    bare.Grid = {{9}};
    return {Preset{}, other, bare};
  }
};

// Each rule is read alone, as the single item of a list, before a good item, and as an item of a
// list inside a record. The starting lists hold none, one or three samples, so reuse is tried
// while growing as well as while shrinking.
TEST_F(ReplacingReads, EveryReadingRuleEndsAsAFreshValue) {
  for (const std::string& input : ReadingRules()) {
    ExpectAsFresh<Sample>(input, Samples());
    ExpectAsFresh<std::vector<Sample>>("[" + input + "]", {{}, Samples()});
    ExpectAsFresh<std::vector<Sample>>("[" + input + "," + kFullSample + "]",
                                       {{}, {Sample{}}, Samples()});
    ExpectAsFresh<PresetPage>(R"({"samples":[)" + input + "]}",
                              {PresetPage{}, PresetPage{1, {}, Samples()}});
  }
}

// What the selection of ASelectionReadsOnlyWhatItKeeps keeps of samples, written out.
std::string KeptOf(const Sample& s) {
  // "set" or "unset" is written out because an unset History and an empty one would otherwise give
  // the same text. The branches are not mentioned, as the selection does not keep them.
  std::string text = s.Name + "|" + std::to_string(s.Count) + "|" + s.Repository.URL + "|" +
                     (s.History.is_set() ? "set" : "unset");
  for (const Repo& r : s.History) text += "|" + r.URL;
  return text;
}
std::string KeptOf(const std::vector<Sample>& samples) {
  std::string text;
  // The brackets show where one sample ends, so lists with a different number of items cannot give
  // the same text by running together.
  for (const Sample& s : samples) text += "[" + KeptOf(s) + "]";
  return text;
}

// Reading with a selection: every reading rule fails alike, in a long list read in pieces too;
// the members kept end as reading everything leaves them; those dropped are left as they were
// (DecodeJson), and a replacing read copies nothing into them.
TEST_F(ReplacingReads, ASelectionReadsOnlyWhatItKeeps) {
  // The selection works by record type: four members of Sample and, for Repo, the URL alone. Kept
  // members that hold a Repo are therefore themselves read in part.
  const JsonSelection keep =
      Keep<Sample>({&Sample::Name, &Sample::Count, &Sample::Repository, &Sample::History})
          .Keep<Repo>({&Repo::URL});
  const Sample before = Samples()[2];
  // The first round uses one thread with the piece setting at 0, the second two threads with the
  // setting at 1, under which any list of two items or more is read in pieces. The results must
  // not depend on the round.
  for (const std::size_t width : {1, 2}) {
    SetParallelWidthForTest(width);
    detail::SetListPiecesFromForTest(width == 1 ? 0 : 1);
    for (const std::string& input : ReadingRules()) {
      Sample all;
      const std::string error = DecodeJson(input, all).Message();
      Sample some;
      EXPECT_EQ(DecodeJson(input, some, keep).Message(), error) << input;
      EXPECT_EQ(KeptOf(some), KeptOf(all)) << input;
      // Some inputs do give a branch, kFullSample among them; it has to stay empty because the
      // selection does not keep it.
      EXPECT_EQ(some.Repository.Branch, "") << input;
      // Starting from a filled sample makes it visible whether a dropped member was touched: its
      // Note, Tags and Labels must be the old ones after the read.
      some = before;
      Sample first;
      EXPECT_EQ(DecodeFirstJson(input + " x", some, keep).Message(),
                DecodeFirstJson(input + " x", first).Message())
          << input;
      EXPECT_EQ(some.Note, before.Note) << input;
      EXPECT_TRUE(some.Tags == before.Tags && some.Labels == before.Labels) << input;
      some = before;
      EXPECT_EQ(DecodeJsonReplacing(input, some, keep).Message(), error) << input;
      EXPECT_EQ(KeptOf(some), KeptOf(all)) << input;
      // A replacing read may either leave a dropped text alone or clear it. What it must not do is
      // put there what the input says.
      EXPECT_TRUE(some.Note == before.Note || some.Note.empty()) << input;

      // The input stands before and after a good item, so with a faulty input there are two
      // failures, and the one reported must be the one that reading everything reports.
      const std::string list = "[" + input + "," + kFullSample + "," + input + "]";
      std::vector<Sample> every, kept;
      const std::string list_error = DecodeJson(list, every).Message();
      EXPECT_EQ(DecodeJson(list, kept, keep).Message(), list_error) << list;
      EXPECT_EQ(KeptOf(kept), KeptOf(every)) << list;
      // Five old items against a list of three, so the surplus has to go as well as the contents.
      kept.assign(5, before);
      EXPECT_EQ(DecodeJsonReplacing(list, kept, keep).Message(), list_error) << list;
      EXPECT_EQ(KeptOf(kept), KeptOf(every)) << list;
    }
  }
  // This fixture has no TearDown that puts the two settings back, so the test does it itself;
  // otherwise later tests would run with two threads and lists in pieces.
  detail::SetListPiecesFromForTest(0);
  SetParallelWidthForTest(0);
}

// A record whose samples a selection drops whole: what they hold is only checked.
struct Holder {
  std::string Kept;
  List<Sample> Dropped;
  std::optional<Sample> One;
  // These lists have item types with a range or form of their own, so that checking a dropped list
  // must apply the limits of its items: 127 passes and 128 fails for Small, 65535 passes and 65536
  // fails for Unsigned.
  std::vector<std::int8_t> Small;
  std::vector<std::uint16_t> Unsigned;
  std::vector<float> Ratios;
  std::vector<Time> Times;
  static const Record<Holder>& Describe() {
    static const Record<Holder> record("Holder", {
                                                     Always("kept", &Holder::Kept),
                                                     Always("dropped", &Holder::Dropped),
                                                     Always("one", &Holder::One),
                                                     Always("small", &Holder::Small),
                                                     Always("unsigned", &Holder::Unsigned),
                                                     Always("ratios", &Holder::Ratios),
                                                     Always("times", &Holder::Times),
                                                 });
    return record;
  }
};

// Dropped values are looked over in one quick pass where it can vouch for them, else checked by
// the walk: either way a dropped value fails, or not, exactly as reading it does, with the same
// text; and the members kept are read alike.
TEST_F(ReplacingReads, DroppedValuesFailAsReadingThemDoes) {
  const JsonSelection keep = Keep<Holder>({&Holder::Kept});
  std::vector<std::string> inputs;
  for (const std::string& sample : ReadingRules()) {
    // Each rule appears three times in members that are dropped. "kept" stands first and is sound,
    // so a value of the wrong kind later on should still leave it read as "k".
    inputs.push_back(R"({"kept":"k","dropped":[)" + sample + "," + sample + R"(],"one":)" + sample +
                     "}");
  }
  // Seventy lists, one inside the other, as a free value: deep, but far below the nesting limit
  // that the last test in this document reaches.
  const std::string deep_any = std::string(70, '[') + std::string(70, ']');
  // Many entries sit at a border. February 29 exists in 2024 and not in 2023, and the long ratio
  // is the largest finite float written out in full. Others differ in spelling only, such as 01,
  // 1.0 and -0. Which of them fail is left to the full read to say.
  const std::vector<std::string> edges = {
      // Forms the quick pass takes, and those it leaves to the walk.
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
    // Reading everything gives the expected message and the expected Kept; the two reads with a
    // selection are held against it.
    Holder all;
    const std::string error = DecodeJson(input, all).Message();
    Holder some;
    EXPECT_EQ(DecodeJson(input, some, keep).Message(), error) << input;
    EXPECT_EQ(some.Kept, all.Kept) << input;
    Holder over;
    // When the text is not JSON, the fresh value still has an empty Kept, so the replacing read
    // must give up "before" as well. DecodeJson would leave it in place.
    over.Kept = "before";
    EXPECT_EQ(DecodeJsonReplacing(input, over, keep).Message(), error) << input;
    EXPECT_EQ(over.Kept, all.Kept) << input;
  }
}

TEST_F(ReplacingReads, MembersWithValuesOfTheirOwnEndAsDeclared) {
  // Each text leaves out, nulls or half fills members that have values of their own. Read over the
  // second preset, {} must bring back the long name, Count 7 and the mirror, and must remove the
  // backup.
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
  // The starting pages hold no items, five and one, so the lists of one and three items below are
  // read over longer and shorter ones.
  std::vector<PresetPage> pages = {PresetPage{}};
  pages.push_back({5, {Preset{}, Presets()[1], Presets()[2], Preset{}, Presets()[1]}, Samples()});
  pages.push_back({0, {Presets()[2]}, {}});
  for (const std::string& input : inputs) {
    ExpectAsFresh<Preset>(input, Presets());
    ExpectAsFresh<PresetPage>(R"({"items":[)" + input + "]}", pages);
    // The {} in the middle says nothing about its item, which must still end as a declared Preset
    // and not keep what stood at that place before.
    ExpectAsFresh<PresetPage>(R"({"count":2,"items":[)" + input + ",{}," + input + "]}", pages);
    ExpectAsFresh<List<Preset>>("[" + input + "," + input + "]",
                                {List<Preset>{}, List<Preset>(Presets())});
  }
}

// The point of reading over a value: a page like the one before takes the room of its texts.
TEST_F(ReplacingReads, APageLikeTheOneBeforeKeepsItsRoom) {
  // The texts must be long. A short one may lie inside the string object itself, and its address
  // would then stay the same merely because the item did, saying nothing about the room of the
  // text.
  const std::string item =
      R"({"name":"a workspace name longer than a short text","history":[{"url":"a url that )"
      R"(is long enough to live on the heap"}],"tags":["a tag long enough to live on the heap"]})";
  const std::string page = R"({"count":2,"items":[)" + item + "," + item + "]}";
  PresetPage value;
  ASSERT_TRUE(DecodeJsonReplacing(page, value).ok());
  ASSERT_EQ(value.Items.size(), 2u);
  // The addresses are taken from the second item, since the first alone would not show that later
  // items keep their room. EXPECT_EQ on two char pointers compares the addresses and not the
  // texts, which is what the checks below need.
  const char* name = value.Items[1].Name.data();
  const char* url = value.Items[1].History[0].URL.data();
  const char* tag = value.Items[1].Tags[0].data();
  const Preset* items = value.Items.items().data();
  ASSERT_TRUE(DecodeJsonReplacing(page, value).ok());
  EXPECT_EQ(value.Items.items().data(), items);
  EXPECT_EQ(value.Items[1].Name.data(), name);
  EXPECT_EQ(value.Items[1].History[0].URL.data(), url);
  EXPECT_EQ(value.Items[1].Tags[0].data(), tag);
  // Keeping the room is worth nothing if old contents stay with it, so the value is also compared
  // with a fresh read.
  PresetPage fresh;
  ASSERT_TRUE(DecodeJson(page, fresh).ok());
  EXPECT_TRUE(value == fresh);
}

// Folding may change the length of a key: the three bytes of the Kelvin sign become the single
// byte k. The last check is on a letter outside ASCII, whose capital and small forms need only
// agree with each other.
TEST(RecordFold, CaseFoldingCoversUnicodeOrbits) {
  EXPECT_EQ(detail::FoldKey("ABC_def"), "abc_def");
  EXPECT_EQ(detail::FoldKey("\xe2\x84\xaa"), "k");  // Kelvin sign
  EXPECT_EQ(detail::FoldKey("\xc5\xbf"), "s");      // long s
  EXPECT_EQ(detail::FoldKey("\xc3\x84"), detail::FoldKey("\xc3\xa4"));
}

// Keys that are not plain ASCII (escaped when written, folded by Unicode when read) next to plain
// ones: each is written in its quoted form for the style and filled by its folded form.
struct OddKeys {
  std::string Plain, Html, Quote, Kelvin;
  static const Record<OddKeys>& Describe() {
    // The last key is split into two literals because an e right after \xaa would be taken as
    // another hex digit of that escape.
    static const Record<OddKeys> record("OddKeys", {
                                                       Always("Plain_1", &OddKeys::Plain),
                                                       Always("a<b&c>", &OddKeys::Html),
                                                       Always("say \"hi\"\n", &OddKeys::Quote),
                                                       Always("\xe2\x84\xaa"
                                                              "ey",
                                                              &OddKeys::Kelvin),
                                                   });
    return record;
  }
};

TEST(RecordFold, KeysThatNeedEscapesOrFoldingAreWrittenAndReadByTheirOwnForms) {
  const OddKeys value{"p", "h", "q", "k"};
  // The compact form escapes <, & and > in keys just as it does in values, while the Kelvin sign
  // is written as its own bytes. Pretty, below, keeps the three signs, but the quotes and the line
  // break must be escaped in either style.
  EXPECT_EQ(*EncodeJson(value), R"({"Plain_1":"p","a\u003cb\u0026c\u003e":"h","say \"hi\"\n":"q",")"
                                "\xe2\x84\xaa"
                                R"(ey":"k"})");
  EXPECT_EQ(*EncodeJson(value, JsonStyle::Pretty()),
            "{\n  \"Plain_1\": \"p\",\n  \"a<b&c>\": \"h\",\n  \"say \\\"hi\\\"\\n\": \"q\",\n  "
            "\"\xe2\x84\xaa"
            "ey\": \"k\"\n}");
  OddKeys read;
  // The plain text "KEY" folds to "key", and so does the declared key with its Kelvin sign, so the
  // two meet although they share no first byte.
  ASSERT_TRUE(
      DecodeJson(R"({"pLAIN_1":"1","A<B&C>":"2","SAY \"HI\"\n":"3","KEY":"4"})", read).ok());
  EXPECT_EQ(read.Plain, "1");
  EXPECT_EQ(read.Html, "2");
  EXPECT_EQ(read.Quote, "3");
  EXPECT_EQ(read.Kelvin, "4");
}

// Long lists are read in pieces at once (ReadItemsInPieces); whatever the list holds and wherever
// a fault lies in it, the value and the first failure are those of reading it in one go.
class ListsInPieces : public UtcZone {
 protected:
  void SetUp() override {
    // This override hides the one in UtcZone, so the time zone has to be set by calling it here.
    UtcZone::SetUp();
    detail::SetListPiecesFromForTest(1);  // any list of two items or more
  }
  void TearDown() override {
    // Both settings outlive the fixture, and the tests change the width many times through Read
    // and Same, so they are put back here.
    detail::SetListPiecesFromForTest(0);
    SetParallelWidthForTest(0);
  }

  // The failure and the value written back, read with `width` threads, starting from `value`.
  template <class T>
  static std::string Read(std::string_view text, T value, std::size_t width) {
    // The width stays as set after the call, so a caller that reads by itself afterwards must set
    // its own. The starting value is a copy, which leaves the caller's untouched for the next
    // read.
    SetParallelWidthForTest(width);
    const Error e = DecodeJson(text, value);
    // Written even after a failure, so that the members filled before and after the fault are
    // compared as well as the message.
    const Result<std::string> written = EncodeJson(value);
    return e.Message() + " | " + (written.ok() ? *written : written.error().Message());
  }

  // Reads `text` in one go and in pieces and expects the same; returns whether pieces were read.
  // Read in pieces over what the case before left (DecodeJsonReplacing), it ends as read in one
  // go into a fresh value.
  template <class T>
  static bool Same(std::string_view text, const T& value = T{}) {
    const std::string in_one_go = Read(text, value, 1);
    // Taken after the read in one go and before the one in pieces, so a change in the counter can
    // come only from the second.
    const std::size_t before = detail::lists_read_in_pieces.load();
    EXPECT_EQ(Read(text, value, 2), in_one_go) << text.substr(0, 300);
    const bool pieces = detail::lists_read_in_pieces.load() != before;
    // One such value exists for each type T and lives on between calls, so every call starts from
    // what the last one with that type left, failures included. The results therefore also cover
    // the order of the cases.
    static T previous{};
    SetParallelWidthForTest(2);
    // Must be done before the next statement, whose Read sets the width to 1. The comparison
    // starts from T{} and not from `value`, because a replacing read has to end as a fresh one.
    const Error e = DecodeJsonReplacing(text, previous);
    EXPECT_EQ(e.Message() + " | " + Written(previous), Read(text, T{}, 1)) << text.substr(0, 300);
    return pieces;
  }

  // A list of `n` items, each `item`, with `fault` in place of item `at` (none when at >= n).
  static std::string ListOf(std::size_t n, std::string_view item, std::string_view fault,
                            std::size_t at, std::string_view comma = ",") {
    // ListOf(3, "1", "x", 1) gives [1,x,1]; with 3 as the place, no index matches and the result
    // is [1,1,1]. The separator can be replaced to put blanks or faults between the items.
    std::string text = "[";
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0) text += comma;
      text += i == at ? fault : item;
    }
    return text + "]";
  }
};

struct Page {
  // Has no comparison of its own: Same compares the written texts, which also works for values
  // that differ from fresh ones only by being unset.
  std::int64_t Count = 0;
  List<Sample> Items;
  std::vector<Json> Values;
  static const Record<Page>& Describe() {
    static const Record<Page> record("Page", {
                                                 Always("count", &Page::Count),
                                                 Always("items", &Page::Items),
                                                 WhenSet("values", &Page::Values),
                                             });
    return record;
  }
};

TEST_F(ListsInPieces, RecordsWithAFaultAnywhereReadAsInOneGo) {
  // Three sorts of item: sound JSON of the wrong kind, keys given twice, and text that is broken.
  // The brackets and quotes inside strings are there because a search for item borders that
  // ignored strings would cut the list in the wrong place.
  std::vector<std::string> faults = {
      "null",
      "[]",
      "5",
      R"({"name":"a","name":"b","NAME":"c"})",  // keys given twice: read again carefully
      R"({"repo":{"url":"a","branch":"b"},"repo":{"url":"c"}})",
      R"({"name":"]},[{\"\\","note":"\u005d,"})",  // brackets and quotes inside strings
      R"({"name":"a],[{\"})",                      // a string that never ends
      R"({"name":"x\u12G"})",
      R"({"name":"x\q"})",
      "{\"name\":\"tab\there\"}",
      R"({"name":"x",})",
      R"({"name" "x"})",
      R"({"history":[{"url":"a"} {"url":"b"}]})",
      R"({"name":"x"]})",
  };
  for (const auto& c : kWrongKinds) faults.push_back(c.input);
  for (const auto& c : kIntegerFaults) faults.push_back(c.input);
  // Two threads share 13 items out into 8 pieces, of one or two items: the first, the last, in
  // the middle, at either side of where pieces meet, and none.
  constexpr std::size_t kItems = 13;
  bool pieces = false;
  for (const std::string& fault : faults) {
    for (std::size_t at : {0, 1, 2, 6, 7, 12, 13}) {
      const std::string list = ListOf(kItems, kFullSample, fault, at);
      // Same must stand to the left of ||. The other way round, the first list read in pieces
      // would make the rest of the cases be skipped. The three samples passed along make the list
      // be read over existing items.
      pieces = Same<std::vector<Sample>>(list, std::vector<Sample>(3)) || pieces;
      if (at == 7) Same<Page>(R"({"count":1,"items":)" + list + "}");
    }
  }
  // Only some of the lists need to have been read in pieces; what matters is that the comparisons
  // above were not all made between two reads in one go.
  EXPECT_TRUE(pieces);
  // Blanks around the items, and faults between them.
  const std::string item = R"({"name":"n","history":[{"url":"a"},{"url":"b"}],"tags":["x","y"]})";
  EXPECT_TRUE(Same<std::vector<Sample>>(ListOf(9, item, item, 9, " ,\n\t ")));
  // Dropping the first character and putting a bracket with blanks on both sides in its place
  // tests blanks before the list and before its first item.
  EXPECT_TRUE(Same<std::vector<Sample>>(" [ \n" + ListOf(9, item, item, 9).substr(1)));
  for (const char* end : {",]", ",,]", " ,", "", "}", "]]", "] ,"}) {
    Same<std::vector<Sample>>(ListOf(9, item, item, 9).substr(0, 9 * item.size() + 8) + end);
  }
  // Doubled commas and no commas at all are faults between items, where neither neighbour is wrong
  // by itself.
  Same<std::vector<Sample>>(ListOf(9, item, item, 9, ",,"));
  Same<std::vector<Sample>>(ListOf(9, item, item, 9, " "));
}

TEST_F(ListsInPieces, TextsFreeValuesAndNestedListsReadAsInOneGo) {
  // A comma, brackets and an escaped quote inside the string must not be taken for structure. It
  // ends in an escaped backslash, so the quote after it does close the string.
  const std::string text = R"("a,b]\"[{\\")";
  for (std::size_t at = 0; at < 8; ++at) {
    for (const char* fault : {"1", "null", R"("\u00e9\ud800")", R"("x\y")", "\"x"}) {
      Same<List<std::string>>(ListOf(8, text, fault, at));
      Same<std::vector<Json>>(ListOf(8, R"({"k":[1,"]",{"z":null}],"k":2})", fault, at));
      // Here the ordinary item is itself wrong, with a list where a small number belongs. Several
      // pieces can then meet a failure, and the one reported must still be the earliest in the
      // list.
      Same<std::vector<std::vector<std::int8_t>>>(ListOf(8, "[1,2,[]]", fault, at));
      Same<std::vector<std::vector<std::int8_t>>>(ListOf(8, "[1,-128,127]", "[1,200]", at));
    }
  }
  EXPECT_TRUE(Same<List<std::string>>(ListOf(8, text, text, 8)));
  // More items than the quick look keeps the places of from one list to the next.
  EXPECT_TRUE(Same<std::vector<std::int8_t>>(ListOf(70000, "1", "-2", 69999)));
  Same<std::vector<std::int8_t>>(ListOf(70000, "1", "300", 35000));
  // Nesting up to the reader's limit, and one level beyond it, in the last item of a list inside
  // a record.
  const auto nested = [](std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
  };
  // The record and its list add two levels: 2 + 9998 makes 10000, and with 9999 it is 10001. The
  // deeper item is the last of four, so the items before it are sound and the failure must still
  // be found as in one go.
  EXPECT_TRUE(Same<Page>(R"({"values":)" + ListOf(4, nested(9998), nested(9998), 4) + "}"));
  Same<Page>(R"({"values":)" + ListOf(4, nested(9998), nested(9999), 3) + "}");
}

}  // namespace
}  // namespace base
