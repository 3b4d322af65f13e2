#pragma once
// Customer-provided encryption keys: never sent over plain HTTP, and sent with their MD5.
#include <string>
#include <string_view>

#include "objectstorage/arvex/request/request.h"
#include "objectstorage/http/request.h"

namespace objectstorage::s3 {

// A Validate handler: a customer key, of the object or of a copy's source, on a URL that is not
// https fails with errSSERequiresSSL. A key set directly in its header counts too.
void validateSSERequiresSSL(request::Request& r);

// Build handlers: the key header in its wire form and the key's MD5 header, of the object's key
// and of the copy source's key.
void computeSSEKeyMD5(request::Request& r);
void computeCopySourceSSEKeyMD5(request::Request& r);

// A key given in the input record, else the header's value taken as the raw key (and replaced by
// its base64); then the MD5 header, unless it has a value already. Fails only when the digest
// cannot be computed.
arvexerr::Err computeKeyMD5(std::string_view keyHeader, std::string_view keyMD5Header,
                            std::string key, http::HttpRequest& httpRequest);

}  // namespace objectstorage::s3
