/*
 * Checks the endpoint rule, the shape of the two server lists and the fixed names the plug-in
 * builds from its constants. The endpoint cases compare the chosen URL with an entry looked up in
 * the expected list, so they hold for the hosts of any build whose staging fragment is not part of
 * the production sample.
 */
#include "config/endpoint.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string_view>

#include "config/constants.h"

namespace config {
namespace {

TEST(OrbitraEndpoint, PicksTheListByStagingFragmentAndTheEntryByExactRegion) {
  const std::string prod = "https://api.cloud.example.test";
  const std::string stage = "https://api." + std::string(StageDomainFragment);
  // The fragment is searched for in the whole endpoint text, so a match in the path selects
  // staging too.
  const std::string stageInPath =
      "https://api.cloud.example.test/" + std::string(StageDomainFragment) + "/x";
  struct Case {
    std::string api;
    std::string region;
    const ServerList* list;
    std::string key;
  } cases[] = {
      {stage, "eu-gb", &StageServerList, "eu_geo"},
      {prod, "eu-gb", &ProdServerList, "eu_geo"},
      {prod, "eu-de", &ProdServerList, "eu_geo"},
      {prod, "us-south", &ProdServerList, "us_geo"},
      {prod, "us-east", &ProdServerList, "us_geo"},
      {stage, "us-east", &StageServerList, "us_geo"},
      {prod, "EU-DE", &ProdServerList, "default"},
      {prod, "eu-de ", &ProdServerList, "default"},
      {prod, "", &ProdServerList, "default"},
      {stage, "jp-tok", &StageServerList, "default"},
      {stageInPath, "eu-de", &StageServerList, "eu_geo"},
      {"", "", &ProdServerList, "default"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OrbitraEndpoint(c.api, c.region), c.list->at(c.key)) << c.api << " " << c.region;
  }
}

TEST(OrbitraEndpoint, GeographyHostsAreTheGlobalHostWithTheirLabel) {
  for (const ServerList* list : {&ProdServerList, &StageServerList}) {
    const std::string global(list->at("default"));
    // The cut at 8 below relies on this prefix, which is eight characters long.
    ASSERT_EQ(global.rfind("https://", 0), 0u);
    const std::string host = global.substr(8);
    EXPECT_EQ(list->at("us_geo"), "https://us." + host);
    EXPECT_EQ(list->at("eu_geo"), "https://eu." + host);
    EXPECT_EQ(host.find('/'), std::string::npos);
  }
  EXPECT_NE(ProdServerList.at("default"), StageServerList.at("default"));
}

TEST(Const, NamesAnOptionAndAnEnvironmentVariable) {
  EXPECT_EQ(Const("SERVER_URL").EnvVar(), "ORBITRA_SERVER_URL");
  EXPECT_EQ(Const("SERVER_URL").Flag(), "server_url");
  EXPECT_EQ(PluginVersion, "1.5.5");
  // Copying into a map makes the comparison independent of the array's order.
  const std::map<std::string_view, std::string_view> help(std::begin(Help), std::end(Help));
  EXPECT_EQ(help, (std::map<std::string_view, std::string_view>{{"PluginName", "orbitra"},
                                                                {"Version", "1.5.5"}}));
}

}  // namespace
}  // namespace config
