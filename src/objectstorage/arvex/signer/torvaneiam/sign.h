#pragma once
// Signs a request with a bearer token: the Authorization header becomes the token type, a blank
// and the access token, and the service-instance header is taken from the credentials when the
// request has none. The token itself never reaches the log.
#include "objectstorage/arvex/arvexerr/errors.h"
#include "objectstorage/arvex/request/handlers.h"
#include "objectstorage/arvex/request/request.h"

namespace objectstorage::torvaneiam {

inline constexpr char kServiceInstanceHeader[] = "torvane-service-instance-id";

// Signs the request from its configuration's credentials; a failure goes to its Error.
void Sign(request::Request& r);

// "torvaneiam.SignRequestHandler", running Sign.
const request::NamedHandler& SignRequestHandler();

// "torvaneiam.SignRequestHandler: Token Type Not Set" and "... Access Token Not Set".
const arvexerr::ErrorPtr& errTokenTypeNotSet();
const arvexerr::ErrorPtr& errAccessTokenNotSet();

}  // namespace objectstorage::torvaneiam
