#include "objectstorage/http/request.h"

#include <gtest/gtest.h>

#include "objectstorage/http/header.h"

namespace objectstorage::http {
namespace {

TEST(HeaderTest, KeysInCanonicalForm) {
  struct Case {
    const char* key;
    const char* canonical;
  };
  const Case cases[] = {
      {"content-type", "Content-Type"},
      {"X-AMZ-DATE", "X-Amz-Date"},
      {"etag", "Etag"},
      {"a b", "a b"},  // not a header name: unchanged
      {"-x", "-X"},
  };
  for (const Case& c : cases) EXPECT_EQ(CanonicalHeaderKey(c.key), c.canonical);
  Header h;
  h.Add("x-one", "1");
  h.Add("X-One", "2");
  EXPECT_EQ(h.Values("X-ONE"), (std::vector<std::string>{"1", "2"}));
  h.Set("x-one", "3");
  EXPECT_EQ(h.Get("X-One"), "3");
  h.Del("x-one");
  EXPECT_TRUE(h.empty());
}

TEST(DumpTest, RequestAndResponseInWireForm) {
  HttpRequest r;
  r.Method = "PUT";
  r.URL = std::make_shared<Url>(ParseUrl("https://h:8443/a%20b?x=1").value());
  r.Header.Add("X-B", "2");
  r.Header.Add("X-A", "1");
  r.Header.Add("X-A", "1b");
  r.Body = std::make_shared<sdkio::BytesReader>("body");
  Dump without = DumpRequestOut(r, false);
  EXPECT_EQ(*without,
            "PUT /a%20b?x=1 HTTP/1.1\r\nHost: h:8443\r\nX-A: 1\r\nX-A: 1b\r\nX-B: 2\r\n\r\n");
  r.Host = "other";
  Dump with = DumpRequestOut(r, true);
  EXPECT_EQ(*with,
            "PUT /a%20b?x=1 HTTP/1.1\r\nHost: other\r\nX-A: 1\r\nX-A: 1b\r\nX-B: 2\r\n\r\nbody");
  // The body read for the dump is there again.
  auto reader = sdkio::As<sdkio::Reader>(r.Body);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(sdkio::ReadAll(*reader).value(), "body");

  HttpResponse resp;
  resp.StatusCode = 404;
  resp.Header.Add("Content-Length", "0");
  EXPECT_EQ(DumpResponse(resp).value(), "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
  HttpResponse throttled;
  throttled.StatusCode = 429;
  EXPECT_EQ(DumpResponse(throttled).value(), "HTTP/1.1 429 Too Many Requests\r\n\r\n");
  // A code without phrase keeps the blank after it, as the status line's grammar has it.
  HttpResponse unused;
  unused.StatusCode = 418;
  EXPECT_EQ(DumpResponse(unused).value(), "HTTP/1.1 418 \r\n\r\n");
}

TEST(ContextTest, BackgroundNeverEndsAndACancelledOneKeepsItsReason) {
  Context background = Context::Background();
  EXPECT_TRUE(background == Context::Background());
  background.Cancel(nullptr);
  EXPECT_FALSE(background.Done());
  EXPECT_FALSE(static_cast<bool>(Context()));

  Context c = Context::WithCancel();
  EXPECT_FALSE(c.WaitFor(std::chrono::milliseconds(1)));
  c.Cancel(arvexerr::NewPlain("first"));
  c.Cancel(arvexerr::NewPlain("second"));
  EXPECT_TRUE(c.WaitFor(std::chrono::hours(1)));
  EXPECT_EQ(c.Err()->Error(), "first");
}

}  // namespace
}  // namespace objectstorage::http
