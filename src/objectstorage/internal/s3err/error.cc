/*
 * Adds the host id of the reply to a request failure and to its error text. The handler takes the
 * failure out of r.Error, reads the id from the response header and puts back a wrapper, which
 * forwards code, message, cause, request id and status to the failure it holds.
 */
#include "objectstorage/internal/s3err/error.h"

#include "base/format/format.h"
#include "base/memory/no_destructor.h"
#include "objectstorage/arvex/request/request.h"

namespace objectstorage::s3err {

std::string RequestFailure::Error() const {
  return arvexerr::SprintError(Code(), Message(),
                               base::Sprintf("status code: %d, request id: %s, host id: %s",
                                             StatusCode(), RequestID(), hostID_),
                               OrigErr());
}

std::shared_ptr<const RequestFailure> NewRequestFailure(arvexerr::RequestFailurePtr err,
                                                        std::string hostID) {
  return std::make_shared<const RequestFailure>(std::move(err), std::move(hostID));
}

const request::NamedHandler& RequestFailureWrapperHandler() {
  static const base::NoDestructor<request::NamedHandler> handler(
      "arvexsdk.s3.errorHandler", [](request::Request& r) {
        arvexerr::RequestFailurePtr failure = arvexerr::As<arvexerr::RequestFailure>(r.Error);
        if (!failure) return;
        // Without a response the host id is empty, and the failure is wrapped all the same.
        std::string hostID = r.HTTPResponse ? r.HTTPResponse->Header.Get("X-Amz-Id-2") : "";
        r.Error = NewRequestFailure(std::move(failure), std::move(hostID));
      });
  return *handler;
}

}  // namespace objectstorage::s3err
