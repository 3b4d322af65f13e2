#include "objectstorage/http/url.h"

#include <gtest/gtest.h>

#include "objectstorage/http/errors.h"

namespace objectstorage::http {
namespace {

TEST(UrlTest, ParsesValidFormsAndWritesThemBack) {
  struct Case {
    std::string text;
    std::string scheme, opaque, user, host, path, raw_query, fragment;
    std::string string;  // the text form; empty: the text itself
  };
  const Case cases[] = {
      {"https://h/x", "https", "", "", "h", "/x", "", "", ""},
      {"HTTPS://h:443/a%20b?q=1&r#frag", "https", "", "", "h:443", "/a b", "q=1&r", "frag",
       "https://h:443/a%20b?q=1&r#frag"},
      {"https://[::1]:8443/", "https", "", "", "[::1]:8443", "/", "", "", ""},
      {"https://h/{Bucket}/{Key+}", "https", "", "", "h", "/{Bucket}/{Key+}", "", "", ""},
      {"mailto:someone@example.test", "mailto", "someone@example.test", "", "", "", "", "", ""},
      {"https://user:p%40ss@h/", "https", "", "user:p%40ss", "h", "/", "", "", ""},
      {"https://user@h", "https", "", "user", "h", "", "", "", ""},
      {"https://h/a%2Fb", "https", "", "", "h", "/a/b", "", "", ""},
      {"/relative/path", "", "", "", "", "/relative/path", "", "", ""},
      {"https://h?", "https", "", "", "h", "", "", "", ""},
  };
  for (const Case& c : cases) {
    UrlParse p = ParseUrl(c.text);
    ASSERT_EQ(p.error(), nullptr) << c.text << ": " << p.error()->Error();
    const Url& u = *p;
    EXPECT_EQ(u.Scheme, c.scheme) << c.text;
    EXPECT_EQ(u.Opaque, c.opaque) << c.text;
    EXPECT_EQ(u.User ? u.User->String() : "", c.user) << c.text;
    EXPECT_EQ(u.Host, c.host) << c.text;
    EXPECT_EQ(u.Path, c.path) << c.text;
    EXPECT_EQ(u.RawQuery, c.raw_query) << c.text;
    EXPECT_EQ(u.Fragment, c.fragment) << c.text;
    EXPECT_EQ(u.String(), c.string.empty() ? c.text : c.string) << c.text;
  }
}

TEST(UrlTest, PartsOfTheHostAndTheRequestLine) {
  Url u = ParseUrl("https://[::1]:443/a%2Fb?x=1").value();
  EXPECT_EQ(u.Hostname(), "::1");
  EXPECT_EQ(u.Port(), "443");
  EXPECT_EQ(u.RequestURI(), "/a%2Fb?x=1");
  EXPECT_EQ(ParseUrl("https://h")->RequestURI(), "/");
  EXPECT_EQ(ParseUrl("https://h:80")->Hostname(), "h");
}

TEST(UrlTest, RefusesControlBytesBadEscapesAndBadPorts) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"https://h/\x01", "parse \"https://h/\\x01\": invalid control character in URL"},
      {"https://h/a b\x7f", "parse \"https://h/a b\\x7f\": invalid control character in URL"},
      {"https://h/%zz", "parse \"https://h/%zz\": invalid URL escape \"%zz\""},
      {"https://h/%4", "parse \"https://h/%4\": invalid URL escape \"%4\""},
      {"https://h:port/", "parse \"https://h:port/\": invalid port \":port\" after host"},
      {"https://[::1]x/", "parse \"https://[::1]x/\": invalid port \"x\" after host"},
      {"https://[::1/", "parse \"https://[::1/\": missing ']' in host"},
      {"://h", "parse \"://h\": missing protocol scheme"},
      {"a:b/c:d", ""},  // a scheme with an opaque part
      {"1a:b", "parse \"1a:b\": first path segment in URL cannot contain colon"},
      {"https://h h/", "parse \"https://h h/\": invalid character \" \" in host name"},
  };
  for (const Case& c : cases) {
    UrlParse p = ParseUrl(c.text);
    if (c.error.empty()) {
      EXPECT_EQ(p.error(), nullptr) << c.text;
      continue;
    }
    ASSERT_NE(p.error(), nullptr) << c.text;
    EXPECT_EQ(p.error()->Error(), c.error);
    auto url_error = arvexerr::As<UrlError>(p.error());
    ASSERT_NE(url_error, nullptr);
    EXPECT_EQ(url_error->Op, "parse");
    EXPECT_EQ(url_error->URL, c.text);
  }
}

}  // namespace
}  // namespace objectstorage::http
