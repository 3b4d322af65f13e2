// A partition of the endpoint model in its JSON document form, as the endpoint table's reader
// takes it. A document either reads or fails with a message; one that reads is written and read
// back to the same JSON, read in parts or decoded in place over an earlier value alike. Every
// service of a partition that reads resolves in each of its listed regions and endpoint keys and in
// a region it does not list, with and without the options: to a URL of its scheme and host in the
// partition, or to an error; a service the partition does not list resolves only when asked to.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/json/json.h"
#include "check.h"
#include "objectstorage/arvex/endpoints/model.h"
#include "objectstorage/arvex/endpoints/views.h"

namespace {

namespace endpoints = objectstorage::endpoints;

// Enough of each list to reach every path of the resolver without letting a long document
// multiply into millions of resolutions.
constexpr size_t kMostKeys = 8;

void CheckResolved(const endpoints::EndpointResult& result, const endpoints::partition& p,
                   bool disable_ssl) {
  if (!result.ok()) {
    fuzz::Check(!result.error()->Error().empty(), "an endpoint that does not resolve is told why");
    fuzz::Check(*result == endpoints::ResolvedEndpoint{},
                "an endpoint that does not resolve is empty");
    return;
  }
  fuzz::Check(result->PartitionID == p.ID, "an endpoint resolves in its partition");
  fuzz::Check(result->URL.find("://") != std::string::npos,
              "a resolved endpoint is a scheme and a host");
  fuzz::Check(!disable_ssl || result->URL.rfind("http://", 0) == 0,
              "an endpoint without SSL is plain HTTP");
}

void Resolve(const endpoints::partition& p, const std::string& service, const std::string& region) {
  const std::vector<std::vector<endpoints::OptionSetter>> option_sets = {
      {},
      {[](endpoints::Options& o) {
        o.DisableSSL = true;
        o.UseDualStack = true;
        o.StrictMatching = true;
        o.S3UsEast1RegionalEndpoint = endpoints::S3UsEast1RegionalEndpoint::kRegional;
      }},
  };
  for (size_t i = 0; i < option_sets.size(); ++i) {
    endpoints::EndpointResult first = p.EndpointFor(service, region, option_sets[i]);
    CheckResolved(first, p, i == 1);
    endpoints::EndpointResult again = p.EndpointFor(service, region, option_sets[i]);
    fuzz::Check(*again == *first && (again.error() == nullptr) == (first.error() == nullptr),
                "resolving again gives the same endpoint");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  fuzz::CheckRecordRoundTrip<endpoints::partition>(bytes);
  auto p = std::make_shared<endpoints::partition>();
  if (base::DecodeJson(bytes, *p)) return 0;

  size_t services = 0;
  for (const auto& [id, s] : p->Services) {
    if (++services > kMostKeys) break;
    std::vector<std::string> regions = {"", "nowhere-1"};
    for (const auto& [region, unused] : p->Regions) {
      if (regions.size() >= kMostKeys) break;
      regions.push_back(region);
    }
    for (const auto& [key, unused] : s.Endpoints) {
      if (regions.size() >= 2 * kMostKeys) break;
      regions.push_back(key);
    }
    for (const std::string& region : regions) Resolve(*p, id, region);
  }
  const std::string unknown = "not-a-listed-service";
  if (!p->Services.count(unknown)) {
    endpoints::EndpointResult refused = p->EndpointFor(unknown, "r-1", {});
    fuzz::Check(refused.error() != nullptr, "a service the partition does not list is refused");
    endpoints::EndpointResult asked = p->EndpointFor(
        unknown, "r-1", {[](endpoints::Options& o) { o.ResolveUnknownService = true; }});
    CheckResolved(asked, *p, false);
    fuzz::Check(asked.error() == nullptr,
                "a service not listed resolves from the defaults when asked");
  }

  // The read-only views of the same record.
  const endpoints::Partition view = endpoints::PartitionOf(p);
  fuzz::Check(view.ID() == p->ID && view.DNSSuffix() == p->DNSSuffix,
              "a partition's view names it");
  size_t seen = 0;
  for (const auto& [id, service] : view.Services()) {
    if (++seen > kMostKeys) break;
    for (const auto& [key, endpoint] : service.Endpoints()) {
      if (++seen > 4 * kMostKeys) break;
      CheckResolved(endpoint.ResolveEndpoint({}), *p, false);
    }
    (void)service.Regions();
  }
  seen = 0;
  for (const auto& [id, region] : view.Regions()) {
    if (++seen > kMostKeys) break;
    (void)region.Services();
  }
  return 0;
}
