/*
 * Builds the built-in partitions from the compact records in `defaults` and picks the one that
 * serves a region. `builtinPartition` builds a partition on first request and keeps it;
 * `DefaultPartitions` wraps them all, in table order, and so builds every one. The default
 * resolver relies on that shared order: it tests a partition by index and returns the wrapper at
 * the same index.
 */
#include "objectstorage/arvex/endpoints/table.h"

#include "base/memory/no_destructor.h"
#include "base/threads/once.h"
#include "objectstorage/arvex/endpoints/defaults.h"

namespace objectstorage::endpoints {
namespace {

std::string textOf(defaults::Text text) { return std::string(defaults::TextOf(text)); }

std::vector<std::string> textsOf(defaults::Run run) {
  std::vector<std::string> out;
  out.reserve(run.count);
  for (defaults::Text text : defaults::TextItems(run)) out.push_back(textOf(text));
  return out;
}

// Copies the texts into strings of its own; a record may serve several keys, and each gets a
// separate `endpoint`.
endpoint recordOf(std::uint32_t index) {
  const defaults::EndpointRecord& r = defaults::Record(index);
  endpoint e;
  e.Hostname = textOf(r.hostname);
  e.Protocols = textsOf(r.protocols);
  e.CredentialScope.Region = textOf(r.credential_scope_region);
  e.CredentialScope.Service = textOf(r.credential_scope_service);
  e.HasDualStack = boxedBool{r.has_dual_stack};
  e.DualStackHostname = textOf(r.dual_stack_hostname);
  e.SignatureVersions = textsOf(r.signature_versions);
  e.SSLCommonName = textOf(r.ssl_common_name);
  return e;
}

// The arrays are sorted, so every entry goes to the end of its map.
std::shared_ptr<const partition> build(const defaults::PartitionEntry& entry) {
  auto p = std::make_shared<partition>();
  p->ID = textOf(entry.id);
  p->Name = textOf(entry.name);
  p->DNSSuffix = textOf(entry.dns_suffix);
  p->RegionRegex = regionRegex::Compile(defaults::TextOf(entry.region_regex));
  p->Defaults = recordOf(entry.defaults);
  for (const defaults::RegionEntry& r : defaults::Regions(entry.regions)) {
    p->Regions.emplace_hint(p->Regions.end(), textOf(r.id), region{textOf(r.description)});
  }
  for (const defaults::ServiceEntry& s : defaults::Services(entry.services)) {
    service record;
    record.PartitionEndpoint = textOf(s.partition_endpoint);
    record.IsRegionalized = boxedBool{s.is_regionalized};
    record.Defaults = recordOf(s.defaults);
    for (const defaults::EndpointEntry& e : defaults::Endpoints(s.endpoints)) {
      record.Endpoints.emplace_hint(record.Endpoints.end(), textOf(e.key), recordOf(e.record));
    }
    p->Services.emplace_hint(p->Services.end(), textOf(s.id), std::move(record));
  }
  return p;
}

// One flag and one slot for each partition. `count` must stay the first member, because the two
// arrays are sized from it and members are initialised in order of declaration.
struct BuiltPartitions {
  std::size_t count = defaults::Partitions().size();
  std::unique_ptr<base::OnceFlag[]> once = std::make_unique<base::OnceFlag[]>(count);
  std::unique_ptr<std::shared_ptr<const partition>[]> records =
      std::make_unique<std::shared_ptr<const partition>[]>(count);
};

BuiltPartitions& builtPartitions() {
  static base::NoDestructor<BuiltPartitions> built;
  return *built;
}

// Chooses the partition by region alone; whether the service exists there is left to that
// partition to decide.
class defaultResolver final : public Resolver {
 public:
  EndpointResult EndpointFor(std::string_view service, std::string_view region,
                             const std::vector<OptionSetter>& setters) const override {
    return partitionFor(region).EndpointFor(service, region, setters);
  }

 private:
  static const Partition& partitionFor(std::string_view region) {
    const std::vector<Partition>& all = DefaultPartitions();
    // Exact listings are tried in all partitions before any pattern, so a pattern in an earlier
    // partition cannot claim a region that a later one lists.
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (builtinPartition(i)->Regions.count(std::string(region)) > 0) return all[i];
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (builtinPartition(i)->RegionRegex.MatchString(region)) return all[i];
    }
    // A region that is neither listed nor matched goes to "arvex", where it may still resolve from
    // defaults.
    for (const Partition& p : all) {
      if (p.ID() == "arvex") return p;
    }
    return all.front();
  }
};

}  // namespace

std::size_t builtinPartitionCount() { return builtPartitions().count; }

// `index` must be below `builtinPartitionCount()`; it is not checked. The returned reference stays
// valid because the arrays are never resized or destroyed.
const std::shared_ptr<const partition>& builtinPartition(std::size_t index) {
  BuiltPartitions& built = builtPartitions();
  // Concurrent first callers for one index share a single build, and each index has its own flag,
  // so building one partition does not build the others.
  base::CallOnce(built.once[index],
                 [&] { built.records[index] = build(defaults::Partitions()[index]); });
  return built.records[index];
}

const std::vector<Partition>& DefaultPartitions() {
  // The lambda runs once, when the static is initialised; later calls return the same list.
  static const base::NoDestructor<std::vector<Partition>> list([] {
    std::vector<Partition> partitions;
    for (std::size_t i = 0; i < builtinPartitionCount(); ++i) {
      partitions.push_back(PartitionOf(builtinPartition(i)));
    }
    return partitions;
  }());
  return *list;
}

const std::shared_ptr<const Resolver>& DefaultResolver() {
  static const base::NoDestructor<std::shared_ptr<const Resolver>> resolver(
      std::make_shared<const defaultResolver>());
  return *resolver;
}

}  // namespace objectstorage::endpoints
