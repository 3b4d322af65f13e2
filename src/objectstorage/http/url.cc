#include "objectstorage/http/url.h"

#include "base/format/format.h"
#include "base/strings/ascii.h"
#include "base/strings/encoding.h"
#include "objectstorage/http/errors.h"

namespace objectstorage::http {

namespace {

bool IsAlnum(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool ShouldEscape(unsigned char c, EscapeMode mode) {
  if (IsAlnum(c)) return false;
  if (mode == EscapeMode::kHost) {
    switch (c) {
      case '!':
      case '$':
      case '&':
      case '\'':
      case '(':
      case ')':
      case '*':
      case '+':
      case ',':
      case ';':
      case '=':
      case ':':
      case '[':
      case ']':
      case '<':
      case '>':
      case '"':
        return false;
      default:
        break;
    }
  }
  switch (c) {
    case '-':
    case '_':
    case '.':
    case '~':
      return false;
    case '$':
    case '&':
    case '+':
    case ',':
    case '/':
    case ':':
    case ';':
    case '=':
    case '?':
    case '@':
      switch (mode) {
        case EscapeMode::kPath:
          return c == '?';
        case EscapeMode::kPathSegment:
          return c == '/' || c == ';' || c == ',' || c == '?';
        case EscapeMode::kUserPassword:
          return c == '@' || c == '/' || c == '?' || c == ':';
        case EscapeMode::kQueryComponent:
          return true;
        case EscapeMode::kFragment:
          return false;
        case EscapeMode::kHost:
          break;
      }
      break;
    default:
      break;
  }
  if (mode == EscapeMode::kFragment) {
    switch (c) {
      case '!':
      case '(':
      case ')':
      case '*':
        return false;
      default:
        break;
    }
  }
  // Path templates keep their braces: "/{Bucket}" is filled in later, not sent.
  if (mode == EscapeMode::kPath && (c == '{' || c == '}')) return false;
  return true;
}

bool ValidEncoded(std::string_view s, EscapeMode mode) {
  for (char ch : s) {
    switch (ch) {
      case '!':
      case '$':
      case '&':
      case '\'':
      case '(':
      case ')':
      case '*':
      case '+':
      case ',':
      case ';':
      case '=':
      case ':':
      case '@':
      case '[':
      case ']':
      case '%':
        break;
      default:
        if (ShouldEscape(static_cast<unsigned char>(ch), mode)) return false;
    }
  }
  return true;
}

bool ValidOptionalPort(std::string_view port) {
  if (port.empty()) return true;
  if (port[0] != ':') return false;
  for (char c : port.substr(1)) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

arvexerr::Err Fail(std::string text) { return arvexerr::NewPlain(std::move(text)); }

// The host unescaped.
Unescaped ParseHost(std::string_view host) {
  if (!host.empty() && host[0] == '[') {
    size_t i = host.rfind(']');
    if (i == std::string_view::npos) return {"", Fail("missing ']' in host")};
    std::string_view port = host.substr(i + 1);
    if (!ValidOptionalPort(port)) {
      return {"", Fail(base::Sprintf("invalid port %q after host", std::string(port)))};
    }
  } else if (size_t i = host.rfind(':'); i != std::string_view::npos) {
    std::string_view port = host.substr(i);
    if (!ValidOptionalPort(port)) {
      return {"", Fail(base::Sprintf("invalid port %q after host", std::string(port)))};
    }
  }
  return Unescape(host, EscapeMode::kHost);
}

bool ValidUserinfo(std::string_view s) {
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    if (IsAlnum(c)) continue;
    switch (c) {
      case '-':
      case '.':
      case '_':
      case ':':
      case '~':
      case '!':
      case '$':
      case '&':
      case '\'':
      case '(':
      case ')':
      case '*':
      case '+':
      case ',':
      case ';':
      case '=':
      case '%':
      case '@':
        continue;
      default:
        return false;
    }
  }
  return true;
}

arvexerr::Err ParseAuthority(std::string_view authority, Url& url) {
  size_t at = authority.rfind('@');
  Unescaped host = ParseHost(at == std::string_view::npos ? authority : authority.substr(at + 1));
  if (!host.ok()) return host.error();
  url.Host = std::move(*host);
  if (at == std::string_view::npos) return nullptr;
  std::string_view userinfo = authority.substr(0, at);
  if (!ValidUserinfo(userinfo)) return Fail("invalid userinfo");
  auto user = std::make_shared<Userinfo>();
  size_t colon = userinfo.find(':');
  Unescaped name = Unescape(userinfo.substr(0, colon), EscapeMode::kUserPassword);
  if (!name.ok()) return name.error();
  user->username = std::move(*name);
  if (colon != std::string_view::npos) {
    Unescaped password = Unescape(userinfo.substr(colon + 1), EscapeMode::kUserPassword);
    if (!password.ok()) return password.error();
    user->password = std::move(*password);
  }
  url.User = std::move(user);
  return nullptr;
}

arvexerr::Err SetPath(std::string_view p, Url& url) {
  Unescaped path = Unescape(p, EscapeMode::kPath);
  if (!path.ok()) return path.error();
  url.Path = std::move(*path);
  url.RawPath = Escape(url.Path, EscapeMode::kPath) == p ? "" : std::string(p);
  return nullptr;
}

arvexerr::Err Parse(std::string_view raw, Url& url) {
  if (raw == "*") {
    url.Path = "*";
    return nullptr;
  }
  std::string_view rest = raw;
  for (size_t i = 0; i < raw.size(); ++i) {
    auto c = static_cast<unsigned char>(raw[i]);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) continue;
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') {
      if (i == 0) break;
      continue;
    }
    if (c == ':') {
      if (i == 0) return Fail("missing protocol scheme");
      url.Scheme = base::AsciiLower(raw.substr(0, i));
      rest = raw.substr(i + 1);
    }
    break;
  }
  if (!rest.empty() && rest.back() == '?' && rest.find('?') == rest.size() - 1) {
    url.ForceQuery = true;
    rest.remove_suffix(1);
  } else if (size_t q = rest.find('?'); q != std::string_view::npos) {
    url.RawQuery = std::string(rest.substr(q + 1));
    rest = rest.substr(0, q);
  }
  if (rest.empty() || rest[0] != '/') {
    if (!url.Scheme.empty()) {
      url.Opaque = std::string(rest);
      return nullptr;
    }
    // A colon in the first segment of a relative path would read as a scheme.
    size_t colon = rest.find(':');
    if (colon != std::string_view::npos &&
        rest.substr(0, colon).find('/') == std::string_view::npos) {
      return Fail("first path segment in URL cannot contain colon");
    }
  }
  if ((!url.Scheme.empty() || rest.substr(0, 3) != "///") && rest.substr(0, 2) == "//") {
    std::string_view authority = rest.substr(2);
    size_t slash = authority.find('/');
    rest = slash == std::string_view::npos ? std::string_view() : authority.substr(slash);
    if (slash != std::string_view::npos) authority = authority.substr(0, slash);
    if (arvexerr::Err err = ParseAuthority(authority, url)) return err;
  }
  return SetPath(rest, url);
}

}  // namespace

std::string Userinfo::String() const {
  std::string s = Escape(username, EscapeMode::kUserPassword);
  if (password) s += ":" + Escape(*password, EscapeMode::kUserPassword);
  return s;
}

std::string Escape(std::string_view text, EscapeMode mode) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (!ShouldEscape(c, mode)) {
      out += ch;
    } else if (c == ' ' && mode == EscapeMode::kQueryComponent) {
      out += '+';
    } else {
      out += '%';
      out += base::kUpperHexDigits[c >> 4];
      out += base::kUpperHexDigits[c & 0xF];
    }
  }
  return out;
}

Unescaped Unescape(std::string_view text, EscapeMode mode) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size()) {
        std::string bad(text.substr(i));
        return {"", Fail(base::Sprintf("invalid URL escape %q", bad))};
      }
      int hi = base::HexDigitValue(text[i + 1]), lo = base::HexDigitValue(text[i + 2]);
      if (hi < 0 || lo < 0) {
        std::string bad(text.substr(i, 3));
        return {"", Fail(base::Sprintf("invalid URL escape %q", bad))};
      }
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if (c == '+' && mode == EscapeMode::kQueryComponent) {
      out += ' ';
    } else {
      auto u = static_cast<unsigned char>(c);
      if (mode == EscapeMode::kHost && u < 0x80 && ShouldEscape(u, mode)) {
        return {"", Fail(base::Sprintf("invalid character %q in host name", std::string(1, c)))};
      }
      out += c;
    }
  }
  return {std::move(out), nullptr};
}

std::string Url::EscapedPath() const {
  if (!RawPath.empty() && ValidEncoded(RawPath, EscapeMode::kPath)) {
    Unescaped u = Unescape(RawPath, EscapeMode::kPath);
    if (u.ok() && *u == Path) return RawPath;
  }
  if (Path == "*") return "*";
  return Escape(Path, EscapeMode::kPath);
}

std::string Url::RequestURI() const {
  std::string result = Opaque;
  if (result.empty()) {
    result = EscapedPath();
    if (result.empty()) result = "/";
  } else if (result.substr(0, 2) == "//") {
    result = Scheme + ":" + result;
  }
  if (ForceQuery || !RawQuery.empty()) result += "?" + RawQuery;
  return result;
}

std::string Url::Hostname() const {
  std::string host = Host;
  size_t colon = host.rfind(':');
  if (colon != std::string::npos && ValidOptionalPort(std::string_view(host).substr(colon))) {
    host.resize(colon);
  }
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  return host;
}

std::string Url::Port() const {
  size_t colon = Host.rfind(':');
  if (colon == std::string::npos || !ValidOptionalPort(std::string_view(Host).substr(colon))) {
    return "";
  }
  return Host.substr(colon + 1);
}

std::string Url::String() const {
  std::string out;
  if (!Opaque.empty()) {
    out = Scheme + ":" + Opaque;
  } else {
    if (!Scheme.empty()) out = Scheme + ":";
    if (!Scheme.empty() || !Host.empty() || User) {
      if (!Host.empty() || !Path.empty() || User) out += "//";
      if (User) out += User->String() + "@";
      out += Escape(Host, EscapeMode::kHost);
    }
    std::string path = EscapedPath();
    if (!path.empty() && path[0] != '/' && !Host.empty()) out += '/';
    if (out.empty()) {
      // A first segment with a colon would read as a scheme.
      size_t colon = path.find(':');
      if (colon != std::string::npos && path.substr(0, colon).find('/') == std::string::npos) {
        out += "./";
      }
    }
    out += path;
  }
  if (ForceQuery || !RawQuery.empty()) out += "?" + RawQuery;
  if (!Fragment.empty()) out += "#" + Escape(Fragment, EscapeMode::kFragment);
  return out;
}

UrlParse ParseUrl(std::string_view text) {
  UrlParse result;
  auto fail = [&](const arvexerr::Err& err) {
    return UrlParse{Url(), std::make_shared<const UrlError>("parse", std::string(text), err)};
  };
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return fail(Fail("invalid control character in URL"));
  }
  std::string_view rest = text, fragment;
  bool has_fragment = false;
  if (size_t hash = text.find('#'); hash != std::string_view::npos) {
    rest = text.substr(0, hash);
    fragment = text.substr(hash + 1);
    has_fragment = true;
  }
  if (arvexerr::Err err = Parse(rest, *result)) return fail(err);
  if (has_fragment) {
    Unescaped f = Unescape(fragment, EscapeMode::kFragment);
    if (!f.ok()) return fail(f.error());
    result->Fragment = std::move(*f);
  }
  return result;
}

}  // namespace objectstorage::http
