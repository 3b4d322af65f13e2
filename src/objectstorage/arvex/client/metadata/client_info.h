#pragma once
// The description of the service a client talks to.
#include <string>

namespace objectstorage::metadata {

struct ClientInfo {
  std::string ServiceName;
  std::string ServiceID;
  std::string APIVersion;
  std::string PartitionID;
  std::string Endpoint;
  std::string SigningName;
  std::string SigningRegion;
  std::string JSONVersion;
  std::string TargetPrefix;
};

}  // namespace objectstorage::metadata
