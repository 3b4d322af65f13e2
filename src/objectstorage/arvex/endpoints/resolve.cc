/*
 * Turns a service id and a region into a URL and signing values, using one partition's records.
 * `partition::EndpointFor` runs the setters, picks the service record, rewrites the region in two
 * legacy cases and asks `service::endpointForRegion` for a record; `endpoint::resolve` then lays
 * that record over the defaults and fills in the host template. The region must have its final
 * value before the lookup, since the same value goes on into the host, the signing region and the
 * unknown-endpoint error.
 */
#include "objectstorage/arvex/endpoints/resolve.h"

#include <algorithm>

#include "base/memory/no_destructor.h"
#include "objectstorage/arvex/endpoints/errors.h"

namespace objectstorage::endpoints {
namespace {

constexpr std::string_view kDefaultScheme = "https";
constexpr std::string_view kDefaultSigner = "v4";
constexpr std::string_view kGlobalKey = "arvex-global";

bool isLegacyGlobalRegion(std::string_view service, std::string_view region) {
  for (const legacyGlobalRegion& entry : legacyGlobalRegions) {
    if (entry.service != service) continue;
    // The first entry for a service decides, so its regions must all stand in that one entry.
    return std::find(entry.regions.begin(), entry.regions.end(), region) != entry.regions.end();
  }
  return false;
}

// Replaces the first occurrence of `placeholder`; any later one stays.
void replaceFirst(std::string& text, std::string_view placeholder, std::string_view value) {
  std::size_t at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), value);
}

template <class Map>
std::vector<std::string> keysOf(const Map& map) {
  std::vector<std::string> keys;
  keys.reserve(map.size());
  for (const auto& entry : map) keys.push_back(entry.first);
  return keys;
}

// Lives as long as the process because a `Lookup` carries its address out of `endpointForRegion`.
const endpoint& emptyEndpoint() {
  static const base::NoDestructor<endpoint> empty;
  return *empty;
}

const service& emptyService() {
  static const base::NoDestructor<service> empty;
  return *empty;
}

}  // namespace

std::string getByPriority(const std::vector<std::string>& list,
                          const std::array<std::string_view, 2>& priority,
                          std::string_view fallback) {
  if (list.empty()) return std::string(fallback);
  for (std::string_view wanted : priority) {
    for (const std::string& entry : list) {
      if (entry == wanted) return entry;
    }
  }
  return list.front();
}

std::string getEndpointScheme(const std::vector<std::string>& protocols, bool disableSSL) {
  if (disableSSL) return "http";
  return getByPriority(protocols, protocolPriority, kDefaultScheme);
}

bool allowLegacyEmptyRegion(std::string_view service) {
  // The binary search relies on byte order, which the header asserts at compile time.
  return std::binary_search(legacyEmptyRegionServices.begin(), legacyEmptyRegionServices.end(),
                            service);
}

std::vector<std::string> serviceList(const services& s) { return keysOf(s); }
std::vector<std::string> endpointList(const endpoints& e) { return keysOf(e); }

// Lays `other` over this record field by field: a set field replaces, an empty one leaves what is
// there. Lists are replaced whole, never joined.
void endpoint::mergeIn(const endpoint& other) {
  if (!other.Hostname.empty()) Hostname = other.Hostname;
  if (!other.Protocols.empty()) Protocols = other.Protocols;
  if (!other.SignatureVersions.empty()) SignatureVersions = other.SignatureVersions;
  if (!other.CredentialScope.Region.empty()) CredentialScope.Region = other.CredentialScope.Region;
  if (!other.CredentialScope.Service.empty()) {
    CredentialScope.Service = other.CredentialScope.Service;
  }
  if (!other.SSLCommonName.empty()) SSLCommonName = other.SSLCommonName;
  // An explicit false overrides too, so a more specific record can switch off what its defaults
  // turn on.
  if (other.HasDualStack != boxedBoolUnset) HasDualStack = other.HasDualStack;
  if (!other.DualStackHostname.empty()) DualStackHostname = other.DualStackHostname;
}

ResolvedEndpoint endpoint::resolve(std::string_view service, std::string_view partitionID,
                                   std::string_view region, std::string_view dnsSuffix,
                                   const std::vector<const endpoint*>& defaults,
                                   const Options& options) const {
  // Weakest first: the defaults in the order given, then this record, so its own fields win.
  endpoint merged;
  for (const endpoint* d : defaults) merged.mergeIn(*d);
  merged.mergeIn(*this);

  ResolvedEndpoint out;
  out.PartitionID = std::string(partitionID);
  out.SigningRegion =
      merged.CredentialScope.Region.empty() ? std::string(region) : merged.CredentialScope.Region;
  if (merged.CredentialScope.Service.empty()) {
    out.SigningName = std::string(service);
    out.SigningNameDerived = true;
  } else {
    out.SigningName = merged.CredentialScope.Service;
  }

  std::string host = merged.Hostname;
  std::string host_region(region);
  // For s3 in "us-east-1" the region passed in is already "arvex-global", while the merged scope
  // signs for "us-east-1". Taking the signing region gives "s3.dualstack.us-east-1" instead of a
  // host with "arvex-global" in it.
  if (options.UseDualStack && merged.HasDualStack == boxedTrue) {
    host = merged.DualStackHostname;
    host_region = out.SigningRegion;
  }
  replaceFirst(host, "{service}", service);
  replaceFirst(host, "{region}", host_region);
  replaceFirst(host, "{dnsSuffix}", dnsSuffix);

  out.URL = getEndpointScheme(merged.Protocols, options.DisableSSL) + "://" + host;
  out.SigningMethod = getByPriority(merged.SignatureVersions, signerPriority, kDefaultSigner);
  return out;
}

service::Lookup service::endpointForRegion(std::string_view region) const {
  // A service that is not regionalised answers with its partition endpoint's record whatever the
  // region; `found` tells only whether the caller named that key, which matters under strict
  // matching.
  if (IsRegionalized == boxedFalse) {
    auto it = Endpoints.find(PartitionEndpoint);
    const endpoint* record = it == Endpoints.end() ? &emptyEndpoint() : &it->second;
    return {record, region == PartitionEndpoint};
  }
  auto it = Endpoints.find(std::string(region));
  if (it == Endpoints.end()) return {&emptyEndpoint(), false};
  return {&it->second, true};
}

EndpointResult partition::EndpointFor(std::string_view serviceID, std::string_view regionID,
                                      const std::vector<OptionSetter>& setters) const {
  Options options;
  options.Set(setters);

  auto listed = serviceID.empty() ? Services.end() : Services.find(std::string(serviceID));
  // An empty service id fails even with `ResolveUnknownService`.
  if (serviceID.empty() || (listed == Services.end() && !options.ResolveUnknownService)) {
    return {{}, NewUnknownServiceError(ID, std::string(serviceID), serviceList(Services))};
  }
  const service& s = listed == Services.end() ? emptyService() : listed->second;

  std::string region(regionID);
  if (region.empty() && allowLegacyEmptyRegion(serviceID) && !s.PartitionEndpoint.empty()) {
    region = s.PartitionEndpoint;
  }
  // Unset behaves like legacy; only `kRegional` keeps "us-east-1" as the region.
  if (serviceID == "s3" &&
      options.S3UsEast1RegionalEndpoint !=
          ::objectstorage::endpoints::S3UsEast1RegionalEndpoint::kRegional &&
      isLegacyGlobalRegion(serviceID, region)) {
    region = std::string(kGlobalKey);
  }

  service::Lookup lookup = s.endpointForRegion(region);
  // A region still empty after the rules above fails even without strict matching. Any other miss
  // goes on with the empty record, so the host comes from the defaults.
  if (region.empty() || (!lookup.found && options.StrictMatching)) {
    return {{},
            NewUnknownEndpointError(ID, std::string(serviceID), region, endpointList(s.Endpoints))};
  }
  return {
      lookup.record->resolve(serviceID, ID, region, DNSSuffix, {&Defaults, &s.Defaults}, options),
      nullptr};
}

}  // namespace objectstorage::endpoints
