#pragma once
// URLs of requests, read from and written back to their text form:
//
//   scheme:opaque?query#fragment
//   scheme://user:password@host/path?query#fragment
//
// `Path` holds the decoded path; `RawPath` the form it was given in, kept only where it differs
// from the standard encoding and still encodes `Path`. Braces stay literal in paths, so that a
// template such as "/{Bucket}" survives until it is filled.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "objectstorage/arvex/arvexerr/errors.h"

namespace objectstorage::http {

struct Userinfo {
  std::string username;
  std::optional<std::string> password;

  // "user" or "user:password", each escaped.
  std::string String() const;
};

struct Url {
  std::string Scheme;
  std::string Opaque;
  std::shared_ptr<const Userinfo> User;
  std::string Host;  // host or host:port
  std::string Path;
  std::string RawPath;
  bool ForceQuery = false;  // a "?" with nothing after it
  std::string RawQuery;
  std::string Fragment;

  // The path as it goes on the wire: RawPath when it validly encodes Path, else Path encoded.
  std::string EscapedPath() const;
  // The path and query as a request line names them ("/" for none); the opaque part if any.
  std::string RequestURI() const;
  // Host without the port (and without the brackets of an IPv6 address); the port alone.
  std::string Hostname() const;
  std::string Port() const;
  // The text form.
  std::string String() const;
};

// The error is a `UrlError` of the operation "parse".
using UrlParse = base::Result<Url, arvexerr::Err>;

// Parses a URL; a relative reference (no scheme) is read as a path.
UrlParse ParseUrl(std::string_view text);

// Percent-encoding as URL paths, query components and host names need it.
enum class EscapeMode { kPath, kPathSegment, kHost, kQueryComponent, kFragment, kUserPassword };
std::string Escape(std::string_view text, EscapeMode mode);
using Unescaped = base::Result<std::string, arvexerr::Err>;
Unescaped Unescape(std::string_view text, EscapeMode mode);

}  // namespace objectstorage::http
