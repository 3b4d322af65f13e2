/*
 * Tests the built-in endpoint table from three sides: the compiled arrays, the records built from
 * them, and the JSON data file. Counts taken from the arrays must equal counts taken from the
 * records, and the file read by the model must give the same records, so a drift in one of them
 * shows up. Further tests walk the records to hold hosts, region patterns and service shapes to
 * fixed expectations, then resolve through the default resolver and from several threads. The
 * records are shared by the whole process, so tests read them or change copies.
 */
#include "objectstorage/arvex/endpoints/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "base/json/json.h"
#include "base/records/record.h"
#include "objectstorage/arvex/endpoints/defaults.h"
#include "objectstorage/arvex/endpoints/stats.h"

namespace objectstorage::endpoints {
namespace {

// Searches by ID in table order. An unknown id fails the test but still returns partition 0,
// because a reference must refer to something and the caller goes on using it.
const partition& Record(std::string_view id) {
  for (std::size_t i = 0; i < builtinPartitionCount(); ++i) {
    if (builtinPartition(i)->ID == id) return *builtinPartition(i);
  }
  ADD_FAILURE() << "no partition " << id;
  return *builtinPartition(0);
}

// The counts straight from the arrays, without the records.
PartitionStats ArrayStats(const defaults::PartitionEntry& p) {
  auto regions = defaults::Regions(p.regions);
  auto is_region = [&](std::string_view key) {
    // A binary search needs the regions sorted by id, which ArraysAreSortedForSearching checks.
    return std::binary_search(
        regions.begin(), regions.end(), key, [](const auto& a, const auto& b) {
          // The search calls the comparison with the key on either side, so the type of the left
          // argument decides which side is the entry whose id must be looked up.
          if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::string_view>) {
            return a < defaults::TextOf(b.id);
          } else {
            return defaults::TextOf(a.id) < b;
          }
        });
  };
  PartitionStats out;
  out.regions = regions.size();
  out.services = p.services.count;
  for (const defaults::ServiceEntry& s : defaults::Services(p.services)) {
    std::size_t region_keys = 0;
    for (const defaults::EndpointEntry& e : defaults::Endpoints(s.endpoints)) {
      ++out.keys;
      if (is_region(defaults::TextOf(e.key))) {
        ++region_keys;
      } else {
        // A key that is no region of the partition, such as "arvex-global", counts as special. It
        // still counts in `keys`, so keys minus special gives the region keys.
        ++out.special;
      }
      // An entry with record 0 adds to `keys` but not to `valued`.
      if (e.record != 0) ++out.valued;
    }
    // Comparing counts is enough because the keys of a service are unique: as many region keys as
    // regions means that no region is left out.
    if (region_keys == regions.size()) ++out.all_regions;
  }
  return out;
}

TEST(TableTest, CountsFromTheArraysAndTheRecords) {
  struct Case {
    const char* partition;
    PartitionStats want;
  };
  // The numbers stand for regions, services, keys, special, valued and all_regions. With a single
  // region the last one follows from the others: arvex-iso has 44 keys, 5 of them special, so 39
  // services list its region, and 39 is also its all_regions.
  const Case cases[] = {
      {"arvex", {18, 169, 2145, 99, 221, 68}},    {"arvex-cn", {2, 68, 120, 4, 14, 52}},
      {"arvex-us-gov", {2, 88, 172, 25, 41, 64}}, {"arvex-iso", {1, 43, 44, 5, 15, 39}},
      {"arvex-iso-b", {1, 33, 34, 4, 5, 30}},
  };
  // Stops here on a mismatch, since the loop below indexes the partitions by case number.
  ASSERT_EQ(defaults::Partitions().size(), std::size(cases));
  // Sums over the partitions, compared below with literals and with the sizes stored beside the
  // arrays. all_regions is not summed.
  PartitionStats total;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(defaults::TextOf(defaults::Partitions()[i].id), c.partition);
    EXPECT_EQ(ArrayStats(defaults::Partitions()[i]), c.want) << c.partition;
    EXPECT_EQ(StatsOf(*builtinPartition(i)), c.want) << c.partition;
    EXPECT_EQ(DefaultPartitions()[i].ID(), c.partition);
    total.regions += c.want.regions;
    total.services += c.want.services;
    total.keys += c.want.keys;
    total.special += c.want.special;
    total.valued += c.want.valued;
  }
  EXPECT_EQ(total.regions, 24u);
  EXPECT_EQ(total.services, 401u);
  EXPECT_EQ(total.keys, 2515u);
  EXPECT_EQ(total.special, 137u);
  EXPECT_EQ(total.valued, 296u);
  EXPECT_EQ(defaults::kSizes.endpoints, 2515u);
  EXPECT_EQ(defaults::kSizes.services, 401u);
  EXPECT_EQ(defaults::kSizes.regions, 24u);
}

TEST(TableTest, ArraysAreSortedForSearching) {
  auto strictly_sorted = [](auto entries, auto key) {
    // Looks for a neighbouring pair that is not strictly ascending, so a duplicate fails just as a
    // wrong order does. Lists of no or one entry pass.
    return std::adjacent_find(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
             return !(defaults::TextOf(key(a)) < defaults::TextOf(key(b)));
           }) == entries.end();
  };
  for (const defaults::PartitionEntry& p : defaults::Partitions()) {
    EXPECT_TRUE(strictly_sorted(defaults::Regions(p.regions), [](auto& r) { return r.id; }));
    EXPECT_TRUE(strictly_sorted(defaults::Services(p.services), [](auto& s) { return s.id; }));
    // Endpoint keys are sorted within one service, not across services, so each service's slice is
    // checked by itself.
    for (const defaults::ServiceEntry& s : defaults::Services(p.services)) {
      EXPECT_TRUE(strictly_sorted(defaults::Endpoints(s.endpoints), [](auto& e) { return e.key; }))
          << defaults::TextOf(s.id);
    }
  }
}

// Without the dual-stack fields, which the model's reader never reads.
endpoint WithoutDualStack(endpoint e) {
  // `e` is a copy, so clearing its fields leaves the shared record as it is.
  e.HasDualStack = boxedBoolUnset;
  e.DualStackHostname.clear();
  return e;
}

// The model's own JSON reader, given the data file, builds the same records as the arrays.
TEST(TableTest, DataFileReadByTheModelMatchesTheBuiltRecords) {
  std::ifstream in(std::string(ORBITRA_SOURCE_DIR) +
                   "/src/objectstorage/arvex/endpoints/data/endpoints.json");
  std::stringstream text;
  text << in.rdbuf();
  base::Result<base::Json> document = base::ParseJson(text.str());
  ASSERT_TRUE(document.ok()) << document.error().Message();
  const base::Json& list = document->at("partitions");
  // Partitions are paired by index below, so the file must hold as many as the table and in the
  // same order.
  ASSERT_EQ(list.size(), builtinPartitionCount());
  for (std::size_t i = 0; i < list.size(); ++i) {
    partition read;
    base::Error err = base::DecodeJsonValue(list[i], read);
    ASSERT_TRUE(err.ok()) << err.Message();
    const partition& built = *builtinPartition(i);
    EXPECT_EQ(read.ID, built.ID);
    EXPECT_EQ(read.Name, built.Name);
    EXPECT_EQ(read.DNSSuffix, built.DNSSuffix);
    // Patterns are compared as text. That the built one was also compiled is checked separately on
    // the next line.
    EXPECT_EQ(read.RegionRegex.pattern(), built.RegionRegex.pattern());
    EXPECT_TRUE(built.RegionRegex.has_expression());
    // The partition defaults are compared without stripping, so this holds only while they set no
    // dual-stack field.
    EXPECT_EQ(read.Defaults, built.Defaults);
    EXPECT_EQ(read.Regions, built.Regions);
    // Works on a copy of the services, because the built record is const and shared. Both the
    // service defaults and each endpoint are stripped, as either may carry dual-stack fields.
    services stripped = built.Services;
    for (auto& [id, s] : stripped) {
      s.Defaults = WithoutDualStack(s.Defaults);
      for (auto& [key, e] : s.Endpoints) e = WithoutDualStack(e);
    }
    EXPECT_TRUE(read.Services == stripped) << built.ID;
  }
}

// Ignores case by searching a lowercased copy, so "ProdFips" is found as well as "fips-us-east-1".
bool IsFipsKey(const std::string& key) {
  std::string lower = key;
  std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
  return lower.find("fips") != std::string::npos;
}

// Every explicit host of the file follows the rules of data/README.md.
TEST(TableTest, DeploymentValuesFollowTheDocumentedRules) {
  // The suffix does not identify a partition: arvex and arvex-us-gov share one. A partition
  // missing from this map makes the lookup below throw, so a new one needs an entry here.
  const std::map<std::string, std::string> suffixes = {
      {"arvex", "arvex.example"},
      {"arvex-cn", "arvex-cn.example"},
      {"arvex-us-gov", "arvex.example"},
      {"arvex-iso", "arvex-iso.example"},
      {"arvex-iso-b", "arvex-iso-b.example"},
  };
  std::size_t explicit_hosts = 0;
  for (std::size_t i = 0; i < builtinPartitionCount(); ++i) {
    const partition& p = *builtinPartition(i);
    const std::string& suffix = suffixes.at(p.ID);
    EXPECT_EQ(p.DNSSuffix, suffix);
    EXPECT_EQ(p.Defaults.Hostname, "{service}.{region}.{dnsSuffix}");
    for (const auto& [id, s] : p.Services) {
      // The one service with a default host of its own. The partition template would put
      // "application-autoscaling" in place of {service}, while this host starts with
      // "autoscaling"; {region} stays a placeholder.
      if (id == "application-autoscaling" && p.ID == "arvex-us-gov") {
        EXPECT_EQ(s.Defaults.Hostname, "autoscaling.{region}." + suffix);
      } else {
        EXPECT_EQ(s.Defaults.Hostname, "") << p.ID << " " << id;
      }
      std::string common_name = s.Defaults.SSLCommonName;
      if (id == "chime") {
        EXPECT_EQ(common_name, "service.chime.example");
      } else if (id == "shield") {
        // A fixed name that contains a region, unlike the remaining names, which must keep the
        // {dnsSuffix} placeholder.
        EXPECT_EQ(common_name, "shield.us-east-1.arvex.example");
      } else if (!common_name.empty()) {
        EXPECT_NE(common_name.find("{dnsSuffix}"), std::string::npos) << p.ID << " " << id;
      }
      for (const auto& [key, e] : s.Endpoints) {
        if (!e.SSLCommonName.empty()) {
          EXPECT_NE(e.SSLCommonName.find("{dnsSuffix}"), std::string::npos) << id << " " << key;
        }
        // An empty host leaves the choice to the defaults, so there is nothing to compare and it
        // is not counted.
        if (e.Hostname.empty()) continue;
        ++explicit_hosts;
        // The first matching rule wins, so the order matters: "local" and the services with fixed
        // hosts come before the general rules, and a region key before a FIPS key. If no rule
        // applies, `want` stays empty and the comparison fails, since the host is known not to be
        // empty.
        std::string want;
        if (key == "local") {
          want = "localhost:8000";
        } else if (id == "ec2metadata") {
          want = "169.254.10.10/latest";
        } else if (id == "chime") {
          want = "service.chime.example";
        } else if (p.Regions.count(key) > 0) {
          want = id + "." + key + "." + suffix;
        } else if (IsFipsKey(key)) {
          // The region comes from the credential scope because the key may not name one, as with
          // "ProdFips". A service "x" with key "fips-us-east-1" in arvex would need
          // "x-fips.us-east-1.arvex.example".
          want = id + "-fips." + e.CredentialScope.Region + "." + suffix;
        } else if (key.ends_with("-global")) {
          // A partition-wide host has no region part: "support" under "arvex-cn-global" would give
          // "support.arvex-cn.example".
          want = id + "." + suffix;
        } else if (key == "s3-external-1") {
          want = "s3-external-1." + suffix;
        } else if (key == "sandbox") {
          want = "mturk-requester-sandbox." + suffix;
        }
        EXPECT_EQ(e.Hostname, want) << p.ID << " " << id << " " << key;
        // Where the key does name a region, the credential scope must agree with it. "fips" and
        // "ProdFips" are skipped because they name none.
        if (IsFipsKey(key) && key != "fips" && key != "ProdFips") {
          std::string named = key;
          // The prefix and the suffix are five characters each, so "fips-us-east-1" and
          // "us-east-1-fips" both become "us-east-1".
          if (named.starts_with("fips-")) named = named.substr(5);
          if (named.ends_with("-fips")) named = named.substr(0, named.size() - 5);
          EXPECT_EQ(e.CredentialScope.Region, named) << p.ID << " " << id << " " << key;
        }
      }
    }
  }
  // Shows that the rules above were applied to a known number of hosts and did not pass for lack
  // of any. Adding or removing an explicit host changes it.
  EXPECT_EQ(explicit_hosts, 254u);
}

TEST(TableTest, EdgeCasesOfTheBuiltinTable) {
  // Descriptions.
  EXPECT_EQ(Record("arvex").Regions.at("us-east-1").Description, "US East (N. Virginia)");
  EXPECT_EQ(Record("arvex-us-gov").Regions.at("us-gov-west-1").Description,
            "Arvex Government (US)");

  // The region patterns separate the partitions.
  struct PatternCase {
    const char* region;
    std::set<std::string> matching;
  };
  // "us-east" lacks the final number and "xx-east-1" has an unknown prefix, so neither matches a
  // pattern. For such regions the default resolver falls back to "arvex".
  const PatternCase patterns[] = {
      {"us-gov-west-1", {"arvex-us-gov"}},
      {"us-iso-east-1", {"arvex-iso"}},
      {"us-isob-east-1", {"arvex-iso-b"}},
      {"cn-north-1", {"arvex-cn"}},
      {"ca-newland-7", {"arvex"}},
      {"xx-east-1", {}},
      {"us-east", {}},
  };
  // Tries each region against every partition's pattern, so an overlap fails as surely as a miss.
  // An overlap would make the resolver's choice depend on table order.
  for (const PatternCase& c : patterns) {
    std::set<std::string> matching;
    for (std::size_t i = 0; i < builtinPartitionCount(); ++i) {
      if (builtinPartition(i)->RegionRegex.MatchString(c.region)) {
        matching.insert(builtinPartition(i)->ID);
      }
    }
    EXPECT_EQ(matching, c.matching) << c.region;
  }

  // Services with a partition-wide endpoint or without regions of their own.
  struct ServiceCase {
    const char* partition;
    const char* service;
    const char* partition_endpoint;
    // Three states: unset, meaning the table says nothing, is told apart from an explicit false.
    boxedBool is_regionalized;
    std::size_t keys;
  };
  // s3 in arvex has both a partition-wide endpoint and an explicit true, while sts has such an
  // endpoint with the flag unset. The last number counts endpoint keys of any kind, so a service
  // with one key may have no region.
  const ServiceCase shapes[] = {
      {"arvex", "ec2metadata", "arvex-global", boxedFalse, 1},
      {"arvex-cn", "ec2metadata", "arvex-global", boxedFalse, 1},
      {"arvex-us-gov", "ec2metadata", "arvex-global", boxedFalse, 1},
      {"arvex-iso", "ec2metadata", "arvex-global", boxedFalse, 1},
      {"arvex-iso-b", "ec2metadata", "arvex-global", boxedFalse, 1},
      {"arvex", "sts", "arvex-global", boxedBoolUnset, 23},
      {"arvex", "support", "arvex-global", boxedBoolUnset, 1},
      {"arvex-cn", "support", "arvex-cn-global", boxedBoolUnset, 1},
      {"arvex-us-gov", "support", "arvex-us-gov-global", boxedBoolUnset, 1},
      {"arvex-iso", "support", "arvex-iso-global", boxedBoolUnset, 1},
      {"arvex-iso-b", "support", "arvex-iso-b-global", boxedBoolUnset, 1},
      {"arvex", "mturk-requester", "", boxedFalse, 2},
      {"arvex", "shield", "", boxedFalse, 1},
      {"arvex", "s3", "arvex-global", boxedTrue, 20},
      {"arvex", "dynamodb", "", boxedBoolUnset, 24},
      {"arvex-iso", "kms", "", boxedBoolUnset, 2},
      {"arvex-iso-b", "kms", "", boxedBoolUnset, 2},
  };
  for (const ServiceCase& c : shapes) {
    const service& s = Record(c.partition).Services.at(c.service);
    EXPECT_EQ(s.PartitionEndpoint, c.partition_endpoint) << c.partition << " " << c.service;
    EXPECT_EQ(s.IsRegionalized, c.is_regionalized) << c.partition << " " << c.service;
    EXPECT_EQ(s.Endpoints.size(), c.keys) << c.partition << " " << c.service;
  }
  for (std::size_t i = 0; i < builtinPartitionCount(); ++i) {
    const endpoint& metadata =
        builtinPartition(i)->Services.at("ec2metadata").Endpoints.at("arvex-global");
    EXPECT_EQ(metadata.Protocols, std::vector<std::string>{"http"});
  }

  // Properties of the whole table.
  std::set<std::string> both_global_and_regional, dual_stack, default_hosts;
  std::size_t most = 0, single_in_arvex = 0;
  for (std::size_t i = 0; i < builtinPartitionCount(); ++i) {
    const partition& p = *builtinPartition(i);
    for (const auto& [id, s] : p.Services) {
      // The sets below hold "partition service" names, so a failed comparison shows which service
      // was added or lost.
      std::string name = p.ID + " " + id;
      if (!s.PartitionEndpoint.empty() && s.IsRegionalized == boxedTrue) {
        both_global_and_regional.insert(name);
      }
      if (s.Defaults.HasDualStack == boxedTrue) dual_stack.insert(name + " defaults");
      if (!s.Defaults.DualStackHostname.empty()) {
        EXPECT_EQ(s.Defaults.DualStackHostname, "{service}.dualstack.{region}.{dnsSuffix}");
      }
      for (const auto& [key, e] : s.Endpoints) {
        // Even an explicit false is recorded here. The expected set lists defaults alone, so any
        // dual-stack value on a single endpoint fails the test.
        if (e.HasDualStack != boxedBoolUnset || !e.DualStackHostname.empty()) {
          dual_stack.insert(name + " " + key);
        }
      }
      if (!s.Defaults.Hostname.empty()) default_hosts.insert(name);
      if (p.ID == "arvex") {
        most = std::max(most, s.Endpoints.size());
        if (s.Endpoints.size() == 1) ++single_in_arvex;
      }
      // This fits the counts tested above: in arvex-iso, 42 services with one key and kms with two
      // make 44 keys.
      if ((p.ID == "arvex-iso" || p.ID == "arvex-iso-b") && id != "kms") {
        EXPECT_EQ(s.Endpoints.size(), 1u) << name;
      }
    }
  }
  EXPECT_EQ(both_global_and_regional, std::set<std::string>{"arvex s3"});
  EXPECT_EQ(dual_stack, (std::set<std::string>{"arvex s3 defaults", "arvex s3-control defaults"}));
  EXPECT_EQ(default_hosts, std::set<std::string>{"arvex-us-gov application-autoscaling"});
  EXPECT_EQ(Record("arvex-us-gov")
                .Services.at("application-autoscaling")
                .Defaults.CredentialScope.Service,
            "application-autoscaling");
  EXPECT_EQ(most, 24u);
  EXPECT_EQ(single_in_arvex, 22u);
}

TEST(DefaultResolverTest, PicksThePartitionByRegion) {
  struct Case {
    const char* region;
    const char* partition;
    const char* url;
  };
  // us-east-1 gives an s3 host without a region, unlike the other rows. mars-1 shows the fallback:
  // it resolves in arvex with the region name put into the host as given.
  const Case cases[] = {
      {"us-east-1", "arvex", "https://s3.arvex.example"},
      {"eu-west-9", "arvex", "https://s3.eu-west-9.arvex.example"},
      {"cn-north-1", "arvex-cn", "https://s3.cn-north-1.arvex-cn.example"},
      {"cn-south-9", "arvex-cn", "https://s3.cn-south-9.arvex-cn.example"},
      {"us-gov-west-1", "arvex-us-gov", "https://s3.us-gov-west-1.arvex.example"},
      {"us-iso-east-1", "arvex-iso", "https://s3.us-iso-east-1.arvex-iso.example"},
      {"us-isob-east-1", "arvex-iso-b", "https://s3.us-isob-east-1.arvex-iso-b.example"},
      {"mars-1", "arvex", "https://s3.mars-1.arvex.example"},
  };
  for (const Case& c : cases) {
    EndpointResult r = DefaultResolver()->EndpointFor("s3", c.region, {});
    // Must stop on an error, because the next lines read the endpoint through `r`.
    ASSERT_EQ(r.error(), nullptr) << c.region;
    EXPECT_EQ(r->PartitionID, c.partition) << c.region;
    EXPECT_EQ(r->URL, c.url) << c.region;
  }
  // The same records every time, from any view.
  EXPECT_EQ(&DefaultPartitions(), &DefaultPartitions());
  // Compares addresses, not contents: a resolver rebuilt with equal contents would fail.
  EXPECT_EQ(DefaultResolver().get(), DefaultResolver().get());
  EXPECT_EQ(builtinPartition(1).get(), builtinPartition(1).get());
}

// The first use may come from several threads at once: each partition is built once.
TEST(TableTest, FirstUseFromManyThreads) {
  // One list for each thread, so the threads need no lock. All lists exist before the first thread
  // starts, so the references they capture stay valid.
  std::vector<std::vector<const partition*>> seen(8);
  std::vector<std::thread> threads;
  for (auto& records : seen) {
    threads.emplace_back([&records] {
      // Counts down from the last partition to 0. The test comes before the decrement, so the
      // unsigned index ends the loop without being used after it wraps.
      for (std::size_t i = builtinPartitionCount(); i-- > 0;) {
        records.push_back(builtinPartition(i).get());
      }
      // Also resolves while other threads may still be asking for records, so building the
      // resolver is part of the concurrent first use.
      EXPECT_EQ(DefaultResolver()->EndpointFor("s3", "us-isob-east-1", {}).value().PartitionID,
                "arvex-iso-b");
    });
  }
  // The lists may be read only after every thread has been joined.
  for (std::thread& t : threads) t.join();
  // Equal pointers in equal order show that the threads were given the same records, not copies.
  for (const auto& records : seen) EXPECT_EQ(records, seen.front());
}

}  // namespace
}  // namespace objectstorage::endpoints
