/*
 * Draws from the default source, then swaps in a fixed one.
 */
#include "objectstorage/private/protocol/random_source.h"

#include <gtest/gtest.h>

namespace objectstorage::protocol {
namespace {

TEST(RandReaderTest, FillsWholeBuffersAndCanBeReplaced) {
  // The source is shared by the whole process, so it is put back at the end for later tests.
  std::shared_ptr<sdkio::Reader> original = RandReader();
  char a[32] = {}, b[32] = {};
  EXPECT_EQ(*RandReader()->Read(a), sizeof a);
  EXPECT_EQ(*RandReader()->Read(b), sizeof b);
  // Two equal 32-byte draws are practically impossible.
  EXPECT_NE(std::string(a, sizeof a), std::string(b, sizeof b));

  RandReader() = std::make_shared<sdkio::BytesReader>("fixed");
  char c[5];
  EXPECT_EQ(*RandReader()->Read(c), 5u);
  EXPECT_EQ(std::string(c, 5), "fixed");
  RandReader() = original;
}

}  // namespace
}  // namespace objectstorage::protocol
