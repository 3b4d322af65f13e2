/*
 * Checks how the field path is put together, the exact texts of single errors and collections, and
 * the sharing of one error between collections. Whole strings are compared, so punctuation and
 * line ends count too.
 */
#include "objectstorage/arvex/request/validation.h"

#include <gtest/gtest.h>

namespace objectstorage::request {
namespace {

TEST(ParamErrorTest, FieldJoinsContextNestedContextAndField) {
  struct Case {
    std::string context;
    std::vector<std::string> nested;  // added in this order
    std::string field;
  };
  // The last row adds "A" first and "B" second, and expects the later part in front.
  const Case cases[] = {
      {"", {}, "f"},         {"X", {}, "X.f"},          {"", {"P"}, "P.f"},
      {"X", {"P"}, "X.P.f"}, {"", {"A", "B"}, "B.A.f"},
  };
  for (const Case& c : cases) {
    auto err = NewErrParamFormat("f", "fmt", "v");
    err->SetContext(c.context);
    for (const std::string& n : c.nested) err->AddNestedContext(n);
    EXPECT_EQ(err->Field(), c.field);
  }
}

TEST(ParamErrorTest, CollectionTexts) {
  ErrInvalidParams params;
  params.Context = "N";
  EXPECT_EQ(params.Len(), 0u);
  // An empty collection still gives its heading line, with a count of 0.
  EXPECT_EQ(params.Error(), "InvalidParameter: 0 validation error(s) found.\n");

  auto max = NewErrParamMaxLen("endpoint host", 255, "V");
  params.Add(max);
  EXPECT_EQ(max->MaxLen(), 255);
  EXPECT_EQ(max->Message(), "maximum size of 255, V, N.endpoint host.");
  EXPECT_EQ(max->Error(), "ParamMaxLenError: maximum size of 255, V, N.endpoint host.");
  EXPECT_EQ(max->OrigErr(), nullptr);
  EXPECT_EQ(params.Error(),
            "InvalidParameter: 1 validation error(s) found.\n"
            "- maximum size of 255, V, N.endpoint host.\n");

  auto format = NewErrParamFormat("endpoint host label", "[a-zA-Z0-9-]{1,63}", "L");
  params.Add(format);
  auto batch = arvexerr::As<arvexerr::BatchedErrors>(params.OrigErr());
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(batch->Code(), "InvalidParameter");
  EXPECT_EQ(batch->Message(), "2 validation error(s) found.");
  // Compares pointers, so the batch must hold the very errors that were added, in that order.
  EXPECT_EQ(batch->OrigErrs(), (std::vector<arvexerr::Err>{max, format}));
}

TEST(ParamErrorTest, AddingToASecondCollectionOrNestingChangesTheErrorInPlace) {
  auto err = NewErrParamFormat("f", "fmt", "v");
  ErrInvalidParams first, second, outer;
  first.Context = "First";
  second.Context = "Second";
  outer.Context = "Outer";
  first.Add(err);
  second.Add(err);
  // The second Add overwrote the context "First", since both collections hold the same object.
  EXPECT_EQ(err->Field(), "Second.f");
  outer.AddNested("Part", second);
  // Read through the first collection, which took no part in the nesting, yet its error has
  // changed as well.
  EXPECT_EQ(first.Errs()[0]->Field(), "Outer.Part.f");
  EXPECT_EQ(outer.Len(), 1u);
}

}  // namespace
}  // namespace objectstorage::request
