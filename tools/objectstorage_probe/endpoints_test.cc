// The endpoint subcommands of the probe, run as a separate process.
#include <gtest/gtest.h>

#include "tests/support/process_runner.h"

namespace {

support::RunResult RunEndpointsProbe(const std::vector<std::string>& args) {
  support::RunOptions options;
  options.program = OBJECTSTORAGE_PROBE;
  options.args = args;
  options.env = support::MinimalEnvironment("/nonexistent");
  return support::RunProcess(options);
}

std::string Resolved(const std::string& url, const std::string& partition,
                     const std::string& region, const std::string& name, bool derived,
                     const std::string& method) {
  return "url=" + url + "\npartition=" + partition + "\nsigning_region=" + region +
         "\nsigning_name=" + name + "\nsigning_name_derived=" + (derived ? "true" : "false") +
         "\nsigning_method=" + method + "\n";
}

TEST(ProbeEndpointsTest, TableStats) {
  support::RunResult r = RunEndpointsProbe({"table-stats"});
  EXPECT_EQ(r.out,
            "arvex regions=18 services=169 keys=2145 special=99 valued=221 "
            "all-regions=68\n"
            "arvex-cn regions=2 services=68 keys=120 special=4 valued=14 "
            "all-regions=52\n"
            "arvex-us-gov regions=2 services=88 keys=172 special=25 valued=41 "
            "all-regions=64\n"
            "arvex-iso regions=1 services=43 keys=44 special=5 valued=15 "
            "all-regions=39\n"
            "arvex-iso-b regions=1 services=33 keys=34 special=4 valued=5 "
            "all-regions=30\n"
            "all regions=24 services=401 keys=2515 special=137 valued=296\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_code, 0);
}

TEST(ProbeEndpointsTest, Resolve) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
    int exit_code;
  };
  const Case cases[] = {
      {{"s3", "us-east-1"},
       Resolved("https://s3.arvex.example", "arvex", "us-east-1", "s3", true, "s3"),
       0},
      {{"s3", "us-east-1", "--dualstack"},
       Resolved("https://s3.dualstack.us-east-1.arvex.example", "arvex", "us-east-1", "s3", true,
                "s3"),
       0},
      {{"s3", "us-east-1", "--s3-regional"},
       Resolved("https://s3.us-east-1.arvex.example", "arvex", "us-east-1", "s3", true, "s3"),
       0},
      {{"--partition", "arvex-cn", "s3", "us-east-1"},
       Resolved("https://s3.arvex-global.arvex-cn.example", "arvex-cn", "arvex-global", "s3", true,
                "s3v4"),
       0},
      {{"s3", ""},
       "UnknownEndpointError: could not resolve endpoint\n\tpartition: "
       "\"arvex\", service: \"s3\", "
       "region: \"\", known: [ap-east-1 ap-northeast-1 ap-northeast-2 "
       "ap-south-1 ap-southeast-1 "
       "ap-southeast-2 arvex-global ca-central-1 eu-central-1 eu-north-1 "
       "eu-west-1 eu-west-2 "
       "eu-west-3 me-south-1 s3-external-1 sa-east-1 us-east-1 us-east-2 "
       "us-west-1 us-west-2]\n",
       1},
      {{"foo", "eu-west-1", "--resolve-unknown"},
       Resolved("https://foo.eu-west-1.arvex.example", "arvex", "eu-west-1", "foo", true, "v4"),
       0},
      {{"foo", "eu-west-1", "--resolve-unknown", "--strict"},
       "UnknownEndpointError: could not resolve endpoint\n\tpartition: "
       "\"arvex\", service: "
       "\"foo\", region: \"eu-west-1\"\n",
       1},
      {{"iam", "us-west-2"},
       Resolved("https://iam.arvex.example", "arvex", "us-east-1", "iam", true, "v4"),
       0},
      {{"iam", "us-west-2", "--strict"},
       "UnknownEndpointError: could not resolve endpoint\n\tpartition: "
       "\"arvex\", service: "
       "\"iam\", region: \"us-west-2\", known: [arvex-global]\n",
       1},
      {{"sdb", "us-west-2"},
       Resolved("https://sdb.us-west-2.arvex.example", "arvex", "us-west-2", "sdb", true, "v2"),
       0},
      {{"acm-pca", "us-east-1", "--disable-ssl"},
       Resolved("http://acm-pca.us-east-1.arvex.example", "arvex", "us-east-1", "acm-pca", true,
                "v4"),
       0},
      {{"api.pricing", "us-east-1"},
       Resolved("https://api.pricing.us-east-1.arvex.example", "arvex", "us-east-1", "pricing",
                false, "v4"),
       0},
      {{"s3", "cn-north-1"},
       Resolved("https://s3.cn-north-1.arvex-cn.example", "arvex-cn", "cn-north-1", "s3", true,
                "s3v4"),
       0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"resolve"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    support::RunResult r = RunEndpointsProbe(args);
    EXPECT_EQ(r.out, c.out) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(r.err, "") << c.args[0] << " " << c.args[1];
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args[0] << " " << c.args[1];
  }
}

TEST(ProbeEndpointsTest, BadUsage) {
  support::RunResult r = RunEndpointsProbe({"resolve", "--partition", "mars", "s3", "us-east-1"});
  EXPECT_EQ(r.err, "objectstorage_probe: resolve: unknown partition \"mars\"\n");
  EXPECT_EQ(r.exit_code, 2);
  r = RunEndpointsProbe({"resolve", "s3"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
}

}  // namespace
