#pragma once
// The catalogue's start-up, run once before anything else of the plug-in: the host's configured
// locale is read through a fresh repository over the host's configuration files (a missing core
// file is created; a file that cannot be read simply gives no locale), the operating system is
// asked when the host names none, and `T` and `LangHeader` are fixed for the process. Both the
// host's files and the operating system's locale are found through `env`, the process's
// environment: the catalogue is chosen before any context exists.
#include "platform/env.h"

namespace i18n {

void StartUp(const platform::EnvSnapshot& env);

}  // namespace i18n
