#pragma once
// What a caller of endpoint resolution hands in and gets back: the resolution options with their
// setters, the resolved endpoint, the `Resolver` interface, and `AddScheme`.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "objectstorage/arvex/arvexerr/errors.h"
#include "objectstorage/arvex/endpoints/forward.h"

namespace objectstorage::endpoints {

enum class S3UsEast1RegionalEndpoint : std::int64_t {
  kUnset = 0,
  kLegacy = 1,
  kRegional = 2,
};

// "" for unset, "legacy", "regional", and "unknown" for any other value.
std::string String(S3UsEast1RegionalEndpoint value);

struct Options;

// Changes the options of one resolution.
using OptionSetter = std::function<void(Options&)>;

// The options of one resolution; every resolution starts from all of them false or unset.
struct Options {
  bool DisableSSL = false;             // the URL uses "http"
  bool UseDualStack = false;           // the dual-stack host where the endpoint has one
  bool StrictMatching = false;         // no host built from defaults for a region not listed
  bool ResolveUnknownService = false;  // a service not listed resolves from the defaults
  ::objectstorage::endpoints::S3UsEast1RegionalEndpoint S3UsEast1RegionalEndpoint =
      ::objectstorage::endpoints::S3UsEast1RegionalEndpoint::kUnset;

  // Calls the setters in order on this record, so a later one overrides an earlier one.
  void Set(const std::vector<OptionSetter>& setters);
};

struct ResolvedEndpoint {
  std::string URL;  // scheme, "://" and host
  std::string PartitionID;
  std::string SigningRegion;
  std::string SigningName;
  bool SigningNameDerived = false;  // the signing name is the service id: no scope named one
  std::string SigningMethod;

  bool operator==(const ResolvedEndpoint&) const = default;
};

// A resolved endpoint, or an empty one and the error.
using EndpointResult = base::Result<ResolvedEndpoint, arvexerr::Err>;

class Resolver {
 public:
  virtual ~Resolver() = default;
  virtual EndpointResult EndpointFor(std::string_view service, std::string_view region,
                                     const std::vector<OptionSetter>& setters) const = 0;
};

// The endpoint as it is when it starts with a scheme (one or more characters other than a colon,
// then "://"), else "https://" or, with `disable_ssl`, "http://" in front of it.
std::string AddScheme(std::string_view endpoint, bool disable_ssl);

}  // namespace objectstorage::endpoints
