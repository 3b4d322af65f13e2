#include "generator.h"

#include <gtest/gtest.h>

#include <string>

namespace endpoints_table {
namespace {

// A small table; `service` is the text of the one service "svc".
std::string Table(const std::string& service, const std::string& partition_extra = "") {
  return R"({"partitions": [{"partition": "p", "partitionName": "P", "dnsSuffix": "p.example",
    "regionRegex": "^r\\-\\d+$", "defaults": {"hostname": "{service}.{region}.{dnsSuffix}"},
    "regions": {"r-1": {"description": "One"}}, "services": {"svc": )" +
         service + "}" + partition_extra + "}]}";
}

TEST(GeneratorTest, BadDataNamesFilePathAndFault) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"{\"partitions\": [\n  {\"partition\": }]}",
       "t.json:2:17: malformed JSON: syntax error while parsing value - unexpected '}'; expected "
       "'[', '{', or a literal"},
      {Table(R"({"endpoints": {"r-1": {"hostnme": "x.example"}}})"),
       "t.json: /partitions/0/services/svc/endpoints/r-1: unknown key \"hostnme\""},
      {Table(R"({"endpoints": {"r-1": {}, "r-1": {}}})"),
       "t.json: /partitions/0/services/svc/endpoints: duplicate key \"r-1\""},
      {Table(R"({"endpoints": {"r-1": {}}})", R"(, "dnsSuffix": "q.example")"),
       "t.json: /partitions/0: duplicate key \"dnsSuffix\""},
      {Table(R"({"endpoints": {"r-1": {"hostname": "{service}.{partition}.{dnsSuffix}"}}})"),
       "t.json: /partitions/0/services/svc/endpoints/r-1/hostname: placeholder \"{partition}\" is "
       "none of {service}, {region}, {dnsSuffix}"},
      {Table(R"({"endpoints": {"r-1": {"sslCommonName": "{region.{dnsSuffix}"}}})"),
       "t.json: /partitions/0/services/svc/endpoints/r-1/sslCommonName: placeholder "
       "\"{region.{dnsSuffix}\" is none of {service}, {region}, {dnsSuffix}"},
      {Table(R"({"endpoints": {"r-1": {"hostname": "svc.r-1.arvex.net"}}})"),
       "t.json: /partitions/0/services/svc/endpoints/r-1/hostname: host \"svc.r-1.arvex.net\" is "
       "outside the reserved names (.example, .test, localhost, 169.254.0.0/16)"},
      {Table(
           R"({"defaults": {"dualStackHostname": "{service}.{region}"}, "endpoints": {"r-1": {}}})"),
       "t.json: /partitions/0/services/svc/defaults/dualStackHostname: host "
       "\"{service}.{region}\" is outside the reserved names (.example, .test, localhost, "
       "169.254.0.0/16)"},
      {Table(R"({"endpoints": {"r-1": {"protocols": "https"}}})"),
       "t.json: /partitions/0/services/svc/endpoints/r-1/protocols: must be a list of texts"},
      {Table(R"({"isRegionalized": "true", "endpoints": {"r-1": {}}})"),
       "t.json: /partitions/0/services/svc/isRegionalized: must be true or false"},
      {Table(R"({"endpoints": {}})"),
       "t.json: /partitions/0/services/svc: a service needs an object \"endpoints\" with at "
       "least one key"},
      {R"({"partitions": [{"partition": "p", "dnsSuffix": "p.arvex", "regionRegex": "x"}]})",
       "t.json: /partitions/0/dnsSuffix: DNS suffix \"p.arvex\" is outside the reserved names "
       "(.example, .test)"},
      {R"({"partitions": [{"partition": "p", "dnsSuffix": "p.test", "regionRegex": "(x"}]})",
       "t.json: /partitions/0/regionRegex: the expression does not compile: missing ): (x"},
      {R"({"partitions": [{"partition": "p", "dnsSuffix": "p.test", "regionRegex": "x"},
          {"partition": "p", "dnsSuffix": "q.test", "regionRegex": "y"}]})",
       "t.json: /partitions/1/partition: duplicate partition \"p\""},
      {R"({"partitions": [{"dnsSuffix": "p.test", "regionRegex": "x"}]})",
       "t.json: /partitions/0: missing key \"partition\""},
      {R"({"partitions": []})", "t.json: /: the document needs a non-empty list \"partitions\""},
  };
  for (const Case& c : cases) {
    Output out = Generate(c.text, "t.json");
    EXPECT_EQ(out.error, c.error) << c.text;
    EXPECT_EQ(out.source, "") << c.text;
  }
}

TEST(GeneratorTest, ReservedNamesAreAccepted) {
  for (const char* host : {"localhost:8000", "169.254.10.10/latest", "a.b.test", "x.example",
                           "{service}.{region}.{dnsSuffix}"}) {
    Output out = Generate(
        Table(std::string(R"({"endpoints": {"r-1": {"hostname": ")") + host + R"("}}})"), "t.json");
    EXPECT_EQ(out.error, "") << host;
  }
  for (const char* host : {"169.254.1.1.1", "169.254.300.1", "localhost:80x", "example", ".test"}) {
    Output out = Generate(
        Table(std::string(R"({"endpoints": {"r-1": {"hostname": ")") + host + R"("}}})"), "t.json");
    EXPECT_NE(out.error, "") << host;
  }
}

// The unit keeps services and keys in byte order and every text in one pool, shared where one
// text already occurs in it.
TEST(GeneratorTest, WritesSortedArraysOverOnePool) {
  std::string text = R"({"partitions": [{"partition": "p", "partitionName": "P",
    "dnsSuffix": "p.example", "regionRegex": "^r\\-\\d+$",
    "defaults": {"hostname": "{service}.{region}.{dnsSuffix}", "protocols": ["https"]},
    "regions": {"r-2": {"description": "Two"}, "r-1": {"description": "One"}},
    "services": {
      "b": {"endpoints": {"r-1": {}}},
      "a": {"isRegionalized": false, "partitionEndpoint": "g",
            "endpoints": {"r-2": {"protocols": ["https"]}, "g": {"hostname": "a.p.example"}}}}}]})";
  Output out = Generate(text, "dir/t.json");
  ASSERT_EQ(out.error, "");
  EXPECT_EQ(out.source,
            "// Generated by tools/endpoints_table from t.json; do not edit.\n"
            "#include \"objectstorage/arvex/endpoints/defaults.h\"\n"
            "\n"
            "namespace objectstorage::endpoints::defaults {\n"
            "\n"
            "// clang-format off\n"
            "constinit const char kPool[] =\n"
            "    \"pPp.example^r\\\\-\\\\d+${service}.{region}.{dnsSuffix}httpsr-1Oner-2Twoa.p."
            "exampleb\"\n"
            ";\n"
            "constinit const Text kTextItems[] = {\n"
            "    {49, 5},\n"
            "};\n"
            "constinit const EndpointRecord kRecords[] = {\n"
            "    {{0, 0}, {0, 0}, {0, 0}, {0, 0}, 0, {0, 0}, {0, 0}, {0, 0}},\n"
            "    {{19, 30}, {0, 1}, {0, 0}, {0, 0}, 0, {0, 0}, {0, 0}, {0, 0}},\n"
            "    {{66, 11}, {0, 0}, {0, 0}, {0, 0}, 0, {0, 0}, {0, 0}, {0, 0}},\n"
            "    {{0, 0}, {0, 1}, {0, 0}, {0, 0}, 0, {0, 0}, {0, 0}, {0, 0}},\n"
            "};\n"
            "constinit const EndpointEntry kEndpoints[] = {\n"
            "    {{32, 1}, 2},\n"
            "    {{60, 3}, 3},\n"
            "    {{54, 3}, 0},\n"
            "};\n"
            "constinit const ServiceEntry kServices[] = {\n"
            "    {{6, 1}, {32, 1}, 1, 0, {0, 2}},\n"
            "    {{77, 1}, {0, 0}, 0, 0, {2, 1}},\n"
            "};\n"
            "constinit const RegionEntry kRegions[] = {\n"
            "    {{54, 3}, {57, 3}},\n"
            "    {{60, 3}, {63, 3}},\n"
            "};\n"
            "constinit const PartitionEntry kPartitions[] = {\n"
            "    {{0, 1}, {1, 1}, {2, 9}, {11, 8}, 1, {0, 2}, {0, 2}},  // p\n"
            "};\n"
            "constinit const Sizes kSizes = {78, 1, 4, 3, 2, 2, 1};\n"
            "// clang-format on\n"
            "\n"
            "}  // namespace objectstorage::endpoints::defaults\n");
}

}  // namespace
}  // namespace endpoints_table
