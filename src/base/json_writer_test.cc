#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/encoding.h"
#include "base/json.h"
#include "base/json_writer_internal.h"
#include "base/utf8.h"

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
// plain bytes and with a second stop after it: the wide road quotes as the byte road does.
TEST(JsonEscape, TheWideRoadQuotesAsTheByteRoad) {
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
        if (size <= 17) {
          // The writer's own road for short texts.
          JsonWriter compact;
          compact.String(text);
          ASSERT_EQ(compact.text(), detail::QuoteJsonByteByByte(text, true)) << size << " " << at;
          JsonWriter pretty(JsonStyle::Pretty());
          pretty.String(text);
          ASSERT_EQ(pretty.text(), detail::QuoteJsonByteByByte(text, false)) << size << " " << at;
        }
      }
    }
  }
  EXPECT_EQ(QuoteJson("", true), "\"\"");
  EXPECT_EQ(detail::QuoteJsonByteByByte("", true), "\"\"");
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
  // A long text with many escapes grows its room as it goes.
  std::string many;
  for (int i = 0; i < 2000; ++i) many += "\x01\xe2\x80\xa8<";
  EXPECT_EQ(QuoteJson(many, true), QuotedByteByByte(many, true));
  JsonWriter w;
  w.String(many);
  EXPECT_EQ(w.text(), QuotedByteByByte(many, true));
}

}  // namespace
}  // namespace base
