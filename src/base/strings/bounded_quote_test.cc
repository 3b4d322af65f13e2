#include "base/strings/bounded_quote.h"

#include <gtest/gtest.h>

#include <string>

namespace base {
namespace {

// A stand-in for an escaping quote, to show which part of the value it is given.
std::string Bracket(std::string_view text) { return "[" + std::string(text) + "]"; }

TEST(QuoteBoundedTest, QuotesAtMostSixtyFourBytesCutOnACharacterBoundary) {
  const std::string a64(64, 'a');
  struct Case {
    std::string value, open, close, want;
  } cases[] = {
      {"", "\"", "\"", "\"\""},
      {"eu-de", "'", "'", "'eu-de'"},
      {a64, "\"", "\"", "\"" + a64 + "\""},
      {a64 + "b", "\"", "\"", "\"" + a64 + "\"..."},
      {std::string(100000, '9'), "", "", std::string(64, '9') + "..."},
      // "é" takes bytes 63 and 64: it is left out whole, never cut through.
      {std::string(63, 'a') + "\u00e9z", "<", ">", "<" + std::string(63, 'a') + ">..."},
      // "中" takes bytes 62 to 64: the same.
      {std::string(62, 'a') + "\u4e2d", "", "", std::string(62, 'a') + "..."},
      // Exactly 64 bytes ending in a character of three bytes: whole.
      {std::string(61, 'a') + "\u4e2d", "", "", std::string(61, 'a') + "\u4e2d"},
      // An invalid byte is a character of its own.
      {std::string(63, 'a') + "\xFF\xFF", "", "", std::string(63, 'a') + "\xFF..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.substr(0, 80));
    EXPECT_EQ(QuoteBounded(c.value, c.open, c.close), c.want);
  }
}

TEST(QuoteBoundedTest, GivesTheEscapingQuoteOnlyTheQuotedPart) {
  EXPECT_EQ(QuoteBounded("short", &Bracket), "[short]");
  EXPECT_EQ(QuoteBounded(std::string(64, 'x'), &Bracket), "[" + std::string(64, 'x') + "]");
  EXPECT_EQ(QuoteBounded(std::string(62, 'x') + "\u4e2d\u4e2d", &Bracket),
            "[" + std::string(62, 'x') + "]...");
}

}  // namespace
}  // namespace base
