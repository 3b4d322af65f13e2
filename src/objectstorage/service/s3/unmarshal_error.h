#pragma once
// S3's error replies: the XML error document, or the reply's status when it carries none, as a
// request failure; and the error document that CopyObject, UploadPartCopy and
// CompleteMultipartUpload may send inside a reply of status 200.
#include "objectstorage/arvex/request/request.h"

namespace objectstorage::s3 {

// An UnmarshalError handler. It reads the rest of the reply body and closes it, whatever the
// outcome.
void unmarshalError(request::Request& r);

// An Unmarshal handler: a non-empty reply body that reads as an error document fails the request,
// the reply's status then counting as 503. The body is kept in memory and left at its start for
// the next handler.
void copyMultipartStatusOKUnmarhsalError(request::Request& r);

}  // namespace objectstorage::s3
