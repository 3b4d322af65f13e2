// An error reply of the object-storage service as the S3 handlers read it. The XML reader either
// fills the document's code and message or fails with an UnmarshalError that carries every byte
// it read. Made into the request's failure for any status, the reply gives the document's code, or
// the reason phrase when the document has none, or a SerializationError when it does not read; the
// body is read to its end and closed. Inside a successful copy reply the body is kept, whole and
// at its start, and only an error document (an empty one included) turns the status into 503.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/http/reason_phrases.h"
#include "check.h"
#include "objectstorage/arvex/arvexerr/errors.h"
#include "objectstorage/arvex/request/request.h"
#include "objectstorage/internal/sdkio/io.h"
#include "objectstorage/private/protocol/xml/xmlutil/unmarshal.h"
#include "objectstorage/service/s3/unmarshal_error.h"

namespace {

namespace arvexerr = objectstorage::arvexerr;
namespace sdkio = objectstorage::sdkio;

// A reply body that hands out at most `chunk` bytes a read and notes that it was closed.
class ReplyBody final : public sdkio::Reader, public sdkio::Closer {
 public:
  ReplyBody(std::string data, size_t chunk) : data_(std::move(data)), chunk_(chunk) {}
  std::string TypeName() const override { return "*fuzz.ReplyBody"; }
  sdkio::ReadResult Read(std::span<char> buffer) override {
    if (at_ == data_.size()) return {0, sdkio::EndOfStream()};
    size_t n = std::min({buffer.size(), chunk_, data_.size() - at_});
    data_.copy(buffer.data(), n, at_);
    at_ += n;
    return {n, nullptr};
  }
  arvexerr::Err Close() override {
    closed_ = true;
    return nullptr;
  }
  bool AtEnd() const { return at_ == data_.size(); }
  bool closed() const { return closed_; }

 private:
  std::string data_;
  size_t chunk_;
  size_t at_ = 0;
  bool closed_ = false;
};

struct Document {
  std::string code, message;
  arvexerr::Err err;
};

Document ReadDocument(const std::string& body, size_t chunk) {
  Document doc;
  ReplyBody stream(body, chunk);
  doc.err = objectstorage::xmlutil::UnmarshalXMLError(
      {"Error", {{"Code", &doc.code}, {"Message", &doc.message}}}, stream);
  fuzz::Check(stream.AtEnd(), "the XML reader reads the whole body");
  return doc;
}

std::shared_ptr<objectstorage::request::Request> Answered(int status, const std::string& body,
                                                          std::shared_ptr<ReplyBody>& stream) {
  auto r = std::make_shared<objectstorage::request::Request>();
  r->RequestID = "R";
  r->HTTPResponse = std::make_shared<objectstorage::http::HttpResponse>();
  r->HTTPResponse->StatusCode = status;
  stream = std::make_shared<ReplyBody>(body, 4096);
  r->HTTPResponse->Body = stream;
  return r;
}

std::string Code(const arvexerr::Err& err) {
  auto coded = arvexerr::As<arvexerr::CodedError>(err);
  return coded ? coded->Code() : "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(fuzz::Bytes(data, size));
  const Document doc = ReadDocument(body, 4096);
  const Document bytewise = ReadDocument(body, 1);
  fuzz::Check(doc.code == bytewise.code && doc.message == bytewise.message &&
                  (doc.err == nullptr) == (bytewise.err == nullptr),
              "a body read a byte at a time reads the same");
  if (doc.err) {
    auto failure = arvexerr::As<arvexerr::UnmarshalError>(doc.err);
    fuzz::Check(failure != nullptr, "a document that does not read is an UnmarshalError");
    fuzz::Check(failure->Code() == "UnmarshalError" &&
                    failure->Message() == "failed to unmarshal error message",
                "an UnmarshalError has its code and message");
    fuzz::Check(failure->Bytes() == body, "an UnmarshalError carries every byte read");
    fuzz::Check(failure->OrigErr() != nullptr && !failure->OrigErr()->Error().empty(),
                "an UnmarshalError names its cause");
    (void)failure->Error();
  }

  for (int status : {400, 404, 429, 503, 599}) {
    std::shared_ptr<ReplyBody> stream;
    auto r = Answered(status, body, stream);
    objectstorage::s3::unmarshalError(*r);
    auto failure = arvexerr::As<arvexerr::RequestFailure>(r->Error);
    fuzz::Check(failure != nullptr, "an error reply is a request failure");
    fuzz::Check(failure->StatusCode() == status && failure->RequestID() == "R",
                "a request failure keeps the status and the request id");
    fuzz::Check(stream->AtEnd() && stream->closed(),
                "an error reply is read to its end and closed");
    (void)failure->Error();
    if (doc.err) {
      fuzz::Check(failure->Code() == "SerializationError" &&
                      failure->Message() == "failed to unmarshal error message",
                  "a document that does not read is a SerializationError");
      continue;
    }
    if (!doc.code.empty()) {
      fuzz::Check(failure->Code() == doc.code && failure->Message() == doc.message,
                  "a document's code and message are the failure's");
      continue;
    }
    const std::string phrase(base::StatusText(status));
    std::string code;
    for (char c : phrase) {
      if (c != ' ') code += c;
    }
    fuzz::Check(failure->Code() == code && failure->Message() == phrase,
                "a reply without a code gives the reason phrase");
  }

  std::shared_ptr<ReplyBody> stream;
  auto copy = Answered(200, body, stream);
  objectstorage::s3::copyMultipartStatusOKUnmarhsalError(*copy);
  auto kept = sdkio::As<sdkio::Reader>(copy->HTTPResponse->Body);
  fuzz::Check(kept != nullptr, "a copy reply keeps a body");
  sdkio::ReadAllResult again = sdkio::ReadAll(*kept);
  fuzz::Check(again.ok() && *again == body, "a copy reply's body is kept whole, at its start");
  // A document of the code "SerializationError" reads as no error document.
  const bool error_document = !body.empty() && !doc.err && doc.code != "SerializationError";
  fuzz::Check((copy->Error != nullptr) == error_document,
              "a copy reply fails exactly when its body is an error document");
  fuzz::Check(copy->HTTPResponse->StatusCode == (error_document ? 503 : 200),
              "only an error document inside a copy reply makes its status 503");
  if (error_document && !doc.code.empty()) {
    fuzz::Check(Code(copy->Error) == doc.code, "a copy reply's failure has the document's code");
  }
  return 0;
}
