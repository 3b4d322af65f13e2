/*
 * Tests the registry with two small hand-made schema files, one with an enumeration and two
 * messages and one with a single message. Clashes end the process, so they are provoked in child
 * processes of a death test.
 */
#include "serverlibs/proto/registry.h"

#include <gtest/gtest.h>

#include <string_view>

namespace serverlibs::proto {
namespace {

constexpr EnumValue kColourValues[] = {{"RED", 0}, {"GREEN", 1}};
constexpr EnumNames kColourNames{kColourValues};
constexpr EnumNumbers kColourNumbers{kColourValues};
// File keeps a reference to its description, so this has to be a named object that lives as long
// as the files.
constexpr std::string_view kNoDescription;

constexpr EnumType kPaletteEnums[] = {{"paint.v1.Colour", kColourNames, kColourNumbers}};
constexpr MessageType kPaletteMessages[] = {{"paint.v1.Tin"}, {"paint.v1.Brush"}};
constexpr File kPalette{"palette.proto", kNoDescription, kPaletteEnums, kPaletteMessages};

constexpr MessageType kShopMessages[] = {{"shop.v1.Order"}};
constexpr File kShop{"shop.proto", kNoDescription, {}, kShopMessages};

// The first two lookups need an empty registry, so no earlier test may register these files in
// this process.
TEST(ProtoRegistry, FindsTheTypesOfEveryRegisteredFileAtTheirPositions) {
  EXPECT_EQ(FindFile("palette.proto"), nullptr);
  EXPECT_FALSE(FindMessageType("paint.v1.Brush"));
  Register(kPalette);
  Register(kShop);
  Register(kPalette);

  EXPECT_EQ(FindFile("palette.proto"), &kPalette);
  EXPECT_EQ(FindFile("shop.proto"), &kShop);
  const Found<MessageType> brush = FindMessageType("paint.v1.Brush");
  ASSERT_TRUE(brush);
  EXPECT_EQ(brush.file, &kPalette);
  EXPECT_EQ(brush.position, 1);
  EXPECT_EQ(brush.type, &kPaletteMessages[1]);
  const Found<MessageType> order = FindMessageType("shop.v1.Order");
  ASSERT_TRUE(order);
  EXPECT_EQ(order.file, &kShop);
  EXPECT_EQ(order.position, 0);
  const Found<EnumType> colour = FindEnumType("paint.v1.Colour");
  ASSERT_TRUE(colour);
  EXPECT_EQ(colour.type->numbers.Find("GREEN"), 1);
  EXPECT_EQ(colour.type->names.Find(0), "RED");
  // The name is registered, but as a message, so the enumeration lookup does not find it.
  EXPECT_FALSE(FindEnumType("paint.v1.Tin"));
  EXPECT_FALSE(FindMessageType("paint.v1.Colour"));
}

TEST(ProtoRegistryDeathTest, ASecondFileWithARegisteredNameStopsTheProcess) {
  // Static storage gives the array a constant address, which the constexpr File below needs.
  constexpr static MessageType kClash[] = {{"paint.v1.Colour"}};
  constexpr static File kOther{"other.proto", kNoDescription, {}, kClash};
  constexpr static File kSamePath{"palette.proto", kNoDescription, {}, {}};
  // The first registration happens in the child too: the registry is process-wide, and the
  // parent's must stay empty for the other tests of this program.
  EXPECT_EXIT(
      {
        Register(kPalette);
        Register(kOther);
      },
      ::testing::ExitedWithCode(2),
      "^protocol buffers: a second registration of the type \"paint.v1.Colour\"\n$");
  // kSamePath is a different object with an equal path, so it does not pass as a repeated
  // registration.
  EXPECT_EXIT(
      {
        Register(kPalette);
        Register(kSamePath);
      },
      ::testing::ExitedWithCode(2),
      "^protocol buffers: a second registration of the file \"palette.proto\"\n$");
}

}  // namespace
}  // namespace serverlibs::proto
