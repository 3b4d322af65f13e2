/*
 * Provides fixed errors with the code SharedConfigErr, each created on the first call of its
 * function.
 */
#include "objectstorage/arvex/session/errors.h"

namespace objectstorage::session {

namespace {

// Allocates a new error on each call and never frees it, so the reference stays valid until the
// process ends. Callers keep the result in a static, which limits this to one allocation per
// message.
const arvexerr::ErrorPtr& Fixed(const char* message) {
  return *new arvexerr::ErrorPtr(arvexerr::New("SharedConfigErr", message, nullptr));
}

}  // namespace

const arvexerr::ErrorPtr& ErrSharedConfigSourceCollision() {
  static const auto& err =
      Fixed("only source profile or credential source can be specified, not both");
  return err;
}

const arvexerr::ErrorPtr& ErrSharedConfigECSContainerEnvVarEmpty() {
  static const auto& err = Fixed(
      "EcsContainer was specified as the credential_source, but "
      "'ARVEX_CONTAINER_CREDENTIALS_RELATIVE_URI' was not set");
  return err;
}

const arvexerr::ErrorPtr& ErrSharedConfigInvalidCredSource() {
  static const auto& err =
      Fixed("credential source values must be EcsContainer, Ec2InstanceMetadata, or Environment");
  return err;
}

}  // namespace objectstorage::session
