// Keys given twice in an object (record_duplicate_keys.cc).
#include <gtest/gtest.h>

#include <string>

#include "base/records/record.h"
#include "base/records/record_test_records.h"

namespace base::record_test {
namespace {

using RecordDuplicateKeys = UtcZone;

TEST_F(RecordDuplicateKeys, ALaterDuplicateKeyWins) {
  Sample s;
  ASSERT_TRUE(DecodeJson(R"({"name":"first","count":1,"name":"second","NAME":"third"})", s).ok());
  EXPECT_EQ(s.Name, "third");
  ASSERT_TRUE(DecodeJson(R"({"NAME":"third","name":"fourth"})", s).ok());
  EXPECT_EQ(s.Name, "fourth");
  EXPECT_EQ(s.Count, 1);
}

// Of a key given twice only the later one counts, at the later one's place: the earlier value is
// not read at all, so it neither fails nor merges into the later one.
TEST_F(RecordDuplicateKeys, ADuplicateKeyCountsOnlyAtItsLaterPlace) {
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
    EXPECT_EQ(DecodeJson(c.input, s).Message(), c.error) << c.input;
    EXPECT_EQ(s.Name, c.name) << c.input;
    // The same as reading the parsed value, where the earlier key is gone already.
    Result<Json> parsed = ParseJson(c.input);
    if (!parsed.ok()) continue;
    Sample t;
    t.Name = "before";
    EXPECT_EQ(DecodeJsonValue(*parsed, t).Message(), c.error) << c.input;
    EXPECT_EQ(*EncodeJson(s), *EncodeJson(t)) << c.input;
  }
}

}  // namespace
}  // namespace base::record_test
