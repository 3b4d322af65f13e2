#pragma once
// The configuration errors of the client: a client without region, a service without the explicit
// endpoint it needs. Each is one shared value, made on first use.
#include "objectstorage/arvex/arvexerr/errors.h"

namespace objectstorage::arvex {

// "MissingRegion: could not find region configuration"
const arvexerr::ErrorPtr& ErrMissingRegion();
// "MissingEndpoint: 'Endpoint' configuration is required for this service"
const arvexerr::ErrorPtr& ErrMissingEndpoint();

}  // namespace objectstorage::arvex
