#include "config/endpoint.h"

// Deployment values, set at build time. The defaults are hosts under the reserved .example domain
// so that nothing built from the source alone reaches a real service.
#ifndef ORBITRA_PROD_SERVICE_HOST
#define ORBITRA_PROD_SERVICE_HOST "orbitra.cloud.example"
#endif
#ifndef ORBITRA_STAGE_SERVICE_HOST
#define ORBITRA_STAGE_SERVICE_HOST "orbitra.test.cloud.example"
#endif
#ifndef ORBITRA_STAGE_DOMAIN_FRAGMENT
#define ORBITRA_STAGE_DOMAIN_FRAGMENT "test.cloud.example"
#endif

namespace config {

// A geography's host is the global host with the geography's label in front.
#define ORBITRA_SERVER_LIST(host)                                       \
  {                                                                     \
    {                                                                   \
      {"us_geo", "https://us." host}, {"eu_geo", "https://eu." host}, { \
        "default", "https://" host                                      \
      }                                                                 \
    }                                                                   \
  }
constexpr ServerList ProdServerList = ORBITRA_SERVER_LIST(ORBITRA_PROD_SERVICE_HOST);
constexpr ServerList StageServerList = ORBITRA_SERVER_LIST(ORBITRA_STAGE_SERVICE_HOST);
#undef ORBITRA_SERVER_LIST
constexpr std::string_view StageDomainFragment = ORBITRA_STAGE_DOMAIN_FRAGMENT;

std::string_view getGeography(std::string_view region) {
  if (region == "eu-de" || region == "eu-gb") return "eu_geo";
  if (region == "us-south" || region == "us-east") return "us_geo";
  return "default";
}

std::string OrbitraEndpoint(std::string_view apiEndpoint, std::string_view region) {
  const ServerList& list = apiEndpoint.find(StageDomainFragment) != std::string_view::npos
                               ? StageServerList
                               : ProdServerList;
  return std::string(list.at(getGeography(region)));
}

}  // namespace config
