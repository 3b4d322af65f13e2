#include "objectstorage/arvex/endpoints/options.h"

#include <re2/re2.h>

#include "base/format/format.h"
#include "base/memory/no_destructor.h"
#include "base/process/process.h"

namespace objectstorage::endpoints {
namespace {

struct SchemeRE {
  SchemeRE() {
    // A constant pattern: one that does not compile is a damaged build.
    if (!compiled.ok()) {
      base::Stop("endpoints: the scheme pattern does not compile: " + compiled.error());
    }
  }
  re2::RE2 compiled{"^([^:]+)://", re2::RE2::Quiet};
};

// Compiled on first use and kept for the life of the process.
const re2::RE2& schemeRE() {
  static const base::NoDestructor<SchemeRE> expression;
  return expression->compiled;
}

}  // namespace

std::string String(S3UsEast1RegionalEndpoint value) {
  switch (value) {
    case S3UsEast1RegionalEndpoint::kUnset:
      return "";
    case S3UsEast1RegionalEndpoint::kLegacy:
      return "legacy";
    case S3UsEast1RegionalEndpoint::kRegional:
      return "regional";
  }
  return "unknown";
}

void Options::Set(const std::vector<OptionSetter>& setters) {
  for (const OptionSetter& setter : setters) setter(*this);
}

std::string AddScheme(std::string_view endpoint, bool disable_ssl) {
  if (re2::RE2::PartialMatch(endpoint, schemeRE())) return std::string(endpoint);
  return base::Sprintf("%s://%s", disable_ssl ? "http" : "https", endpoint);
}

}  // namespace objectstorage::endpoints
