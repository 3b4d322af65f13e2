/*
 * Builds each configuration error once, in a function-local static, and returns a reference to
 * that same pointer on every call.
 */
#include "objectstorage/arvex/errors.h"

#include "base/memory/no_destructor.h"

namespace objectstorage::arvex {

const arvexerr::ErrorPtr& ErrMissingRegion() {
  // NoDestructor leaves the value undestroyed at exit.
  static const base::NoDestructor<arvexerr::ErrorPtr> err(
      arvexerr::New("MissingRegion", "could not find region configuration", nullptr));
  return *err;
}

const arvexerr::ErrorPtr& ErrMissingEndpoint() {
  static const base::NoDestructor<arvexerr::ErrorPtr> err(arvexerr::New(
      "MissingEndpoint", "'Endpoint' configuration is required for this service", nullptr));
  return *err;
}

}  // namespace objectstorage::arvex
