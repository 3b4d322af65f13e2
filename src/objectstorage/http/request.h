#pragma once
// The HTTP request and response records that the client builds, sends and dumps.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/errors/result.h"
#include "objectstorage/arvex/arvexerr/errors.h"
#include "objectstorage/http/context.h"
#include "objectstorage/http/header.h"
#include "objectstorage/http/url.h"
#include "objectstorage/internal/sdkio/io.h"

namespace objectstorage::http {

// The body of a request without body: yields nothing, closes without effect. One shared value.
const sdkio::StreamPtr& NoBody();

using BodyResult = base::Result<sdkio::StreamPtr, arvexerr::Err>;

struct HttpRequest {
  std::string Method;
  std::shared_ptr<Url> URL;
  std::string Host;  // the Host header's value when not empty, else the URL's host
  http::Header Header;
  std::int64_t ContentLength = 0;
  sdkio::StreamPtr Body;  // readable and closable; NoBody() or empty for none
  // Yields a fresh body when the exchange has to send the body again.
  std::function<BodyResult()> GetBody;
  Context ctx = Context::Background();

  // A copy bound to the context, with its own URL record (its user information shared).
  std::shared_ptr<HttpRequest> WithContext(Context context) const;
};

struct HttpResponse {
  std::string Status;  // "200 OK"
  int StatusCode = 0;
  http::Header Header;
  std::int64_t ContentLength = -1;
  sdkio::StreamPtr Body;  // readable and closable
};

using Dump = base::Result<std::string, arvexerr::Err>;

// The request as it goes out: "METHOD request-URI HTTP/1.1", the Host line, the headers by name,
// an empty line and, when asked, the body. A body that is read for the dump is replaced by one
// that yields the same bytes again.
Dump DumpRequestOut(HttpRequest& request, bool body);

// The status line "HTTP/1.1 <code> <reason>", the headers by name and an empty line.
Dump DumpResponse(const HttpResponse& response);

}  // namespace objectstorage::http
