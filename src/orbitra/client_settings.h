#pragma once
// What the service client takes from the start of its run: settings of the environment and the
// transport's.
#include <string>

#include "platform/env.h"
#include "platform/transport.h"

namespace orbitra {

struct ClientSettings {
  // The value of the template upload's X-Feature-Upload-Tar-Workspace header ("" still sends it).
  std::string UploadTarFeature;
  // The proxies and the limits on a peer, for every exchange of the client.
  platform::TransportSettings Transport;
};

// The settings of a run in `env`: X_FEATURE_UPLOAD_TAR and the transport's settings.
ClientSettings ClientSettingsOf(const platform::EnvSnapshot& env);

}  // namespace orbitra
