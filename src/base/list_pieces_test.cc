#include "base/list_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base::detail {
namespace {

// The commas between a list's items, found byte by byte.
std::vector<std::size_t> CommasOneByOne(std::string_view text, std::size_t pos,
                                        std::size_t& close) {
  std::vector<std::size_t> commas;
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = pos; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}') {
      if (depth == 0) {
        close = i;
        return commas;
      }
      --depth;
    } else if (c == ',' && depth == 0) {
      commas.push_back(i);
    }
  }
  close = std::string::npos;
  return commas;
}

// Escapes, quotes and brackets at every place of the 64-byte blocks the quick look reads.
TEST(ListQuickLook, FindsTheCommasBetweenItemsWhereverBlocksEnd) {
  const std::string items[] = {
      R"("a,]\\")", R"("\\\"],[")", R"({"k":[1,2],"l":"}"})", R"([[],{}])", R"("\\\\\\")", "7",
  };
  for (std::size_t pad = 0; pad < 70; ++pad) {
    for (const std::string& item : items) {
      const std::string text = "[" + std::string(pad, ' ') + item + "," + item + " , \"" +
                               std::string(pad, 'x') + "\"," + item + "] tail";
      std::vector<std::size_t> commas;
      std::size_t close = 0;
      std::size_t expected_close = 0;
      const std::vector<std::size_t> expected = CommasOneByOne(text, 1, expected_close);
      ASSERT_TRUE(FindItemCommas(text, 1, 1000, commas, close)) << text;
      EXPECT_EQ(commas, expected) << text;
      EXPECT_EQ(close, expected_close) << text;
    }
  }
  std::vector<std::size_t> commas;
  std::size_t close = 0;
  EXPECT_FALSE(FindItemCommas("[1,2", 1, 1000, commas, close));       // the text ends first
  EXPECT_FALSE(FindItemCommas("[1,2}", 1, 1000, commas, close));      // a brace ends it
  EXPECT_FALSE(FindItemCommas(R"(["1,2])", 1, 1000, commas, close));  // in a string to the end
  const std::string large = "[1,\"" + std::string(1000, 'x') + "\",2]";
  EXPECT_FALSE(FindItemCommas(large, 1, 500, commas, close));  // an item too large
  EXPECT_TRUE(FindItemCommas(large, 1, 1100, commas, close));
  EXPECT_TRUE(FindItemCommas("[]", 1, 1000, commas, close));
  EXPECT_TRUE(commas.empty());
  EXPECT_EQ(close, 1u);
}

}  // namespace
}  // namespace base::detail
