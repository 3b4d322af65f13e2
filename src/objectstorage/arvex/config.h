#pragma once
// The configuration of a client. Every setting is unset until set (a set false counts as set);
// readers take an unset flag as false, an unset text as empty and an unset level as LogOff.
// Setters chain; MergeIn and Copy lay configurations over each other, a later one winning for
// exactly the settings it sets.
#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "base/time/clock.h"
#include "objectstorage/arvex/credentials/forward.h"
#include "objectstorage/arvex/endpoints/forward.h"
#include "objectstorage/arvex/logger.h"

namespace objectstorage::http {
class Client;
}  // namespace objectstorage::http

namespace objectstorage::arvex {

// The service's own default number of retries.
inline constexpr std::int64_t UseServiceDefaultRetries = -1;

// A retryer of any type; a client takes a request::Retryer from it.
using RequestRetryer = std::any;

struct Config {
  std::optional<bool> CredentialsChainVerboseErrors;
  std::shared_ptr<credentials::Credentials> Credentials;
  std::optional<std::string> Endpoint;
  std::shared_ptr<const endpoints::Resolver> EndpointResolver;
  std::optional<bool> EnforceShouldRetryCheck;
  std::optional<std::string> Region;
  std::optional<bool> DisableSSL;
  std::shared_ptr<http::Client> HTTPClient;
  LogLevelSetting LogLevel;
  std::shared_ptr<arvex::Logger> Logger;
  std::optional<std::int64_t> MaxRetries;
  RequestRetryer Retryer;
  std::optional<bool> DisableParamValidation;
  std::optional<bool> DisableComputeChecksums;
  std::optional<bool> S3ForcePathStyle;
  std::optional<bool> S3Disable100Continue;
  std::optional<bool> S3UseAccelerate;
  std::optional<bool> S3DisableContentMD5Validation;
  std::optional<bool> S3UseARNRegion;
  std::optional<bool> LowerCaseHeaderMaps;  // never merged
  std::optional<bool> EC2MetadataDisableTimeoutOverride;
  std::optional<bool> UseDualStack;
  std::function<void(std::chrono::nanoseconds)> SleepDelay;
  // Where requests and their signing read the time; unset, the system clock (ClockValue). A
  // clock given must outlive the requests.
  const base::Clock* Clock = nullptr;
  std::optional<bool> DisableRestProtocolURICleaning;
  std::optional<bool> EnableEndpointDiscovery;
  std::optional<bool> DisableEndpointHostPrefix;
  endpoints::S3UsEast1RegionalEndpoint S3UsEast1RegionalEndpoint{0};  // 0: unset

  Config& WithCredentialsChainVerboseErrors(bool verbose);
  Config& WithCredentials(std::shared_ptr<credentials::Credentials> credentials);
  Config& WithEndpoint(std::string endpoint);
  Config& WithEndpointResolver(std::shared_ptr<const endpoints::Resolver> resolver);
  Config& WithRegion(std::string region);
  Config& WithDisableSSL(bool disable);
  Config& WithHTTPClient(std::shared_ptr<http::Client> client);
  Config& WithMaxRetries(std::int64_t max);
  Config& WithDisableParamValidation(bool disable);
  Config& WithDisableComputeChecksums(bool disable);
  Config& WithLogLevel(LogLevelType level);
  Config& WithLogger(std::shared_ptr<arvex::Logger> logger);
  Config& WithS3ForcePathStyle(bool force);
  Config& WithS3Disable100Continue(bool disable);
  Config& WithS3UseAccelerate(bool enable);
  Config& WithS3DisableContentMD5Validation(bool disable);
  Config& WithS3UseARNRegion(bool enable);
  Config& WithUseDualStack(bool enable);
  Config& WithEC2MetadataDisableTimeoutOverride(bool enable);
  Config& WithSleepDelay(std::function<void(std::chrono::nanoseconds)> fn);
  Config& WithEndpointDiscovery(bool enable);
  Config& WithDisableEndpointHostPrefix(bool disable);
  Config& WithS3UsEast1RegionalEndpoint(endpoints::S3UsEast1RegionalEndpoint value);

  // Merges each configuration in turn (absent ones are skipped); later ones win.
  void MergeIn(std::initializer_list<const Config*> cfgs);
  // A new configuration: this one, then each given one merged in. This one stays unchanged.
  Config Copy(std::initializer_list<const Config*> cfgs = {}) const;
};

// An unset flag reads as false, an unset text as empty.
inline bool BoolValue(const std::optional<bool>& v) { return v.value_or(false); }
inline std::string StringValue(const std::optional<std::string>& v) { return v.value_or(""); }
// An unset clock reads as the system clock.
inline const base::Clock& ClockValue(const base::Clock* v) {
  return v != nullptr ? *v : base::Clock::System();
}

}  // namespace objectstorage::arvex
