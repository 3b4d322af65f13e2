/*
 * Feeds XML bodies to UnmarshalXMLError and compares what lands in a two-member record, the full
 * error text and the bytes the error carries. Bodies go through an in-memory stream; a
 * hand-written reader covers a stream that breaks midway.
 */
#include "objectstorage/private/protocol/xml/xmlutil/unmarshal.h"

#include <gtest/gtest.h>

namespace objectstorage::xmlutil {
namespace {

// Members start as "unset" so that one left alone differs from one filled with empty text.
struct ErrorDocument {
  std::string Code = "unset";
  std::string Message = "unset";

  // The record points into this object, which must therefore stay in place until the unmarshalling
  // is done.
  XMLRecord Record() { return {"Error", {{"Code", &Code}, {"Message", &Message}}}; }
};

struct Outcome {
  std::string code, message;
  std::string error;  // the error's text; empty for none
  std::string bytes;  // of an UnmarshalError
};

Outcome Read(const std::string& body) {
  ErrorDocument doc;
  sdkio::BytesReader stream(body);
  arvexerr::Err err = UnmarshalXMLError(doc.Record(), stream);
  Outcome out{doc.Code, doc.Message, err ? err->Error() : "", ""};
  // Only an UnmarshalError carries bytes; for success or another kind of error the field stays
  // empty.
  if (auto u = arvexerr::As<arvexerr::UnmarshalError>(err)) out.bytes = u->Bytes();
  return out;
}

TEST(UnmarshalXMLErrorTest, FillsTheRecordOrLeavesItAsItWas) {
  struct Case {
    const char* name;
    std::string body;
    std::string code, message;
  };
  // In the own-text case " a", the CDATA "<b>" and "c " are joined and the nested "skip" is left
  // out. With a stray "<" after the root, the fault's markup begins at byte 29, and the 29 bytes
  // before it parse as a whole document, so the body is accepted.
  const Case cases[] = {
      {"empty", "", "unset", "unset"},
      {"blanks", " \n\t", "unset", "unset"},
      {"only a declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "unset", "unset"},
      {"declaration and comment", "<?xml version=\"1.0\"?><!-- none -->", "unset", "unset"},
      {"document",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>NoSuchKey</Code>"
       "<Message>The key &amp; more</Message><RequestId>r</RequestId></Error>",
       "NoSuchKey", "The key & more"},
      {"missing member stays", "<Error><Code>C</Code></Error>", "C", "unset"},
      {"own text only, CDATA and blanks kept",
       "<Error><Code> a<![CDATA[<b>]]><x>skip</x>c </Code><Message>  </Message></Error>", " a<b>c ",
       "  "},
      {"prefixed names", "<s3:Error xmlns:s3=\"urn:x\"><s3:Code>C</s3:Code></s3:Error>", "C",
       "unset"},
      {"text after the root", "<Error><Code>C</Code></Error>trailing", "C", "unset"},
      {"bad markup after the root", "<Error><Code>C</Code></Error><", "C", "unset"},
      {"unfinished element after the root", "<Error><Code>C</Code></Error>\n<More a=", "C",
       "unset"},
  };
  for (const Case& c : cases) {
    Outcome out = Read(c.body);
    EXPECT_EQ(out.error, "") << c.name;
    EXPECT_EQ(out.code, c.code) << c.name;
    EXPECT_EQ(out.message, c.message) << c.name;
  }
}

TEST(UnmarshalXMLErrorTest, AMalformedBodyFailsWithTheBytesRead) {
  struct Case {
    const char* name;
    std::string body;
    std::string cause;
  };
  // These bodies get no second chance from the text before the fault. In the mismatched case the
  // last "<" up to byte 16 is at byte 14, and "<Error><Code>C" before it is no complete document.
  // A root name is quoted up to 64 bytes, so the 65th is replaced by "...".
  const Case cases[] = {
      {"cut off inside an element", "<Error><Code>NoSuch",
       "XML syntax error at byte 18: Start-end tags mismatch"},
      {"cut off inside a tag", "<Error><Co",
       "XML syntax error at byte 9: Error parsing start element tag"},
      {"mismatched end", "<Error><Code>C</Message></Error>",
       "XML syntax error at byte 16: Start-end tags mismatch"},
      {"another root", "<Other><Code>C</Code></Other>", "the root element is <Other>, not <Error>"},
      {"a root name of 65 bytes", "<" + std::string(65, 'R') + "/>",
       "the root element is <" + std::string(64, 'R') + ">..., not <Error>"},
  };
  for (const Case& c : cases) {
    Outcome out = Read(c.body);
    EXPECT_EQ(out.error, "UnmarshalError: failed to unmarshal error message\n\t" +
                             arvexerr::HexDump(c.body) + "\ncaused by: " + c.cause)
        << c.name;
    EXPECT_EQ(out.bytes, c.body) << c.name;
    // Holds for the wrong root too, although it has a Code child: the root name is checked before
    // any member is filled.
    EXPECT_EQ(out.code, "unset") << c.name;
  }
}

TEST(UnmarshalXMLErrorTest, AReadFailureIsTheCause) {
  ErrorDocument doc;
  class Failing final : public sdkio::Reader {
   public:
    std::string TypeName() const override { return "failing"; }
    sdkio::ReadResult Read(std::span<char> buffer) override {
      // The first call delivers one byte and the next one fails, so there is partial data to
      // report.
      if (sent_) return {0, arvexerr::NewPlain("connection reset")};
      sent_ = true;
      buffer[0] = '<';
      return {1, nullptr};
    }

   private:
    bool sent_ = false;
  } stream;
  arvexerr::Err err = UnmarshalXMLError(doc.Record(), stream);
  auto u = arvexerr::As<arvexerr::UnmarshalError>(err);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->Bytes(), "<");
  // The read error is reported, not a syntax error about the lone "<", because a failed read
  // returns before parsing starts.
  EXPECT_EQ(u->OrigErr()->Error(), "connection reset");
}

}  // namespace
}  // namespace objectstorage::xmlutil
