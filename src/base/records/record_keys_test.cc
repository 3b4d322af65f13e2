// Keys matched exactly, else without regard to case, and keys that need escapes
// (record_keys.cc).
#include <gtest/gtest.h>

#include <string>

#include "base/json/json_writer.h"
#include "base/memory/no_destructor.h"
#include "base/records/record.h"
#include "base/records/record_test_records.h"

namespace base::record_test {
namespace {

using RecordKeys = UtcZone;

TEST_F(RecordKeys, KeysMatchExactlyElseWithoutRegardToCase) {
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
    static const NoDestructor<Record<TwoCases>> record(
        "TwoCases", {
                        Always("resourcequeries", &TwoCases::Lower),
                        Always("ResourceQueries", &TwoCases::Upper),
                    });
    return *record;
  }
};

TEST_F(RecordKeys, AnExactKeyWinsOverACaseInsensitiveOne) {
  TwoCases t;
  ASSERT_TRUE(DecodeJson(R"({"ResourceQueries":"u","RESOURCEQUERIES":"folded"})", t).ok());
  EXPECT_EQ(t.Upper, "u");
  EXPECT_EQ(t.Lower, "folded");  // the first member whose key folds the same
}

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
    static const NoDestructor<Record<OddKeys>> record("OddKeys",
                                                      {
                                                          Always("Plain_1", &OddKeys::Plain),
                                                          Always("a<b&c>", &OddKeys::Html),
                                                          Always("say \"hi\"\n", &OddKeys::Quote),
                                                          Always("\xe2\x84\xaa"
                                                                 "ey",
                                                                 &OddKeys::Kelvin),
                                                      });
    return *record;
  }
};

TEST(RecordFold, KeysThatNeedEscapesOrFoldingAreWrittenAndReadByTheirOwnForms) {
  const OddKeys value{"p", "h", "q", "k"};
  EXPECT_EQ(*EncodeJson(value), R"({"Plain_1":"p","a\u003cb\u0026c\u003e":"h","say \"hi\"\n":"q",")"
                                "\xe2\x84\xaa"
                                R"(ey":"k"})");
  EXPECT_EQ(*EncodeJson(value, JsonStyle::Pretty()),
            "{\n  \"Plain_1\": \"p\",\n  \"a<b&c>\": \"h\",\n  \"say \\\"hi\\\"\\n\": \"q\",\n  "
            "\"\xe2\x84\xaa"
            "ey\": \"k\"\n}");
  OddKeys read;
  ASSERT_TRUE(
      DecodeJson(R"({"pLAIN_1":"1","A<B&C>":"2","SAY \"HI\"\n":"3","KEY":"4"})", read).ok());
  EXPECT_EQ(read.Plain, "1");
  EXPECT_EQ(read.Html, "2");
  EXPECT_EQ(read.Quote, "3");
  EXPECT_EQ(read.Kelvin, "4");
}

}  // namespace
}  // namespace base::record_test
