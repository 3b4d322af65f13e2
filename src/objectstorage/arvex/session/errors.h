#pragma once
// What the shared-configuration loader reports about a profile, and its switch.
#include "objectstorage/arvex/arvexerr/errors.h"

namespace objectstorage::session {

// A profile that names both a source profile and a credential source.
const arvexerr::ErrorPtr& ErrSharedConfigSourceCollision();
// A credential source EcsContainer without ARVEX_CONTAINER_CREDENTIALS_RELATIVE_URI set.
const arvexerr::ErrorPtr& ErrSharedConfigECSContainerEnvVarEmpty();
// A credential source other than EcsContainer, Ec2InstanceMetadata and Environment.
const arvexerr::ErrorPtr& ErrSharedConfigInvalidCredSource();

// Whether the shared configuration files are read as the environment says, never, or always.
enum class SharedConfigState : int {
  SharedConfigStateFromEnv = 0,
  SharedConfigDisable = 1,
  SharedConfigEnable = 2,
};

}  // namespace objectstorage::session
