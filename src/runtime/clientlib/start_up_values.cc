#include "runtime/clientlib/start_up_values.h"

#include "runtime/clientlib/skmerror.h"

namespace runtime::clientlib {

namespace skmerror {
base::Error New(std::string code, std::string description) {
  return base::Error::Make<GenericError>(std::move(code), std::move(description));
}
}  // namespace skmerror

const base::Error& ErrEmptyResponseBody() {
  static const base::Error error = skmerror::New("EmptyResponseBody", "empty response body");
  return error;
}

const std::map<std::string, std::map<std::string, std::string>>& RegionToEndpoint() {
  static const std::map<std::string, std::map<std::string, std::string>> table = {
      {"cf",
       {{"us-south", "https://api.us-south.cf.cloud.example"},
        {"us-east", "https://api.us-east.cf.cloud.example"},
        {"eu-gb", "https://api.eu-gb.cf.cloud.example"},
        {"au-syd", "https://api.au-syd.cf.cloud.example"},
        {"eu-de", "https://api.eu-de.cf.cloud.example"},
        {"jp-tok", "https://api.jp-tok.cf.cloud.example"}}},
      {"cr",
       {{"us-south", "us.registry.cloud.example"},
        {"us-east", "us.registry.cloud.example"},
        {"eu-de", "de.registry.cloud.example"},
        {"au-syd", "au.registry.cloud.example"},
        {"eu-gb", "uk.registry.cloud.example"},
        {"jp-tok", "jp.registry.cloud.example"},
        {"jp-osa", "jp2.registry.cloud.example"}}},
      {"uaa",
       {{"us-south", "https://login.us-south.cf.cloud.example"},
        {"us-east", "https://login.us-east.cf.cloud.example"},
        {"eu-gb", "https://login.eu-gb.cf.cloud.example"},
        {"au-syd", "https://login.au-syd.cf.cloud.example"},
        {"eu-de", "https://login.eu-de.cf.cloud.example"}}},
  };
  return table;
}

const std::map<std::string, std::vector<std::string>>& PrivateRegions() {
  static const std::map<std::string, std::vector<std::string>> table = {
      {"service-a.example", {"us-south", "us-east", "eu-de", "eu-gb", "jp-tok"}},
      {"service-b.example", {"us-south", "us-east"}},
  };
  return table;
}

namespace {
// Filled at start-up, as the layer does on every start.
struct StartUp {
  StartUp() {
    ErrEmptyResponseBody();
    RegionToEndpoint();
    PrivateRegions();
  }
} const start_up;
}  // namespace

}  // namespace runtime::clientlib
