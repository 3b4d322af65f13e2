/*
 * Checks the deep copy on a record with a field of each supported form: first what the copy holds,
 * then that changing it does not reach the source. A second test copies through a base class and
 * with one value referenced twice.
 */
#include "objectstorage/arvex/arvexutil/copy.h"

#include <gtest/gtest.h>

#include "tests/support/objectstorage/records.h"

namespace objectstorage::arvexutil {
namespace {

namespace fake = support::objectstorage;

// `Marker` and `Start` are left unset, so they stand for the null references that must stay null.
TEST(CopyOfTest, KeepsNullAndEmptyApartAndCopiesEveryForm) {
  auto src = std::make_shared<fake::ListInput>();
  src->Bucket = fake::Text("b");
  src->MaxKeys = std::make_shared<std::int64_t>(7);
  // One time sits behind a reference and the other directly in the record, because `rcopy` reaches
  // them by different branches.
  src->Since = std::make_shared<base::Time>(base::Time::Date(2021, 3, 4, 5, 6, 7, 0, 3600, "CET"));
  src->Created = base::Time::Date(2020, 1, 2, 3, 4, 5, 0, -7200);
  src->Name = "n";
  src->Count = 3;
  src->Tags = std::vector<std::string>{};
  // Reserving makes the capacity differ from the length of zero, so the capacity check below tests
  // more than an empty list.
  src->Tags->reserve(8);
  // The null second element checks that it keeps its position and is not dropped or given a
  // target.
  src->Entries =
      std::vector<std::shared_ptr<fake::Entry>>{std::make_shared<fake::Entry>(), nullptr};
  (*src->Entries)[0]->Key = fake::Text("k");
  src->Labels = std::map<std::string, std::string>{{"a", "1"}};
  src->Named = std::map<std::string, std::shared_ptr<fake::Entry>>{{"x", nullptr}};
  src->Blob = std::vector<std::uint8_t>{1, 2};
  src->Body = std::make_shared<sdkio::BytesReader>("body");
  // Set only so that its absence from the copy can be seen.
  src->secret = fake::Text("s");

  std::shared_ptr<fake::ListInput> copy = CopyOf(src);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, src);
  // Null stays null, empty stays present and empty.
  EXPECT_EQ(copy->Marker, nullptr);
  EXPECT_EQ(copy->Start, nullptr);
  ASSERT_TRUE(copy->Tags.has_value());
  EXPECT_TRUE(copy->Tags->empty());
  // `MakeList` receives the source's capacity as well as its length.
  EXPECT_EQ(copy->Tags->capacity(), src->Tags->capacity());
  // References get targets of their own.
  ASSERT_NE(copy->Bucket, nullptr);
  // A different pointer with an equal text shows that the target was copied, not shared.
  EXPECT_NE(copy->Bucket, src->Bucket);
  EXPECT_EQ(*copy->Bucket, "b");
  EXPECT_EQ(*copy->MaxKeys, 7);
  // A time keeps its zone, by reference or in place.
  ASSERT_NE(copy->Since, nullptr);
  EXPECT_EQ(*copy->Since, *src->Since);
  EXPECT_EQ(copy->Since->Zone(), "CET");
  EXPECT_EQ(copy->Created, src->Created);
  EXPECT_EQ(copy->Name, "n");
  EXPECT_EQ(copy->Count, 3);
  // Lists of references: new elements, a null element stays null.
  ASSERT_EQ(copy->Entries->size(), 2u);
  EXPECT_NE((*copy->Entries)[0], (*src->Entries)[0]);
  EXPECT_EQ(*(*copy->Entries)[0]->Key, "k");
  EXPECT_EQ((*copy->Entries)[1], nullptr);
  EXPECT_EQ(copy->Named->size(), 1u);
  // The key survives although its value is null.
  EXPECT_EQ(copy->Named->at("x"), nullptr);
  EXPECT_EQ(*copy->Blob, (std::vector<std::uint8_t>{1, 2}));
  // The body stream is shared; private fields are not copied.
  EXPECT_EQ(copy->Body, src->Body);
  EXPECT_EQ(copy->secret, nullptr);

  // Changing the copy leaves the source as it was.
  *(*copy->Entries)[0]->Key = "changed";
  (*copy->Labels)["a"] = "2";
  (*copy->Blob)[0] = 9;
  // The three changes go through a list element's target, a map and a byte block, each of which
  // would show here if its storage were shared.
  EXPECT_EQ(*(*src->Entries)[0]->Key, "k");
  EXPECT_EQ(src->Labels->at("a"), "1");
  EXPECT_EQ((*src->Blob)[0], 1);
}

// The static type is the base class, so the copy's real type can only come from the record's own
// description.
TEST(CopyOfTest, ThroughTheBaseClassAndTwoReferencesToOneValue) {
  auto shared = std::make_shared<fake::Entry>();
  shared->Key = fake::Text("one");
  auto src = std::make_shared<fake::ListInput>();
  src->Start = shared;
  src->Entries = std::vector<std::shared_ptr<fake::Entry>>{shared};
  std::shared_ptr<request::Params> base = src;

  std::shared_ptr<request::Params> copy = CopyOf(base);
  auto typed = std::dynamic_pointer_cast<fake::ListInput>(copy);
  ASSERT_NE(typed, nullptr);
  // In the source both places refer to one entry; the copy follows each reference separately and
  // makes two, so changing one would no longer change the other.
  EXPECT_NE(typed->Start, (*typed->Entries)[0]);
  EXPECT_EQ(*typed->Start->Key, "one");
  EXPECT_EQ(*(*typed->Entries)[0]->Key, "one");
}

}  // namespace
}  // namespace objectstorage::arvexutil
