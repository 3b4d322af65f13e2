#pragma once
// Whether a failed request may be retried, is the service throttling the caller, or says that the
// credentials have expired: from fixed sets of error codes, the response's status code, the
// request's own extra codes and the kind and text of lower-level network errors.
#include "objectstorage/arvex/arvexerr/errors.h"

namespace objectstorage::request {

// "ResponseTimeout: read on body has reached the timeout limit", for a body read that ran past its
// time limit. One shared value.
const arvexerr::ErrorPtr& timeoutErr();

bool IsErrorRetryable(const arvexerr::Err& err);
bool IsErrorThrottle(const arvexerr::Err& err);
bool IsErrorExpiredCreds(const arvexerr::Err& err);

}  // namespace objectstorage::request
