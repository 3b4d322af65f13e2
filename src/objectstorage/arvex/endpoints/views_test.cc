/*
 * Checks the views on a small record decoded from JSON, where each expected list can be read off
 * the text, and then on the built-in arvex partition. The small record covers enumeration, an
 * unlisted service and the equality of the different ways to resolve. The built-in one shows the
 * same rules on real services, along with the effect of strict matching.
 */
#include "objectstorage/arvex/endpoints/views.h"

#include <gtest/gtest.h>

#include "base/records/record.h"
#include "objectstorage/arvex/endpoints/table.h"

namespace objectstorage::endpoints {
namespace {

// The keys come out in map order, which is sorted, so tests can compare them with a literal list.
template <class Map>
std::vector<std::string> Keys(const Map& map) {
  std::vector<std::string> keys;
  for (const auto& entry : map) keys.push_back(entry.first);
  return keys;
}

// "r-2" is listed by no service, "p-global" is no region, and "fips-r-1" is a key beside a real
// region. Each call decodes a new record, so tests share nothing.
std::shared_ptr<const partition> OwnRecord() {
  auto p = std::make_shared<partition>();
  EXPECT_TRUE(base::DecodeJson(R"({"partition": "p", "dnsSuffix": "p.example",
      "defaults": {"hostname": "{service}.{region}.{dnsSuffix}"},
      "regions": {"r-1": {"description": "One"}, "r-2": {"description": "Two"}},
      "services": {"global": {"endpoints": {"p-global": {}}},
                   "regional": {"endpoints": {"r-1": {}, "fips-r-1": {}}}}})",
                               *p)
                  .ok());
  return p;
}

Partition OwnPartition() { return PartitionOf(OwnRecord()); }

TEST(ViewsTest, EnumerationsOfAPartition) {
  Partition p = OwnPartition();
  EXPECT_EQ(p.ID(), "p");
  EXPECT_EQ(p.DNSSuffix(), "p.example");
  std::map<std::string, Region> regions = p.Regions();
  EXPECT_EQ(Keys(regions), (std::vector<std::string>{"r-1", "r-2"}));
  EXPECT_EQ(regions.at("r-2").ID(), "r-2");
  EXPECT_EQ(regions.at("r-2").Description(), "Two");
  EXPECT_EQ(Keys(p.Services()), (std::vector<std::string>{"global", "regional"}));

  // A region that no service lists has no services; a partition-wide key is no region.
  EXPECT_EQ(Keys(regions.at("r-1").Services()), std::vector<std::string>{"regional"});
  EXPECT_TRUE(regions.at("r-2").Services().empty());
  // Copies the view out of a temporary map; a reference would dangle after this statement.
  Service global = p.Services().at("global");
  EXPECT_TRUE(global.Regions().empty());
  EXPECT_EQ(Keys(global.Endpoints()), std::vector<std::string>{"p-global"});

  Service regional = p.Services().at("regional");
  EXPECT_EQ(Keys(regional.Regions()), std::vector<std::string>{"r-1"});
  EXPECT_EQ(regional.Regions().at("r-1").Description(), "One");
  std::map<std::string, Endpoint> endpoints = regional.Endpoints();
  // "fips-r-1" comes first because the map sorts by text, not by the order in the JSON.
  EXPECT_EQ(Keys(endpoints), (std::vector<std::string>{"fips-r-1", "r-1"}));
  EXPECT_EQ(endpoints.at("fips-r-1").ID(), "fips-r-1");
  EXPECT_EQ(endpoints.at("fips-r-1").ServiceID(), "regional");
}

TEST(ViewsTest, UnlistedServiceHasNoRegionsOrEndpoints) {
  // Built directly, since Partition::Services() would not return a service that the record does
  // not list.
  Service missing("missing", OwnRecord());
  EXPECT_TRUE(missing.Regions().empty());
  EXPECT_TRUE(missing.Endpoints().empty());
  // The enumerations are merely empty, but resolving reports an error that names the known
  // services.
  EndpointResult r = missing.ResolveEndpoint("r-1", {});
  ASSERT_NE(r.error(), nullptr);
  EXPECT_EQ(r.error()->Error(),
            "UnknownServiceError: could not resolve endpoint for unknown "
            "service\n\tpartition: "
            "\"p\", service: \"missing\", known: [global regional]");
}

// Each entry point hands the same service and region to the partition.
TEST(ViewsTest, EntryPointsResolveLikeThePartition) {
  Partition p = OwnPartition();
  const std::string want = "https://regional.r-1.p.example";
  EXPECT_EQ(p.EndpointFor("regional", "r-1", {}).value().URL, want);
  EXPECT_EQ(p.Regions().at("r-1").ResolveEndpoint("regional", {}).value().URL, want);
  EXPECT_EQ(p.Services().at("regional").ResolveEndpoint("r-1", {}).value().URL, want);
  EXPECT_EQ(p.Services().at("regional").Endpoints().at("r-1").ResolveEndpoint({}).value().URL,
            want);
  // The key takes the place of {region} in the default host, because its empty entry sets no host
  // of its own.
  EXPECT_EQ(p.Services().at("regional").Endpoints().at("fips-r-1").ResolveEndpoint({}).value().URL,
            "https://regional.fips-r-1.p.example");
  // Calls through the base class, as code holding only a Resolver would.
  const Resolver& resolver = p;
  EXPECT_EQ(resolver.EndpointFor("regional", "r-1", {}).value().URL, want);
}

TEST(ViewsTest, BuiltinTableEnumerations) {
  // The table order puts "arvex" first.
  const Partition& arvex = DefaultPartitions().front();
  std::map<std::string, Service> services = arvex.Services();

  // cloudfront has only its partition-wide key.
  EXPECT_TRUE(services.at("cloudfront").Regions().empty());
  EXPECT_EQ(Keys(services.at("cloudfront").Endpoints()), std::vector<std::string>{"arvex-global"});
  for (const auto& [id, region] : arvex.Regions()) {
    // The reverse view must agree: since cloudfront lists no region, no region may list
    // cloudfront.
    EXPECT_EQ(region.Services().count("cloudfront"), 0u) << id;
  }

  // appmesh is offered everywhere but in ap-east-1.
  std::vector<std::string> appmesh_regions = Keys(services.at("appmesh").Regions());
  // arvex has 18 regions, so 17 leaves out exactly one, which the next line shows to be ap-east-1.
  EXPECT_EQ(appmesh_regions.size(), 17u);
  EXPECT_EQ(std::count(appmesh_regions.begin(), appmesh_regions.end(), "ap-east-1"), 0);
  EXPECT_EQ(arvex.Regions().at("ap-east-1").Services().count("appmesh"), 0u);
  EXPECT_EQ(arvex.Regions().at("eu-west-1").Services().count("appmesh"), 1u);
  Service appmesh = services.at("appmesh");
  // With strict matching, a region that the service does not list is an error. Without it, as
  // below, the host is built from the default template with the region filled in.
  EXPECT_NE(
      appmesh.ResolveEndpoint("ap-east-1", {[](Options& o) { o.StrictMatching = true; }}).error(),
      nullptr);
  EXPECT_EQ(appmesh.ResolveEndpoint("ap-east-1", {}).value().URL,
            "https://appmesh.ap-east-1.arvex.example");
}

}  // namespace
}  // namespace objectstorage::endpoints
