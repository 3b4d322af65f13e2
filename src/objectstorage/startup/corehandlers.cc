#include "objectstorage/arvex/corehandlers/user_agent.h"
#include "objectstorage/startup/keep.h"
#include "objectstorage/startup/startup.h"

namespace objectstorage::corehandlers {

// The User-Agent token and its handler are made on first use.
void StartUp() {
  startup::Keep(kSDKName);
  startup::Keep(kSDKVersion);
}

}  // namespace objectstorage::corehandlers
