#pragma once
// A service's settings from outside the program: a credentials file, the process environment or
// the Cloud Foundry service bindings (VCAP_SERVICES), the first that has any.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "core/environment.h"

namespace core {

// Property names (upper case, without the service prefix) to values.
using Properties = std::map<std::string, std::string>;

// "serviceName was not specified" for an empty name; none when no source has a property.
base::Result<std::optional<Properties>> GetServiceProperties(std::string_view service_name,
                                                             const Environment& env);
std::optional<Properties> GetServicePropertiesFromCredentialFile(std::string_view service_name,
                                                                 const Environment& env);
std::optional<Properties> GetServicePropertiesFromEnvironment(std::string_view service_name,
                                                              const Environment& env);
std::optional<Properties> GetServicePropertiesFromVCAP(std::string_view service_name,
                                                       const Environment& env);
std::optional<Properties> ParsePropertyStrings(std::string_view service_name,
                                               const std::vector<std::string>& lines);

// "1", "t", "T", "TRUE", "true", "True" and the false forms; none for any other text.
std::optional<bool> ParseBool(std::string_view text);

}  // namespace core
