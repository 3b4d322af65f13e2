#include "base/json/structural_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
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

// Each test runs by the portable scan and by the AVX2 one (where the processor has it).
class StructuralScan : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!SetSimdScanForTest(GetParam())) GTEST_SKIP() << "no AVX2 scan on this processor";
  }
  void TearDown() override { SetSimdScanForTest(true); }
};

// Escapes, quotes and brackets at every place of the 64-byte blocks the scan reads.
TEST_P(StructuralScan, FindsTheCommasBetweenItemsWhereverBlocksEnd) {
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

// Long texts of every kind of byte the scan tells apart, strings and escapes across blocks.
TEST_P(StructuralScan, AgreesWithAByteByByteScanOnLongTexts) {
  // Backslashes only inside strings, as in JSON: outside them the readers fail in any case.
  const std::string outside[] = {"\"", ",", "[", "]", "{", "}", "a", " "};
  const std::string inside[] = {"\"", "\\\\", "\\\"", ",", "[", "]", "}", "a"};
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int round = 0; round < 200; ++round) {
    std::string text = "[";
    const std::size_t length = 64 + next() % 2000;
    bool in_string = false;
    while (text.size() < length) {
      const std::string& piece =
          in_string ? inside[next() % std::size(inside)] : outside[next() % std::size(outside)];
      if (piece == "\"") in_string = !in_string;
      text += piece;
    }
    if (in_string) text += '"';
    text += "]]]]]]]]]]]]]]]]]]]]";
    std::size_t expected_close = 0;
    const std::vector<std::size_t> expected = CommasOneByOne(text, 1, expected_close);
    std::vector<std::size_t> commas;
    std::size_t close = 0;
    const bool found = FindItemCommas(text, 1, text.size(), commas, close);
    const bool bracket = expected_close != std::string::npos && text[expected_close] == ']';
    ASSERT_EQ(found, bracket) << text;
    if (!found) continue;
    EXPECT_EQ(commas, expected) << text;
    EXPECT_EQ(close, expected_close) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(PortableAndAvx2, StructuralScan, ::testing::Values(false, true));

}  // namespace
}  // namespace base::detail
