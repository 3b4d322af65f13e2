/*
 * Mixed text shows that digits, punctuation and the UTF-8 bytes of an accented letter stay
 * unchanged.
 */
#include "base/strings/ascii.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(AsciiCase, ChangesOnlyAsciiLetters) {
  EXPECT_EQ(AsciiLower("Ja_JP.UTF-8 \u00c9"), "ja_jp.utf-8 \u00c9");
  EXPECT_EQ(AsciiUpper("en-us \u00e9"), "EN-US \u00e9");
}

}  // namespace
}  // namespace base
