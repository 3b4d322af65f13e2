/*
 * Lays client configurations over one another and provides the chaining setters. Merging walks a
 * single list of pointers to members and copies each field that counts as set in the source, so
 * the IsSet overloads decide, by field type, what unset means. MergeIn applies its arguments to
 * the object itself from left to right; Copy does the same on a fresh object that first takes over
 * this one. Shared pointers are copied as pointers, so merged configurations share the objects
 * behind them.
 */
#include "objectstorage/arvex/config.h"

namespace objectstorage::arvex {

namespace {

// Presence counts, not content: a false flag, a retry count of 0 or an empty text is set and
// replaces an earlier value.
template <class T>
bool IsSet(const std::optional<T>& v) {
  return v.has_value();
}
template <class T>
bool IsSet(const std::shared_ptr<T>& v) {
  return v != nullptr;
}
template <class T>
bool IsSet(const std::function<T>& v) {
  return static_cast<bool>(v);
}
// std::any converts implicitly from nearly every copyable type, so a field type with no overload
// of its own could land here and count as set even at its default.
bool IsSet(const std::any& v) { return v.has_value(); }
bool IsSet(const base::Clock* v) { return v != nullptr; }
// Zero stands for unset, so a merge cannot put an earlier choice back to 0: 2 followed by 0 stays
// 2, 2 followed by 1 becomes 1.
bool IsSet(endpoints::S3UsEast1RegionalEndpoint v) {
  return v != endpoints::S3UsEast1RegionalEndpoint{0};
}

// Every field that merging carries over: all but LowerCaseHeaderMaps.
template <class F>
void ForEachMergedField(F&& f) {
  // A field added to Config must be listed here as well, or MergeIn leaves the destination's value
  // in place and Copy leaves it unset.
  f(&Config::CredentialsChainVerboseErrors);
  f(&Config::Credentials);
  f(&Config::Endpoint);
  f(&Config::EndpointResolver);
  f(&Config::EnforceShouldRetryCheck);
  f(&Config::Region);
  f(&Config::DisableSSL);
  f(&Config::HTTPClient);
  f(&Config::LogLevel);
  f(&Config::Logger);
  f(&Config::MaxRetries);
  f(&Config::Retryer);
  f(&Config::DisableParamValidation);
  f(&Config::DisableComputeChecksums);
  f(&Config::S3ForcePathStyle);
  f(&Config::S3Disable100Continue);
  f(&Config::S3UseAccelerate);
  f(&Config::S3DisableContentMD5Validation);
  f(&Config::S3UseARNRegion);
  f(&Config::EC2MetadataDisableTimeoutOverride);
  f(&Config::UseDualStack);
  f(&Config::SleepDelay);
  f(&Config::Clock);
  f(&Config::DisableRestProtocolURICleaning);
  f(&Config::EnableEndpointDiscovery);
  f(&Config::DisableEndpointHostPrefix);
  f(&Config::S3UsEast1RegionalEndpoint);
}

void mergeInConfig(Config& dst, const Config* other) {
  if (other == nullptr) return;
  // The lambda is instantiated once per member type, which lets overload resolution pick the
  // matching IsSet at compile time.
  ForEachMergedField([&](auto member) {
    const auto& value = other->*member;
    if (IsSet(value)) dst.*member = value;
  });
}

}  // namespace

// clang-format off
Config& Config::WithCredentialsChainVerboseErrors(bool v) { CredentialsChainVerboseErrors = v; return *this; }
Config& Config::WithCredentials(std::shared_ptr<credentials::Credentials> v) { Credentials = std::move(v); return *this; }
Config& Config::WithEndpoint(std::string v) { Endpoint = std::move(v); return *this; }
Config& Config::WithEndpointResolver(std::shared_ptr<const endpoints::Resolver> v) { EndpointResolver = std::move(v); return *this; }
Config& Config::WithRegion(std::string v) { Region = std::move(v); return *this; }
Config& Config::WithDisableSSL(bool v) { DisableSSL = v; return *this; }
Config& Config::WithHTTPClient(std::shared_ptr<http::Client> v) { HTTPClient = std::move(v); return *this; }
// UseServiceDefaultRetries (-1) is stored like any other count, so it is set and overrides an
// earlier limit in a merge.
Config& Config::WithMaxRetries(std::int64_t v) { MaxRetries = v; return *this; }
Config& Config::WithDisableParamValidation(bool v) { DisableParamValidation = v; return *this; }
Config& Config::WithDisableComputeChecksums(bool v) { DisableComputeChecksums = v; return *this; }
Config& Config::WithLogLevel(LogLevelType v) { LogLevel = v; return *this; }
Config& Config::WithLogger(std::shared_ptr<arvex::Logger> v) { Logger = std::move(v); return *this; }
Config& Config::WithS3ForcePathStyle(bool v) { S3ForcePathStyle = v; return *this; }
Config& Config::WithS3Disable100Continue(bool v) { S3Disable100Continue = v; return *this; }
Config& Config::WithS3UseAccelerate(bool v) { S3UseAccelerate = v; return *this; }
Config& Config::WithS3DisableContentMD5Validation(bool v) { S3DisableContentMD5Validation = v; return *this; }
Config& Config::WithS3UseARNRegion(bool v) { S3UseARNRegion = v; return *this; }
Config& Config::WithUseDualStack(bool v) { UseDualStack = v; return *this; }
Config& Config::WithEC2MetadataDisableTimeoutOverride(bool v) { EC2MetadataDisableTimeoutOverride = v; return *this; }
Config& Config::WithSleepDelay(std::function<void(std::chrono::nanoseconds)> v) { SleepDelay = std::move(v); return *this; }
Config& Config::WithEndpointDiscovery(bool v) { EnableEndpointDiscovery = v; return *this; }
Config& Config::WithDisableEndpointHostPrefix(bool v) { DisableEndpointHostPrefix = v; return *this; }
Config& Config::WithS3UsEast1RegionalEndpoint(endpoints::S3UsEast1RegionalEndpoint v) { S3UsEast1RegionalEndpoint = v; return *this; }
// clang-format on

void Config::MergeIn(std::initializer_list<const Config*> cfgs) {
  for (const Config* other : cfgs) mergeInConfig(*this, other);
}

Config Config::Copy(std::initializer_list<const Config*> cfgs) const {
  Config dst;
  // Merging into a default object, rather than copy-constructing, is what drops
  // LowerCaseHeaderMaps: true in this one comes out unset.
  mergeInConfig(dst, this);
  for (const Config* other : cfgs) mergeInConfig(dst, other);
  return dst;
}

}  // namespace objectstorage::arvex
