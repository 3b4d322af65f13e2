/*
 * Checks the escaped form of paths with and without separators kept, and that the missing-value
 * error is one shared, uncoded object.
 */
#include "objectstorage/private/protocol/rest/escape_path.h"

#include <gtest/gtest.h>

namespace objectstorage::rest {
namespace {

TEST(EscapePathTest, EscapesEveryByteOutsideTheUnreservedCharacters) {
  struct Case {
    std::string path;
    bool encode_sep;
    std::string escaped;
  };
  // The case starting with a zero byte passes its length, 3, because a plain literal would end
  // there and test an empty path.
  const Case cases[] = {
      {"", false, ""},
      {"/az/AZ/09/-._~", false, "/az/AZ/09/-._~"},
      {"/a b/c", false, "/a%20b/c"},
      {"/a b/c", true, "%2Fa%20b%2Fc"},
      {"/100%/x+y", false, "/100%25/x%2By"},
      {"/\xC3\xBC", false, "/%C3%BC"},
      {std::string("\x00\x7F\xFF", 3), false, "%00%7F%FF"},
      {"!*'();:@&=$,?#[]", false, "%21%2A%27%28%29%3B%3A%40%26%3D%24%2C%3F%23%5B%5D"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapePath(c.path, c.encode_sep), c.escaped) << c.path;
}

TEST(EscapePathTest, ValueNotSetIsAPlainError) {
  EXPECT_EQ(errValueNotSet()->Error(), "value not set");
  EXPECT_EQ(arvexerr::As<arvexerr::CodedError>(errValueNotSet()), nullptr);
  // Compares addresses, so equal text in two objects would fail.
  EXPECT_EQ(&errValueNotSet(), &errValueNotSet());
}

}  // namespace
}  // namespace objectstorage::rest
