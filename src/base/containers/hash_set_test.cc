#include "base/containers/hash_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_set>
#include <vector>

namespace base {
namespace {

// The set answers as a standard set does, through growth from nothing or from capacity reserved
// ahead, for 0, for keys that all want the same slot, and for keys met again after growing.
TEST(HashSet, InsertAnswersAsAStandardSetDoes) {
  std::mt19937_64 random(7);
  std::vector<std::uint64_t> keys = {0, 1, 0, ~std::uint64_t{0}, 1};
  for (int i = 0; i < 3000; ++i) keys.push_back(random() % 2000);   // many repeats
  for (std::uint64_t i = 0; i < 200; ++i) keys.push_back(i << 40);  // the same low bits
  for (int i = 0; i < 3000; ++i) keys.push_back(random());
  keys.insert(keys.end(), keys.begin(), keys.end());  // all met again

  for (const std::size_t reserved : {std::size_t{0}, std::size_t{5}, std::size_t{100000}}) {
    SCOPED_TRACE(reserved);
    HashSet set;
    if (reserved != 0) set.Reserve(reserved);
    std::unordered_set<std::uint64_t> expected;
    for (const std::uint64_t key : keys) {
      ASSERT_EQ(set.Insert(key), expected.insert(key).second) << key;
    }
    EXPECT_EQ(set.size(), expected.size());
  }
  EXPECT_TRUE(HashSet().empty());
}

}  // namespace
}  // namespace base
