/*
 * Tests the replacement of control characters and the two checks that report them, always on the
 * same text so that the three functions must agree. One test uses chosen texts, including C1 pairs
 * and invalid UTF-8; the other goes through every ASCII value.
 */
#include "runtime/terminal/control_characters.h"

#include <gtest/gtest.h>

#include <string>

namespace runtime::terminal {
namespace {

// C0 (tab and line feed excepted), DEL and C1 become U+FFFD, one for each character; everything
// else, invalid UTF-8 included, stays as it is.
TEST(ReplaceControlCharacters, ShowsEachControlCharacterAsAReplacementCharacter) {
  // The NUL row gives its length because a plain literal would end at the NUL. In "\xC2\x7F" the
  // second byte is below 0x80, so this is no C1 pair: 0xC2 stays and the DEL is replaced alone.
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"tab\tand\nline feed", "tab\tand\nline feed"},
      {"\x1B]0;x\x07\x1B[2Jgone", "\xEF\xBF\xBD]0;x\xEF\xBF\xBD\xEF\xBF\xBD[2Jgone"},
      {std::string("nul\0", 4), "nul\xEF\xBF\xBD"},
      {"\r\x01\x1F\x7F", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"c1 \xC2\x80 \xC2\x9B", "c1 \xEF\xBF\xBD \xEF\xBF\xBD"},
      {"not c1 \xC2\xA0 \xC2\x7F", "not c1 \xC2\xA0 \xC2\xEF\xBF\xBD"},
      {"cut \xC2", "cut \xC2"},
      {"invalid \xFF\xC0\x80", "invalid \xFF\xC0\x80"},
      {"long printable ASCII before it\x1B", "long printable ASCII before it\xEF\xBF\xBD"},
      {"caf\xC3\xA9 \xE6\x97\xA5", "caf\xC3\xA9 \xE6\x97\xA5"},
  };
  // Expected answers come from the row itself: a text holds a replaceable control character
  // exactly when its shown form differs, and tab or line feed counts only for
  // HasAnyControlCharacter.
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceControlCharacters(c.text), c.shown) << c.shown;
    EXPECT_EQ(HasControlCharacters(c.text), c.text != c.shown) << c.shown;
    const bool tab_or_lf = c.text.find_first_of("\t\n") != std::string::npos;
    EXPECT_EQ(HasAnyControlCharacter(c.text), c.text != c.shown || tab_or_lf) << c.shown;
  }
}

TEST(ReplaceControlCharacters, EveryAsciiControlCharacterAndNoOtherIsReplaced) {
  for (int c = 0; c < 0x80; ++c) {
    // Characters on both sides show that only the one in the middle changes.
    const std::string text = "ab" + std::string(1, static_cast<char>(c)) + "]d";
    const bool control = (c < 0x20 && c != '\t' && c != '\n') || c == 0x7F;
    const std::string shown = control ? "ab\xEF\xBF\xBD]d" : text;
    EXPECT_EQ(ReplaceControlCharacters(text), shown) << "character " << c;
    EXPECT_EQ(HasControlCharacters(text), control) << "character " << c;
    EXPECT_EQ(HasAnyControlCharacter(text), control || c == '\t' || c == '\n') << "character " << c;
  }
}

}  // namespace
}  // namespace runtime::terminal
