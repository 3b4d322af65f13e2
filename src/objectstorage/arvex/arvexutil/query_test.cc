/*
 * Checks ValuesAtPath on a test record: which values an expression selects, the type in which they
 * come back, and the error for an expression that cannot be parsed. The table of paths compares
 * its results through Prettify, so the expected texts follow that layout as well.
 */
#include <gtest/gtest.h>

#include "objectstorage/arvex/arvexutil/path_value.h"
#include "objectstorage/arvex/arvexutil/prettify.h"
#include "tests/support/objectstorage/records.h"

namespace objectstorage::arvexutil {
namespace {

namespace fake = support::objectstorage;
using fake::Text;

std::shared_ptr<fake::Entry> NewEntry(std::string key, std::int64_t size) {
  auto e = std::make_shared<fake::Entry>();
  e->Key = Text(std::move(key));
  e->Size = std::make_shared<std::int64_t>(size);
  return e;
}

// Each value as text, separated by blanks.
std::string Texts(const ValuesResult& r) {
  std::string out;
  for (const Value& v : *r) {
    if (!out.empty()) out += " ";
    out += Prettify(v.place());
  }
  return out;
}

TEST(ValuesAtPathTest, Cases) {
  fake::ListOutput out;
  out.Contents = std::vector<std::shared_ptr<fake::Entry>>{NewEntry("a", 1), NewEntry("b", 2),
                                                           NewEntry("c", 3)};
  (*out.Contents)[1]->Next = NewEntry("n", 9);
  // The flags and texts cover several ways to count as true or false: IsTruncated is set and true,
  // More is a plain false, NextToken is set but empty, and NextMarker stays null.
  out.IsTruncated = std::make_shared<bool>(true);
  out.More = false;
  out.NextToken = Text("");
  out.Plain = "p";
  struct Case {
    std::string path;
    size_t count;
    std::string texts;
  };
  // Contents has three entries: index -4 gives 3 - 4 = -1 and selects nothing, and since only the
  // second entry has a Next, "Contents[].Next.Key" gives one value, not three.
  const Case cases[] = {
      {"NextMarker", 0, ""},  // an unset optional field
      {"nextMarker", 0, ""},
      {"Contents", 3,
       "{\n  Key: \"a\",\n  Size: 1\n} {\n  Key: \"b\",\n  Size: 2,\n  Next: {\n"
       "    Key: \"n\",\n    Size: 9\n  }\n} {\n  Key: \"c\",\n  Size: 3\n}"},
      {"IsTruncated", 1, "true"},
      {"More", 1, "false"},
      {"isTruncated", 1, "true"},  // the member's first letter is upper-cased
      {"istruncated", 0, ""},
      {"Nope", 0, ""},
      {"Contents[0].Key", 1, "\"a\""},
      {"Contents[-1].Size", 1, "3"},
      {"Contents[3].Key", 0, ""},
      {"Contents[-4].Key", 0, ""},
      {"Contents[].Key", 3, "\"a\" \"b\" \"c\""},
      {"Contents[].Next.Key", 1, "\"n\""},
      {"Contents[].Next[]", 1, "{\n  Key: \"n\",\n  Size: 9\n}"},
      {"Plain[]", 0, ""},
      {"NextMarker || Plain", 1, "\"p\""},
      {"NextToken || NextMarker || Plain", 1, "\"p\""},  // an empty text counts as false
      {"More || NextMarker", 0, ""},                     // false, then null
      {"Contents[0] . Key", 1, "\"a\""},
      {"Contents[].Key[0]", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ValuesResult r = ValuesAtPath(out, c.path);
    EXPECT_EQ(r.error(), nullptr);
    // The count is checked separately because the joined texts contain blanks of their own and do
    // not show where one value ends.
    EXPECT_EQ(r->size(), c.count);
    EXPECT_EQ(Texts(r), c.texts);
  }
}

TEST(ValuesAtPathTest, ValuesAreTypedAndReferencesShared) {
  fake::ListOutput out;
  out.NextMarker = Text("m");
  out.IsTruncated = std::make_shared<bool>(false);
  ValuesResult marker = ValuesAtPath(out, "NextMarker");
  ASSERT_EQ(marker->size(), 1u);
  const auto* ref = (*marker)[0].As<std::shared_ptr<std::string>>();
  ASSERT_NE(ref, nullptr);
  // Equal pointers show that the value shares the record's text and is no copy.
  EXPECT_EQ(*ref, out.NextMarker);
  // A set flag that is false still comes back as one value, since being false matters only when
  // choosing among alternatives.
  ValuesResult flag = ValuesAtPath(out, "IsTruncated");
  ASSERT_EQ(flag->size(), 1u);
  ASSERT_NE((*flag)[0].As<std::shared_ptr<bool>>(), nullptr);
  ValuesResult plain = ValuesAtPath(out, "More");
  ASSERT_EQ(plain->size(), 1u);
  EXPECT_EQ(*(*plain)[0].As<bool>(), false);
}

TEST(ValuesAtPathTest, SyntaxErrorsAreReturned) {
  fake::ListOutput out;
  out.Plain = "p";
  // Offsets count from 0 to where the parser stopped: "Contents[1" has ten characters, so its
  // missing bracket is reported at 10, the end of the text.
  const std::pair<std::string, std::string> cases[] = {
      {"", "syntax error at offset 0 of \"\": expected a name"},
      {"Plain.", "syntax error at offset 6 of \"Plain.\": expected a name"},
      {"Contents[", "syntax error at offset 9 of \"Contents[\": expected a number or \"]\""},
      {"Contents[1", "syntax error at offset 10 of \"Contents[1\": expected \"]\""},
      {"Contents[*]", "syntax error at offset 9 of \"Contents[*]\": expected a number or \"]\""},
      {"Plain | Next",
       "syntax error at offset 6 of \"Plain | Next\": expected \"||\", \".\" or \"[\""},
      {"Plain ||", "syntax error at offset 8 of \"Plain ||\": expected a name"},
      {"`x`", "syntax error at offset 0 of \"`x`\": expected a name"},
  };
  for (const auto& [path, text] : cases) {
    ValuesResult r = ValuesAtPath(out, path);
    // A failure ends the test here, because the next line uses the error; the path tells which
    // case it was.
    ASSERT_NE(r.error(), nullptr) << path;
    EXPECT_EQ(r.error()->Error(), text);
    EXPECT_TRUE(r->empty());
  }
}

}  // namespace
}  // namespace objectstorage::arvexutil
