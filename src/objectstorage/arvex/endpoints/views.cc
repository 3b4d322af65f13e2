/*
 * Turns one partition record into lightweight views and sends their lookups back to it. Each view
 * keeps its ids and a shared pointer to the record, so it stays usable after the Partition that
 * made it is gone. Resolving from any view ends in the record's EndpointFor, with the view's own
 * ids filling in the service or region. Enumerations build a new map on every call.
 */
#include "objectstorage/arvex/endpoints/views.h"

namespace objectstorage::endpoints {
namespace {

// The service record of `id`, or null when the partition does not list it.
const service* serviceOf(const partition& p, const std::string& id) {
  // The returned pointer points into the record, so it is valid only while the caller holds that
  // record.
  auto it = p.Services.find(id);
  return it == p.Services.end() ? nullptr : &it->second;
}

}  // namespace

// `p_` is declared last and so initialized last; the ids are read before `record` is moved from.
// `record` must not be null.
Partition::Partition(std::shared_ptr<const partition> record)
    : id_(record->ID), dnsSuffix_(record->DNSSuffix), p_(std::move(record)) {}

Partition PartitionOf(std::shared_ptr<const partition> record) {
  return Partition(std::move(record));
}

EndpointResult Partition::EndpointFor(std::string_view service, std::string_view region,
                                      const std::vector<OptionSetter>& setters) const {
  return p_->EndpointFor(service, region, setters);
}

std::map<std::string, Region> Partition::Regions() const {
  std::map<std::string, Region> out;
  for (const auto& [id, r] : p_->Regions) out.emplace(id, Region(id, r.Description, p_));
  return out;
}

std::map<std::string, Service> Partition::Services() const {
  std::map<std::string, Service> out;
  for (const auto& entry : p_->Services) out.emplace(entry.first, Service(entry.first, p_));
  return out;
}

EndpointResult Region::ResolveEndpoint(std::string_view service,
                                       const std::vector<OptionSetter>& setters) const {
  return p_->EndpointFor(service, id_, setters);
}

std::map<std::string, Service> Region::Services() const {
  std::map<std::string, Service> out;
  for (const auto& [id, s] : p_->Services) {
    if (s.Endpoints.count(id_) > 0) out.emplace(id, Service(id, p_));
  }
  return out;
}

EndpointResult Service::ResolveEndpoint(std::string_view region,
                                        const std::vector<OptionSetter>& setters) const {
  return p_->EndpointFor(id_, region, setters);
}

std::map<std::string, Region> Service::Regions() const {
  std::map<std::string, Region> out;
  const service* s = serviceOf(*p_, id_);
  // The public constructor accepts any id, so an unlisted service yields an empty map.
  if (s == nullptr) return out;
  for (const auto& entry : s->Endpoints) {
    // Drops keys that are no region, such as "arvex-global".
    auto r = p_->Regions.find(entry.first);
    if (r != p_->Regions.end()) out.emplace(r->first, Region(r->first, r->second.Description, p_));
  }
  return out;
}

std::map<std::string, Endpoint> Service::Endpoints() const {
  std::map<std::string, Endpoint> out;
  const service* s = serviceOf(*p_, id_);
  if (s == nullptr) return out;
  for (const auto& entry : s->Endpoints) out.emplace(entry.first, Endpoint(entry.first, id_, p_));
  return out;
}

EndpointResult Endpoint::ResolveEndpoint(const std::vector<OptionSetter>& setters) const {
  // The endpoint key is passed as the region, even when it names none.
  return p_->EndpointFor(serviceID_, id_, setters);
}

}  // namespace objectstorage::endpoints
