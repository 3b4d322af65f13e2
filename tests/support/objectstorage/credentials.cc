/*
 * Wraps the value in a provider built here, so callers get no handle on its fetch count.
 */
#include "tests/support/objectstorage/credentials.h"

namespace support::objectstorage {

std::shared_ptr<credentials::Credentials> FixedCredentials(credentials::Value v) {
  return credentials::Credentials::NewCredentials(std::make_shared<FixedProvider>(std::move(v)));
}

}  // namespace support::objectstorage
