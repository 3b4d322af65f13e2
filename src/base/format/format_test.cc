/*
 * Checks the exact text that Sprintf, Sprint, ValueText and QuoteText produce for given arguments.
 * Values go in through FormatArg's constructors, so the cases also check which kind and type name
 * a C++ type receives on the way. A few small types supply an error message, a String method or a
 * type name of their own where the library types would not show the difference. The cases share no
 * state and can run in any order.
 */
#include "base/format/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.h"
#include "base/records/record.h"
#include "base/time/times.h"

namespace base {
namespace {

// The message and the type name differ, so a result shows which of the two a verb has read: %v
// takes Message(), %T takes TypeName().
class KindError : public ErrorValue {
 public:
  std::string Message() const override { return "it broke"; }
  std::string TypeName() const override { return "*orbitra.KindError"; }
};

// Offers only String(), so it reaches FormatArg through the HasStringForm constructor. String()
// calls Sprintf itself, and this inner call finishes while the argument is being built, before the
// outer format is read.
struct Version {
  int major = 1, minor = 5, build = 5;
  std::string String() const { return Sprintf("%d.%d.%d", major, minor, build); }
};

TEST(Sprintf, BasicVerbs) {
  EXPECT_EQ(Sprintf("%s and %d", "text", 42), "text and 42");
  EXPECT_EQ(Sprintf("%v|%v|%v|%v", "t", -7, true, false), "t|-7|true|false");
  EXPECT_EQ(Sprintf("100%%"), "100%");
  // Characters with a short escape use it; 0x01 and 0x7f have none and fall back to two hex
  // digits.
  EXPECT_EQ(Sprintf("%q", "a\"b\\c\n\t\x01\x7f"), R"("a\"b\\c\n\t\x01\x7f")");
  EXPECT_EQ(Sprintf("%q", "\xc3\xa4\xe2\x80\xa8\xff"), "\"\xc3\xa4\\u2028\\xff\"");
  // Both characters take four bytes, but only the printable one is kept. U+E0001 does not fit in
  // four hex digits and so needs the \U form with eight.
  EXPECT_EQ(Sprintf("%q", "\xf0\x9f\x98\x80\xf3\xa0\x80\x81"), "\"\xf0\x9f\x98\x80\\U000e0001\"");
  EXPECT_EQ(Sprintf("%s", std::string("std")), "std");
  EXPECT_EQ(Sprintf("%s", std::string_view("view")), "view");
  // The smallest 64-bit value is written as a subtraction because 9223372036854775808 alone does
  // not fit the signed type.
  EXPECT_EQ(Sprintf("%d %d %d", static_cast<std::int64_t>(-9223372036854775807 - 1),
                    std::numeric_limits<std::uint64_t>::max(), static_cast<short>(3)),
            "-9223372036854775808 18446744073709551615 3");
  EXPECT_EQ(Sprintf("no verbs at all"), "no verbs at all");
}

TEST(Sprintf, FloatsInTheirShortestFormWithExponentFromSixDigits) {
  // The pairs sit on both sides of the switch to exponent form: 999999 has the decimal exponent 5
  // and stays plain, 1000000 has 6 and does not; 0.0001 has -4, 0.00001 has -5.
  const std::pair<double, std::string> cases[] = {
      {404, "404"},       {1000000.0, "1e+06"},
      {999999, "999999"}, {123456789, "1.23456789e+08"},
      {1.6e9, "1.6e+09"}, {0.0001, "0.0001"},
      {0.00001, "1e-05"}, {2.5, "2.5"},
      {-0.5, "-0.5"},     {0, "0"},
      {1e21, "1e+21"},    {0.1 + 0.2, "0.30000000000000004"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(Sprintf("%v", value), text);
    EXPECT_EQ(FloatText(value), text);
  }
  // Widened to double, 0.1f would read 0.10000000149011612. The short form depends on FormatArg
  // remembering that the value was a float.
  EXPECT_EQ(Sprintf("%v", 0.1f), "0.1");
  EXPECT_EQ(Sprintf("%v", 1e6f), "1e+06");
  EXPECT_EQ(Sprintf("%v %v %v", std::nan(""), std::numeric_limits<double>::infinity(),
                    -std::numeric_limits<double>::infinity()),
            "NaN +Inf -Inf");
  EXPECT_EQ(Sprintf("%.2f|%f|%e|%g|%.3g|%E", 3.14159, 2.5, 1234.5, 1e-7, 3.14159, 1e6),
            "3.14|2.500000|1.234500e+03|1e-07|3.14|1.000000E+06");
}

TEST(Sprintf, ListsMapsAbsentAndErrors) {
  EXPECT_EQ(Sprintf("%v", std::vector<std::string>{"a", "b"}), "[a b]");
  EXPECT_EQ(Sprintf("%v", std::vector<std::string>{}), "[]");
  EXPECT_EQ(Sprintf("%q", std::vector<std::string>{"a", "b c"}), R"(["a" "b c"])");
  EXPECT_EQ(Sprintf("%v", std::vector<int>{1, 2, 3}), "[1 2 3]");
  EXPECT_EQ(Sprintf("%v", std::map<std::string, int>{{"b", 1}, {"a", 2}}), "map[a:2 b:1]");
  EXPECT_EQ(Sprintf("%v", nullptr), "<nil>");
  EXPECT_EQ(Sprintf("%v", FormatArg()), "<nil>");
  EXPECT_EQ(Sprintf("%v", std::optional<std::string>()), "<nil>");
  EXPECT_EQ(Sprintf("%v", std::optional<std::string>("x")), "x");
  EXPECT_EQ(Sprintf("%v|%s", Error::New("boom"), Error::New("bang")), "boom|bang");
  EXPECT_EQ(Sprintf("%v", Error()), "<nil>");
  EXPECT_EQ(Sprintf("%v", Error::Make<KindError>()), "it broke");
  EXPECT_EQ(Sprintf("%v", Version{}), "1.5.5");
  // The last argument is in nanoseconds: 250000000 is a quarter of a second, and its trailing
  // zeros are dropped to give .25.
  EXPECT_EQ(Sprintf("%v", Time::Date(2021, 3, 4, 5, 6, 7, 250000000)),
            "2021-03-04 05:06:07.25 +0000 UTC");
}

struct Stage : TextType<Stage> {
  using TextType::TextType;
  static constexpr const char* kTypeName = "plugin.Stage";
};

TEST(Sprintf, RecordMemberKindsPrintDirectly) {
  EXPECT_EQ(Sprintf("%v %v", List<std::string>{"a", "b"}, List<std::string>()), "[a b] []");
  EXPECT_EQ(Sprintf("%v", StringMap<int>{{"b", 1}, {"a", 2}}), "map[a:2 b:1]");
  EXPECT_EQ(Sprintf("%v %T", Stage("beta"), Stage("beta")), "beta plugin.Stage");
  EXPECT_EQ(Sprintf("%T", List<std::string>()), "[]string");
}

TEST(Sprintf, FreeJsonValuesInTheirDefaultTextForm) {
  Json value = *ParseJson(R"({"status":404,"big":1000000,"b":{"b":1,"a":2},
                              "list":["x",1.5,null,true],"text":"t","n":null})");
  EXPECT_EQ(Sprintf("%v", value["status"]), "404");
  EXPECT_EQ(Sprintf("%v", value["big"]), "1e+06");
  EXPECT_EQ(Sprintf("%v", value["b"]), "map[a:2 b:1]");
  EXPECT_EQ(Sprintf("%v", value["list"]), "[x 1.5 <nil> true]");
  EXPECT_EQ(Sprintf("%v", value["text"]), "t");
  EXPECT_EQ(Sprintf("%v", value["n"]), "<nil>");
  // The members were written in the order status, big, b, list, text, n; the output is sorted at
  // both levels.
  EXPECT_EQ(Sprintf("%v", value),
            "map[b:map[a:2 b:1] big:1e+06 list:[x 1.5 <nil> true] n:<nil> status:404 text:t]");
  // An integer inside a JSON value follows the floating-point rules, whereas a plain int argument
  // would print all its digits.
  EXPECT_EQ(Sprintf("%v", Json(123456789)), "1.23456789e+08");
  EXPECT_EQ(Sprintf("%v", *ParseJson("123456789012345678901234567890")), "1.2345678901234568e+29");
}

TEST(Sprintf, NestedJsonIsWalkedWithoutRecursion) {
  // Deeper than any thread's stack would allow a walk by recursion, copying included.
  constexpr std::size_t kDepth = 9'998;  // with the two levels inside: the deepest the reader takes
  std::string deep(kDepth, '[');
  // One object and the empty list in it add two levels to the 9998 brackets, which makes 10000.
  deep += "{\"b\":1,\"a\":[]}";
  deep += std::string(kDepth, ']');
  Result<Json> value = ParseJson(deep);
  ASSERT_TRUE(value.ok());
  std::string expected(kDepth, '[');
  expected += "map[a:[] b:1]";
  expected += std::string(kDepth, ']');
  EXPECT_EQ(Sprintf("%v", *value), expected);
}

TEST(Sprintf, TypeNames) {
  // The plain 1 is four bytes wide and is named int; the same value in eight bytes is named int64.
  EXPECT_EQ(Sprintf("%T %T %T %T %T", "s", 1, static_cast<std::int64_t>(1), 1.5, true),
            "string int int64 float64 bool");
  EXPECT_EQ(Sprintf("%T %T %T", 1.5f, static_cast<std::uint64_t>(1), nullptr),
            "float32 uint64 <nil>");
  EXPECT_EQ(Sprintf("%T %T", std::vector<std::string>{}, std::map<std::string, int>{}),
            "[]string map[string]int");
  EXPECT_EQ(Sprintf("%T %T", Error::New("x"), Error::Make<KindError>()),
            "*errors.errorString *orbitra.KindError");
  Json value = *ParseJson(R"([1,"s",true,[],{},null])");
  EXPECT_EQ(
      Sprintf("%T %T %T %T %T %T", value[0], value[1], value[2], value[3], value[4], value[5]),
      "float64 string bool []interface {} map[string]interface {} <nil>");
  EXPECT_EQ(Sprintf("%T", FormatArg("x").WithType("*os.File")), "*os.File");
}

TEST(Sprintf, WrongArgumentsPrintInTheDialectsForms) {
  EXPECT_EQ(Sprintf("%d", "x"), "%!d(string=x)");
  EXPECT_EQ(Sprintf("%s", 5), "%!s(int=5)");
  EXPECT_EQ(Sprintf("%d", 1.5), "%!d(float64=1.5)");
  EXPECT_EQ(Sprintf("%s", true), "%!s(bool=true)");
  EXPECT_EQ(Sprintf("%s", nullptr), "%!s(<nil>)");
  EXPECT_EQ(Sprintf("%d", Error::New("e")), "%!d(*errors.errorString=e)");
  EXPECT_EQ(Sprintf("%s and %s", "one"), "one and %!s(MISSING)");
  EXPECT_EQ(Sprintf("%d%%"), "%!d(MISSING)%");
  EXPECT_EQ(Sprintf("x", 3, "y"), "x%!(EXTRA int=3, string=y)");
  // The absent value has no type=value pair to show, so <nil> stands alone.
  EXPECT_EQ(Sprintf("x", nullptr), "x%!(EXTRA <nil>)");
  EXPECT_EQ(Sprintf("%z", 3), "%!z(int=3)");
  EXPECT_EQ(Sprintf("50%"), "50%!(NOVERB)");
  // A verb applied to a list goes to its elements, so the mismatch is reported for each element
  // and the brackets remain.
  EXPECT_EQ(Sprintf("%d", std::vector<std::string>{"a", "b"}), "[%!d(string=a) %!d(string=b)]");
}

TEST(Sprintf, WidthFlagsAndPrecision) {
  EXPECT_EQ(Sprintf("[%-10s]", "ab"), "[ab        ]");
  EXPECT_EQ(Sprintf("[%10s]", "ab"), "[        ab]");
  EXPECT_EQ(Sprintf("[%5d]", 42), "[   42]");
  EXPECT_EQ(Sprintf("[%-5d]", 42), "[42   ]");
  // The sign counts towards the width and comes before the zeros: one sign, two zeros and two
  // digits make five.
  EXPECT_EQ(Sprintf("[%05d]", -42), "[-0042]");
  EXPECT_EQ(Sprintf("[%+d]", 42), "[+42]");
  EXPECT_EQ(Sprintf("%%%02X", 7), "%07");
  EXPECT_EQ(Sprintf("%x %X %#x %o %b", 255, 255, 255, 8, 5), "ff FF 0xff 10 101");
  EXPECT_EQ(Sprintf("%x", "hi"), "6869");
  // Precision counts characters, not bytes: of three two-byte letters, two are kept, which is four
  // bytes.
  EXPECT_EQ(Sprintf("[%.2s]", "\xc3\xa4\xc3\xb6\xc3\xbc"), "[\xc3\xa4\xc3\xb6]");
  EXPECT_EQ(Sprintf("[%4s]", "\xc3\xa4"), "[   \xc3\xa4]");
  EXPECT_EQ(Sprintf("[%*d]", 4, 7), "[   7]");
  EXPECT_EQ(Sprintf("[%*d]", -4, 7), "[7   ]");
  // A text cannot serve as a width. It is used up and reported, and the 7 after it still prints,
  // without padding.
  EXPECT_EQ(Sprintf("[%*d]", "4", 7), "[%!(BADWIDTH)7]");
  // The smallest integer as a width: the largest width, justified to the left.
  const std::string widest = Sprintf("%*d", std::numeric_limits<std::int64_t>::min(), 7);
  // The width's magnitude, 2 to the power of 63, has no positive int64_t counterpart, so plain
  // negation would overflow; the result is held to a million characters.
  EXPECT_EQ(widest.size(), 1000000u);
  EXPECT_EQ(widest.front(), '7');
  EXPECT_EQ(Sprintf("%c%c %q %U", 72, 0x20ac, 'x', 0x41), "H\xe2\x82\xac 'x' U+0041");
  EXPECT_EQ(Sprintf("%[2]s %[1]s", "a", "b"), "b a");
  EXPECT_EQ(Sprintf("%[3]s", "a"), "%!s(BADINDEX)");
  EXPECT_EQ(Sprintf("%+v|%t", "plain", true), "plain|true");
}

TEST(Sprintf, CatalogueTextIsNeverInterpretedTwice) {
  // A filled-in value that holds verbs stays as it is.
  EXPECT_EQ(Sprintf("%s", "100% %d %s"), "100% %d %s");
  EXPECT_EQ(Sprintf("Template Variables for: %v\n", "tpl-%s"), "Template Variables for: tpl-%s\n");
}

TEST(Sprint, AddsBlanksBetweenOperandsThatAreNotTexts) {
  EXPECT_EQ(Sprint("a", "b"), "ab");
  EXPECT_EQ(Sprint(1, 2), "1 2");
  // Only the pair 1 and 2 has no text on either side, so only there does a blank appear.
  EXPECT_EQ(Sprint("a", 1, 2, "b"), "a1 2b");
  EXPECT_EQ(Sprint(), "");
}

TEST(ValueText, IsWhatPercentVPrints) {
  EXPECT_EQ(ValueText(FormatArg(1000000.0)), "1e+06");
  EXPECT_EQ(ValueText(FormatArg::List({FormatArg("a"), FormatArg(1)})), "[a 1]");
  EXPECT_EQ(ValueText(FormatArg::Map({{"b", FormatArg(1)}, {"a", FormatArg()}})),
            "map[a:<nil> b:1]");
  EXPECT_EQ(QuoteText("tab\there"), R"("tab\there")");
}

}  // namespace
}  // namespace base
