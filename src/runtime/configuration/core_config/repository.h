#pragma once
// The configuration repository: the one object through which the runtime and the plug-in reach the
// host's core and Cloud Foundry files. Most operations are the core store's; a few combine both
// stores (login state, Cloud Foundry targeting, the user's e-mail) or change both files.
#include <memory>
#include <string>

#include "platform/env.h"
#include "runtime/configuration/core_config/cf_config.h"
#include "runtime/configuration/core_config/core_store.h"

namespace runtime::configuration::core_config {

// Every operation of the core store, and these of its own. The repository also answers a few of
// the core store's operations from both files: `IsLoggedIn` (either file's token), `UserEmail`
// (the core token's, else the Cloud Foundry token's), `HasTargetedZenvo` (only with a Cloud
// Foundry target), and `ClearSession`, `UnsetAPI`, `SetColorEnabled`, `SetLocale`,
// `SetSSLDisabled` and `SetTrace` change both files.
class ReadWriter : public CoreConfigStore {
 public:
  // The Cloud Foundry store, whose `UnsetAPI` also clears the core file's enterprise Cloud
  // Foundry targeting.
  virtual core_config::CFConfig& CFConfig() = 0;
  // The Cloud Foundry file has an API endpoint.
  virtual bool HasTargetedCF() = 0;
  virtual bool HasTargetedPublicCF() = 0;
  virtual bool IsLoggedInWithServiceID() = 0;

 protected:
  ReadWriter(std::shared_ptr<Persistor> core_persistor, ErrorHandler handler)
      : CoreConfigStore(std::move(core_persistor), std::move(handler)) {}
};

// A repository over the two files of the configuration directory; the paths are fixed now. No file
// is read yet.
std::unique_ptr<ReadWriter> NewCoreConfig(const platform::EnvSnapshot& env, ErrorHandler handler);
std::unique_ptr<ReadWriter> NewCoreConfigFromPersistor(std::shared_ptr<Persistor> cf_persistor,
                                                       std::shared_ptr<Persistor> core_persistor,
                                                       ErrorHandler handler);

}  // namespace runtime::configuration::core_config
