/*
 * Supplies the record types, JSON texts and expected messages that tests decode, encode and
 * compare. Sample nests Repo and Status, and its Describe table ties each member to the key that
 * the texts use. The error tables pair an input with the full message expected from decoding it
 * into a Sample, while ReadingRules gathers those inputs with further ones that have no expected
 * result attached. Samples decodes the full text to build values to read over. Renaming a key or a
 * record therefore means changing the texts and messages along with it.
 */
#pragma once
// The records and inputs that the tests of the record walker share (record_*_test.cc): a record
// with every kind of member, inputs that fail in each way, and an input for each reading rule.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/no_destructor.h"
#include "base/records/record.h"

namespace base::record_test {

// Failures describe it as "a string", so a list given for `state` is reported in the same words as
// for a plain text member.
struct Status : TextType<Status> {
  using TextType::TextType;
};

// Stands in Sample as a plain member, an optional and a list item, which gives failures three
// shapes of path: Sample.repo.url, Sample.mirror and Sample.history[0].url.
struct Repo {
  std::string URL;
  // Written only when set: the mirror in kFullSample appears as {"url":"m"}, with no branch.
  std::string Branch;
  bool operator==(const Repo&) const = default;

  static const Record<Repo>& Describe() {
    // Built once, on the first call, and never destroyed, so the returned reference stays valid
    // until the process ends. The name given here is the one that messages show, as in "Repo.url".
    static const NoDestructor<Record<Repo>> record("Repo", {
                                                               Always("url", &Repo::URL),
                                                               WhenSet("branch", &Repo::Branch),
                                                           });
    return *record;
  }
};

// A record with every kind of member.
struct Sample {
  std::string Name;
  std::string Note;
  bool Frozen = false;
  bool Locked = false;
  std::int32_t Position = 0;
  // The full text gives -9007199254740993, which is -(2^53 + 1). A double cannot hold it, so a
  // reader that went through one would change the last digit.
  std::int64_t Count = 0;
  // The full text gives the largest 64-bit value, 18446744073709551615, which a signed integer
  // cannot hold.
  std::uint64_t Size = 0;
  // Given as 0.1, which has to be written back in the short form of a float; widened to a double
  // it would show as 0.10000000149011612.
  float Ratio = 0;
  double Score = 0;
  // Holds "" in the full text: an optional that is set to an empty text is still written, unlike
  // one that is not set.
  std::optional<std::string> Description;
  std::optional<std::string> Location;
  List<std::string> Tags;
  // The key is "type", and messages use the key, not the member's name.
  List<std::string> Types;
  List<std::string> Extra;
  // A plain vector next to the List members: a List can also be unset (reset) as distinct from
  // empty (Empty).
  std::vector<std::string> Plain;
  StringMap<std::string> Labels;
  std::map<std::string, int> Counts;
  Json Any;
  // Given as false in the full text, which is a value and not an empty one, so it is written
  // although the member is only written when set.
  Json Missing;
  Time Created;
  Time Updated;
  UnixTime Expiry;
  // Needs its {0}, because a default-initialized duration holds an indeterminate count, and
  // comparing or writing it would then be undefined.
  std::chrono::nanoseconds Interval{0};
  Status State;
  Repo Repository;
  std::optional<Repo> Mirror;
  List<Repo> History;
  // Can be absent, present with an unset list, or present with an empty list, so a reader must
  // keep the optional and the list inside it apart.
  std::optional<List<std::string>> Override;
  // Compares every member, so a new one takes part in the tests' comparisons without further work.
  bool operator==(const Sample&) const = default;

  static const Record<Sample>& Describe() {
    // Entries run left to right and then down, in the order of the members above and of the keys
    // in kFullSample. A new member needs its field, its entry and its place in that text.
    static const NoDestructor<Record<Sample>> record(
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
    return *record;
  }
};

// Times read and written in UTC.
class UtcZone : public ::testing::Test {
 protected:
  // UnixTime values are read into the local zone, so without a fixed zone the results would depend
  // on the machine. A fixture that overrides SetUp must call this one, as ParallelListReading
  // does.
  void SetUp() override {
    // The 1 replaces a TZ already set in the environment, and the setting stays in force after the
    // test.
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the new TZ.
    tzset();
  }
};

// Every member given, in declaration order, as the compact form writes it.
inline const char kFullSample[] =
    R"({"name":"n","note":"x","frozen":true,"locked":true,"position":7,"count":-9007199254740993,)"
    R"("size":18446744073709551615,"ratio":0.1,"score":2.5,"description":"","location":"eu",)"
    R"("tags":[],"type":["a","b"],"extra":["e"],"plain":["p"],"labels":{"a":"1"},"counts":{"c":3},)"
    R"("any":{"k":[1,{"z":null}]},"missing":false,"created_at":"2021-03-04T05:06:07.123456789-07:00",)"
    R"("updated_at":"2020-09-13T12:26:40Z","exp":1700000000,"interval":1500,"state":"done",)"
    R"("repo":{"url":"u","branch":"b"},"mirror":{"url":"m"},"history":[{"url":"h"}],"override":["o"]})";

// Owns its texts as strings because some cases are put together at run time, one with a number of
// 100000 digits.
struct ErrorCase {
  std::string input;
  std::string message;
};

// Values of a kind that the member does not take.
inline const ErrorCase kWrongKinds[] = {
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
    // A value the reply sent is quoted up to 64 bytes, cut on a character boundary.
    {R"({"created_at":")" + std::string(64, 'a') + R"("})",
     R"(cannot read the string ")" + std::string(64, 'a') +
         R"(" into Sample.created_at, a time in RFC 3339 form)"},
    {R"({"created_at":")" + std::string(65, 'a') + R"("})",
     R"(cannot read the string ")" + std::string(64, 'a') +
         R"("... into Sample.created_at, a time in RFC 3339 form)"},
    {R"({"created_at":")" + std::string(63, 'a') + "\u00e9" + std::string(100, 'b') + R"("})",
     R"(cannot read the string ")" + std::string(63, 'a') +
         R"("... into Sample.created_at, a time in RFC 3339 form)"},
    {R"({"score":1)" + std::string(59, '0') + "e400}",
     "cannot read the number 1" + std::string(59, '0') +
         "e400 into Sample.score, a number in the range of a double"},
    {R"({"score":1)" + std::string(60, '0') + "e400}",
     "cannot read the number 1" + std::string(60, '0') +
         "e40... into Sample.score, a number in the range of a double"},
};

// Numbers that an integer member does not take.
inline const ErrorCase kIntegerFaults[] = {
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
    {R"({"count":)" + std::string(100000, '7') + "}",
     "cannot read the number " + std::string(64, '7') +
         "... into Sample.count, an integer from -9223372036854775808 to 9223372036854775807"},
    {R"({"interval":0.5})",
     "cannot read the number 0.5 into Sample.interval, a duration in nanoseconds without a "
     "fraction or exponent"},
};

// The value as compact JSON, or the error of writing it.
template <class T>
std::string Written(const T& value) {
  // A failure to write becomes text too, so comparing two results also compares their failures,
  // such as a time whose year is beyond 9999.
  const Result<std::string> text = EncodeJson(value);
  return text.ok() ? *text : text.error().Message();
}

// Samples that a value read before may hold: a fresh one, every member given, and one with
// longer texts and lists and other members set.
inline std::vector<Sample> Samples() {
  Sample full;
  // EXPECT and not ASSERT, since an ASSERT can only stand in a function that returns void. A
  // failure marks the test as failed, and the function goes on.
  EXPECT_TRUE(DecodeJson(kFullSample, full).ok());
  // Starts as a copy, so members not changed below keep what the full text gave them.
  Sample more = full;
  // Too long for a string's inline buffer, so reading a short text over it meets heap storage and
  // old bytes past the new end.
  more.Name = "a name long enough to live on the heap, longer than any read";
  more.Note.clear();
  more.Tags = {"a", "b", "c", "d", "e"};
  // Unset here, while `Override` below is set to an empty list; the two states must not be mixed
  // up when read over.
  more.Types.reset();
  // Shares the key "a" with the full text under another value and adds "z", which that text lacks.
  // Reading over it thus meets both an entry to overwrite and one that is only in the old value.
  more.Labels = {{"z", "26"}, {"a", "0"}};
  more.Counts = {{"x", 1}, {"y", 2}};
  more.Any = Json::object({{"deep", Json::array({1, 2})}});
  // An input such as {"repo":{"url":"c"}} gives no branch, so this text shows what happens to a
  // nested member that the input leaves out.
  more.Repository.Branch = "other";
  more.Mirror.reset();
  // Four items against the one in the full text, so a read has to deal with both reused and
  // surplus items, each with a branch that {"url":"h"} does not give.
  more.History = {Repo{"1", "a"}, Repo{"2", "b"}, Repo{"3", "c"}, Repo{"4", "d"}};
  more.Override = List<std::string>::Empty();
  return {Sample{}, full, more};
}

// An input for each reading rule, and each kind of failure.
inline std::vector<std::string> ReadingRules() {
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
  // Only the inputs are taken over; a caller that wants the expected messages has to go to the
  // tables themselves.
  for (const auto& c : kWrongKinds) inputs.push_back(c.input);
  for (const auto& c : kIntegerFaults) inputs.push_back(c.input);
  return inputs;
}

}  // namespace base::record_test
