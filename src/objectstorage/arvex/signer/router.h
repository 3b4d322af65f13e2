#pragma once
// Chooses, request by request, the signer of a request: the handler registered for the provider
// type of the request's credentials. A request configured with the anonymous credentials passes
// unsigned.
#include <map>
#include <string>

#include "objectstorage/arvex/request/handlers.h"
#include "objectstorage/arvex/request/request.h"

namespace objectstorage::signer {

using SignerTable = std::map<std::string, request::NamedHandler>;

// The table by provider type ("" and "v4": Signature Version 4, "oauth": bearer token), made on
// first use. The router works on a copy made when it was made, so a change here later reaches no
// routing.
SignerTable& DefaultSignerHandlerForProviderType();

class requestSignerRouter {
 public:
  explicit requestSignerRouter(SignerTable signers) : signers(std::move(signers)) {}
  void delegateRequestToSigner(request::Request& r) const;

 private:
  SignerTable signers;
};

// A router over a copy of the table as it is now, as the handler "signer.requestsignerrouter".
request::NamedHandler defaultRequestSignerRouter();

// The one router of the package, made on first use.
const request::NamedHandler& SignRequestHandler();

}  // namespace objectstorage::signer
