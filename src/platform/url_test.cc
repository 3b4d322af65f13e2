#include "platform/url.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// The parts of a URL joined as "scheme|authority|path|query|fragment", or its error.
std::string Read(const std::string& text) {
  auto parts = SplitURL(text);
  if (!parts.ok()) return parts.error().Message();
  std::string out(parts->scheme);
  for (std::string_view part : {parts->authority, parts->path, parts->query, parts->fragment}) {
    out.append("|").append(part);
  }
  return out;
}

TEST(SplitURL, TakesWellFormedURLs) {
  const std::pair<std::string, std::string> cases[] = {
      {"http://h", "http|h|||"},
      {"https://h.example:8443/base", "https|h.example:8443|/base||"},
      {"HTTPS://H:443", "HTTPS|H:443|||"},
      {"http://h:", "http|h:|||"},
      {"http://h:0080/", "http|h:0080|/||"},
      {"http://127.0.0.1:65535/x", "http|127.0.0.1:65535|/x||"},
      {"http://[::1]", "http|[::1]|||"},
      {"http://[::1]:8080/a", "http|[::1]:8080|/a||"},
      {"http://[fe80::1%25eth0]:1/", "http|[fe80::1%25eth0]:1|/||"},
      {"http://[::ffff:192.0.2.1]/", "http|[::ffff:192.0.2.1]|/||"},
      {"http://user:p%40ss@h/", "http|user:p%40ss@h|/||"},
      {"http://u:a;b=c!$&'()*+,@h/", "http|u:a;b=c!$&'()*+,@h|/||"},
      {"http://u:p@h/?q=a@b", "http|u:p@h|/|q=a@b|"},
      {"http://a-b.c_d~e/", "http|a-b.c_d~e|/||"},
      {"http://b\xc3\xbc"
       "cher.example/",
       "http|b\xc3\xbc"
       "cher.example|/||"},
      {"http://h%2Dx/", "http|h%2Dx|/||"},
      {"http://h/a b/@/%41?q=1 2#f@g", "http|h|/a b/@/%41|q=1 2|f@g"},
      {"http://h?", "http|h|||"},
      {"/relative/path?x", "||/relative/path|x|"},
      {"/relative?e=a@b", "||/relative|e=a@b|"},
      {"mailto:someone@h", "mailto||someone@h||"},
      {"a:b/c:d", "a||b/c:d||"},
      {"file:///tmp/x", "file||/tmp/x||"},
  };
  for (const auto& [text, parts] : cases) EXPECT_EQ(Read(text), parts) << text;
}

// Failures quote the URL with its user information hidden, and nothing of the authority besides:
// with a password holding "/", what looks like a host or a port may belong to it.
TEST(SplitURL, RefusesWhatNoRequestCanBeMadeOf) {
  const std::pair<std::string, std::string> cases[] = {
      {"http://[::1", "unclosed \"[\" in the host in \"http://[::1\""},
      {"http://[::1/x", "unclosed \"[\" in the host in \"http://[::1/x\""},
      {"http://[::g]/", "invalid IPv6 address in the host in \"http://[::g]/\""},
      {"http://[127.0.0.1]/", "invalid IPv6 address in the host in \"http://[127.0.0.1]/\""},
      {"http://[v1.x]/", "invalid IPv6 address in the host in \"http://[v1.x]/\""},
      {"http://[fe80::1%eth0]/", "invalid IPv6 address in the host in \"http://[fe80::1%eth0]/\""},
      {"http://[fe80::1%25]/", "invalid IPv6 address in the host in \"http://[fe80::1%25]/\""},
      {"http://[::1]x/", "invalid port in \"http://[::1]x/\""},
      {"http://[::1]:x/", "invalid port in \"http://[::1]:x/\""},
      {"http://a b", "invalid character in the host in \"http://a b\""},
      {"http://a b/x", "invalid character in the host in \"http://a b/x\""},
      {"http://a\"b/", "invalid character in the host in \"http://a\\\"b/\""},
      {"http://a<b>/", "invalid character in the host in \"http://a<b>/\""},
      {"http://a]b/", "invalid character in the host in \"http://a]b/\""},
      {"http://a[b/", "invalid character in the host in \"http://a[b/\""},
      {"http://a\\b/", "invalid character in the host in \"http://a\\\\b/\""},
      {"http://a{b}/", "invalid character in the host in \"http://a{b}/\""},
      {"http://h%zz/", "invalid percent escape in the host in \"http://h%zz/\""},
      {"http://h:x", "invalid port in \"http://h:x\""},
      {"http://h:-1", "invalid port in \"http://h:-1\""},
      {"http://h:+80", "invalid port in \"http://h:+80\""},
      {"http://h:8 0", "invalid port in \"http://h:8 0\""},
      {"http://h:65536", "invalid port in \"http://h:65536\""},
      {"http://h:99999999999999999999", "invalid port in \"http://h:99999999999999999999\""},
      {"http://h:1:2", "invalid port in \"http://h:1:2\""},
      {"http://", "missing host in \"http://\""},
      {"https:///v1", "missing host in \"https:///v1\""},
      {"http://:80/", "missing host in \"http://:80/\""},
      {"http://u:p@/x", "missing host in \"http://***:***@/x\""},
      {"http://us er:pw@h/", "invalid user information in \"http://***:***@h/\""},
      {"http://u:p%zz@h/", "invalid user information in \"http://***:***@h/\""},
      {"http://u:p\"w@h/", "invalid user information in \"http://***:***@h/\""},
      // A password holding "/", "?" or "#": nothing of it is shown.
      {"http://user:pa/PWSECRET789@127.0.0.1:9", "invalid port in \"http://***@127.0.0.1:9\""},
      {"http://user:pa#PWSECRET789@127.0.0.1:9", "invalid port in \"http://***@127.0.0.1:9\""},
      {"http://user:12?PWSECRET789@127.0.0.1:9",
       "a \"?\" before \"@\" in \"http://***@127.0.0.1:9\""},
      {"http://user:?PWSECRET789@h/x", "a \"?\" before \"@\" in \"http://***@h/x\""},
      {"http://h/x?e=a@b", "a \"?\" before \"@\" in \"http://***@b\""},
      {"http://h/\x01", "control character in \"http://h/\\x01\""},
      {"http://h/\x7f", "control character in \"http://h/\\x7f\""},
      {"http://h?q=\r\n", "control character in \"http://h?q=\\r\\n\""},
      {"http://h/%4", "invalid percent escape in the path in \"http://h/%4\""},
      {"http://h/%zz", "invalid percent escape in the path in \"http://h/%zz\""},
      {"://h", "missing scheme in \"://h\""},
      {":x", "missing scheme in \":x\""},
  };
  for (const auto& [text, error] : cases) EXPECT_EQ(Read(text), error) << text;
}

}  // namespace
}  // namespace platform
