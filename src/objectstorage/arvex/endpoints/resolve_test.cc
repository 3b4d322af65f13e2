/*
 * Checks endpoint resolution from `partition::EndpointFor` down to its small rules. The first two
 * tests run against the built-in partitions, so the URLs, signers and known lists they expect must
 * follow that table when it changes. A later test decodes a small partition from JSON, which shows
 * merging independently of the table. The others call the error constructors, the priority rule
 * and the empty-region rule directly.
 */
#include "objectstorage/arvex/endpoints/resolve.h"

#include <gtest/gtest.h>

#include "base/records/record.h"
#include "objectstorage/arvex/endpoints/errors.h"
#include "objectstorage/arvex/endpoints/table.h"

namespace objectstorage::endpoints {
namespace {

const Partition& BuiltinPartition(std::string_view id) {
  for (const Partition& p : DefaultPartitions()) {
    if (p.ID() == id) return p;
  }
  ADD_FAILURE() << "no partition " << id;
  // `ADD_FAILURE` does not leave the function, so a reference still has to be returned; the test
  // is already marked as failed by then.
  return DefaultPartitions().front();
}

// What a row expects apart from the partition id, which the loop takes from the row itself.
struct Want {
  std::string url;
  std::string signing_region;
  std::string signing_name;
  bool derived;
  std::string method;
};

// A function rather than a local record, so that a row can build its options in place.
Options Strict() {
  Options o;
  o.StrictMatching = true;
  return o;
}

TEST(EndpointForTest, BuiltinTableCases) {
  // One resolution and its outcome. A non-empty `error` makes the row a failure case, and `want`
  // is then ignored and left as {}.
  struct Case {
    const char* name;
    const char* partition;
    const char* service;
    const char* region;
    Options options;
    Want want;          // when `error` is empty
    std::string error;  // the start of the error text
  };
  // Keeps "us-east-1" as the region, so s3 gets "s3.us-east-1.arvex.example" and not the global
  // "s3.arvex.example".
  Options regional;
  regional.S3UsEast1RegionalEndpoint = S3UsEast1RegionalEndpoint::kRegional;
  // Expected to give the same result as unset options, because only `kRegional` stops the move to
  // "arvex-global".
  Options legacy;
  legacy.S3UsEast1RegionalEndpoint = S3UsEast1RegionalEndpoint::kLegacy;
  // The region becomes "arvex-global" here as well, yet the expected host names "us-east-1": a
  // dual-stack host is filled in with the signing region.
  Options dualstack;
  dualstack.UseDualStack = true;
  // Lets "foo" resolve from the partition defaults alone. The row with an empty service uses it
  // too, to show that an empty id is refused regardless.
  Options unknown;
  unknown.ResolveUnknownService = true;
  // With both set, the unlisted service passes the service check but has no endpoint keys, so
  // strict matching fails it later, with an unknown endpoint error instead of an unknown service
  // error.
  Options unknown_strict = unknown;
  unknown_strict.StrictMatching = true;
  // Forces "http" even on "acm-pca", since disabling SSL is decided before the endpoint's
  // protocols are looked at.
  Options plain_http;
  plain_http.DisableSSL = true;
  // Some rows differ in one input only. "iam" in "us-west-2" resolves to the global host by
  // default but fails strictly, because the only key it knows is "arvex-global". In "arvex-cn" s3
  // has no such key, yet "us-east-1" is still rewritten, so "arvex-global" appears in the host and
  // as signing region. For "application-autoscaling" the signing name equals the service id but is
  // not derived, because a credential scope names it. The signers "s3" and "s3v4" are neither "v4"
  // nor "v2", so they come from the front of the merged list.
  const Case cases[] = {
      {"empty region of a global service",
       "arvex",
       "iam",
       "",
       {},
       {"https://iam.arvex.example", "us-east-1", "iam", true, "v4"},
       ""},
      {"region of a global service",
       "arvex",
       "iam",
       "us-west-2",
       {},
       {"https://iam.arvex.example", "us-east-1", "iam", true, "v4"},
       ""},
      {"region of a global service, strictly",
       "arvex",
       "iam",
       "us-west-2",
       Strict(),
       {},
       "UnknownEndpointError: could not resolve endpoint\n\tpartition: "
       "\"arvex\", service: "
       "\"iam\", region: \"us-west-2\", known: [arvex-global]"},
      {"the global key itself, strictly",
       "arvex",
       "iam",
       "arvex-global",
       Strict(),
       {"https://iam.arvex.example", "us-east-1", "iam", true, "v4"},
       ""},
      {"empty region of s3",
       "arvex",
       "s3",
       "",
       {},
       {},
       "UnknownEndpointError: could not resolve endpoint\n\tpartition: "
       "\"arvex\", service: "
       "\"s3\", region: \"\", known: [ap-east-1 ap-northeast-1 "},
      {"s3 in us-east-1",
       "arvex",
       "s3",
       "us-east-1",
       {},
       {"https://s3.arvex.example", "us-east-1", "s3", true, "s3"},
       ""},
      {"s3 in us-east-1, legacy",
       "arvex",
       "s3",
       "us-east-1",
       legacy,
       {"https://s3.arvex.example", "us-east-1", "s3", true, "s3"},
       ""},
      {"s3 in us-east-1, regional",
       "arvex",
       "s3",
       "us-east-1",
       regional,
       {"https://s3.us-east-1.arvex.example", "us-east-1", "s3", true, "s3"},
       ""},
      {"s3 in us-east-1, dual-stack",
       "arvex",
       "s3",
       "us-east-1",
       dualstack,
       {"https://s3.dualstack.us-east-1.arvex.example", "us-east-1", "s3", true, "s3"},
       ""},
      {"s3 in a region with an empty record",
       "arvex",
       "s3",
       "eu-north-1",
       {},
       {"https://s3.eu-north-1.arvex.example", "eu-north-1", "s3", true, "s3v4"},
       ""},
      {"sts in us-east-1 stays regional",
       "arvex",
       "sts",
       "us-east-1",
       {},
       {"https://sts.us-east-1.arvex.example", "us-east-1", "sts", true, "v4"},
       ""},
      {"s3 in us-east-1 where no global key exists",
       "arvex-cn",
       "s3",
       "us-east-1",
       {},
       {"https://s3.arvex-global.arvex-cn.example", "arvex-global", "s3", true, "s3v4"},
       ""},
      {"a region newer than the table",
       "arvex",
       "appmesh",
       "eu-west-9",
       {},
       {"https://appmesh.eu-west-9.arvex.example", "eu-west-9", "appmesh", true, "v4"},
       ""},
      {"a region newer than the table, with a scope service",
       "arvex",
       "iot",
       "eu-west-9",
       {},
       {"https://iot.eu-west-9.arvex.example", "eu-west-9", "execute-api", false, "v4"},
       ""},
      {"a region the service does not list, strictly",
       "arvex",
       "appmesh",
       "ap-east-1",
       Strict(),
       {},
       "UnknownEndpointError: could not resolve endpoint\n\tpartition: "
       "\"arvex\", service: "
       "\"appmesh\", region: \"ap-east-1\", known: [ap-northeast-1 "},
      {"an unknown service",
       "arvex",
       "foo",
       "eu-west-1",
       {},
       {},
       "UnknownServiceError: could not resolve endpoint for unknown "
       "service\n\tpartition: "
       "\"arvex\", service: \"foo\", known: [a4b access-analyzer "},
      {"an unknown service, resolved",
       "arvex",
       "foo",
       "eu-west-1",
       unknown,
       {"https://foo.eu-west-1.arvex.example", "eu-west-1", "foo", true, "v4"},
       ""},
      {"an unknown service, resolved strictly",
       "arvex",
       "foo",
       "eu-west-1",
       unknown_strict,
       {},
       "UnknownEndpointError: could not resolve endpoint\n\tpartition: "
       "\"arvex\", service: "
       "\"foo\", region: \"eu-west-1\""},
      {"an empty service",
       "arvex",
       "",
       "us-east-1",
       unknown,
       {},
       "UnknownServiceError: could not resolve endpoint for unknown "
       "service\n\tpartition: "
       "\"arvex\", service: \"\", known: [a4b "},
      {"plain HTTP for an HTTPS-only service",
       "arvex",
       "acm-pca",
       "us-east-1",
       plain_http,
       {"http://acm-pca.us-east-1.arvex.example", "us-east-1", "acm-pca", true, "v4"},
       ""},
      {"a v2 signer",
       "arvex",
       "sdb",
       "us-west-2",
       {},
       {"https://sdb.us-west-2.arvex.example", "us-west-2", "sdb", true, "v2"},
       ""},
      {"a scope service in the service defaults",
       "arvex",
       "api.pricing",
       "us-east-1",
       {},
       {"https://api.pricing.us-east-1.arvex.example", "us-east-1", "pricing", false, "v4"},
       ""},
      {"a FIPS key",
       "arvex",
       "acm",
       "us-east-1-fips",
       Strict(),
       {"https://acm-fips.us-east-1.arvex.example", "us-east-1", "acm", true, "v4"},
       ""},
      {"the metadata service",
       "arvex-iso",
       "ec2metadata",
       "",
       {},
       {"http://169.254.10.10/latest", "arvex-global", "ec2metadata", true, "v4"},
       ""},
      {"a host template with the suffix written out",
       "arvex-us-gov",
       "application-autoscaling",
       "us-gov-east-1",
       {},
       {"https://autoscaling.us-gov-east-1.arvex.example", "us-gov-east-1",
        "application-autoscaling", false, "v4"},
       ""},
      {"a service not regionalised without a partition endpoint",
       "arvex",
       "shield",
       "us-east-1",
       Strict(),
       {},
       "UnknownEndpointError: could not resolve endpoint\n\tpartition: "
       "\"arvex\", "
       "service: \"shield\", region: \"us-east-1\", known: [us-east-1]"},
  };
  for (const Case& c : cases) {
    Options options = c.options;
    // A single setter overwrites the whole record, which lets a row state its options as a value
    // instead of a list of setters.
    EndpointResult r =
        BuiltinPartition(c.partition).EndpointFor(c.service, c.region, {[options](Options& o) {
                                                    o = options;
                                                  }});
    if (!c.error.empty()) {
      // Has to be an `ASSERT`: the next line reads through the pointer. A failure ends the whole
      // test, so the rows after it do not run.
      ASSERT_NE(r.error(), nullptr) << c.name;
      // Only the start is compared, so a row can stop partway through a long list of known keys.
      EXPECT_EQ(r.error()->Error().substr(0, c.error.size()), c.error) << c.name;
      // A failed resolution must not leave a partly filled endpoint behind.
      EXPECT_EQ(*r, ResolvedEndpoint{}) << c.name;
      continue;
    }
    // The message after the macro is evaluated only when the assertion fails, so the error is not
    // read while it is null.
    ASSERT_EQ(r.error(), nullptr) << c.name << ": " << r.error()->Error();
    // Positional, in the order of the fields of `ResolvedEndpoint`: a field added in the middle of
    // that struct shifts these values.
    EXPECT_EQ(*r, (ResolvedEndpoint{c.want.url, c.partition, c.want.signing_region,
                                    c.want.signing_name, c.want.derived, c.want.method}))
        << c.name;
  }
}

// The known lists are every service of the partition or every key of the service, sorted.
TEST(EndpointForTest, ErrorsCarryTheKnownLists) {
  const Partition& arvex = BuiltinPartition("arvex");
  auto service_error =
      arvexerr::As<UnknownServiceError>(arvex.EndpointFor("foo", "us-east-1", {}).error());
  ASSERT_NE(service_error, nullptr);
  // The number of services in the built-in "arvex" partition; it has to be updated when a service
  // is added to or removed from the table.
  EXPECT_EQ(service_error->Known.size(), 169u);
  EXPECT_TRUE(std::is_sorted(service_error->Known.begin(), service_error->Known.end()));
  EXPECT_EQ(service_error->Code(), "UnknownServiceError");
  EXPECT_EQ(service_error->OrigErr(), nullptr);

  auto endpoint_error = arvexerr::As<UnknownEndpointError>(arvex.EndpointFor("s3", "", {}).error());
  ASSERT_NE(endpoint_error, nullptr);
  // Keys of the service, not just regions: "arvex-global" and "s3-external-1" are among them. In
  // byte order a digit sorts before a letter, which puts "s3-external-1" ahead of "sa-east-1".
  EXPECT_EQ(
      endpoint_error->Known,
      (std::vector<std::string>{
          "ap-east-1",      "ap-northeast-1", "ap-northeast-2", "ap-south-1",   "ap-southeast-1",
          "ap-southeast-2", "arvex-global",   "ca-central-1",   "eu-central-1", "eu-north-1",
          "eu-west-1",      "eu-west-2",      "eu-west-3",      "me-south-1",   "s3-external-1",
          "sa-east-1",      "us-east-1",      "us-east-2",      "us-west-1",    "us-west-2"}));
  // s3 is not among the services whose empty region has a meaning, so the error reports the region
  // just as it was passed in.
  EXPECT_EQ(endpoint_error->Region, "");
}

// Pins the exact error texts. Without known keys the "known" part is left out altogether instead
// of being printed as an empty list.
TEST(EndpointErrorTest, TextsWithAndWithoutKnownKeys) {
  EXPECT_EQ(NewUnknownEndpointError("p", "s", "r", {})->Error(),
            "UnknownEndpointError: could not resolve endpoint\n\tpartition: "
            "\"p\", service: \"s\", "
            "region: \"r\"");
  // Goes through `String()` where the others use `Error()`; the layout is the same, with the keys
  // separated by spaces inside brackets.
  EXPECT_EQ(NewUnknownEndpointError("p", "s", "r", {"a", "b"})->String(),
            "UnknownEndpointError: could not resolve endpoint\n\tpartition: "
            "\"p\", service: \"s\", "
            "region: \"r\", known: [a b]");
  // A quote or a line break inside an id comes out escaped, so it can't break up the quoted text.
  EXPECT_EQ(NewUnknownServiceError("p\"", "s\n", {})->Error(),
            "UnknownServiceError: could not resolve endpoint for unknown "
            "service\n\tpartition: "
            "\"p\\\"\", service: \"s\\n\"");
}

// A partition of our own: templates with a repeated placeholder, merging at three levels.
TEST(EndpointForTest, TemplatesAndMerging) {
  auto p = std::make_shared<partition>();
  // Each level sets something different: the partition gives the host template and the signers,
  // the service gives the protocols and the scope's service, and the endpoint gives only the
  // scope's region.
  ASSERT_TRUE(base::DecodeJson(R"({"partition": "p", "dnsSuffix": "p.example",
      "defaults": {"hostname": "{region}.{service}.{region}.{dnsSuffix}",
                   "protocols": ["http"], "signatureVersions": ["s3", "s3v4"]},
      "regions": {"r-1": {}},
      "services": {"svc": {"defaults": {"protocols": ["ftp", "http", "https"],
                                        "credentialScope": {"service": "signer"}},
                           "endpoints": {"r-1": {"credentialScope": {"region": "r-0"}}}}}})",
                               *p)
                  .ok());
  EndpointResult r = PartitionOf(p).EndpointFor("svc", "r-1", {});
  ASSERT_EQ(r.error(), nullptr);
  // The second "{region}" stays because each placeholder is replaced once. The service's protocol
  // list takes the place of the partition's ["http"], and "https" wins there although it comes
  // last. The two halves of the credential scope merge separately, giving "r-0" and "signer",
  // while the host keeps the requested "r-1". Neither signer is a preferred one, so the first,
  // "s3", is used.
  EXPECT_EQ(*r, (ResolvedEndpoint{"https://r-1.svc.{region}.p.example", "p", "r-0", "signer", false,
                                  "s3"}));
}

TEST(GetByPriorityTest, ThePriorityOrderDecides) {
  struct Case {
    std::vector<std::string> list;
    // Selects the signer priorities with fallback "v4"; otherwise the protocol priorities with
    // fallback "https".
    bool signers;
    const char* want;
  };
  // Covers the three outcomes: a preferred entry wins wherever it stands ({"v2", "v4"} gives
  // "v4"), a list without one gives its first entry ("ftp"), and an empty list gives the fallback.
  const Case cases[] = {
      {{"http", "https"}, false, "https"},
      {{}, false, "https"},
      {{"ftp", "gopher"}, false, "ftp"},
      {{"s3", "s3v4"}, true, "s3"},
      {{"s3v4"}, true, "s3v4"},
      {{}, true, "v4"},
      {{"v2", "v4"}, true, "v4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.signers ? getByPriority(c.list, signerPriority, "v4")
                        : getByPriority(c.list, protocolPriority, "https"),
              c.want);
  }
  // The list offers only "https", and disabling SSL still wins.
  EXPECT_EQ(getEndpointScheme({"https"}, true), "http");
  EXPECT_EQ(getEndpointScheme({}, false), "https");
}

TEST(AllowLegacyEmptyRegionTest, ExactlyTheTwelveServices) {
  for (std::string_view s : {"budgets", "ce", "chime", "cloudfront", "ec2metadata", "iam",
                             "importexport", "organizations", "route53", "sts", "support", "waf"}) {
    EXPECT_TRUE(allowLegacyEmptyRegion(s)) << s;
  }
  // Near misses: the match is on the whole id and on exact case, so a longer name, a trailing
  // space or capitals do not count.
  for (std::string_view s : {"s3", "IAM", "", "waf-regional", "iam "}) {
    EXPECT_FALSE(allowLegacyEmptyRegion(s)) << s;
  }
}

}  // namespace
}  // namespace objectstorage::endpoints
