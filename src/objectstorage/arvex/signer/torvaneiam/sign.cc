/*
 * Puts a bearer token from the request's credentials into its headers. Sign checks the
 * credentials, then the token type, then the access token, and writes a header only after these
 * checks pass, so a failure leaves the request's headers as they were. The two error objects are
 * made once and shared by their callers.
 */
#include "objectstorage/arvex/signer/torvaneiam/sign.h"

#include "base/memory/no_destructor.h"
#include "objectstorage/arvex/credentials/credentials.h"

namespace objectstorage::torvaneiam {

namespace {

// Serves as the handler's name, as the source in log lines and as the code of both token errors,
// so changing it changes all of these.
constexpr std::string_view kHandlerName = "torvaneiam.SignRequestHandler";

void Fail(request::Request& r, arvexerr::Err err) {
  r.Error = std::move(err);
  r.SignedHeaderVals.clear();
}

}  // namespace

void Sign(request::Request& r) {
  const bool debug = r.Config.LogLevel.Matches(arvex::LogDebug) && r.Config.Logger != nullptr;
  auto log = [&](const std::vector<arvex::LogItem>& items) {
    if (debug) r.Config.Logger->Log(items);
  };
  if (!r.Config.Credentials) return Fail(r, credentials::ErrMissingCredentials());

  credentials::ValueResult creds = r.Config.Credentials->Get();
  if (!creds.ok()) {
    log({"<DEBUG>", std::string(kHandlerName), "CREDENTIAL GET ERROR", creds.error()});
    return Fail(r, creds.error());
  }
  // Refers into creds, which has to outlive it.
  const token::Token& token = creds->Token;
  // The type is checked first, so a token with neither part reports the missing type.
  if (token.TokenType.empty()) {
    log({"<DEBUG>", errTokenTypeNotSet()});
    return Fail(r, errTokenTypeNotSet());
  }
  if (token.AccessToken.empty()) {
    log({"<DEBUG>", errAccessTokenNotSet()});
    return Fail(r, errAccessTokenNotSet());
  }
  http::Header& header = r.HTTPRequest->Header;
  if (header.Get(kServiceInstanceHeader).empty() && !creds->ServiceInstanceID.empty()) {
    log({"<DEBUG>", "Setting the 'torvane-service-instance-id' from the Credentials"});
    header.Set(kServiceInstanceHeader, creds->ServiceInstanceID);
  }
  // Set replaces an Authorization value already present, so signing again does not pile up values.
  header.Set("Authorization", token.TokenType + " " + token.AccessToken);
  log({"<DEBUG>", std::string(kHandlerName), "Set Header Authorization", token.TokenType});
}

const request::NamedHandler& SignRequestHandler() {
  static const base::NoDestructor<request::NamedHandler> handler(std::string{kHandlerName},
                                                                 request::HandlerFunc(Sign));
  return *handler;
}

const arvexerr::ErrorPtr& errTokenTypeNotSet() {
  static const base::NoDestructor<arvexerr::ErrorPtr> err(
      arvexerr::New(std::string(kHandlerName), "Token Type Not Set", nullptr));
  return *err;
}

const arvexerr::ErrorPtr& errAccessTokenNotSet() {
  static const base::NoDestructor<arvexerr::ErrorPtr> err(
      arvexerr::New(std::string(kHandlerName), "Access Token Not Set", nullptr));
  return *err;
}

}  // namespace objectstorage::torvaneiam
