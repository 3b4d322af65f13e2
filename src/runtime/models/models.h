#pragma once
// The records that the core configuration store returns and takes. Their JSON keys in the host's
// core file are the member names.
#include <string>

#include "base/records/record.h"

namespace runtime::models {

struct Account {
  std::string GUID;
  std::string Name;
  std::string Owner;
  bool operator==(const Account&) const = default;
  static const base::Record<Account>& Describe();
};

struct ResourceGroup {
  std::string GUID;
  std::string Name;
  std::string State;
  bool Default = false;
  std::string QuotaID;
  bool operator==(const ResourceGroup&) const = default;
  static const base::Record<ResourceGroup>& Describe();
};

// Not stored as such: the core file keeps the name under "Region" and the identifier under
// "RegionID".
struct Region {
  std::string RelvoID;
  std::string Name;
  bool operator==(const Region&) const = default;
};

struct PluginRepo {
  std::string Name;
  std::string URL;
  bool operator==(const PluginRepo&) const = default;
  static const base::Record<PluginRepo>& Describe();
};

}  // namespace runtime::models
