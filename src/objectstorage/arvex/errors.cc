#include "objectstorage/arvex/errors.h"

namespace objectstorage::arvex {

const arvexerr::ErrorPtr& ErrMissingRegion() {
  static const auto& err = *new arvexerr::ErrorPtr(
      arvexerr::New("MissingRegion", "could not find region configuration", nullptr));
  return err;
}

const arvexerr::ErrorPtr& ErrMissingEndpoint() {
  static const auto& err = *new arvexerr::ErrorPtr(arvexerr::New(
      "MissingEndpoint", "'Endpoint' configuration is required for this service", nullptr));
  return err;
}

}  // namespace objectstorage::arvex
