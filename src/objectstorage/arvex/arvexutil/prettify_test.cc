/*
 * Pins the exact text that Prettify gives, first for single values in one row of expectations,
 * then for a whole record. The record test sets some fields and leaves others null, so it shows
 * both what is written and what is left out.
 */
#include "objectstorage/arvex/arvexutil/prettify.h"

#include <gtest/gtest.h>

#include "tests/support/objectstorage/records.h"

namespace objectstorage::arvexutil {
namespace {

namespace fake = support::objectstorage;

TEST(PrettifyTest, Cases) {
  using Texts = std::optional<std::vector<std::string>>;
  EXPECT_EQ(Prettify(Texts(std::vector<std::string>{})), "[]");
  EXPECT_EQ(Prettify(Texts(std::vector<std::string>{"a", "b", "c"})), "[\"a\",\"b\",\"c\"]");
  // Four elements pass the limit of three, so the list changes from one line to a line for each
  // element.
  EXPECT_EQ(Prettify(Texts(std::vector<std::string>{"a", "b", "c", "d"})),
            "[\n  \"a\",\n  \"b\",\n  \"c\",\n  \"d\"\n]");
  EXPECT_EQ(Prettify(std::vector<std::uint8_t>{1, 2, 3, 4, 5}), "<binary> len 5");
  EXPECT_EQ(Prettify(std::string("a\"\\\n\x01")), "\"a\\\"\\\\\\n\\x01\"");
  EXPECT_EQ(Prettify(std::int64_t{-3}), "-3");
  EXPECT_EQ(Prettify(1e21), "1e+21");
  EXPECT_EQ(Prettify(true), "true");
  EXPECT_EQ(Prettify(std::shared_ptr<std::string>()), "<invalid value>");
  EXPECT_EQ(Prettify(sdkio::StreamPtr()), "<nil>");
  // The 250000000 nanoseconds shorten to ".25", and the offset of 3600 seconds reads "+0100".
  EXPECT_EQ(Prettify(base::Time::Date(2021, 3, 4, 5, 6, 7, 250000000, 3600, "CET")),
            "2021-03-04 05:06:07.25 +0100 CET");
  EXPECT_EQ(Prettify(std::map<std::string, std::int64_t>{{"b", 2}, {"a", 1}}),
            "{\n  a: 1,\n  b: 2\n}");
}

TEST(PrettifyTest, RecordsLeaveOutWhatIsNullAndNestTheirIndent) {
  fake::ListInput in;
  in.Bucket = fake::Text("b");
  // A list that is set but empty is still written, as "[]"; Marker stays null and is absent below.
  in.Tags = std::vector<std::string>{};
  in.Start = std::make_shared<fake::Entry>();
  in.Start->Size = std::make_shared<std::int64_t>(4);
  // The entry has no set field, which gives the empty line between its braces in the expected
  // text.
  in.Entries = std::vector<std::shared_ptr<fake::Entry>>{std::make_shared<fake::Entry>()};
  in.Labels = std::map<std::string, std::string>{{"k", "v"}};
  in.Created = base::Time::Unix(0);
  in.secret = fake::Text("hidden");
  EXPECT_EQ(Prettify(in),
            "{\n"
            "  Bucket: \"b\",\n"
            "  Created: 1970-01-01 00:00:00 +0000 UTC,\n"
            "  Name: \"\",\n"
            "  Count: 0,\n"
            "  Start: {\n"
            "    Size: 4\n"
            "  },\n"
            "  Tags: [],\n"
            "  Entries: [{\n"
            "\n"
            "    }],\n"
            "  Labels: {\n"
            "    k: \"v\"\n"
            "  },\n"
            "  Body: <nil>\n"  // an interface value is no reference: an empty one is shown
            "}");

  auto body = std::make_shared<sdkio::BytesReader>("x");
  in = fake::ListInput();
  in.Body = body;
  // The digits after "0x" are not predictable, so the text is compared in two parts: up to "0x",
  // and the last three characters.
  std::string text = Prettify(in);
  const std::string prefix =
      "{\n  Created: 0001-01-01 00:00:00 +0000 UTC,\n  Name: \"\",\n"
      "  Count: 0,\n  Body: buffer(0x";
  ASSERT_EQ(text.substr(0, prefix.size()), prefix);
  EXPECT_EQ(text.substr(text.size() - 3), ")\n}");
}

}  // namespace
}  // namespace objectstorage::arvexutil
