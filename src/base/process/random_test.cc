#include "base/process/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace base {
namespace {

TEST(RandomBytes, FillsTheWholeBufferAndTwoFillsDiffer) {
  std::array<unsigned char, 64> a{}, b{};
  RandomBytes(a.data(), a.size());
  RandomBytes(b.data(), b.size());
  EXPECT_NE(a, b);
  // 64 zero bytes in a row would mean the buffer was not filled to its end.
  EXPECT_TRUE(std::any_of(a.begin() + 48, a.end(), [](unsigned char c) { return c != 0; }));
}

}  // namespace
}  // namespace base
