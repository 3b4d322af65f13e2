/*
 * Checks the byte encodings against fixed texts and, for Base64 and percent-encoding, feeds each
 * encoded text back through the decoder. Each table row carries its own options, so one loop
 * covers the combinations, and the streamed text names the row that fails. Malformed Base64 is
 * checked by the offset in its message, malformed percent-encoding by the false result alone.
 */
#include "base/strings/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace base {
namespace {

TEST(Base64, EncodesBothAlphabetsWithAndWithoutPadding) {
  struct Case {
    std::string data;
    Base64Alphabet alphabet;
    Base64Padding padding;
    std::string text;
  };
  // The inputs of one, two and three bytes cover each length of the last quantum. "a" is 01100001,
  // split into 011000 (24, "Y") and 01 filled up with zeros (16, "Q"), then two "=".
  const Case cases[] = {
      {"", Base64Alphabet::kStandard, Base64Padding::kPadded, ""},
      {"id:secret", Base64Alphabet::kStandard, Base64Padding::kPadded, "aWQ6c2VjcmV0"},
      {"a", Base64Alphabet::kStandard, Base64Padding::kPadded, "YQ=="},
      {"ab", Base64Alphabet::kStandard, Base64Padding::kPadded, "YWI="},
      {"ab", Base64Alphabet::kStandard, Base64Padding::kUnpadded, "YWI"},
      {"\xfb\xff\xbf", Base64Alphabet::kStandard, Base64Padding::kPadded, "+/+/"},
      {"\xfb\xff\xbf", Base64Alphabet::kURL, Base64Padding::kPadded, "-_-_"},
      {"\xfb\xff", Base64Alphabet::kURL, Base64Padding::kUnpadded, "-_8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Base64Encode(c.data, c.alphabet, c.padding), c.text) << c.text;
    Result<std::string> back = Base64Decode(c.text, c.alphabet, c.padding);
    // Stops the test before *back is read from a failed result.
    ASSERT_TRUE(back.ok()) << c.text << ": " << back.error().Message();
    EXPECT_EQ(*back, c.data) << c.text;
  }
}

TEST(Base64, DecodingNamesTheOffsetOfTheFault) {
  struct Case {
    std::string text;
    Base64Alphabet alphabet;
    Base64Padding padding;
    std::string error;  // empty: decodes
  };
  // A quantum that ends short is reported at its start: "YWI" with kPadded gives 0, and the lone
  // "Z" of "YWJjZ", too few bits for a byte, gives 4. A misplaced character is reported at its own
  // offset, as the "a" after "=" in "YW=a" at 3.
  const Case cases[] = {
      {"YWI", Base64Alphabet::kURL, Base64Padding::kEither, ""},
      {"YWI=", Base64Alphabet::kURL, Base64Padding::kEither, ""},
      {"YWI", Base64Alphabet::kURL, Base64Padding::kPadded, "illegal base64 data at input byte 0"},
      {"YWI=", Base64Alphabet::kURL, Base64Padding::kUnpadded,
       "illegal base64 data at input byte 3"},
      {"YWJjZ", Base64Alphabet::kURL, Base64Padding::kEither,
       "illegal base64 data at input byte 4"},
      {"Y=I=", Base64Alphabet::kStandard, Base64Padding::kPadded,
       "illegal base64 data at input byte 1"},
      {"YW=a", Base64Alphabet::kStandard, Base64Padding::kPadded,
       "illegal base64 data at input byte 3"},
      {"+/+/", Base64Alphabet::kURL, Base64Padding::kPadded, "illegal base64 data at input byte 0"},
      {"-_-_", Base64Alphabet::kStandard, Base64Padding::kPadded,
       "illegal base64 data at input byte 0"},
  };
  for (const Case& c : cases) {
    Result<std::string> out = Base64Decode(c.text, c.alphabet, c.padding);
    // Rows that decode pass through here too, so error() must be callable on a success and give an
    // empty message.
    EXPECT_EQ(out.error().Message(), c.error) << c.text;
  }
}

TEST(Hex, EncodesLowerCaseAndReadsEitherCase) {
  // The length is given because the data starts with a zero byte, where a view made from the
  // pointer alone would end.
  EXPECT_EQ(HexEncode(std::string_view("\x00\x0f\xab\xff", 4)), "000fabff");
  EXPECT_EQ(HexDigitValue('7'), 7);
  EXPECT_EQ(HexDigitValue('c'), 12);
  EXPECT_EQ(HexDigitValue('C'), 12);
  EXPECT_EQ(HexDigitValue('g'), -1);
}

TEST(PercentEncoding, WritesUpperCaseDigitsAndReadsThemBack) {
  struct Case {
    std::string text;
    std::string path;  // only unreserved bytes kept
    std::string form;  // blanks as "+"
  };
  const Case cases[] = {
      {"\u00e9", "%C3%A9", "%C3%A9"},
      {"/", "%2F", "%2F"},
      {"%", "%25", "%25"},
      {" ", "%20", "+"},
      {"a-b_c.d~e", "a-b_c.d~e", "a-b_c.d~e"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PercentEncode(c.text, IsURLUnreserved), c.path) << c.text;
    EXPECT_EQ(PercentEncode(c.text, IsURLUnreserved, true), c.form) << c.text;
    // Shared by both decodes below, so PercentDecode has to replace what the string held, not
    // append to it.
    std::string back;
    ASSERT_TRUE(PercentDecode(c.path, back)) << c.path;
    EXPECT_EQ(back, c.text);
    ASSERT_TRUE(PercentDecode(c.form, back, true)) << c.form;
    EXPECT_EQ(back, c.text);
  }
  std::string out;
  EXPECT_TRUE(PercentDecode("%c3%a9", out));
  EXPECT_EQ(out, "\u00e9");
  // Without plus_as_space a "+" stands for itself.
  EXPECT_TRUE(PercentDecode("a+b", out));
  EXPECT_EQ(out, "a+b");
  for (const char* bad : {"%", "%4", "%4g", "a%"}) EXPECT_FALSE(PercentDecode(bad, out)) << bad;
}

}  // namespace
}  // namespace base
