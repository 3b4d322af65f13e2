#pragma once
// The endpoint model's records: partitions with their regions and services, services with their
// endpoints, and the endpoint values merged at three levels (partition defaults, service defaults,
// the endpoint itself). The built-in table (table.h) and JSON documents fill them; once built they
// are only read, so any number of threads may resolve from them at once.
//
// The JSON keys are those of the model's document form; `HasDualStack` and `DualStackHostname` have
// none and are never read from or written to JSON.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json_writer.h"
#include "base/records/record.h"
#include "objectstorage/arvex/arvexerr/errors.h"
#include "objectstorage/arvex/endpoints/options.h"

namespace re2 {
class RE2;
}

namespace objectstorage::endpoints {

// A boolean that may be unset: 0 unset (every record's state before a value is given), 1 false, 2
// true.
struct boxedBool {
  std::int64_t value = 0;

  // Reads the raw text of a JSON value: "1", "t", "T", "true", "True" and "TRUE" set true; "0",
  // "f", "F", "false", "False" and "FALSE" set false. Any other text (a JSON string in quotes
  // included) fails and leaves the value as it was.
  arvexerr::Err UnmarshalJSON(std::string_view raw);

  bool operator==(const boxedBool&) const = default;
};

inline constexpr boxedBool boxedBoolUnset{0};
inline constexpr boxedBool boxedFalse{1};
inline constexpr boxedBool boxedTrue{2};

// One compiled expression (leftmost-first), or none.
class regionRegex {
 public:
  regionRegex() = default;
  // `pattern` compiled; none when it does not compile.
  static regionRegex Compile(std::string_view pattern);

  bool has_expression() const { return expression_ != nullptr; }
  // The expression's text; empty for none.
  std::string pattern() const;
  // Whether the expression matches somewhere in `text`; false for none.
  bool MatchString(std::string_view text) const;

  // Reads the raw text of a JSON string: the text without its quotes and with its escapes resolved,
  // compiled. A text that is not a quoted string fails and leaves the record as it was; an
  // expression that does not compile fails and leaves none.
  arvexerr::Err UnmarshalJSON(std::string_view raw);

 private:
  std::shared_ptr<const re2::RE2> expression_;
};

struct credentialScope {
  std::string Region;   // the region to sign with
  std::string Service;  // the service name to sign with

  bool operator==(const credentialScope&) const = default;
  static const base::Record<credentialScope>& Describe();
};

// Endpoint values; an empty text or list is a value not given.
struct endpoint {
  std::string Hostname;  // may hold "{service}", "{region}" and "{dnsSuffix}"
  std::vector<std::string> Protocols;
  credentialScope CredentialScope;
  boxedBool HasDualStack;
  std::string DualStackHostname;
  std::vector<std::string> SignatureVersions;
  std::string SSLCommonName;  // carried, never used by resolution

  bool operator==(const endpoint&) const = default;
  static const base::Record<endpoint>& Describe();

  // Takes every value that `other` gives; a list replaces the whole list.
  void mergeIn(const endpoint& other);
  // The endpoint merged over the defaults (in order) and filled in for the service and region.
  ResolvedEndpoint resolve(std::string_view service, std::string_view partitionID,
                           std::string_view region, std::string_view dnsSuffix,
                           const std::vector<const endpoint*>& defaults,
                           const Options& options) const;
};

using endpoints = std::map<std::string, endpoint>;

struct region {
  std::string Description;  // such as "US East (N. Virginia)"

  bool operator==(const region&) const = default;
  static const base::Record<region>& Describe();
};

using regions = std::map<std::string, region>;

struct service {
  std::string PartitionEndpoint;  // key of the endpoint serving the whole partition, or empty
  boxedBool IsRegionalized;       // false: the partition endpoint serves every region
  endpoint Defaults;
  endpoints Endpoints;

  bool operator==(const service&) const = default;
  static const base::Record<service>& Describe();

  struct Lookup {
    const endpoint* record;  // never null: an empty record when there is none
    bool found;
  };
  Lookup endpointForRegion(std::string_view region) const;
};

using services = std::map<std::string, service>;

struct partition {
  std::string ID;         // such as "arvex"
  std::string Name;       // such as "Arvex Standard"
  std::string DNSSuffix;  // replaces "{dnsSuffix}"
  regionRegex RegionRegex;
  endpoint Defaults;
  regions Regions;
  services Services;

  static const base::Record<partition>& Describe();

  // The endpoint of the service in the region, or an UnknownServiceError or UnknownEndpointError
  // (resolve.cc).
  EndpointResult EndpointFor(std::string_view service, std::string_view region,
                             const std::vector<OptionSetter>& setters) const;
};

}  // namespace objectstorage::endpoints

namespace base {

// Both kinds read themselves from the raw text of their JSON value.
template <>
struct JsonCodec<objectstorage::endpoints::boxedBool> {
  static KindName Kind() { return {"a boolean", "booleans"}; }
  static void Write(JsonWriter& out, const objectstorage::endpoints::boxedBool& value);
  static void Read(const Json& in, objectstorage::endpoints::boxedBool& value, JsonDecoder& d);
  static bool IsEmpty(const objectstorage::endpoints::boxedBool& value) { return value.value == 0; }
};

template <>
struct JsonCodec<objectstorage::endpoints::regionRegex> {
  static KindName Kind() { return {"a regular expression", "regular expressions"}; }
  static void Write(JsonWriter& out, const objectstorage::endpoints::regionRegex& value);
  static void Read(const Json& in, objectstorage::endpoints::regionRegex& value, JsonDecoder& d);
  static bool IsEmpty(const objectstorage::endpoints::regionRegex& value) {
    return !value.has_expression();
  }
};

}  // namespace base
