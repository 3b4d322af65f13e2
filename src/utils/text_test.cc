#include "utils/text.h"

#include <gtest/gtest.h>

#include <string>

namespace utils {
namespace {

TEST(TrimSpace, RemovesUnicodeSpacesAtBothEndsAndKeepsEveryInvalidSequence) {
  struct Case {
    std::string text;
    std::string trimmed;
  } cases[] = {
      {" \t\r\n\v\fa b\f ", "a b"},
      {"\u00a0\u3000x\u2028\u205f", "x"},
      {"\u200a\u2009", ""},
      {"\u200bx\u200b", "\u200bx\u200b"},  // zero width space is not white space
      // Overlong forms of a blank, a vertical tab and U+00A0 are invalid bytes, not blanks.
      {"\xc0\xa0x\xc0\xa0", "\xc0\xa0x\xc0\xa0"},
      {"x\xd6\xc0\x8b", "x\xd6\xc0\x8b"},
      {"\xe0\x80\xa0x", "\xe0\x80\xa0x"},
      {"\xf0\x80\x80\xa0x\xc1\xa0", "\xf0\x80\x80\xa0x\xc1\xa0"},
      // A surrogate and a value beyond U+10FFFF are invalid; so is a cut sequence.
      {" \xed\xa0\x80 ", "\xed\xa0\x80"},
      {" \xf4\x90\x80\x80 ", "\xf4\x90\x80\x80"},
      {" \xe3\x80", "\xe3\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimSpace(c.text), c.trimmed) << ::testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace utils
