/*
 * Checks the request builder from its inputs to the finished URL, headers and body bytes, and the
 * gzip reader for round trips, failing sources and early release. Most tests fill a builder, call
 * Build and compare the result with literal text; bodies are streams, so Read drains them first
 * and Inflate undoes the compression. Table cases use one field for either the expected result or
 * the expected error message.
 */
#include "core/request_builder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sstream>
#include <thread>

#include "base/memory/no_destructor.h"
#include "core/gzip.h"

namespace core {
namespace {

std::string Inflate(const std::string& gz) {
  z_stream z{};
  // In zlib, 15 is the largest window and adding 16 makes it expect a gzip header and trailer.
  inflateInit2(&z, 15 + 16);
  std::string out;
  // The cast only satisfies zlib's field type; inflate does not write to its input.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
  z.avail_in = static_cast<uInt>(gz.size());
  char buffer[4096];
  int rc = Z_OK;
  // Each round refills the buffer from its start. Truncated input ends the loop too, as inflate
  // reports an error once it can make no progress, and the check below then fails.
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    rc = inflate(&z, Z_NO_FLUSH);
    // avail_out is the space left over, so the difference is what this round produced.
    out.append(buffer, sizeof buffer - z.avail_out);
  }
  inflateEnd(&z);
  EXPECT_EQ(rc, Z_STREAM_END);
  return out;
}

// Consumes the stream, so a body can be compared once. An empty stream gives an empty text.
std::string Read(std::istream& in) {
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ConstructHTTPURL, JoinsSegmentsAndEscapesEachParameterAsOneSegment) {
  struct Case {
    std::string service;
    std::vector<std::string> segments;
    std::vector<std::string> parameters;
    std::string url;  // or the error
  };
  // clang-format off
  const Case cases[] = {
      {"https://h/base", {"v2/settings/kms"}, {}, "https://h/base/v2/settings/kms"},
      {"https://h", {"a", "b"}, {"x", "y"}, "https://h/a/x/b/y"},
      {"https://h", {"", "x"}, {"p"}, "https://h/p/x"},
      {"https://h", {"v2/jobs", "logs"}, {"j 1"}, "https://h/v2/jobs/j%201/logs"},
      {"https://h", {"w"}, {"a/b"}, "https://h/w/a%2Fb"},
      {"https://h", {"w"}, {".."}, "https://h/w/%2E%2E"},
      {"https://h", {"w"}, {"."}, "https://h/w/%2E"},
      {"https://h", {"w"}, {"a?b#c%d"}, "https://h/w/a%3Fb%23c%25d"},
      {"https://h/", {"w"}, {}, "https://h//w"},
      {"https://h?k=v", {"w"}, {}, "https://h/w?k=v"},
      {"https://h", {"a", "b"}, {"x", ""}, "path parameter '[1]' is empty"},
      {"", {"a"}, {}, "service URL is empty"},
      {"://h", {"a"}, {}, "error parsing service URL: missing scheme in \"://h\""},
      {"https://h:x", {"a"}, {}, "error parsing service URL: invalid port in \"https://h:x\""},
  };
  // clang-format on
  for (const Case& c : cases) {
    RequestBuilder builder("GET");
    // The parameters are passed even when the list is empty, which must act like passing none.
    base::Error e = builder.ConstructHTTPURL(c.service, c.segments, &c.parameters);
    if (e) {
      EXPECT_EQ(e.Message(), c.url);
      // A builder that had no URL must still have none after a failure.
      EXPECT_FALSE(builder.URL);
      continue;
    }
    auto request = builder.Build();
    ASSERT_TRUE(request.ok());
    EXPECT_EQ(request->URL, c.url);
  }
}

// The URL is read strictly (platform/url.h) and written back with its path escaped.
TEST(ParseURL, WritesTheURLBackWithItsPathEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {"http://h", "http://h"},
      {"HTTPS://u:p@H:443/a b/%41?q=a b#f g", "HTTPS://u:p@H:443/a%20b/%41?q=a b#f g"},
      {"http://[::1]:8080/", "http://[::1]:8080/"},
      {"/relative/path", "/relative/path"},
      {"http://[::1", "unclosed \"[\" in the host in \"http://[::1\""},
      {"http://u:p@h:x/", "invalid port in \"http://***:***@h:x/\""},
  };
  // Results and errors share one column. In the last case the user name and password must appear
  // as "***" in the message.
  for (const auto& [text, result] : cases) {
    auto url = ParseURL(text);
    EXPECT_EQ(url.ok() ? url->String() : url.error().Message(), result) << text;
  }
}

TEST(ConstructHTTPURL, AServiceURLThatDoesNotParseLeavesTheURLAsItWas) {
  struct Case {
    std::string service;
    std::string constructed, resolved;  // the errors of ConstructHTTPURL and ResolveRequestURL
  };
  const Case cases[] = {
      {"http://[::1", "error parsing service URL: unclosed \"[\" in the host in \"http://[::1\"",
       "error parsing service URL: unclosed \"[\" in the host in \"http://[::1/v1/x/a\""},
      {"http://a b", "error parsing service URL: invalid character in the host in \"http://a b\"",
       "error parsing service URL: invalid character in the host in \"http://a b/v1/x/a\""},
  };
  for (const Case& c : cases) {
    RequestBuilder builder("GET");
    // Gives the builder a URL first, so the checks below can tell that each failed call kept it.
    ASSERT_FALSE(builder.ConstructHTTPURL("https://h", {"kept"}));
    EXPECT_EQ(builder.ConstructHTTPURL(c.service, {"v2/settings/kms"}).Message(), c.constructed);
    EXPECT_EQ(builder.URL->String(), "https://h/kept");
    // The message quotes the joined text with {id} already filled in, because this method parses
    // only after the replacement.
    EXPECT_EQ(builder.ResolveRequestURL(c.service, "/v1/x/{id}", {{"id", "a"}}).Message(),
              c.resolved);
    EXPECT_EQ(builder.URL->String(), "https://h/kept");
  }
}

TEST(ResolveRequestURL, FillsTheTemplateWithEscapedValues) {
  RequestBuilder builder("GET");
  // Both sides bring a slash at the joint and only one may remain; the slash inside the value must
  // become %2F.
  ASSERT_FALSE(builder.ResolveRequestURL("https://h/", "/v1/x/{id}", {{"id", "a/b"}}));
  EXPECT_EQ(builder.Build()->URL, "https://h/v1/x/a%2Fb");
  EXPECT_EQ(builder.ResolveRequestURL("https://h", "v1/{id}", {{"id", ""}}).Message(),
            "path parameter 'id' is empty");
}

TEST(RequestBuilder, QueryHeadersAndBodies) {
  RequestBuilder builder("GET");
  // The service URL brings its own query, which has to survive the merge.
  ASSERT_FALSE(builder.ConstructHTTPURL("https://h?z=0", {"q"}));
  builder.AddQuery("name", "1").AddQuery("name", "2").AddQuery("a", "x y");
  ASSERT_FALSE(builder.AddQuerySlice("list", std::vector<int>{1, 2, 3}));
  builder.AddHeader("X-Github-token", "a").AddHeader("X-Github-token", "b");
  auto request = builder.Build();
  // Names come out sorted, not in call order: z=0 from the service URL is last. The list is one
  // value, so its commas are escaped as %2C, and the space in "x y" becomes "+".
  EXPECT_EQ(request->URL, "https://h/q?a=x+y&list=1%2C2%2C3&name=1&name=2&z=0");
  EXPECT_EQ(request->Header.at("X-Github-token"), std::vector<std::string>{"b"});
  // Without form or body the request's stream stays null, which is different from an empty one.
  EXPECT_FALSE(request->Body);

  // Describes its own JSON fields, which lets SetBodyContentJSON take it.
  struct Record {
    std::string Text;
    static const base::Record<Record>& Describe() {
      static const base::NoDestructor<base::Record<Record>> record(
          "Record", {base::Always("text", &Record::Text)});
      return *record;
    }
  };
  RequestBuilder json("PUT");
  ASSERT_FALSE(json.SetBodyContentJSON(Record{"a<b"}));
  EXPECT_EQ(Read(*json.Body), "{\"text\":\"a\\u003cb\"}\n");
}

TEST(RequestBuilder, SetBodyContentTakesTheFirstContentPresent) {
  const JSONValue json = JSONValue::Of(std::string("j"));
  const JSONValue patch = JSONValue::Of(std::string("p"));
  const FormContents text = std::string("t");
  // An empty text counts as content: the builder must get a body with no bytes, not an error.
  const FormContents empty = std::string();
  const FormContents stream = std::make_shared<std::istringstream>("s");
  // A JSON value in the place for non-JSON content, which has to be refused.
  const FormContents other = JSONValue::Of(1);
  struct Case {
    const JSONValue* json;
    const JSONValue* patch;
    const FormContents* non_json;
    std::string body;  // or the error
  };
  // Each row drops the content that won before, so the order JSON, patch, other content shows.
  const Case cases[] = {
      {&json, &patch, &text, "\"j\"\n"},
      {nullptr, &patch, &text, "\"p\"\n"},
      {nullptr, nullptr, &text, "t"},
      {nullptr, nullptr, &empty, ""},
      {nullptr, nullptr, &stream, "s"},
      {nullptr, nullptr, &other,
       "Invalid type for non-JSON body content: a value to encode as JSON"},
      {nullptr, nullptr, nullptr, "No body content provided"},
  };
  for (const Case& c : cases) {
    RequestBuilder builder("PUT");
    if (base::Error e = builder.SetBodyContent("", c.json, c.patch, c.non_json)) {
      EXPECT_EQ(e.Message(), c.body);
      EXPECT_FALSE(builder.Body);
    } else {
      ASSERT_TRUE(builder.Body) << c.body;
      EXPECT_EQ(Read(*builder.Body), c.body);
    }
  }
}

TEST(RequestBuilder, AMethodThatIsNoTokenIsRefused) {
  // If it were accepted, this method would write a complete request of its own ahead of the real
  // one.
  RequestBuilder builder("GET /x HTTP/1.1\r\nHost: y\r\n\r\nGET");
  ASSERT_FALSE(builder.ConstructHTTPURL("https://h", {"f"}));
  // Searching backwards from position 0 can only match at the start, so this tests the prefix.
  EXPECT_EQ(builder.Build().error().Message().rfind("invalid method \"", 0), 0u);
}

TEST(RequestBuilder, FormBodies) {
  RequestBuilder form("POST");
  ASSERT_FALSE(form.ConstructHTTPURL("https://h", {"f"}));
  form.AddHeader("Content-Type", "application/x-www-form-urlencoded");
  // Added as b, then a; the expected body has them sorted by field name.
  form.AddFormData("b", "", "", std::string("x y")).AddFormData("a", "", "", std::string("1"));
  EXPECT_EQ(Read(*form.Build()->Body), "a=1&b=x+y");

  RequestBuilder multipart("POST");
  ASSERT_FALSE(multipart.ConstructHTTPURL("https://h", {"f"}));
  auto file = std::make_shared<std::istringstream>("tar bytes");
  // With no file name given, "t.tar" must come from the path.
  multipart.AddFormData("file", "", "application/octet-stream", OpenFile{"/tmp/dir/t.tar", file});
  multipart.AddFormData("plain", "", "", std::string("v"));
  // Covers both escaped characters: the quote in the field name and the backslash in the file
  // name.
  multipart.AddFormData("quo\"te", "a\\b", "", std::string("q"));
  auto request = multipart.Build();
  ASSERT_TRUE(request.ok()) << request.error().Message();
  const std::string type = request->Header.at("Content-Type").front();
  ASSERT_EQ(type.rfind("multipart/form-data; boundary=", 0), 0u);
  // The prefix "multipart/form-data; boundary=" is 30 characters long; the rest is the random
  // boundary, which the expected body is built from.
  const std::string b = type.substr(30);
  EXPECT_EQ(Read(*request->Body),
            "--" + b +
                "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"t.tar\"\r\n"
                "Content-Type: application/octet-stream\r\n\r\ntar bytes\r\n--" +
                b + "\r\nContent-Disposition: form-data; name=\"plain\"\r\n\r\nv\r\n--" + b +
                "\r\nContent-Disposition: form-data; name=\"quo\\\"te\"; filename=\"a\\\\b\"\r\n"
                "\r\nq\r\n--" +
                b + "--\r\n");

  RequestBuilder broken("POST");
  ASSERT_FALSE(broken.ConstructHTTPURL("https://h", {"f"}));
  // Written unchecked, the line break would add a header line to the part.
  broken.AddFormData("f", "x\r\nInjected: 1", "", std::string("v"));
  EXPECT_FALSE(broken.Build().ok());
  RequestBuilder unknown("POST");
  ASSERT_FALSE(unknown.ConstructHTTPURL("https://h", {"f"}));
  // A JSON value is encoded only under a JSON content type; under text/plain there is no way to
  // write it.
  unknown.AddFormData("f", "", "text/plain", JSONValue::Of(std::string("v")));
  EXPECT_EQ(unknown.Build().error().Message(),
            "Error: unable to determine the type of 'content' provided");
}

TEST(Gzip, CompressesOnlyBodiesAndRoundTrips) {
  RequestBuilder builder("POST");
  ASSERT_FALSE(builder.ConstructHTTPURL("https://h", {"g"}));
  builder.EnableGzipCompression = true;
  // Far longer than the 4096-byte buffer of Inflate, so several rounds are needed, and the
  // different ending shows that the tail is not lost.
  builder.SetBodyContentString(std::string(100000, 'z') + "end");
  auto request = builder.Build();
  EXPECT_EQ(request->Header.at("Content-Encoding"), std::vector<std::string>{"gzip"});
  EXPECT_EQ(Inflate(Read(*request->Body)), std::string(100000, 'z') + "end");

  RequestBuilder empty("GET");
  ASSERT_FALSE(empty.ConstructHTTPURL("https://h", {"g"}));
  empty.EnableGzipCompression = true;
  // With no body there is nothing to compress, so the header must not claim gzip although the
  // switch is on.
  EXPECT_EQ(empty.Build()->Header.count("Content-Encoding"), 0u);
}

// A source that fails after some bytes.
class FailingBuffer : public std::streambuf {
 protected:
  // The first call offers the five letters of "hello" and returns the first, as underflow must;
  // the next one throws. An istream turns such an exception into its bad state.
  int_type underflow() override {
    if (given_) throw std::runtime_error("disk gone");
    given_ = true;
    setg(data_, data_, data_ + 5);
    return 'h';
  }

 private:
  // Six bytes because of the terminating zero, which the range above leaves out.
  char data_[6] = "hello";
  bool given_ = false;
};

TEST(Gzip, ASourceFailureReachesTheReader) {
  // Declared before the stream and the reader, so it is destroyed after both.
  FailingBuffer buffer;
  auto source = std::shared_ptr<std::istream>(new std::istream(&buffer));
  auto reader = NewGzipCompressionReader(source);
  auto read = ReadAll(*reader);
  EXPECT_FALSE(read.ok());
}

TEST(Gzip, AReaderDroppedEarlyEndsTheTask) {
  // Incompressible bytes, so that the pipe fills and the task has to wait for the reader.
  std::string body(10 << 20, '\0');
  // A fixed seed gives the same bytes on each run. Unsigned overflow wraps by definition, and the
  // shift keeps the top 8 of 32 bits.
  unsigned x = 1;
  for (char& c : body) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  auto reader = NewGzipCompressionReader(std::make_shared<std::istringstream>(std::move(body)));
  char first[10];
  // Takes ten bytes of a body of 10 MiB, so nearly all output is still unread when the reader
  // goes.
  reader->read(first, sizeof first);
  EXPECT_EQ(reader->gcount(), 10);
  reader.reset();  // joins the task; a blocked task would hang here
}

}  // namespace
}  // namespace core
