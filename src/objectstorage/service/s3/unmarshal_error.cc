/*
 * Turns S3 replies into the request's error. unmarshalError lets errorFromReply choose the error
 * from the status and body, then drains and closes the stream. The copy handler first swaps the
 * body for a buffer, runs unmarshalError over it, and then decides whether the outcome was a real
 * error document or an ordinary result.
 */
#include "objectstorage/service/s3/unmarshal_error.h"

#include <utility>

#include "base/format/format.h"
#include "base/http/reason_phrases.h"
#include "base/strings/bounded_quote.h"
#include "objectstorage/private/protocol/xml/xmlutil/unmarshal.h"

namespace objectstorage::s3 {

namespace {

struct xmlErrorResponse {
  std::string Code;
  std::string Message;

  // The record points into this object's own fields, so the object must stay in place while the
  // record is in use.
  xmlutil::XMLRecord Record() { return {"Error", {{"Code", &Code}, {"Message", &Message}}}; }
};

// The reply body held in memory: it closes without effect.
class bufferedBody final : public sdkio::Reader, public sdkio::Seeker, public sdkio::Closer {
 public:
  explicit bufferedBody(std::string data) : bytes_(std::move(data)) {}
  std::string TypeName() const override { return "io.nopCloser"; }
  sdkio::ReadResult Read(std::span<char> buffer) override { return bytes_.Read(buffer); }
  sdkio::SeekResult Seek(std::int64_t offset, int whence) override {
    return bytes_.Seek(offset, whence);
  }
  arvexerr::Err Close() override { return nullptr; }

 private:
  sdkio::BytesReader bytes_;
};

// Copies the status and request ID as they are now; a later change to the response does not reach
// the error. HTTPResponse must be set.
arvexerr::Err Failure(const request::Request& r, std::string code, std::string message,
                      arvexerr::Err cause) {
  return arvexerr::NewRequestFailure(
      arvexerr::New(std::move(code), std::move(message), std::move(cause)),
      r.HTTPResponse->StatusCode, r.RequestID);
}

arvexerr::Err errorFromReply(request::Request& r, sdkio::Reader* body) {
  const int status = r.HTTPResponse->StatusCode;
  // A 301 is reported from the configuration and headers alone, before any parsing, so a body
  // cannot change the message.
  if (status == 301) {
    std::string message =
        base::Sprintf("incorrect region, the bucket is not in '%s' region at endpoint '%s'",
                      arvex::StringValue(r.Config.Region), arvex::StringValue(r.Config.Endpoint));
    std::string region = r.HTTPResponse->Header.Get("x-amz-bucket-region");
    if (!region.empty()) {
      message += ", bucket is in " + base::QuoteBounded(region, "'", "'") + " region";
    }
    return Failure(r, "BucketRegionError", message, nullptr);
  }
  xmlErrorResponse doc;
  // A reply without a readable body is parsed as empty text, which gives no code and falls through
  // to the status phrase.
  sdkio::BytesReader empty("");
  if (arvexerr::Err err = xmlutil::UnmarshalXMLError(doc.Record(), body ? *body : empty)) {
    return Failure(r, "SerializationError", "failed to unmarshal error message", err);
  }
  // Without a code, the document's message is replaced too. Status 404 gives "NotFound" and "Not
  // Found"; a status without a phrase leaves both empty.
  if (doc.Code.empty()) {
    std::string phrase(base::StatusText(status));
    for (char c : phrase) {
      if (c != ' ') doc.Code += c;
    }
    doc.Message = phrase;
  }
  return Failure(r, doc.Code, doc.Message, nullptr);
}

}  // namespace

void unmarshalError(request::Request& r) {
  if (!r.HTTPResponse) return;
  const sdkio::StreamPtr stream = r.HTTPResponse->Body;
  auto body = sdkio::As<sdkio::Reader>(stream);
  r.Error = errorFromReply(r, body.get());
  // The rest of the body is read only to free the connection; a read error there changes nothing
  // for the caller, who already has the reply's error.
  if (body) (void)sdkio::ReadAll(*body);
  if (auto closer = sdkio::As<sdkio::Closer>(stream)) closer->Close();
}

void copyMultipartStatusOKUnmarhsalError(request::Request& r) {
  if (!r.HTTPResponse) return;
  std::string bytes;
  if (auto body = sdkio::As<sdkio::Reader>(r.HTTPResponse->Body)) {
    sdkio::ReadAllResult read = sdkio::ReadAll(*body);
    if (!read.ok()) {
      r.Error = Failure(r, "SerializationError", "unable to read response body", read.error());
      return;
    }
    bytes = std::move(read).value();
  }
  auto buffered = std::make_shared<bufferedBody>(bytes);
  r.HTTPResponse->Body = buffered;
  // An empty body must skip parsing, or a plain 200 would become the error "OK: OK".
  if (!bytes.empty()) {
    unmarshalError(r);
    if (auto coded = arvexerr::As<arvexerr::CodedError>(r.Error)) {
      // This code means the body did not parse as an error document, as with a normal copy result,
      // so the request stays successful.
      if (coded->Code() == "SerializationError") {
        r.Error = nullptr;
      } else {
        // Set after the error was built, so the error still carries the status that was received.
        r.HTTPResponse->StatusCode = 503;
      }
    }
  }
  // Rewinding an in-memory buffer to its start cannot fail.
  (void)buffered->Seek(0, sdkio::SeekStart);
}

}  // namespace objectstorage::s3
