/*
 * Exercises the pull reader as a caller would: a hand-written walk turns a text into one line per
 * token, and other cases skip, revisit and build values with the same reader. Skip is held to
 * ParseJson, so the two must agree on each listed text, down to the message and offset of the
 * error. The last test drives the scan for plain bytes by itself, against a rule applied to one
 * byte at a time. Calls follow the order the reader needs: blanks skipped, container begun, first
 * = true once, then each value consumed before the next member or item is asked for.
 */
#include "base/json/json_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base {
namespace {

// One line per token of a walk over the whole value: "{", "key:a", "s:text", "n:int:1", ...
std::vector<std::string> Tokens(std::string_view text) {
  std::vector<std::string> out;
  JsonReader in(text);
  in.SkipBlanks();
  std::vector<char> open;
  // Runs in step with `open`: true while the innermost container has not yet been asked for a
  // member or item. The two are pushed and popped together, so back() of each speaks of the same
  // container.
  std::vector<bool> first;
  std::string_view key;
  while (true) {
    if (!open.empty()) {
      bool more = open.back() == '{' ? in.NextMember(key, first.back()) : in.NextItem(first.back());
      // Cleared after the first call, since with first = true the reader does not take a comma
      // before the next member or item.
      first.back() = false;
      if (!more) {
        // False stands for a closing bracket and for a failure alike, so failed() is tested before
        // a bracket is recorded.
        if (in.failed()) break;
        out.push_back(open.back() == '{' ? "}" : "]");
        open.pop_back();
        first.pop_back();
        if (open.empty()) break;
        continue;
      }
      if (open.back() == '{') out.push_back("key:" + std::string(key));
    }
    // On kError no branch below matches; the reader has recorded the syntax error, and the test at
    // the loop's end stops the walk.
    JsonToken token = in.Peek();
    if (token == JsonToken::kObject || token == JsonToken::kArray) {
      token == JsonToken::kObject ? in.BeginObject() : in.BeginArray();
      out.push_back(token == JsonToken::kObject ? "{" : "[");
      open.push_back(token == JsonToken::kObject ? '{' : '[');
      first.push_back(true);
      continue;
    }
    if (token == JsonToken::kString) {
      std::string s;
      in.ReadString(s);
      out.push_back("s:" + s);
    } else if (token == JsonToken::kNumber) {
      JsonNumber n;
      in.ReadNumber(n);
      // Indexed by JsonNumber::Kind, so the names must keep the order of that enum.
      const char* kinds[] = {"int", "uint", "double", "raw"};
      out.push_back("n:" + std::string(kinds[static_cast<int>(n.kind)]) + ":" +
                    std::string(n.literal));
    } else if (token == JsonToken::kTrue || token == JsonToken::kFalse) {
      bool b = false;
      in.ReadBool(b);
      out.push_back(b ? "true" : "false");
    } else if (token == JsonToken::kNull) {
      in.ReadNull();
      out.push_back("null");
    }
    // A scalar at the top leaves `open` empty and is the whole value; without this test the loop
    // would peek again behind it.
    if (in.failed() || open.empty()) break;
  }
  if (in.failed()) out.push_back("error:" + in.error().Message());
  return out;
}

TEST(JsonReader, PullsEveryTokenInInputOrder) {
  EXPECT_EQ(Tokens(R"( {"a": [1, -2, 18446744073709551615, 1e400, 1e-400, 2.5],
                        "b\u0041": {"t": true, "f": false, "n": null}, "c": "x\ty", "e": {}} )"),
            (std::vector<std::string>{"{",
                                      "key:a",
                                      "[",
                                      "n:int:1",
                                      "n:int:-2",
                                      "n:uint:18446744073709551615",
                                      "n:raw:1e400",
                                      "n:double:1e-400",
                                      "n:double:2.5",
                                      "]",
                                      "key:bA",
                                      "{",
                                      "key:t",
                                      "true",
                                      "key:f",
                                      "false",
                                      "key:n",
                                      "null",
                                      "}",
                                      "key:c",
                                      "s:x\ty",
                                      "key:e",
                                      "{",
                                      "}",
                                      "}"}));
  // NextItem takes the comma and the blank and returns true without looking at what follows, so
  // the stray bracket at offset 4 is reported by Peek, as a missing value.
  EXPECT_EQ(Tokens("[1, ]"),
            (std::vector<std::string>{
                "[", "n:int:1", "error:unexpected character ']' at offset 4, expecting a value"}));
}

TEST(JsonReader, PlainTextsAreViewsOfTheInput) {
  const std::string text = R"(["plain \u00e4", "caf)"
                           "\xc3\xa9"
                           R"(", "with \"escape\"", "bad )"
                           "\xff"
                           R"("])";
  JsonReader in(text);
  ASSERT_TRUE(in.BeginArray());
  std::string scratch;
  std::vector<std::pair<std::string, bool>> read;  // the text, and whether it is a view
  for (bool more = in.NextItem(true); more; more = in.NextItem(false)) {
    std::string_view view;
    ASSERT_TRUE(in.ReadString(view, scratch));
    // `scratch` has storage of its own, so the address alone tells whether the view points into
    // the input.
    bool inside = view.data() >= text.data() && view.data() < text.data() + text.size();
    // Copied at once, because the next read may overwrite `scratch`, to which the view may point.
    read.emplace_back(std::string(view), inside);
  }
  ASSERT_FALSE(in.failed());
  EXPECT_EQ(read, (std::vector<std::pair<std::string, bool>>{
                      {"plain \xc3\xa4", false},
                      {"caf\xc3\xa9", true},
                      {"with \"escape\"", false},
                      {"bad \xef\xbf\xbd", false},
                  }));
}

// Skipping a value checks it as ParseJson does: the same error at the same offset.
TEST(JsonReader, SkipFindsTheErrorsOfTheParser) {
  const std::string pad(24, ' ');
  const std::string cases[] = {
      R"({"a":[1,{"b":null}],"c":"d"})",
      "  [true, false, \"\\ud83d\\ude00\"]  ",
      "{",
      "[1,]",
      "{,}",
      R"({"a" 1})",
      R"({"a":1 "b":2})",
      "[1 2]",
      "{} x",
      "[tru]",
      "[-x]",
      "[1.x]",
      "[\"a\nb\"]",
      "[\"\\u12g4\"]",
      "{\"k\":\x01}",
      std::string(10001, '[') + std::string(10001, ']'),
      // Texts, checked sixteen bytes at a time and byte by byte near the end.
      "[\"" + std::string(40, 'a') + "\x1f" + std::string(40, 'b') + "\"]",
      "[\"" + std::string(20, 'a') + "\xc3\xa9\xff\xfe" + std::string(20, 'b') + "\"]",
      "[\"" + std::string(20, 'a') + "\xe2\x82\n" + std::string(20, 'b') + "\"]",
      "[\"" + std::string(20, 'a') + "\\q" + std::string(20, 'b') + "\"]",
      "[\"" + std::string(20, 'a') + "\\/\\b\\f\\n\\r\\t\\\"\\\\" + std::string(20, 'b') + "\"]",
      "[\"\\ud83d\\ude00\\ud83d\\u12x4" + std::string(20, 'b') + "\"]",
      "[\"\\ud83d\\u0041\\udc00" + std::string(20, 'b') + "\"]",
      "[\"" + std::string(30, 'a') + "\\u12",
      "[\"" + std::string(30, 'a') + "\\",
      "[\"" + std::string(30, 'a'),
      "[\"" + std::string(30, 'a') + "\x7f\x80\"]",
      // The compact form, passed over in one loop, and what that loop leaves to the tokens (blanks
      // after the value, for sixteen bytes to scan at a time).
      R"({"resource_name":"subnet_1","n":[0,-12,true,false,null,{},[]],"e":{"f":[[]]}})" + pad,
      R"([{"a":"x"},{"b":01}])" + pad,
      R"([{"a":"x"},{"b":-}])" + pad,
      R"([{"a":"x"},{"b":1.5e3,"c":2E1}])" + pad,
      R"([{"a":"x"},{"b":tru}])" + pad,
      R"([{"a":"x"},{"b":nul}])" + pad,
      R"([{"a":"x"},{"b":1}}])" + pad,
      R"([{"a":"x"},{"b" :1}])" + pad,
      R"([{"a":"x"},{"b":"\u0041\n"}])" + pad,
      R"([{"a":"x"},{"b":1,}])" + pad,
      R"([{"a":"x"},{"b":1])" + pad,
      R"([{"a":"x"},{"b":1}],)" + pad,
      R"({"a":"x","b":{"c":1},"d":"y")" + pad,
      "{\"\xc3\xa9\":\"\xc3\xa9\",\"k\":[\"\xe2\x82\xac\"]}" + pad,
      std::string(70, '[') + std::string(70, ']') + pad,
      std::string(70, '[') + std::string(69, ']') + pad,
  };
  for (const std::string& text : cases) {
    JsonReader in(text);
    in.SkipBlanks();
    in.Skip();
    // Called even when Skip has failed: a failed reader keeps its first error, so the message
    // compared below is still that of the first fault.
    in.Finish(true);
    Result<Json> parsed = ParseJson(text);
    EXPECT_EQ(in.error().Message(), parsed.error().Message()) << text.substr(0, 40);
    if (parsed.ok()) {
      // Finish passes over trailing blanks too, so a valid text is consumed to its last byte,
      // padding included.
      EXPECT_EQ(in.offset(), text.size());
    }
  }
}

TEST(JsonReader, ComesBackToAMarkedValue) {
  JsonReader in(R"({"a": {"deep": [1, 2]}, "b": 3})");
  ASSERT_TRUE(in.BeginObject());
  std::string_view key;
  ASSERT_TRUE(in.NextMember(key, true));
  // Taken at the value of "a": position 6, with one container open.
  const JsonReader::Mark a = in.Here();
  ASSERT_TRUE(in.Skip());
  ASSERT_TRUE(in.NextMember(key, false));
  EXPECT_EQ(key, "b");
  // Going back is possible because the outer object is still open: Seek only cuts the stack of
  // brackets to the marked depth and cannot bring back one already closed.
  in.Seek(a);
  Json value;
  ASSERT_TRUE(in.ReadValue(value));
  EXPECT_EQ(value.dump(), R"({"deep":[1,2]})");
  ASSERT_TRUE(in.NextMember(key, false));
  JsonNumber n;
  ASSERT_TRUE(in.ReadNumber(n));
  EXPECT_EQ(n.i, 3);
  EXPECT_FALSE(in.NextMember(key, false));
  EXPECT_TRUE(in.Finish(true));
}

// Free values read one after another from one reader share nothing of one another.
TEST(JsonReader, ValuesReadOneAfterAnotherStayApart) {
  // The reader keeps its vectors for each depth between values, so the shapes alternate: the empty
  // list right after an object with a duplicate key would show entries or drop marks left behind.
  JsonReader in(
      R"([{"a": 1, "b": {"c": [1, {"d": 2}]}}, {"x": []}, {"a": 2, "b": 0, "a": 3}, [], "s",)"
      R"( {"b": {"c": []}}, [[{"e": null}], true]])");
  ASSERT_TRUE(in.BeginArray());
  std::vector<std::string> read;
  for (bool more = in.NextItem(true); more; more = in.NextItem(false)) {
    Json value;
    ASSERT_TRUE(in.ReadValue(value));
    read.push_back(value.dump());
  }
  EXPECT_TRUE(in.Finish(true));
  EXPECT_EQ(read, (std::vector<std::string>{
                      R"({"a":1,"b":{"c":[1,{"d":2}]}})",
                      R"({"x":[]})",
                      R"({"b":0,"a":3})",
                      "[]",
                      R"("s")",
                      R"({"b":{"c":[]}})",
                      R"([[{"e":null}],true])",
                  }));
}

// A run of plain bytes ends at the first quote, backslash, control character or byte from 0x80
// on (and "<", ">", "&" where those are escaped), wherever it lies in a block the scan tests at
// once, and at the end of the text.
TEST(JsonReader, PlainRunsEndAtTheFirstStopByte) {
  auto stops = [](unsigned char c, bool html) {
    return c == '"' || c == '\\' || c < 0x20 || c >= 0x80 ||
           (html && (c == '<' || c == '>' || c == '&'));
  };
  // Sizes up to 40 put the stop byte at each position of a block as well as in the shorter rest at
  // the end of the text.
  for (std::size_t size = 0; size <= 40; ++size) {
    const std::string plain(size, 'a');
    EXPECT_EQ(detail::PlainRunEnd<false>(plain, 0), size);
    EXPECT_EQ(detail::PlainRunEnd<true>(plain, 0), size);
    for (std::size_t at = 0; at < size; ++at) {
      for (int c = 0; c < 256; ++c) {
        std::string text = plain;
        text[at] = static_cast<char>(c);
        // A second stop byte after the first must not change the answer.
        if (at + 1 < size) text[at + 1] = '"';
        const auto byte = static_cast<unsigned char>(c);
        // When the byte at `at` does not stop the run, the quote placed after it does, or else the
        // end of the text. With size 5, at 2 and '<', the plain run ends at 3 and the HTML one at
        // 2.
        const std::size_t plain_end = stops(byte, false) ? at : (at + 1 < size ? at + 1 : size);
        const std::size_t html_end = stops(byte, true) ? at : (at + 1 < size ? at + 1 : size);
        ASSERT_EQ(detail::PlainRunEnd<false>(text, 0), plain_end) << size << " " << at << " " << c;
        ASSERT_EQ(detail::PlainRunEnd<true>(text, 0), html_end) << size << " " << at << " " << c;
        // With `at` 0, a scan from 1 would begin behind the byte under test. The other starts
        // shift the blocks by one, and the result still counts from the start of the text.
        if (at > 0) {
          ASSERT_EQ(detail::PlainRunEnd<false>(text, 1), plain_end);
        }
      }
    }
  }
}

}  // namespace
}  // namespace base
