/*
 * Supplies the layer's fixed values: one shared error, made through the coded-error factory
 * defined here, and two constant tables handed out as read-only views. The tables have no lookup
 * of their own, so a reader scans the rows.
 */
#include "runtime/clientlib/start_up_values.h"

#include "base/memory/no_destructor.h"
#include "runtime/clientlib/skmerror.h"

namespace runtime::clientlib {

namespace skmerror {
base::Error New(std::string code, std::string description) {
  return base::Error::Make<GenericError>(std::move(code), std::move(description));
}
}  // namespace skmerror

// Each call returns the same object, built once on first use and never destroyed, so callers may
// keep the reference.
const base::Error& ErrEmptyResponseBody() {
  static const base::NoDestructor<base::Error> error(
      skmerror::New("EmptyResponseBody", "empty response body"));
  return *error;
}

namespace {

// The kinds differ in form and coverage: "cf" and "uaa" rows hold full https URLs, "cr" rows bare
// host names. A region may be absent for a kind, as "jp-tok" is for "uaa", and two regions may
// share a host, as "us-south" and "us-east" do for "cr".
constexpr RegionEndpoint kRegionToEndpoint[] = {
    {"cf", "us-south", "https://api.us-south.cf.cloud.example"},
    {"cf", "us-east", "https://api.us-east.cf.cloud.example"},
    {"cf", "eu-gb", "https://api.eu-gb.cf.cloud.example"},
    {"cf", "au-syd", "https://api.au-syd.cf.cloud.example"},
    {"cf", "eu-de", "https://api.eu-de.cf.cloud.example"},
    {"cf", "jp-tok", "https://api.jp-tok.cf.cloud.example"},
    {"cr", "us-south", "us.registry.cloud.example"},
    {"cr", "us-east", "us.registry.cloud.example"},
    {"cr", "eu-de", "de.registry.cloud.example"},
    {"cr", "au-syd", "au.registry.cloud.example"},
    {"cr", "eu-gb", "uk.registry.cloud.example"},
    {"cr", "jp-tok", "jp.registry.cloud.example"},
    {"cr", "jp-osa", "jp2.registry.cloud.example"},
    {"uaa", "us-south", "https://login.us-south.cf.cloud.example"},
    {"uaa", "us-east", "https://login.us-east.cf.cloud.example"},
    {"uaa", "eu-gb", "https://login.eu-gb.cf.cloud.example"},
    {"uaa", "au-syd", "https://login.au-syd.cf.cloud.example"},
    {"uaa", "eu-de", "https://login.eu-de.cf.cloud.example"},
};

// A service repeats once per region, so a search must not stop at the first match.
constexpr PrivateRegion kPrivateRegions[] = {
    {"service-a.example", "us-south"}, {"service-a.example", "us-east"},
    {"service-a.example", "eu-de"},    {"service-a.example", "eu-gb"},
    {"service-a.example", "jp-tok"},   {"service-b.example", "us-south"},
    {"service-b.example", "us-east"},
};

}  // namespace

// The view covers static storage and stays valid for the whole process.
std::span<const RegionEndpoint> RegionToEndpoint() { return kRegionToEndpoint; }

std::span<const PrivateRegion> PrivateRegions() { return kPrivateRegions; }

}  // namespace runtime::clientlib
