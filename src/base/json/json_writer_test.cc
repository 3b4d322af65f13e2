#include "base/json/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/internal/json_writer_internal.h"
#include "base/json/json.h"
#include "base/json/json_list_writer.h"
#include "base/memory/no_destructor.h"
#include "base/records/record.h"
#include "base/strings/encoding.h"
#include "base/strings/utf8.h"
#include "base/threads/thread_pool.h"

namespace base {
namespace {

// The escaping rules one byte or character at a time.
std::string QuotedByteByByte(std::string_view text, bool html) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::uint32_t cp = 0;
    const std::size_t n = DecodeUtf8(text.substr(i), cp);
    if (n == 0) {
      out += "\\ufffd";
      ++i;
      continue;
    }
    i += n;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || (html && (c == '<' || c == '>' || c == '&'))) {
      out += "\\u00";
      out += kLowerHexDigits[c >> 4];
      out += kLowerHexDigits[c & 0xF];
    } else if (cp == 0x2028 || cp == 0x2029) {
      out += cp == 0x2028 ? "\\u2028" : "\\u2029";
    } else {
      out.append(text.substr(i - n, n));
    }
  }
  return out + "\"";
}

// Every byte value at every place of texts up to two and a half blocks of sixteen long, amid
// plain bytes and with a second stop after it: the SSE2 path quotes as the scalar fallback does.
TEST(JsonEscape, SimdQuotingMatchesTheScalarFallback) {
  for (std::size_t size = 1; size <= 40; ++size) {
    for (std::size_t at = 0; at < size; ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string text(size, 'x');
        text[at] = static_cast<char>(byte);
        if (at + 3 < size) text[at + 3] = '"';
        for (bool html : {false, true}) {
          ASSERT_EQ(QuoteJson(text, html), detail::QuoteJsonByteByByte(text, html))
              << "size " << size << ", byte " << byte << " at " << at << ", html " << html;
        }
        if (size <= 34) {
          // The writer's own path for short texts.
          JsonWriter compact;
          compact.String(text);
          ASSERT_EQ(compact.text(), detail::QuoteJsonByteByByte(text, true)) << size << " " << at;
          JsonWriter pretty(JsonStyle::Pretty());
          pretty.String(text);
          ASSERT_EQ(pretty.text(), detail::QuoteJsonByteByByte(text, false)) << size << " " << at;
          // And its path for a text after a key.
          JsonWriter member;
          member.BeginObject().Key("k").String(text).EndObject();
          ASSERT_EQ(member.text(), "{\"k\":" + detail::QuoteJsonByteByByte(text, true) + "}")
              << size << " " << at;
        }
      }
    }
  }
  EXPECT_EQ(QuoteJson("", true), "\"\"");
  EXPECT_EQ(detail::QuoteJsonByteByByte("", true), "\"\"");
  JsonWriter member;
  member.BeginObject().Key("k").String("").EndObject();
  EXPECT_EQ(member.text(), "{\"k\":\"\"}");
}

// Texts of a few lines, about the lengths the writer copies whole before it tests them, with a
// byte to escape (or a character of several bytes) anywhere in them or none: the writer writes
// them as the scalar fallback quotes them.
TEST(JsonEscape, TheWriterQuotesLongerTextsAsTheScalarFallback) {
  const int bytes[] = {'a', 0x00, 0x1f, '"', '\\', '<', '>', '&', 0x7f, 0x80, 0xc3, 0xe2, 0xff};
  for (std::size_t size : {33, 47, 48, 49, 64, 100, 127, 200, 511, 512, 513, 600}) {
    for (std::size_t at = 0; at < size; at += (size <= 100 || at + 9 >= size) ? 1 : 7) {
      for (int byte : bytes) {
        std::string text(size, 'x');
        text[at] = static_cast<char>(byte);
        for (bool html : {false, true}) {
          JsonWriter w(JsonStyle{"", "", html, true});
          w.String(text);
          ASSERT_EQ(w.text(), detail::QuoteJsonByteByByte(text, html))
              << "size " << size << ", byte " << byte << " at " << at << ", html " << html;
          JsonWriter member(JsonStyle{"", "", html, true});
          member.BeginObject().Key("k").String(text).EndObject();
          ASSERT_EQ(member.text(), "{\"k\":" + detail::QuoteJsonByteByByte(text, html) + "}")
              << "size " << size << ", byte " << byte << " at " << at << ", html " << html;
        }
      }
    }
    const std::string plain(size, 'y');
    JsonWriter w;
    w.BeginArray().String(plain).String(plain).EndArray();
    EXPECT_EQ(w.text(), "[\"" + plain + "\",\"" + plain + "\"]");
  }
}

TEST(JsonEscape, QuotingAgreesWithTheRulesByteByByte) {
  // Characters of one to four bytes, broken ones and the two line separators, at every place of
  // a block of sixteen and across the end of one.
  const std::string pieces[] = {"\xc3\xa4",     "\xe2\x82\xac", "\xf0\x9f\x98\x80",
                                "\xe2\x80\xa8", "\xe2\x80\xa9", "\xe2\x82",
                                "\xc0\xaf",     "\xed\xa0\x80", "\xff",
                                "\x80",         "<&>",          "\"\\\n\r\t\x01"};
  for (const std::string& piece : pieces) {
    for (std::size_t before = 0; before <= 20; ++before) {
      for (std::size_t after : {0, 1, 15, 17}) {
        const std::string text = std::string(before, 'a') + piece + std::string(after, 'b');
        for (bool html : {false, true}) {
          ASSERT_EQ(QuoteJson(text, html), QuotedByteByByte(text, html))
              << "piece of " << piece.size() << " bytes after " << before << ", html " << html;
          ASSERT_EQ(detail::QuoteJsonByteByByte(text, html), QuotedByteByByte(text, html))
              << "piece of " << piece.size() << " bytes after " << before << ", html " << html;
        }
      }
    }
  }
  for (int byte = 0; byte < 256; ++byte) {
    const std::string text = "0123456789abcdef" + std::string(1, static_cast<char>(byte)) + "z";
    EXPECT_EQ(QuoteJson(text, true), QuotedByteByByte(text, true)) << byte;
  }
  // A long text with many escapes grows its buffer as it goes.
  std::string many;
  for (int i = 0; i < 2000; ++i) many += "\x01\xe2\x80\xa8<";
  EXPECT_EQ(QuoteJson(many, true), QuotedByteByByte(many, true));
  JsonWriter w;
  w.String(many);
  EXPECT_EQ(w.text(), QuotedByteByByte(many, true));
}

// Records with lists of records, of free values and of lists, for the lists written in parallel.
struct Entry {
  std::string Name;
  std::int64_t Number = 0;
  std::optional<double> Ratio;
  List<std::string> Tags;
  Json Free;
  static const Record<Entry>& Describe() {
    static const NoDestructor<Record<Entry>> record(
        "Entry", {Always("name", &Entry::Name), Always("number", &Entry::Number),
                  WhenSet("ratio", &Entry::Ratio), Always("tags", &Entry::Tags),
                  WhenSet("free", &Entry::Free)});
    return *record;
  }
};

struct Document {
  std::int64_t Count = 0;
  List<Entry> Entries;
  std::vector<std::int64_t> Numbers;
  List<Json> Values;
  std::vector<std::vector<Entry>> Nested;
  std::vector<bool> Flags;
  static const Record<Document>& Describe() {
    static const NoDestructor<Record<Document>> record(
        "Document", {Always("count", &Document::Count), Always("entries", &Document::Entries),
                     Always("numbers", &Document::Numbers), Always("values", &Document::Values),
                     Always("nested", &Document::Nested), Always("flags", &Document::Flags)});
    return *record;
  }
};

Entry MakeEntry(int i) {
  Entry e;
  e.Name = "entry <" + std::to_string(i) + "> \xe2\x80\xa8 \"quoted\"";
  e.Number = i * 7919;
  if (i % 3 == 0) e.Ratio = i / 8.0;
  if (i % 4 != 0) e.Tags = List<std::string>({"a", std::to_string(i)});
  if (i % 5 == 0) e.Free = Json{{"k", i}, {"list", Json::array({1, "two", nullptr})}};
  return e;
}

Document MakeDocument(int n) {
  Document d;
  d.Count = n;
  for (int i = 0; i < n; ++i) {
    d.Entries.push_back(MakeEntry(i));
    d.Numbers.push_back(i * 31 - 500);
    d.Values.push_back(i % 2 == 0 ? Json::array({i, std::to_string(i)})
                                  : Json{{"z", i}, {"a", Json::object()}});
    d.Flags.push_back(i % 3 == 0);
  }
  for (int i = 0; i < n / 10; ++i) {
    std::vector<Entry> inner;
    for (int k = 0; k < 12; ++k) inner.push_back(MakeEntry(i * 12 + k));
    d.Nested.push_back(std::move(inner));
  }
  return d;
}

// Keys given quoted write what keys given as they are write: short and long keys, at depths whose
// line starts are shorter and longer than the block they are copied in, indented with a prefix
// and compact, first and later members, in objects and in lists of objects.
TEST(JsonWriter, QuotedKeysWriteWhatKeysWrite) {
  const std::vector<JsonStyle> styles = {JsonStyle::Compact(), JsonStyle::Pretty(),
                                         JsonStyle{"> ", "\t", true, true}};
  const std::vector<std::string> keys = {"",
                                         "a",
                                         "<&>",
                                         "created_at",
                                         std::string(30, 'k'),
                                         std::string(31, 'k'),
                                         std::string(33, 'k'),
                                         std::string(70, 'k')};
  for (const JsonStyle& style : styles) {
    for (int depth : {0, 1, 3, 15, 16, 17, 40}) {
      JsonWriter plain(style);
      JsonWriter quoted(style);
      for (JsonWriter* w : {&plain, &quoted}) {
        for (int level = 0; level < depth; ++level) w->BeginObject().Key("n").BeginArray();
        for (int item = 0; item < 2; ++item) {
          w->BeginObject();
          for (const std::string& key : keys) {
            if (w == &plain) {
              w->Key(key);
            } else {
              w->QuotedKey(QuoteJson(key, style.escape_html));
            }
            w->Int(static_cast<std::int64_t>(key.size()));
          }
          w->EndObject();
        }
        for (int level = 0; level < depth; ++level) w->EndArray().EndObject();
      }
      EXPECT_EQ(quoted.text(), plain.text())
          << "depth " << depth << ", indent '" << style.indent << "'";
    }
  }
}

// Line starts of every length, shorter and longer than the blocks they are copied in, before
// members, items and closing brackets: written as the indentation rules say.
TEST(JsonWriter, LineStartsOfEveryLengthAreWrittenWhole) {
  for (int depth = 0; depth <= 40; ++depth) {
    JsonWriter w(JsonStyle{"> ", "  ", false, true});
    auto line = [](int level) {
      return "\n> " + std::string(2 * static_cast<std::size_t>(level), ' ');
    };
    std::string expected;
    for (int level = 0; level < depth; ++level) {
      w.BeginArray();
      expected += "[" + line(level + 1);
    }
    w.BeginObject().QuotedKey("\"k\"").String("v").Key("b").Bool(true).Key("o");
    w.BeginObject().EndObject().EndObject();
    expected += "{" + line(depth + 1) + "\"k\": \"v\"," + line(depth + 1) + "\"b\": true," +
                line(depth + 1) + "\"o\": {}" + line(depth) + "}";
    if (depth > 0) {
      w.String("x").BeginArray().EndArray();
      expected += "," + line(depth) + "\"x\"," + line(depth) + "[]";
    }
    for (int level = depth; level > 0; --level) {
      w.EndArray();
      expected += line(level - 1) + "]";
    }
    EXPECT_EQ(w.text(), expected) << "depth " << depth;
  }
}

// Sets the sizes of pieces and the pool's width for one test, and puts them back after it.
class ParallelListWriting : public ::testing::Test {
 protected:
  void TearDown() override {
    Use(detail::kListProbeBytes, detail::kParallelListBytes, detail::kListPieceBytes, 0);
  }
  static void Use(std::size_t probe, std::size_t parallel, std::size_t piece, std::size_t width) {
    detail::SetParallelListSizesForTest(probe, parallel, piece);
    SetParallelWidthForTest(width);
  }
  // What one thread writes with the sizes the program uses.
  template <class T>
  static Result<std::string> Serial(const T& value, const JsonStyle& style) {
    Use(detail::kListProbeBytes, detail::kParallelListBytes, detail::kListPieceBytes, 1);
    return EncodeJson(value, style);
  }
};

const JsonStyle kStyles[] = {JsonStyle::Compact(), JsonStyle::Pretty(),
                             JsonStyle{"> ", "\t", true, true}};

// Lists of records, of numbers, of flags, of free values and of lists, short and long, in every
// style: the text written in parallel is the text of one thread, byte for byte, for pieces of a few
// items and for a few pieces, on one thread and on four.
TEST_F(ParallelListWriting, PiecesWriteWhatOneThreadWrites) {
  for (int n : {0, 1, 2, 3, 17, 400}) {
    const Document d = MakeDocument(n);
    for (const JsonStyle& style : kStyles) {
      const Result<std::string> want = Serial(d, style);
      ASSERT_TRUE(want.ok());
      for (std::size_t width : {1, 4}) {
        for (std::size_t piece : {1, 600}) {
          SCOPED_TRACE(::testing::Message() << n << " items, width " << width << ", piece " << piece
                                            << ", indent '" << style.indent << "'");
          Use(1, 1, piece, width);
          const Result<std::string> got = EncodeJson(d, style);
          ASSERT_TRUE(got.ok());
          EXPECT_EQ(*got, *want);
        }
      }
    }
  }
}

// A piece with capacity reserved for its text writes what one without writes, and joins alike.
TEST_F(ParallelListWriting, APieceWithReservedCapacityWritesAsOneWithout) {
  const Document d = MakeDocument(50);
  for (std::size_t capacity : {std::size_t{0}, std::size_t{16}, std::size_t{1} << 20}) {
    JsonWriter out(JsonStyle::Pretty());
    out.BeginArray();
    out.Int(1);
    JsonWriter piece = out.Piece(false, capacity);
    for (const Entry& entry : d.Entries) WriteJsonValue(piece, entry);
    out.Join(std::move(piece));
    out.EndArray();
    JsonWriter one(JsonStyle::Pretty());
    one.BeginArray();
    one.Int(1);
    for (const Entry& entry : d.Entries) WriteJsonValue(one, entry);
    one.EndArray();
    EXPECT_EQ(out.text(), one.text()) << capacity;
  }
}

// Values that cannot be written: the first in the text is the error, in parallel as on one thread,
// and the text is complete JSON either way.
TEST_F(ParallelListWriting, TheFirstFailureInTheTextIsTheOneKept) {
  Document d = MakeDocument(300);
  d.Entries[120].Ratio = std::nan("");
  d.Entries[250].Ratio = HUGE_VAL;
  d.Values[280] = Json(-HUGE_VAL);
  const Result<std::string> want = Serial(d, JsonStyle::Pretty());
  ASSERT_FALSE(want.ok());
  JsonWriter one(JsonStyle::Pretty());
  WriteJsonValue(one, d);
  Use(1, 1, 1, 4);
  JsonWriter four(JsonStyle::Pretty());
  WriteJsonValue(four, d);
  EXPECT_EQ(four.error().Message(), want.error().Message());
  EXPECT_EQ(four.text(), one.text());
}

// Items written apart, a part at a time, into a writer made inside the list and kept in blocks,
// then joined into the document in the list's place: the document one writer writes, whether
// the pieces and blocks joined are copied or change hands.
TEST_F(ParallelListWriting, ItemsWrittenAheadJoinIntoTheirPlace) {
  for (const JsonStyle& style : kStyles) {
    for (int parts : {0, 1, 3}) {
      for (std::size_t width : {1, 4}) {
        SCOPED_TRACE(::testing::Message()
                     << parts << " parts, width " << width << ", indent '" << style.indent << "'");
        Document whole = MakeDocument(0);
        std::vector<std::vector<Entry>> each(parts);
        for (int p = 0; p < parts; ++p) {
          for (int i = 0; i < 300; ++i) {
            each[p].push_back(MakeEntry(p * 300 + i));
            whole.Entries.push_back(MakeEntry(p * 300 + i));
          }
        }
        const Result<std::string> want = Serial(whole, style);
        ASSERT_TRUE(want.ok());

        // Many small pieces, or two of about half a part each.
        Use(1, 1, parts == 3 ? std::size_t{1} << 20 : 2, width);
        Document rest = MakeDocument(0);
        JsonWriter ahead;
        JsonWriter head(style);
        Document::Describe().WriteWith(head, rest, &Document::Entries, [&](JsonWriter& out) {
          out.BeginArray();
          ahead = out.Piece();
          out.EndArray();
        });
        // Blocks and pieces small enough to be copied, and large enough to change hands.
        ahead.KeepInBlocks(width == 1 ? 64 : 40000);
        for (const std::vector<Entry>& items : each) WriteJsonItems(ahead, items);
        JsonWriter out(style);
        out.KeepInBlocks(100);
        if (parts > 0) rest.Entries = List<Entry>::Empty();
        Document::Describe().WriteWith(out, rest, &Document::Entries, [&](JsonWriter& at) {
          WriteJsonList(at, rest.Entries, std::move(ahead));
        });
        ASSERT_TRUE(out.ok());
        std::string got;
        for (std::string_view block : out.Blocks()) got += block;
        got += out.text();
        EXPECT_EQ(got, *want);
      }
    }
  }
}

}  // namespace
}  // namespace base
