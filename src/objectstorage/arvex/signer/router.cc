/*
 * Looks up the provider type named by a request's credentials in a table of handlers and runs the
 * one found. The router fetches the credentials only to learn that type; the handler is given the
 * request alone and works from its configuration. Each failure on the way ends in Fail, and the
 * steps are logged when the level includes debug and a logger is set.
 */
#include "objectstorage/arvex/signer/router.h"

#include "base/memory/no_destructor.h"
#include "objectstorage/arvex/credentials/credentials.h"
#include "objectstorage/arvex/signer/torvaneiam/sign.h"
#include "objectstorage/arvex/signer/v4/v4.h"

namespace objectstorage::signer {

namespace {

// Clears the signed headers along with setting the error, so a failed request keeps none from an
// earlier signing.
void Fail(request::Request& r, arvexerr::Err err) {
  r.Error = std::move(err);
  r.SignedHeaderVals.clear();
}

}  // namespace

SignerTable& DefaultSignerHandlerForProviderType() {
  static base::NoDestructor<SignerTable> table(SignerTable{
      {"", v4::SignRequestHandler()},
      {"oauth", torvaneiam::SignRequestHandler()},
      {"v4", v4::SignRequestHandler()},
  });
  return *table;
}

void requestSignerRouter::delegateRequestToSigner(request::Request& r) const {
  const bool debug = r.Config.LogLevel.Matches(arvex::LogDebug) && r.Config.Logger != nullptr;
  auto log = [&](const std::vector<arvex::LogItem>& items) {
    if (debug) r.Config.Logger->Log(items);
  };
  // The very object, not an equal one.
  if (r.Config.Credentials == credentials::AnonymousCredentials()) {
    log({"<DEBUG>", "SignerRouter", "AnonymousCredentials"});
    return;
  }
  if (!r.Config.Credentials) return Fail(r, credentials::ErrMissingCredentials());

  credentials::ValueResult creds = r.Config.Credentials->Get();
  if (!creds.ok()) {
    log({"<DEBUG>", "SignerRouter", "CREDENTIAL GET ERROR", creds.error()});
    return Fail(r, creds.error());
  }
  // Refers into creds, which therefore has to stay in scope until the lookup and its messages are
  // done.
  const std::string& type = creds->ProviderType;
  log({"<DEBUG>", "SignerRouter", "Provider Type", type});
  auto it = signers.find(type);
  if (it == signers.end()) {
    arvexerr::Err err =
        arvexerr::New("SignerRouterMissingHandler", "No Handler Found for Type " + type, nullptr);
    log({"<DEBUG>", "SignerRouter", "No Handler Found", err});
    return Fail(r, err);
  }
  log({"<DEBUG>", "SignerRouter", "Delegating to", it->second.Name});
  it->second.Fn(r);
}

request::NamedHandler defaultRequestSignerRouter() {
  // Copies of the handler share this one router through the pointer, and the const type keeps its
  // table from changing.
  auto router = std::make_shared<const requestSignerRouter>(DefaultSignerHandlerForProviderType());
  return {"signer.requestsignerrouter",
          [router](request::Request& r) { router->delegateRequestToSigner(r); }};
}

const request::NamedHandler& SignRequestHandler() {
  static const base::NoDestructor<request::NamedHandler> handler(defaultRequestSignerRouter());
  return *handler;
}

}  // namespace objectstorage::signer
