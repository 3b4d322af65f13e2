// resolve [--partition P] SERVICE REGION [--disable-ssl] [--dualstack] [--strict]
//         [--resolve-unknown] [--s3-regional]: the endpoint that the built-in
//         table resolves, in the named partition or, without --partition, by
//         the default resolver.
// table-stats: the counts of every built-in partition, then of all of them.
#include "base/format/format.h"
#include "objectstorage/arvex/endpoints/stats.h"
#include "objectstorage/arvex/endpoints/table.h"
#include "tools/objectstorage_probe/subcommands.h"

namespace probe {

namespace endpoints = objectstorage::endpoints;

int RunResolve(const Args& args) {
  const endpoints::Resolver* resolver = endpoints::DefaultResolver().get();
  if (auto id = args.Flag("partition")) {
    resolver = nullptr;
    for (const endpoints::Partition& p : endpoints::DefaultPartitions()) {
      if (p.ID() == *id) resolver = &p;
    }
    if (resolver == nullptr) return UsageError(base::Sprintf("resolve: unknown partition %q", *id));
  }
  endpoints::Options wanted;
  wanted.DisableSSL = args.Flag("disable-ssl").has_value();
  wanted.UseDualStack = args.Flag("dualstack").has_value();
  wanted.StrictMatching = args.Flag("strict").has_value();
  wanted.ResolveUnknownService = args.Flag("resolve-unknown").has_value();
  if (args.Flag("s3-regional")) {
    wanted.S3UsEast1RegionalEndpoint = endpoints::S3UsEast1RegionalEndpoint::kRegional;
  }
  endpoints::EndpointResult r = resolver->EndpointFor(
      args.positional[0], args.positional[1], {[wanted](endpoints::Options& o) { o = wanted; }});
  if (!r.ok()) return Fail(r.error()->Error());
  const endpoints::ResolvedEndpoint& e = *r;
  return Print(base::Sprintf(
      "url=%s\npartition=%s\nsigning_region=%s\nsigning_"
      "name=%s\nsigning_name_derived=%t\n"
      "signing_method=%s",
      e.URL, e.PartitionID, e.SigningRegion, e.SigningName, e.SigningNameDerived, e.SigningMethod));
}

int RunTableStats(const Args&) {
  std::string out;
  endpoints::PartitionStats all;
  for (std::size_t i = 0; i < endpoints::builtinPartitionCount(); ++i) {
    const endpoints::partition& p = *endpoints::builtinPartition(i);
    endpoints::PartitionStats s = endpoints::StatsOf(p);
    out += base::Sprintf(
        "%s regions=%d services=%d keys=%d special=%d "
        "valued=%d all-regions=%d\n",
        p.ID, s.regions, s.services, s.keys, s.special, s.valued, s.all_regions);
    all.regions += s.regions;
    all.services += s.services;
    all.keys += s.keys;
    all.special += s.special;
    all.valued += s.valued;
  }
  out += base::Sprintf("all regions=%d services=%d keys=%d special=%d valued=%d", all.regions,
                       all.services, all.keys, all.special, all.valued);
  return Print(out);
}

}  // namespace probe
