#pragma once
// Read-only views of a partition record: small values that may be copied freely. Every view made
// from one `Partition` shares that partition's one immutable record.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "objectstorage/arvex/endpoints/model.h"
#include "objectstorage/arvex/endpoints/options.h"

namespace objectstorage::endpoints {

class Region;
class Service;
class Endpoint;

class Partition final : public Resolver {
 public:
  std::string ID() const { return id_; }
  std::string DNSSuffix() const { return dnsSuffix_; }

  EndpointResult EndpointFor(std::string_view service, std::string_view region,
                             const std::vector<OptionSetter>& setters) const override;

  // One view for each region of the partition.
  std::map<std::string, Region> Regions() const;
  // One view for each service of the partition.
  std::map<std::string, Service> Services() const;

 private:
  friend Partition PartitionOf(std::shared_ptr<const partition> record);
  explicit Partition(std::shared_ptr<const partition> record);

  std::string id_;
  std::string dnsSuffix_;
  std::shared_ptr<const partition> p_;
};

// The view of a partition record; the view keeps the record alive.
Partition PartitionOf(std::shared_ptr<const partition> record);

class Region {
 public:
  Region(std::string id, std::string desc, std::shared_ptr<const partition> p)
      : id_(std::move(id)), desc_(std::move(desc)), p_(std::move(p)) {}

  std::string ID() const { return id_; }
  std::string Description() const { return desc_; }

  EndpointResult ResolveEndpoint(std::string_view service,
                                 const std::vector<OptionSetter>& setters) const;
  // The services that list this region among their endpoint keys.
  std::map<std::string, Service> Services() const;

 private:
  std::string id_;
  std::string desc_;
  std::shared_ptr<const partition> p_;
};

class Service {
 public:
  Service(std::string id, std::shared_ptr<const partition> p)
      : id_(std::move(id)), p_(std::move(p)) {}

  std::string ID() const { return id_; }

  EndpointResult ResolveEndpoint(std::string_view region,
                                 const std::vector<OptionSetter>& setters) const;
  // The endpoint keys of the service that are regions of the partition.
  std::map<std::string, Region> Regions() const;
  // Every endpoint key of the service, partition-wide keys included.
  std::map<std::string, Endpoint> Endpoints() const;

 private:
  std::string id_;
  std::shared_ptr<const partition> p_;
};

class Endpoint {
 public:
  Endpoint(std::string id, std::string serviceID, std::shared_ptr<const partition> p)
      : id_(std::move(id)), serviceID_(std::move(serviceID)), p_(std::move(p)) {}

  std::string ID() const { return id_; }
  std::string ServiceID() const { return serviceID_; }

  EndpointResult ResolveEndpoint(const std::vector<OptionSetter>& setters) const;

 private:
  std::string id_;
  std::string serviceID_;
  std::shared_ptr<const partition> p_;
};

}  // namespace objectstorage::endpoints
