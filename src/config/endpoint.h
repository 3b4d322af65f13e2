#pragma once
// The service endpoints and the rule that picks one from the host's API endpoint and region.
#include <string>
#include <string_view>

namespace config {

// Keyed by geography: "us_geo", "eu_geo" and "default" (the global endpoint). Constant data: the
// hosts are build-time settings.
struct ServerList {
  struct Entry {
    std::string_view geography;
    std::string_view url;
  };
  Entry entries[3];

  // The URL of a geography; every key the endpoint rule gives is one of the three.
  constexpr std::string_view at(std::string_view geography) const {
    for (const Entry& entry : entries) {
      if (entry.geography == geography) return entry.url;
    }
    return entries[2].url;
  }
};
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
