#pragma once
// The service endpoints and the rule that picks one from the host's API endpoint and region.
#include <map>
#include <string>
#include <string_view>

namespace config {

// Keyed by geography: "us_geo", "eu_geo" and "default" (the global endpoint).
using ServerList = std::map<std::string, std::string, std::less<>>;
extern const ServerList ProdServerList;
extern const ServerList StageServerList;

// The part of a host API endpoint that marks the staging cloud.
extern const std::string_view StageDomainFragment;

// The service URL for the host's API endpoint and region name; always one of the six endpoints.
std::string OrbitraEndpoint(std::string_view apiEndpoint, std::string_view region);

// "eu_geo" for eu-de and eu-gb, "us_geo" for us-south and us-east, "default" for anything else;
// compared exactly.
std::string_view getGeography(std::string_view region);

}  // namespace config
