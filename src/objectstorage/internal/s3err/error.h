#pragma once
// S3's request failures: a request failure with the host id of the reply ("X-Amz-Id-2").
#include <string>

#include "objectstorage/arvex/arvexerr/errors.h"
#include "objectstorage/arvex/request/handlers.h"

namespace objectstorage::s3err {

class RequestFailure final : public arvexerr::RequestFailure {
 public:
  RequestFailure(arvexerr::RequestFailurePtr failure, std::string hostID)
      : failure_(std::move(failure)), hostID_(std::move(hostID)) {}

  std::string Code() const override { return failure_->Code(); }
  std::string Message() const override { return failure_->Message(); }
  arvexerr::Err OrigErr() const override { return failure_->OrigErr(); }
  std::string RequestID() const override { return failure_->RequestID(); }
  std::int64_t StatusCode() const override { return failure_->StatusCode(); }
  std::string HostID() const { return hostID_; }
  // "<code>: <message>", a line feed, a tab and "status code: <n>, request id: <id>, host id:
  // <host id>", then the cause.
  std::string Error() const override;
  std::string String() const { return Error(); }

 private:
  arvexerr::RequestFailurePtr failure_;
  std::string hostID_;
};

std::shared_ptr<const RequestFailure> NewRequestFailure(arvexerr::RequestFailurePtr err,
                                                        std::string hostID);

// "arvexsdk.s3.errorHandler": a request failure of the request becomes one with the reply's
// host id; any other error, or none, stays as it is.
const request::NamedHandler& RequestFailureWrapperHandler();

}  // namespace objectstorage::s3err
