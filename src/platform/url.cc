#include "platform/url.h"

#include <arpa/inet.h>

#include <cctype>
#include <charconv>
#include <string>

#include "base/format/format.h"
#include "base/strings/ascii.h"
#include "base/strings/encoding.h"
#include "platform/transport.h"

namespace platform {
namespace {

bool IsHex(char c) { return base::HexDigitValue(c) >= 0; }

// Whether every "%" of the text starts an escape of two hexadecimal digits.
bool ValidEscapes(std::string_view text) {
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '%' && (k + 2 >= text.size() || !IsHex(text[k + 1]) || !IsHex(text[k + 2]))) {
      return false;
    }
  }
  return true;
}

bool IsSubDelimiter(unsigned char c) {
  return std::string_view("!$&'()*+,;=").find(static_cast<char>(c)) != std::string_view::npos;
}
bool KeptInUserInfo(unsigned char c) {
  return base::IsURLUnreserved(c) || IsSubDelimiter(c) || c == ':' || c == '%';
}
// Bytes above 0x7F are the UTF-8 of an international name.
bool KeptInHostName(unsigned char c) {
  return base::IsURLUnreserved(c) || IsSubDelimiter(c) || c == '%' || c >= 0x80;
}

bool AllKept(std::string_view text, bool (*kept)(unsigned char)) {
  for (unsigned char c : text) {
    if (!kept(c)) return false;
  }
  return true;
}

// The inside of "[...]": an IPv6 address, with an optional zone written "%25" and the zone.
bool IsIPv6Literal(std::string_view text) {
  const size_t zone = text.find("%25");
  if (zone != std::string_view::npos) {
    const std::string_view name = text.substr(zone + 3);
    if (name.empty() || !AllKept(name, KeptInHostName) || !ValidEscapes(name)) return false;
    text = text.substr(0, zone);
  }
  in6_addr address;
  return inet_pton(AF_INET6, std::string(text).c_str(), &address) == 1;
}

// What is wrong with the authority ("user:password@host:port"), or nullptr.
const char* AuthorityFault(std::string_view authority, bool needs_host) {
  std::string_view host = authority;
  if (const size_t at = host.rfind('@'); at != std::string_view::npos) {
    const std::string_view user_info = host.substr(0, at);
    if (!AllKept(user_info, KeptInUserInfo) || !ValidEscapes(user_info)) {
      return "invalid user information";
    }
    host = host.substr(at + 1);
  }
  std::string_view port;
  if (host.starts_with('[')) {
    const size_t close = host.find(']');
    if (close == std::string_view::npos) return "unclosed \"[\" in the host";
    if (!IsIPv6Literal(host.substr(1, close - 1))) return "invalid IPv6 address in the host";
    port = host.substr(close + 1);
    if (!port.empty() && port.front() != ':') return "invalid port";
  } else {
    const size_t colon = host.find(':');
    if (colon != std::string_view::npos) port = host.substr(colon);
    host = host.substr(0, colon);
    if (!AllKept(host, KeptInHostName)) return "invalid character in the host";
    if (!ValidEscapes(host)) return "invalid percent escape in the host";
  }
  if (port.size() > 1) {  // ":" alone is an empty port: the scheme's own
    const std::string_view digits = port.substr(1);
    unsigned number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size() || number > 65535) {
      return "invalid port";
    }
  }
  if (needs_host && host.empty()) return "missing host";
  return nullptr;
}

}  // namespace

base::Result<URLParts> SplitURL(std::string_view url) {
  auto fail = [url](std::string_view why) {
    return base::Error::New(std::string(why) + " in " + base::Sprintf("%q", RedactedURL(url)));
  };
  for (char c : url) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return fail("control character");
  }
  URLParts parts;
  std::string_view rest = url;
  if (const size_t hash = rest.find('#'); hash != std::string_view::npos) {
    parts.fragment = rest.substr(hash + 1);
    rest = rest.substr(0, hash);
  }
  if (const size_t q = rest.find('?'); q != std::string_view::npos) {
    parts.query = rest.substr(q + 1);
    rest = rest.substr(0, q);
  }
  // A scheme: a letter, then letters, digits, "+", "-" or ".", then ":".
  size_t i = 0;
  while (i < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[i])) || rest[i] == '+' ||
                             rest[i] == '-' || rest[i] == '.')) {
    ++i;
  }
  if (i < rest.size() && rest[i] == ':') {
    if (i == 0) return fail("missing scheme");
    if (std::isalpha(static_cast<unsigned char>(rest[0]))) {
      parts.scheme = rest.substr(0, i);
      rest = rest.substr(i + 1);
    }
  } else if (!rest.empty() && rest[0] == ':') {
    return fail("missing scheme");
  }
  if (rest.starts_with("//")) {
    rest = rest.substr(2);
    const size_t slash = rest.find('/');
    parts.authority = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    const std::string scheme = base::AsciiLower(parts.scheme);
    if (const char* fault =
            AuthorityFault(parts.authority, scheme == "http" || scheme == "https")) {
      return fail(fault);
    }
    // The query is encoded anew before it is sent, an "@" becoming "%40": with an "@" in the
    // query and none in the authority, the "?" may be a password's, and the password could no
    // longer be told apart, and hidden, in an error.
    if (parts.authority.find('@') == std::string_view::npos &&
        parts.query.find('@') != std::string_view::npos) {
      return fail("a \"?\" before \"@\"");
    }
  }
  if (!ValidEscapes(rest)) return fail("invalid percent escape in the path");
  parts.path = rest;
  return parts;
}

}  // namespace platform
