#pragma once
// The failures of the HTTP layer that the retry classification tells apart.
#include <string>

#include "objectstorage/arvex/arvexerr/errors.h"

namespace objectstorage::http {

// An error that may say whether it is passing.
class Temporary : public virtual arvexerr::ErrorValue {
 public:
  virtual bool IsTemporary() const = 0;
};

// A failure of an operation on a URL ("parse", or a method of the exchange), wrapping the lower
// failure: `<op> "<url>": <err>`.
class UrlError final : public arvexerr::ErrorValue {
 public:
  UrlError(std::string op, std::string url, arvexerr::Err err)
      : Op(std::move(op)), URL(std::move(url)), Err(std::move(err)) {}
  std::string Error() const override;

  const std::string Op;
  const std::string URL;
  const arvexerr::Err Err;  // may be empty
};

// A failure of a network operation ("dial", "read", "write"): `<op>: <err>`.
class NetOpError final : public Temporary {
 public:
  NetOpError(std::string op, bool temporary, arvexerr::Err err)
      : Op(std::move(op)), temporary_(temporary), Err(std::move(err)) {}
  std::string Error() const override;
  bool IsTemporary() const override { return temporary_; }

  const std::string Op;

 private:
  bool temporary_;

 public:
  const arvexerr::Err Err;
};

// How the exchange reports a request its caller cancelled, and one cancelled while it waited for
// a connection.
inline constexpr std::string_view kRequestCanceled = "request canceled";
inline constexpr std::string_view kRequestCanceledConn =
    "request canceled while waiting for connection";

}  // namespace objectstorage::http
