/*
 * Checks that case changes leave non-ASCII bytes alone, and that path cleaning gives the expected
 * text for POSIX paths and for a two-separator form.
 */
#include "base/text.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(AsciiCase, ChangesOnlyAsciiLetters) {
  // The accented capital stays as it is, since its UTF-8 bytes lie outside A-Z.
  EXPECT_EQ(AsciiLower("Ja_JP.UTF-8 \u00c9"), "ja_jp.utf-8 \u00c9");
  EXPECT_EQ(AsciiUpper("en-us \u00e9"), "EN-US \u00e9");
}

TEST(CleanPath, CollapsesDotsAndSeparators) {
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
  // In the third row "/" only marks the path as rooted; the root is written back as "\\", and the
  // second ".." is dropped there.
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
