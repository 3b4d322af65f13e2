/*
 * Pins down the exact bytes the JSON writer gives and the values and errors the parser gives. The
 * first tests feed the writer texts, numbers, free values and streamed records under several
 * styles; the next check parsing of numbers, duplicate keys, escapes, syntax errors and nesting.
 * The last ones join the two sides: a value parsed and written with Value must equal the same text
 * handed to ValueText, also when one writer takes many texts in a row. Expected strings are
 * compared byte for byte, so a change of spacing, key order or number form shows up here.
 */
#include "base/json/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json_writer.h"

namespace base {
namespace {

// The Result is dereferenced without a test, so pass only values that can be written: no NaN and
// no infinity.
std::string Compact(const Json& value) { return *WriteJson(value, JsonStyle::Compact()); }

// Both expected forms include the surrounding quotes.
struct TextCase {
  std::string input;
  std::string compact;    // HTML-escaped compact form
  std::string unescaped;  // the same without HTML escapes
};

TEST(JsonWriter, TextsAreEscapedByTheWireRules) {
  const TextCase cases[] = {
      {"a<b&c", R"("a\u003cb\u0026c")", R"("a<b&c")"},
      {"x>y", R"("x\u003ey")", R"("x>y")"},
      {"quote\" back\\slash", R"("quote\" back\\slash")", R"("quote\" back\\slash")"},
      {"line\nfeed\rtab\t", R"("line\nfeed\rtab\t")", R"("line\nfeed\rtab\t")"},
      {std::string("nul\0bell\a\b\f\x1f", 12), R"("nul\u0000bell\u0007\u0008\u000c\u001f")",
       R"("nul\u0000bell\u0007\u0008\u000c\u001f")"},
      {"del\x7f", "\"del\x7f\"", "\"del\x7f\""},
      {"sep\xe2\x80\xa8par\xe2\x80\xa9", R"("sep\u2028par\u2029")", R"("sep\u2028par\u2029")"},
      {"bad\xff\xfe", R"("bad\ufffd\ufffd")", R"("bad\ufffd\ufffd")"},
      {"cut\xe2\x82", R"("cut\ufffd\ufffd")", R"("cut\ufffd\ufffd")"},
      {"overlong\xc0\xaf", R"("overlong\ufffd\ufffd")", R"("overlong\ufffd\ufffd")"},
      {"surrogate\xed\xa0\x80", R"("surrogate\ufffd\ufffd\ufffd")",
       R"("surrogate\ufffd\ufffd\ufffd")"},
      {"\xe2\x82\xac uml\xc3\xa4ut \xf0\x9f\x98\x80",
       "\"\xe2\x82\xac uml\xc3\xa4ut \xf0\x9f\x98\x80\"",
       "\"\xe2\x82\xac uml\xc3\xa4ut \xf0\x9f\x98\x80\""},
      {"percent % and /slash", R"("percent % and /slash")", R"("percent % and /slash")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuoteJson(c.input, true), c.compact) << c.input;
    EXPECT_EQ(QuoteJson(c.input, false), c.unescaped) << c.input;
    // The same text through a whole writer, whose compact style must escape as QuoteJson does with
    // its flag set.
    EXPECT_EQ(Compact(Json(c.input)), c.compact) << c.input;
  }
}

struct NumberCase {
  double value;
  std::string text;
};

TEST(JsonWriter, DoublesArePlainBetweenOneMillionthAnd1e21) {
  // The lower bound belongs to the plain form and the upper one does not: 1e-6 gives 0.000001, but
  // 1e21 gives 1e+21. Exponents carry a sign and at least two digits, as in 1e-07, and negative
  // zero keeps its sign.
  const NumberCase cases[] = {
      {0, "0"},
      {-0.0, "-0"},
      {1, "1"},
      {-2.25, "-2.25"},
      {0.1, "0.1"},
      {1e20, "100000000000000000000"},
      {1e21, "1e+21"},
      {1.5e21, "1.5e+21"},
      {1e-6, "0.000001"},
      {1e-7, "1e-07"},
      {-1.234e-8, "-1.234e-08"},
      {123456789, "123456789"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
      {0.30000000000000004, "0.30000000000000004"},
      {1e100, "1e+100"},
  };
  for (const auto& c : cases) {
    // The free function and the writer are checked side by side, so that neither can change its
    // number form alone.
    EXPECT_EQ(JsonDoubleText(c.value), c.text);
    JsonWriter w;
    w.Double(c.value);
    EXPECT_EQ(w.text(), c.text);
  }
}

TEST(JsonWriter, Float32IsWrittenInItsShortest32BitForm) {
  // Widened to a double first, 0.1f would need 0.10000000149011612 to be read back exactly; as a
  // 32-bit value 0.1 is enough.
  const std::pair<float, std::string> cases[] = {
      {0.1f, "0.1"},
      {1.5f, "1.5"},
      {3.4028235e38f, "3.4028235e+38"},
      {1e-7f, "1e-07"},
      {16777216.f, "16777216"},
      {0.3f, "0.3"},
      {1e20f, "100000000000000000000"},
      {1e21f, "1e+21"},
  };
  for (const auto& [value, text] : cases) {
    JsonWriter w;
    w.Float32(value);
    EXPECT_EQ(w.text(), text);
  }
}

TEST(JsonWriter, NaNAndInfinitiesCannotBeWritten) {
  JsonWriter w;
  // Each number that cannot be written leaves null in its place, so commas and brackets stay
  // right. The error kept is the first one, for the NaN, although an infinity follows it.
  w.BeginArray().Double(std::nan("")).Double(std::numeric_limits<double>::infinity()).EndArray();
  EXPECT_EQ(w.text(), "[null,null]");
  ASSERT_FALSE(w.ok());
  EXPECT_EQ(w.error().Message(), "cannot write NaN as JSON");

  // WriteJson hands back the error instead of the text with null in it.
  Result<std::string> r = WriteJson(Json(-std::numeric_limits<double>::infinity()));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().Message(), "cannot write -Inf as JSON");
}

TEST(JsonWriter, IndentedFormHasTwoBlanksAndNoFinalLineFeed) {
  // The members stand as b, a, c, so the expected order a, b, c also shows the sorting. Pretty and
  // Document differ here in "<&>" alone, which Document escapes.
  Json value = Json::parse(R"({"b":[1,2,{}],"a":{"x":[],"y":"<&>"},"c":null})");
  EXPECT_EQ(*WriteJson(value, JsonStyle::Pretty()),
            "{\n"
            "  \"a\": {\n"
            "    \"x\": [],\n"
            "    \"y\": \"<&>\"\n"
            "  },\n"
            "  \"b\": [\n"
            "    1,\n"
            "    2,\n"
            "    {}\n"
            "  ],\n"
            "  \"c\": null\n"
            "}");
  EXPECT_EQ(*WriteJson(value, JsonStyle::Document()),
            "{\n"
            "  \"a\": {\n"
            "    \"x\": [],\n"
            "    \"y\": \"\\u003c\\u0026\\u003e\"\n"
            "  },\n"
            "  \"b\": [\n"
            "    1,\n"
            "    2,\n"
            "    {}\n"
            "  ],\n"
            "  \"c\": null\n"
            "}");
  // Without a style the text is compact, sorted and HTML-escaped.
  EXPECT_EQ(*WriteJson(value), R"({"a":{"x":[],"y":"\u003c\u0026\u003e"},"b":[1,2,{}],"c":null})");
  // An empty container stays on one line even in an indented style, as does a scalar at the top.
  EXPECT_EQ(*WriteJson(Json::object(), JsonStyle::Pretty()), "{}");
  EXPECT_EQ(*WriteJson(Json::array(), JsonStyle::Pretty()), "[]");
  EXPECT_EQ(*WriteJson(Json("x"), JsonStyle::Pretty()), "\"x\"");
}

TEST(JsonWriter, PrefixStartsEveryLineAfterTheFirst) {
  JsonStyle style{">", "\t", true, true};
  // A line after the first is the prefix and then one indent for each level: the 1 lies two levels
  // deep and gets ">" and two tabs, while the last brace gets ">" alone.
  EXPECT_EQ(*WriteJson(Json::parse(R"({"a":[1]})"), style), "{\n>\t\"a\": [\n>\t\t1\n>\t]\n>}");
}

TEST(JsonWriter, FreeMapsAreSortedByBytesUnlessAskedOtherwise) {
  Json value = Json::parse(R"({"b":1,"B":2,"a":{"z":1,"\u00e4":2,"y":3},"_":0})");
  EXPECT_EQ(Compact(value), "{\"B\":2,\"_\":0,\"a\":{\"y\":3,\"z\":1,\"\xc3\xa4\":2},\"b\":1}");
  JsonStyle keep = JsonStyle::Compact();
  // With sorting off the members keep the order of the input, at the inner level too.
  keep.sort_keys = false;
  EXPECT_EQ(*WriteJson(value, keep),
            "{\"b\":1,\"B\":2,\"a\":{\"z\":1,\"\xc3\xa4\":2,\"y\":3},\"_\":0}");
}

TEST(JsonWriter, StreamsRecordsInTheOrderGiven) {
  JsonWriter w(JsonStyle::Pretty());
  w.BeginObject();
  w.Key("name").String("x");
  // Keys given by calls are not sorted: "name" stays before "list". The Uint is 2^64 - 1, which a
  // signed 64-bit integer could not hold.
  w.Key("list").BeginArray().Int(-1).Uint(18446744073709551615u).Bool(true).Null().EndArray();
  w.Key("empty").BeginObject().EndObject();
  // Raw text is laid out anew in the writer's style, but its members keep their order, so "z"
  // stays before "a" where a free value would be sorted.
  w.Key("raw").Raw(R"( {"z": 1, "a": [ 2 ]} )");
  w.Key("f").Float32(0.1f);
  w.EndObject();
  EXPECT_EQ(w.text(),
            "{\n"
            "  \"name\": \"x\",\n"
            "  \"list\": [\n"
            "    -1,\n"
            "    18446744073709551615,\n"
            "    true,\n"
            "    null\n"
            "  ],\n"
            "  \"empty\": {},\n"
            "  \"raw\": {\n"
            "    \"z\": 1,\n"
            "    \"a\": [\n"
            "      2\n"
            "    ]\n"
            "  },\n"
            "  \"f\": 0.1\n"
            "}");
  EXPECT_TRUE(w.ok());

  JsonWriter bad;
  // Raw text that does not parse becomes null as a whole, so nothing of the broken piece reaches
  // the output, and the reader's message is appended to the writer's.
  bad.Raw("{");
  EXPECT_EQ(bad.text(), "null");
  EXPECT_EQ(bad.error().Message(),
            "cannot write raw text that is not JSON: unexpected end of input");
}

TEST(JsonWriter, ALongTextMovesOutInBlocksAndStaysTheSame) {
  Json value = Json::array();
  // Each text is one byte longer than the one before, from empty to 49 bytes, so the records do
  // not all have one size that could line up with the blocks.
  for (int i = 0; i < 50; ++i) value.push_back({{"n", i}, {"text", std::string(i, 'x')}});
  JsonWriter whole(JsonStyle::Pretty());
  whole.Value(value);
  for (const bool reserve :
       {false, true}) {  // the first block's capacity taken as it grows, or at once
    JsonWriter blocks(JsonStyle::Pretty());
    blocks.KeepInBlocks(64, reserve);
    blocks.Value(value);
    const std::vector<std::string_view> chunks = blocks.Blocks();
    std::string joined;
    for (std::string_view chunk : chunks) {
      // 64 is the least size of a finished block, not its exact size; a shorter rest remains in
      // text().
      EXPECT_GE(chunk.size(), 64u);
      joined += chunk;
    }
    // Shows that the text did move out in blocks; a writer that kept it whole in text() would pass
    // the comparison below.
    EXPECT_GT(chunks.size(), 10u);
    // The blocks in their order, followed by what text() still holds, make up the unbroken output.
    EXPECT_EQ(joined + std::string(blocks.text()), whole.text()) << reserve;
  }
}

TEST(JsonWriter, KeysAreEscapedLikeTexts) {
  JsonWriter w;
  w.BeginObject().Key("<k>").Int(1).EndObject();
  EXPECT_EQ(w.text(), R"({"\u003ck\u003e":1})");
}

TEST(JsonParse, IntegersStayExact) {
  // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold, so a detour through
  // double would change it. The next two are the ends of the int64 and uint64 ranges, and the two
  // long ones lie beyond both.
  Json v = *ParseJson(R"([9007199254740993, -9223372036854775808, 18446744073709551615,
                          123456789012345678901234567890, -99999999999999999999, 1.0, 1e2, 2.5,
                          -0, -0.0, -0e0])");
  EXPECT_TRUE(v[0].is_number_integer());
  EXPECT_EQ(v[0].get<std::int64_t>(), 9007199254740993);
  EXPECT_EQ(v[1].get<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
  EXPECT_TRUE(v[2].is_number_unsigned());
  EXPECT_EQ(v[2].get<std::uint64_t>(), 18446744073709551615u);
  // An integer literal outside 64 bits is kept as its digits; JsonNumberValue converts it to the
  // nearest double only on request.
  EXPECT_TRUE(IsRawNumber(v[3]));
  EXPECT_EQ(RawNumberText(v[3]), "123456789012345678901234567890");
  EXPECT_TRUE(IsJsonNumber(v[3]));
  EXPECT_DOUBLE_EQ(JsonNumberValue(v[3]), 1.2345678901234568e29);
  EXPECT_TRUE(IsRawNumber(v[4]));
  // A fraction or an exponent makes a double even of a whole number, so 1.0 and 1e2 are not
  // integers.
  EXPECT_TRUE(v[5].is_number_float());
  EXPECT_TRUE(v[6].is_number_float());
  // A raw number must still be called a number in messages, whatever form it is stored in.
  EXPECT_EQ(JsonKindName(v[3]), "a number");
  // The integer -0 keeps its literal; -0.0 and -0e0 are the double -0.0.
  EXPECT_EQ(RawNumberText(v[8]), "-0");
  // Compared by sign bit, because -0.0 == 0.0 holds.
  EXPECT_TRUE(std::signbit(JsonNumberValue(v[8])));
  for (const Json& negative_zero : {v[9], v[10]}) {
    EXPECT_TRUE(negative_zero.is_number_float());
    EXPECT_TRUE(std::signbit(negative_zero.get<double>()));
  }
  // Written back digit for digit; doubles in their shortest form.
  EXPECT_EQ(Compact(v),
            "[9007199254740993,-9223372036854775808,18446744073709551615,"
            "123456789012345678901234567890,-99999999999999999999,1,100,2.5,-0,-0,-0]");
}

TEST(JsonNumbers, TruncatedTowardZeroAsStdTruncDoes) {
  const double inf = std::numeric_limits<double>::infinity();
  // 4503599627370496 is 2^52, from which on doubles have no fraction, and 4503599627370495.5 is
  // the last value below it that has one. 9.3e18 lies beyond the int64 range, so truncating by way
  // of that type would overflow.
  for (const double number :
       {0.0, -0.0, 0.5, -0.5, 1.0, 123.9, -123.9, 4503599627370495.5, -4503599627370495.5,
        4503599627370496.0, 9.3e18, -9.3e18, 1e300, -1e300, inf, -inf}) {
    const double truncated = JsonNumberTruncated(Json(number));
    EXPECT_EQ(truncated, std::trunc(number)) << number;
    // EXPECT_EQ takes 0.0 and -0.0 for equal, so the sign is checked by itself: -0.5 must give
    // -0.0.
    EXPECT_EQ(std::signbit(truncated), std::signbit(std::trunc(number))) << number;
  }
  // NaN is unequal to itself and cannot go through the comparison in the loop.
  EXPECT_TRUE(std::isnan(JsonNumberTruncated(Json(std::numeric_limits<double>::quiet_NaN()))));
  EXPECT_EQ(JsonNumberTruncated(Json(std::int64_t{-7})), -7.0);
  // A raw number is converted to a double first, so a literal beyond the range gives an infinity,
  // which truncation leaves as it is.
  EXPECT_EQ(JsonNumberTruncated(MakeRawNumber("1e400")), inf);
  EXPECT_EQ(JsonNumberTruncated(MakeRawNumber("-2.75")), -2.0);
}

TEST(JsonParse, NumbersBeyondTheDoubleRange) {
  // Only overflow keeps a literal raw. 1e-400 underflows to the double 0, and 0.0000e999 is zero
  // despite its large exponent.
  Json v = *ParseJson("[1e400, -1e400, 1e-400, 0.0000e999]");
  EXPECT_TRUE(IsRawNumber(v[0]));
  EXPECT_EQ(Compact(v[0]), "1e400");
  EXPECT_EQ(JsonNumberValue(v[0]), std::numeric_limits<double>::infinity());
  EXPECT_EQ(JsonNumberValue(v[1]), -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(v[2].is_number_float());
  EXPECT_EQ(v[2].get<double>(), 0);
  EXPECT_EQ(v[3].get<double>(), 0);
}

TEST(JsonParse, LaterDuplicateKeyWinsAndMovesToItsPosition) {
  Json v = *ParseJson(R"({"a":1,"b":2,"a":3})");
  EXPECT_EQ(v.dump(), R"({"b":2,"a":3})");
  // Large objects take the indexed path.
  std::string text = "{";
  for (int i = 0; i < 40; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  // Forty-one members with forty different keys: the first k3, a number, must go, and the string
  // takes the last place.
  text += "\"k3\":\"last\"}";
  Json big = *ParseJson(text);
  EXPECT_EQ(big.size(), 40u);
  EXPECT_EQ(big["k3"], "last");
  // Iteration follows the order of the members, so the one before end() is the one read last.
  auto last = big.end();
  --last;
  EXPECT_EQ(last.key(), "k3");
}

TEST(JsonParse, StringsReadEscapesAndReplaceInvalidUtf8) {
  Json v = *ParseJson(
      R"(["a\"\\\/\b\f\n\r\t", "\u00e4\u20ac\ud83d\ude00", "\ud800x", "\udc00", "\ud800\u0041"])");
  EXPECT_EQ(v[0], "a\"\\/\b\f\n\r\t");
  EXPECT_EQ(v[1], "\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80");
  EXPECT_EQ(v[2], "\xef\xbf\xbdx");
  EXPECT_EQ(v[3], "\xef\xbf\xbd");
  // Split in two literals because "A" is a hexadecimal digit and would be taken into the \xbd
  // escape before it.
  EXPECT_EQ(v[4],
            "\xef\xbf\xbd"
            "A");
  // FF can start no character, and C3 lacks its second byte before the closing quote; each is
  // replaced by itself.
  Json bad = *ParseJson("\"x\xff\xc3\"");
  EXPECT_EQ(bad, "x\xef\xbf\xbd\xef\xbf\xbd");
}

struct SyntaxCase {
  std::string input;
  std::string message;
};

TEST(JsonParse, SyntaxErrorsSayWhatWasFoundAndWhere) {
  // Offsets count bytes from 0, and a text that merely ends too soon has no offset in its message.
  // "01" fails behind the value, since a leading 0 is a complete number. A control character or a
  // byte outside ASCII is named by an escape or in hexadecimal, so that the message stays
  // readable.
  const SyntaxCase cases[] = {
      {"", "unexpected end of input"},
      {"   ", "unexpected end of input"},
      {"{", "unexpected end of input"},
      {"[1,", "unexpected end of input"},
      {"\"abc", "unexpected end of input"},
      {"tru", "unexpected end of input"},
      {"x", "unexpected character 'x' at offset 0, expecting a value"},
      {"[1,]", "unexpected character ']' at offset 3, expecting a value"},
      {"{,}", "unexpected character ',' at offset 1, expecting a key in double quotes"},
      {"{\"a\" 1}", "unexpected character '1' at offset 5, expecting ':' after a key"},
      {"{\"a\":1 \"b\":2}",
       "unexpected character '\"' at offset 7, expecting ',' or '}' after a member"},
      {"[1 2]", "unexpected character '2' at offset 3, expecting ',' or ']' after an item"},
      {"{} x", "unexpected character 'x' at offset 3, after the end of the value"},
      {"01", "unexpected character '1' at offset 1, after the end of the value"},
      {"trux", "unexpected character 'x' at offset 3, in the word true"},
      {"nul!", "unexpected character '!' at offset 3, in the word null"},
      {"-x", "unexpected character 'x' at offset 1, expecting a digit"},
      {"1.x", "unexpected character 'x' at offset 2, expecting a digit after the decimal point"},
      {"1ex", "unexpected character 'x' at offset 2, expecting a digit in the exponent"},
      {"\"a\nb\"",
       "unexpected character '\\n' at offset 2, inside a string (control characters must be "
       "escaped)"},
      {"\"\\x\"", "unexpected character 'x' at offset 2, expecting an escape letter after '\\'"},
      {"\"\\u12g4\"",
       "unexpected character 'g' at offset 5, expecting a hexadecimal digit in a \\u escape"},
      {"'a'", "unexpected character '\\'' at offset 0, expecting a value"},
      {"\xff", "unexpected byte 0xFF at offset 0, expecting a value"},
      {"[\x01]", "unexpected byte 0x01 at offset 1, expecting a value"},
  };
  for (const auto& c : cases) {
    Result<Json> r = ParseJson(c.input);
    ASSERT_FALSE(r.ok()) << c.input;
    EXPECT_EQ(r.error().Message(), c.message) << c.input;
    // The error also carries its own type, by which a caller can tell bad syntax from other errors
    // without reading the message.
    EXPECT_NE(r.error().As<JsonSyntaxError>(), nullptr);
  }
}

TEST(JsonParse, NestingIsLimited) {
  // Exactly at the limit: 10000 open brackets must parse, and the writer must cope with the same
  // depth.
  std::string deep(10000, '[');
  deep += std::string(10000, ']');
  Result<Json> parsed = ParseJson(deep);
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(*WriteJson(*parsed), deep);
  std::string deeper(10001, '[');
  deeper += std::string(10001, ']');
  Result<Json> r = ParseJson(deeper);
  ASSERT_FALSE(r.ok());
  // Offset 10000 is that of the bracket numbered 10001, the first one too many.
  EXPECT_EQ(r.error().Message(), "values nested deeper than 10000 levels at offset 10000");
}

TEST(JsonParse, FirstValueIgnoresWhatFollows) {
  std::size_t used = 0;
  Result<Json> r = ParseFirstJson(R"( {"a":1} trailing garbage)", &used);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->dump(), R"({"a":1})");
  // One leading blank and the seven bytes of {"a":1} make 8; the blank behind the value is not
  // counted.
  EXPECT_EQ(used, 8u);
  EXPECT_FALSE(ParseJson(R"({"a":1} x)").ok());
}

TEST(JsonRoundTrip, ParsedValuesWriteBackUnchangedInCompactForm) {
  // These texts are already in the writer's own form, with sorted keys, shortest doubles and its
  // choice of escapes; any other text would come back changed.
  const std::string cases[] = {
      R"({"a":[1,-2,3.5,true,false,null,"s"],"b":{}})",
      R"([12345678901234567890123,1e+21,1e-07,0.000001])",
      R"({"a":[-0,0,-1],"z":-0})",
      R"({"x":"\u003c\u2028"})",
  };
  for (const auto& c : cases) EXPECT_EQ(Compact(*ParseJson(c)), c);
}

// A free value written from its text reads exactly as the value parsed from that text would:
// every style, every rule of the reader (later duplicates, escapes, invalid UTF-8, exact
// integers, raw numbers) and of the writer (sorted keys, escapes).
TEST(JsonWriter, AValueWrittenFromItsTextIsTheParsedValueWritten) {
  std::string many_keys = "{";
  // The body sees i from 39 down to 0, so i % 35 gives k4 to k0 first and then k34 to k0: five
  // keys occur twice, and the order is nearly the reverse of the sorted one.
  for (int i = 40; i-- > 0;)
    many_keys += "\"k" + std::to_string(i % 35) + "\":" + std::to_string(i) + ",";
  // Turns the comma after the last member into the closing brace.
  many_keys.back() = '}';
  // The innermost value is an object with unsorted keys, so its members must be put in order 3000
  // levels deep.
  std::string deep(3000, '[');
  deep += "{\"b\":1,\"a\":[]}" + std::string(3000, ']');
  const std::string cases[] = {
      R"( {"resource_name":"subnet_0","resource_type":"route","resource_id":"r-1"} )",
      R"({"b":{"d":[1,{"z":null,"y":true}],"c":{}},"a":[],"":"empty key"})",
      R"({"a":1,"b":2,"a":3})",                    // the later "a" wins, in its place
      R"({"a":1,"\u0061":2,"b":{"x":1,"x":{}}})",  // the same key, one of them escaped
      R"({"k\"ey":"q\"uote\\ \/ \b\f\n\r\t \u0001 \u00e9 \ud83d\ude00 <&> \u2028"})",
      "{\"bad\":\"\xff\xfe \xc3\x28 \xed\xa0\x80\",\"\xff\":1}",  // invalid UTF-8 in texts and keys
      R"(["\ud800", "\udc00x", "\ud800\u0041"])",                 // lone surrogates
      R"([0,-0,-0.0,-0e0,1.0,-1.5e2,1e21,1e-7,9223372036854775807,-9223372036854775808])",
      R"([18446744073709551615,123456789012345678901234567890,1e400,-1e400,1e-400])",
      R"("just a text")",
      "true",
      " null ",
      "[]",
      // Objects of scalars after one with the same keys, in the same order or not.
      R"([{"b":1,"a":"x","c":null},{"b":true,"a":2.5,"c":[]},{"a":1,"c":2,"b":3}])",
      R"([{"ab":1,"c":2},{"a":1,"bc":2},{"a":1},{"a":1,"bc":2,"d":3}])",  // keys that join alike
      R"([{"a":1,"b":2,"a":3},{"a":1,"b":2,"a":3},{"a":1,"b":2}])",       // duplicates again
      // Keys of eight to sixteen bytes and beyond, of one size, that differ in one byte.
      R"([{"key_0123456789":1,"abcdefgh":2},{"key_012345678X":1,"abcdefgh":2},)"
      R"({"key_01234567X9":1,"abcdefgh":2},{"Xey_0123456789":1,"abcdefgh":2},)"
      R"({"Xey_0123456789":1,"abcdefgX":2},{"Xey_0123456789":1,"Abcdefgh":2},)"
      R"({"key_01234567890":1,"abcdefghi":2},{"key_0123456X890":1,"abcdefgXi":2},)"
      R"({"key_0123456X890_long":1,"a":2},{"key_0123456Y890_long":1,"a":2}])",
      R"([{"a":1,"b":2},{"\u0061":1,"b":{}},{"a":{"b":1,"a":2},"b":{"b":1,"a":2}}])",
      many_keys,
      deep,
  };
  const JsonStyle styles[] = {JsonStyle::Compact(), JsonStyle::Pretty(), JsonStyle::Document(),
                              JsonStyle{"> ", "\t", false, false}};
  for (const std::string& text : cases) {
    Result<Json> parsed = ParseJson(text);
    ASSERT_TRUE(parsed.ok()) << text;
    for (const JsonStyle& style : styles) {
      JsonWriter from_value(style);
      // Written twice inside an array, the value meets a writer that has just handled the same
      // keys, and it is indented one level deeper than at the top.
      from_value.BeginArray().Value(*parsed).Value(*parsed).EndArray();
      JsonWriter from_text(style);
      from_text.BeginArray().ValueText(text).ValueText(text).EndArray();
      // Checked besides the text, since a writer that has failed still returns text.
      EXPECT_TRUE(from_text.ok()) << text;
      EXPECT_EQ(from_text.text(), from_value.text()) << text;
    }
  }
}

// One writer given many texts, as a list of resources is written: the keys found for one object
// serve the next ones, and any object not plainly of those keys and plain strings reads as the
// reader reads it.
TEST(JsonWriter, ObjectsGivenOneTextEachReadAsTheReaderReadsThem) {
  const std::string plain = R"({"id":"r-1","name":"subnet_0","status":"active"})";
  // The order matters: one writer takes them all, so each text meets what the ones before it left.
  // Three equal objects come first, the odd ones follow, and the plain form returns in between to
  // show that they did no lasting harm.
  const std::string texts[] = {
      plain,
      plain,
      plain,
      R"({"id":"r-2","name":"subnet_1","status":"active"})",
      R"({"id":"","name":"","status":""})",
      R"({"id":"r-3","name":"sub\"net","status":"active"})",             // an escape
      R"({"id":"r-3","name":"sub\u006eet","status":"active"})",          // an escaped letter
      "{\"id\":\"r-4\",\"name\":\"zo\xc3\xab\",\"status\":\"active\"}",  // not ASCII
      "{\"id\":\"r-4\",\"name\":\"bad \xff\",\"status\":\"active\"}",    // invalid UTF-8
      R"({"id":"r-5","name":7,"status":"active"})",                      // a number
      R"({"id":"r-5","name":null,"status":true})",
      R"({"\u0069d":"r-6","name":"subnet_6","status":"active"})",  // an escaped key
      R"({"id":"r-7","name":"subnet_7","status":"active","extra":"x"})",
      R"({"id":"r-8","name":"subnet_8"})",
      R"({"name":"subnet_9","id":"r-9","status":"active"})",  // another order
      R"({"id":"r-10","name":"subnet_10","status":"active"})",
      R"({"id":"r-10","name":"subnet_10","status":"active"})",
      R"({"id":"r-11","name":"subnet_11","id":"active"})",       // a duplicate
      R"({"id":"r-12","name":"subnet_12","status":"active"} )",  // blanks around
      R"( {"id":"r-12","name":"subnet_12","status":"active"})",
      R"({ "id":"r-13", "name":"subnet_13", "status":"active" })",
      R"({"id":"a long identifier of thirty-two bytes","name":"<&> \/","status":"x"})",
      plain,
      R"({"k\"":"x"})",  // keys that do not read as their bytes
      R"({"k\"":"x"})",
      R"({"k\"":"y"})",
      "{\"zo\xc3\xab\":\"x\"}",
      "{\"zo\xc3\xab\":\"x\"}",
      "{\"zo\xc3\xab\":\"y\"}",
  };
  const JsonStyle styles[] = {JsonStyle::Compact(), JsonStyle::Pretty(), JsonStyle::Document(),
                              JsonStyle{"> ", "\t", false, false}};
  for (const JsonStyle& style : styles) {
    // One pair of writers for the whole list; a new writer for each text would have nothing to
    // carry over.
    JsonWriter from_value(style);
    JsonWriter from_text(style);
    from_value.BeginArray();
    from_text.BeginArray();
    for (const std::string& text : texts) {
      Result<Json> parsed = ParseJson(text);
      ASSERT_TRUE(parsed.ok()) << text;
      from_value.Value(*parsed);
      from_text.ValueText(text);
    }
    from_value.EndArray();
    from_text.EndArray();
    EXPECT_TRUE(from_text.ok());
    EXPECT_EQ(from_text.text(), from_value.text());
  }
}

TEST(JsonWriter, TextThatIsNotJsonIsWrittenAsNullWithTheReadersError) {
  // The expected message is the parser's own error behind a fixed prefix, so the two cannot drift
  // apart unnoticed.
  for (const std::string text : {R"({"a":1)", R"({"a":1} x)", "[\"\x01\"]", "", R"({"a" 1})"}) {
    const std::string message =
        "cannot write text that is not JSON: " + ParseJson(text).error().Message();
    JsonWriter out;
    // The null gives the key "v" a value, so the object around it can still be closed as valid
    // JSON.
    out.BeginObject().Key("v").ValueText(text).EndObject();
    EXPECT_EQ(out.text(), R"({"v":null})") << text;
    EXPECT_EQ(out.error().Message(), message) << text;
  }
  // The same after objects whose keys the writer keeps, by texts that are nearly such objects.
  const std::pair<std::string, std::string> after[] = {
      {R"({"a":"x","b":"y"})", R"({"a":"x","b":"y"} x)"},
      {R"({"a":"x","b":"y"})", R"({"a":"x","b":"y")"},
      {R"({"a":"x","b":"y"})", R"({"a":"x","b":"y",})"},
      {R"({"a":"x","b":"y"})", R"({"a":"x","b":"y"}})"},
      {R"({"a":"x","b":"y"})", "{\"a\":\"x\",\"b\":\"\x01\"}"},
      {R"({"a":"x","b":"y"})", R"({"a":"x","b":"y\"})"},
      {R"({"a":"x","b":"y"})", R"({"a":"x","b\":"y"})"},
      {R"({"a":"x","b":"y"})", R"({"a":"x","b":y"})"},
      {R"({"a":"x","b":"y"})", R"({"a":"x" "b":"y"})"},
      {R"({"a\"":"x"})", R"({"a"":"x"})"},  // the bytes of a key that holds a quote
  };
  for (const auto& [kept, text] : after) {
    const std::string message =
        "cannot write text that is not JSON: " + ParseJson(text).error().Message();
    JsonWriter out;
    // The good object goes in twice, so that the faulty text follows one whose keys the writer had
    // already met.
    out.BeginArray().ValueText(kept).ValueText(kept).ValueText(text).EndArray();
    // Several of these texts begin with complete, valid members; none of them may remain in the
    // output in front of the null. The comparison with `kept` itself works because it is already
    // compact and sorted.
    EXPECT_EQ(out.text(), "[" + kept + "," + kept + ",null]") << text;
    EXPECT_EQ(out.error().Message(), message) << text;
  }
}

}  // namespace
}  // namespace base
