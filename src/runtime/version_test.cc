/*
 * Checks that a single non-zero part is enough for the full three-part text.
 */
#include "runtime/version.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

TEST(Version, TextFormIsEmptyOnlyForZero) {
  EXPECT_EQ(Version.String(), "0.3.0");
  EXPECT_EQ((VersionType{0, 0, 0}).String(), "");
  EXPECT_EQ((VersionType{1, 0, 0}).String(), "1.0.0");
}

}  // namespace
}  // namespace runtime
