/*
 * Builds requests from a client's settings and, at debug level, writes each exchange to the
 * logger. Two handlers in Send do the logging: one runs before the sending handler and dumps a
 * masked view of the request, the other runs after it. The second cannot print the response yet,
 * because its body is still unread. It puts a copying reader around the body and leaves a further
 * handler at the back of the two unmarshal lists, which prints the dump and the copied bytes once
 * decoding has run.
 */
#include "objectstorage/arvex/client/client.h"

#include <mutex>

#include "base/format/format.h"
#include "base/memory/no_destructor.h"
#include "objectstorage/arvex/types.h"
#include "objectstorage/http/header.h"

namespace objectstorage::client {

namespace {

std::string Rule(size_t dashes) { return std::string(dashes, '-'); }

// Each of these four templates takes exactly three %s, which Log fills with the service name, the
// operation name and the text. The dump is an argument and not part of the format, so percent
// signs in it are printed as they are.
const std::string& logReqMsg() {
  static const base::NoDestructor<std::string> f(
      "DEBUG: Request %s/%s Details:\n---[ REQUEST POST-SIGN ]" + Rule(29) + "\n%s\n" + Rule(53));
  return *f;
}
const std::string& logReqErrMsg() {
  static const base::NoDestructor<std::string> f(
      "DEBUG ERROR: Request %s/%s:\n---[ REQUEST DUMP ERROR ]" + Rule(29) + "\n%s\n" + Rule(54));
  return *f;
}
const std::string& logRespMsg() {
  static const base::NoDestructor<std::string> f("DEBUG: Response %s/%s Details:\n---[ RESPONSE ]" +
                                                 Rule(38) + "\n%s\n" + Rule(53));
  return *f;
}
const std::string& logRespErrMsg() {
  static const base::NoDestructor<std::string> f(
      "DEBUG ERROR: Response %s/%s:\n---[ RESPONSE DUMP ERROR ]" + Rule(29) + "\n%s\n" + Rule(53));
  return *f;
}

// A request without an operation is logged with an empty operation name.
void Log(const request::Request& r, const std::string& format, const std::string& text) {
  if (!r.Config.Logger) return;
  r.Config.Logger->Log({base::Sprintf(format, r.ClientInfo.ServiceName,
                                      r.Operation ? r.Operation->Name : std::string(), text)});
}

std::string ErrorText(const arvexerr::Err& err) { return err ? err->Error() : "<nil>"; }

// The name is brought to canonical form before it is compared, so a header added to this list must
// be spelled in that form.
bool IsSecretHeader(const std::string& name) {
  std::string key = http::CanonicalHeaderKey(name);
  return key == "Authorization" || key == "X-Amz-Security-Token" ||
         key == "X-Amz-Server-Side-Encryption-Customer-Key" ||
         key == "X-Amz-Copy-Source-Server-Side-Encryption-Customer-Key";
}

// The query with the value of every X-Amz-Security-Token pair masked; the rest as it was.
std::string RedactQuery(const std::string& query) {
  std::string out;
  size_t start = 0;
  // The bound is inclusive so that an empty last pair survives: for "a=1&" the second round starts
  // at 4, the size, and adds the "&" with nothing after it.
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string pair = query.substr(start, end - start);
    size_t eq = pair.find('=');
    // The key is unescaped only for the comparison, so an escaped spelling is masked too, while
    // the output keeps the spelling it came with. A pair without "=" has no value and stays as it
    // is.
    http::Unescaped key = http::Unescape(pair.substr(0, eq), http::EscapeMode::kQueryComponent);
    if (eq != std::string::npos && key.ok() && *key == "X-Amz-Security-Token") {
      pair = pair.substr(0, eq + 1) + std::string(arvex::kRedacted);
    }
    // Testing the position rather than whether `out` is empty keeps a leading "&" when the first
    // pair is empty.
    if (start > 0) out += '&';
    out += pair;
    start = end + 1;
  }
  return out;
}

// Appends the bytes it is given to a buffer that the response-body handler logs.
class logWriter {
 public:
  explicit logWriter(std::shared_ptr<arvex::Logger> logger) : Logger(std::move(logger)) {}
  void Write(std::string_view bytes) {
    std::lock_guard<std::mutex> guard(mutex_);
    buf_.append(bytes);
  }
  // Returns a copy made under the lock, so later writes do not change what the caller holds.
  std::string Bytes() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return buf_;
  }

  const std::shared_ptr<arvex::Logger> Logger;

 private:
  mutable std::mutex mutex_;
  std::string buf_;
};

// Reads the response body and copies every byte read into the log writer.
class teeReaderCloser final : public sdkio::Reader, public sdkio::Closer {
 public:
  teeReaderCloser(sdkio::StreamPtr source, std::shared_ptr<logWriter> writer)
      : Source(std::move(source)), writer_(std::move(writer)) {}

  std::string TypeName() const override { return "*client.teeReaderCloser"; }
  sdkio::ReadResult Read(std::span<char> buffer) override {
    auto reader = sdkio::As<sdkio::Reader>(Source);
    // A source that cannot be read behaves like an empty body.
    if (!reader) return {0, sdkio::EndOfStream()};
    sdkio::ReadResult r = reader->Read(buffer);
    // The count is used without a look at the error, so bytes that arrive together with the end of
    // the stream are logged too.
    writer_->Write(std::string_view(buffer.data(), *r));
    return r;
  }
  arvexerr::Err Close() override {
    if (auto closer = sdkio::As<sdkio::Closer>(Source)) return closer->Close();
    return nullptr;
  }

  const sdkio::StreamPtr Source;

 private:
  std::shared_ptr<logWriter> writer_;
};

}  // namespace

std::shared_ptr<request::Request> Client::NewRequest(std::shared_ptr<request::Operation> operation,
                                                     std::shared_ptr<request::Params> params,
                                                     request::Output data) const {
  return request::Request::New(Config.Copy(), ClientInfo, Handlers, Retryer, std::move(operation),
                               std::move(params), std::move(data));
}

void Client::AddDebugHandlers() {
  if (!Config.LogLevel.AtLeast(arvex::LogDebug)) return;
  // The level is read here, once, so set it before this call. The sending handler must also be in
  // Send already: the response dump goes behind whatever the list holds now.
  Handlers.Send.PushFrontNamed(LogHTTPRequestHandler());
  Handlers.Send.PushBackNamed(LogHTTPResponseHandler());
}

const request::NamedHandler& LogHTTPRequestHandler() {
  static const base::NoDestructor<request::NamedHandler> h("arvexsdk.client.LogRequest",
                                                           logRequest);
  return *h;
}

const request::NamedHandler& LogHTTPResponseHandler() {
  static const base::NoDestructor<request::NamedHandler> h("arvexsdk.client.LogResponse",
                                                           logResponse);
  return *h;
}

void logRequest(request::Request& r) {
  // Without a logger there is nowhere to write: the request is left as it is.
  if (!r.Config.Logger || !r.HTTPRequest) return;
  bool log_body = r.Config.LogLevel.Matches(arvex::LogDebugWithHTTPBody);
  bool body_seekable = r.Body && arvex::IsReaderSeekable(r.Body);

  // The dump is made from a view whose secrets are masked; a body it reads goes back to the
  // request as one that yields the same bytes.
  http::HttpRequest view = *r.HTTPRequest;
  for (auto& [name, values] : view.Header) {
    if (IsSecretHeader(name)) {
      for (std::string& value : values) value = std::string(arvex::kRedacted);
    }
  }
  if (view.URL && !view.URL->RawQuery.empty()) {
    // The view shares the URL object with the real request, so it gets its own copy first; masking
    // in place would change the query that is sent.
    view.URL = std::make_shared<http::Url>(*view.URL);
    view.URL->RawQuery = RedactQuery(view.URL->RawQuery);
  }
  http::Dump dump = http::DumpRequestOut(view, log_body);
  // Done before the dump is checked, so that the request has its body back on the error path as
  // well.
  r.HTTPRequest->Body = view.Body;
  if (!dump.ok()) {
    Log(r, logReqErrMsg(), ErrorText(dump.error()));
    return;
  }
  if (log_body) {
    // When the body cannot seek, r.Body still refers to the stream the dump has read, so it is set
    // anew from the body handed back.
    if (!body_seekable) r.SetReaderBody(arvex::ReadSeekCloser(r.HTTPRequest->Body));
    if (r.Error) {
      Log(r, logReqErrMsg(), ErrorText(r.Error));
      return;
    }
  }
  Log(r, logReqMsg(), *dump);
}

void logResponse(request::Request& r) {
  if (!r.Config.Logger) return;
  auto writer = std::make_shared<logWriter>(r.Config.Logger);
  if (!r.HTTPResponse) {
    // Returning here registers no later handler, so a missing response is reported once.
    Log(r, logRespErrMsg(), "request's HTTPResponse is nil");
    return;
  }
  bool log_body = r.Config.LogLevel.Matches(arvex::LogDebugWithHTTPBody);
  if (log_body) {
    r.HTTPResponse->Body = std::make_shared<teeReaderCloser>(r.HTTPResponse->Body, writer);
  }
  // The handler outlives this call and shares ownership of the writer, which keeps the collected
  // bytes alive until it runs.
  request::HandlerFunc handler = [writer, log_body](request::Request& req) {
    if (!req.HTTPResponse) {
      Log(req, logRespErrMsg(), "request's HTTPResponse is nil");
      return;
    }
    http::Dump dump = http::DumpResponse(*req.HTTPResponse);
    if (!dump.ok()) {
      Log(req, logRespErrMsg(), ErrorText(dump.error()));
      return;
    }
    Log(req, logRespMsg(), *dump);
    // A separate log entry with only the bytes that decoding read; a body left half read is logged
    // half.
    if (log_body && writer->Logger) writer->Logger->Log({writer->Bytes()});
  };
  request::NamedHandler named{std::string(kLogResponseBodyHandlerName), handler};
  // Setting by name replaces the handler of an earlier attempt, and with it that attempt's writer,
  // so retries do not pile up entries. It stands at the back because the handlers before it are
  // the ones that read the body.
  r.Handlers.Unmarshal.SetBackNamed(named);
  r.Handlers.UnmarshalError.SetBackNamed(named);
}

}  // namespace objectstorage::client
