/*
 * Runs CleanPath over tables of input and expected path, first in the POSIX form, then with two
 * separators read and one written.
 */
#include "base/strings/path.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(CleanPath, CollapsesDotsAndSeparators) {
  // In "a/../.." the first ".." takes back "a" and the second, with nothing before it, stays; in
  // "/../a" the root swallows it.
  const std::pair<const char*, const char*> cases[] = {
      {"", "."},
      {".", "."},
      {"a//b/./c", "a/b/c"},
      {"a/b/../c", "a/c"},
      {"../a/..", ".."},
      {"/../a", "/a"},
      {"/a/b/", "/a/b"},
      {"a/../..", ".."},
      {"//", "/"},
      {"a/..", "."},
      {"/", "/"},
      {".skelmar", ".skelmar"},
      {"../../a/../b", "../../b"},
      {"/a/b/../..", "/"},
      {"a/b/../../..", ".."},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(CleanPath(in), out) << in;
}

TEST(CleanPath, SplitsAtEverySeparatorGivenAndJoinsWithTheOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "."},
      {"a\\b/c", "a\\b\\c"},
      {"/x\\..\\..\\y", "\\y"},
      {"a/..\\..", ".."},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(CleanPath(in, "\\/", '\\'), out) << in;
}

}  // namespace
}  // namespace base
